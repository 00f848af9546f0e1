// The frame under the desktop's larger text (GDK_DPI_SCALE raises the screen's
// font resolution as GNOME's text scaling does; WebKit zooms the page by it),
// at 1.25 and 1.5, in English and Simplified Chinese, signed out. The window
// is asked for 1080 × 720 and 1440 × 900: it keeps a minimum that grows with
// the text, the page always has at least 1080 × 720 CSS px, the text is drawn
// larger than at scale 1, and no control of the title bar, the rail or the
// status bar leaves the window, is cut by a box or loses part of its text.
// Every state is photographed.
//
// The page asks for a window size and a photograph on its console (the test
// build writes its messages to the standard error); the test resizes the
// window with xdotool and photographs it while the page waits.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { LANGUAGE_HELPER } from './checkpoints.mjs';
import { pageHelpers } from './harness.mjs';
import { geometryHelpers, runAnsweringConsole } from './window_geometry.mjs';

const ASKED = [
  [1080, 720],
  [1440, 900],
];

const PAGE = (language, scale) => `${pageHelpers}${LANGUAGE_HELPER}
  const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  // The test answers a request within a second or two; the page waits it out.
  const ask = async (line) => {
    console.info(line);
    await pause(3000);
  };

  ${geometryHelpers}
  /** What cuts a control, and text cut short inside it (an ellipsis or a hidden overflow). */
  const cut = (el) => {
    const what = name(el) + ' "' + (el.textContent || el.getAttribute('aria-label') || '').trim().slice(0, 30) + '"';
    const found = cuts(el.getBoundingClientRect(), el, what);
    for (const part of [el, ...el.querySelectorAll('span, strong, small')]) {
      if (part.scrollWidth > part.clientWidth + 1 && getComputedStyle(part).overflowX !== 'visible') found.push(what + ': ' + name(part) + ' holds ' + part.scrollWidth + ' px of text in ' + part.clientWidth);
    }
    return found;
  };
  const controls = () => [...document.querySelectorAll('.app-titlebar button, .app-titlebar select, .navigation-rail button, .status-bar button')].filter((el) => el.getClientRects().length > 0);

  await waitFor(() => $('.language-switcher select'), 'the title bar');
  await language(${JSON.stringify(language)});
  await waitFor(() => $('.status-api') && !$('.status-api').disabled, 'the API check');
  await document.fonts.ready;

  const states = [];
  for (const [w, h] of ${JSON.stringify(ASKED)}) {
    await ask('zuvo-scale:size ' + w + 'x' + h);
    await frames();
    states.push({
      asked: w + 'x' + h,
      page: [innerWidth, innerHeight],
      controls: controls().length,
      problems: controls().flatMap(cut),
    });
    await ask('zuvo-scale:shot text-' + ${JSON.stringify(String(scale))} + '-${language}-' + w + 'x' + h + '.png');
  }
  return { lang: document.documentElement.lang, states };`;

async function measure(language, scale) {
  // Without a GPU (Xvfb), drawing without the compositor keeps the pictures current.
  const env = { GDK_DPI_SCALE: String(scale), LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
  // The window may keep a minimum larger than asked: no waiting for the new size.
  const { run, result, shots, failures } = await runAnsweringConsole('zuvo-scale', PAGE(language, scale), env, { sync: false });
  assert.ok(result, `exit ${run.code} ${run.signal}: ${run.stderr}`);
  assert.deepEqual(failures, []);
  assert.equal(result.hookError, undefined, result.hookError);
  assert.equal(result.lang, language);
  assert.equal(result.states.length, 2);
  assert.equal(shots.length, 2);
  return { result, windows: shots };
}

for (const language of ['en', 'zh-Hans']) {
  test(`in ${language}, larger text keeps the page at 1080 × 720 CSS px or more and the frame's controls whole`, async () => {
    // What the frame shows at the desktop's normal size: a rail label may end in an ellipsis there.
    const normal = await measure(language, 1);
    const normalProblems = new Set(normal.result.states.flatMap((s) => s.problems.map((p) => `${s.asked} ${p.replace(/\d+(\.\d+)? px of text in \d+/, 'text')}`)));
    for (const scale of [1.25, 1.5]) {
      const { result, windows } = await measure(language, scale);
      for (const state of result.states) {
        const [width, height] = state.page;
        assert.ok(width >= 1080 && height >= 720, `${scale}, asked ${state.asked}: the page is ${width} × ${height} CSS px`);
        assert.ok(state.controls >= 10, `${scale}, asked ${state.asked}: ${state.controls} controls`);
        const added = state.problems.filter((p) => !normalProblems.has(`${state.asked} ${p.replace(/\d+(\.\d+)? px of text in \d+/, 'text')}`));
        assert.deepEqual(added, [], `${scale}, asked ${state.asked}`);
      }
      const [narrow, wide] = windows;
      // The minimum grew with the text: 1080 × 720 CSS px at the page's zoom.
      const minimum = /minimum size: (\d+) by (\d+)/.exec(narrow.hints ?? '');
      assert.ok(minimum, narrow.hints);
      assert.ok(Number(minimum[1]) >= Math.floor(1080 * scale) - 1 && Number(minimum[2]) >= Math.floor(720 * scale) - 1, `${scale}: ${narrow.hints}`);
      // The text is drawn larger: the page's zoom is the window's pixels over its CSS px.
      for (const [index, shot] of windows.entries()) {
        const zoom = shot.size[0] / result.states[index].page[0];
        assert.ok(zoom >= 1.2, `${scale}, asked ${result.states[index].asked}: the page is zoomed ${zoom} in ${shot.size.join(' × ')}`);
      }
      assert.ok(wide.size[0] >= 1440 && wide.size[1] >= 900, JSON.stringify(wide));
      console.info(`screenshots at ${scale}: ${windows.map((s) => `${s.file} ${s.size.join('x')}`).join(' ')}`);
    }
  });
}
