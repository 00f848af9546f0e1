// The divination ribbon and the navigation rail in the real window, at
// 1440 × 900 and 1080 × 720, in English, Simplified Chinese and Spanish,
// signed out. Read from the page's own geometry: every ribbon card holds its
// title and every line of its description, nothing of them cut by the ribbon,
// the workspace or the window; the ribbon is as tall under the qimen chart as
// under the hexagram library, and the tool area below it scrolls instead; the
// rail's labels are as tall as their text, so no descender is clipped, and a
// long label still ends in an ellipsis. Every state is photographed.
//
// The page asks for a window size and for a photograph on its console (the
// test build writes its messages to the standard error); the test resizes the window with
// xdotool and photographs it while the page waits.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageHelpers } from './harness.mjs';
import { geometryHelpers, runAnsweringConsole } from './window_geometry.mjs';

const WIDE = [1440, 900];
const NARROW = [1080, 720];

const PAGE = (language) => `${pageHelpers}
  const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  const at = async ([w, h]) => {
    console.info('zuvo-fit:size ' + w + 'x' + h);
    try {
      await waitFor(() => innerWidth === w && innerHeight === h, 'the window at ' + w + 'x' + h, 30000);
    } catch (error) {
      throw new Error(error.message + ' (the page is ' + innerWidth + 'x' + innerHeight + ')');
    }
    await pause(500);
    await frames();
  };
  const photograph = async (name) => {
    console.info('zuvo-fit:shot ' + name);
    await pause(2500);
  };

  ${geometryHelpers}
  /** The boxes of an element's text, one per line (or per run). */
  const textRects = (el) => {
    const range = document.createRange();
    range.selectNodeContents(el);
    return [...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0);
  };

  const ribbon = () => {
    const bar = $('.divination-ribbon');
    const problems = [];
    const cards = [...bar.querySelectorAll('.divination-ribbon-tool')].map((card) => {
      const box = card.getBoundingClientRect();
      problems.push(...cuts(box, card, card.dataset.tool + ' card'));
      const lines = {};
      for (const part of card.querySelectorAll('strong, small')) {
        const rects = textRects(part);
        if (rects.length === 0) problems.push(card.dataset.tool + ' ' + part.tagName + ' shows no text');
        for (const r of rects) {
          const what = card.dataset.tool + ' ' + part.tagName.toLowerCase() + ' "' + part.textContent + '"';
          if (!inside(r, clientBox(card))) problems.push(what + ' [' + show(r) + '] leaves its card [' + show(clientBox(card)) + ']');
          problems.push(...cuts(r, part, what));
        }
        lines[part.tagName.toLowerCase()] = new Set(rects.map((r) => Math.round(r.top))).size;
      }
      return { tool: card.dataset.tool, lines };
    });
    const area = $('.divination-tool-area');
    const barBox = bar.getBoundingClientRect();
    const areaBox = area.getBoundingClientRect();
    const workspace = $('.divination-workspace').getBoundingClientRect();
    if (bar.scrollHeight > bar.clientHeight) problems.push('the ribbon holds ' + bar.scrollHeight + ' px in ' + bar.clientHeight + ' px');
    if (Math.abs(areaBox.top - barBox.bottom) > SLACK) problems.push('the tool area starts at ' + areaBox.top + ', the ribbon ends at ' + barBox.bottom);
    if (areaBox.bottom > workspace.bottom + SLACK) problems.push('the tool area ends below the workspace');
    return {
      height: barBox.height,
      cards,
      areaScrolls: area.scrollHeight > area.clientHeight + 1 && ['auto', 'scroll'].includes(getComputedStyle(area).overflowY),
      problems,
    };
  };

  const rail = () => {
    const problems = [];
    const labels = [...document.querySelectorAll('.rail-button > span:not(.rail-icon)')].map((label) => {
      const nav = label.parentElement.dataset.nav;
      const box = label.getBoundingClientRect();
      problems.push(...cuts(box, label, nav + ' label'));
      for (const r of textRects(label)) {
        // Across, a long label runs on under its ellipsis; down, every glyph is inside the box.
        if (r.top < box.top - SLACK || r.bottom > box.bottom + SLACK) {
          problems.push(nav + ' label "' + label.textContent + '" text ' + r.top + '..' + r.bottom + ' outside its box ' + box.top + '..' + box.bottom);
        }
      }
      if (label.scrollHeight > label.clientHeight) problems.push(nav + ' label holds ' + label.scrollHeight + ' px in ' + label.clientHeight + ' px');
      const style = getComputedStyle(label);
      return { nav, text: label.textContent, height: box.height, cut: label.scrollWidth > label.clientWidth, ellipsis: style.textOverflow === 'ellipsis' && style.whiteSpace === 'nowrap' };
    });
    return { labels, problems };
  };

  const states = [];
  const measure = async (tool, size) => {
    await at(size);
    states.push({ tool, size: size.join('x'), ribbon: ribbon(), rail: rail() });
    await photograph('divination-' + tool + '-${language}-' + size.join('x') + '.png');
  };

  await waitFor(() => $('.language-switcher select'), 'the title bar');
  const select = $('.language-switcher select');
  if (document.documentElement.lang !== ${JSON.stringify(language)}) {
    Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, ${JSON.stringify(language)});
    select.dispatchEvent(new Event('change', { bubbles: true }));
  }
  await waitFor(() => document.documentElement.lang === ${JSON.stringify(language)}, 'the language');
  $('.rail-button[data-nav=divination]').click();
  await waitFor(() => $('.divination-ribbon-tool[data-tool=yijing]'), 'the tool ribbon');
  $('.divination-ribbon-tool[data-tool=yijing]').click();
  await waitFor(() => $('.yijing-tool'), 'the yijing tool');
  await document.fonts.ready;
  await measure('yijing', ${JSON.stringify(WIDE)});
  await measure('yijing', ${JSON.stringify(NARROW)});

  $('.divination-ribbon-tool[data-tool=qimen]').click();
  await waitFor(() => $('.casting-tool[data-tool=qimen] .workshop-cast'), 'the qimen tool');
  const category = $('select[name=category]');
  Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(category, 'wealth');
  category.dispatchEvent(new Event('change', { bubbles: true }));
  const matter = $('textarea[name=matter]');
  Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(matter, '开店可否？');
  matter.dispatchEvent(new Event('input', { bubbles: true }));
  await waitFor(() => $('textarea[name=matter]').value === '开店可否？', 'the question');
  $('.workshop-cast').click();
  await waitFor(() => $('.qimen-result'), 'the qimen chart');
  await measure('qimen', ${JSON.stringify(NARROW)});
  await measure('qimen', ${JSON.stringify(WIDE)});
  return { lang: document.documentElement.lang, states };`;

// Without a GPU (Xvfb), drawing without the compositor keeps the pictures current.
const ENV = {
  ...(process.env.DBUS_SESSION_BUS_ADDRESS && { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS }),
  LANGUAGE: 'en',
  LC_ALL: 'C.UTF-8',
  WEBKIT_DISABLE_COMPOSITING_MODE: '1',
};

for (const language of ['en', 'zh-Hans', 'es']) {
  test(`in ${language}, the ribbon keeps its height and texts and the rail draws its labels whole at both sizes`, async () => {
    const { run, result, shots, failures } = await runAnsweringConsole('zuvo-fit', PAGE(language), ENV);
    assert.ok(result, `exit ${run.code} ${run.signal}: ${run.stderr}`);
    assert.deepEqual(failures, []);
    assert.equal(result.hookError, undefined, result.hookError);
    assert.equal(result.lang, language);
    const states = Object.fromEntries(result.states.map((s) => [`${s.tool} ${s.size}`, s]));
    assert.deepEqual(Object.keys(states).sort(), ['qimen 1080x720', 'qimen 1440x900', 'yijing 1080x720', 'yijing 1440x900']);

    for (const [key, state] of Object.entries(states)) {
      assert.deepEqual(state.ribbon.problems, [], key);
      assert.deepEqual(state.ribbon.cards.map((c) => c.tool), ['yijing', 'xiaoliuren', 'liuyao', 'meihua', 'qimen']);
      for (const card of state.ribbon.cards) assert.ok(card.lines.strong >= 1 && card.lines.small >= 1, `${key}: ${JSON.stringify(card)}`);
      assert.deepEqual(state.rail.problems, [], key);
      assert.ok(state.rail.labels.length >= 8, key);
      for (const label of state.rail.labels) assert.ok(label.ellipsis, `${key}: ${label.nav} ends in an ellipsis when cut`);
    }
    for (const size of ['1440x900', '1080x720']) {
      const library = states[`yijing ${size}`].ribbon.height;
      const chart = states[`qimen ${size}`].ribbon.height;
      assert.ok(Math.abs(library - chart) <= 0.5, `${size}: the ribbon is ${library} px over the library and ${chart} px over the qimen chart`);
    }
    // The chart is taller than the window's minimum: the area below the ribbon scrolls.
    assert.ok(states['qimen 1080x720'].ribbon.areaScrolls, 'the tool area scrolls under the qimen chart');
    if (language === 'es') {
      // Long Spanish descriptions wrap; every line is kept (checked above).
      for (const size of ['1440x900', '1080x720']) {
        const cards = states[`yijing ${size}`].ribbon.cards;
        assert.ok(cards.some((c) => c.lines.small >= 2), `${size}: ${JSON.stringify(cards)}`);
      }
    }
    const rails = (key) => states[key].rail.labels.map((l) => l.height);
    assert.deepEqual(rails('yijing 1080x720'), rails('yijing 1440x900'));

    assert.equal(shots.length, 4);
    for (const shot of shots) assert.ok([WIDE, NARROW].some(([w, h]) => shot.size[0] === w && shot.size[1] === h), JSON.stringify(shot));
    console.info(`screenshots: ${shots.map((s) => s.file).join(' ')}`);
  });
}
