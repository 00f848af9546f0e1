// The ziwei board and the bone-weight reading measured in the real window at
// 1440 × 900 and 1080 × 720, in English, Simplified Chinese and Spanish: the
// page's own boxes against the workspace and the window, the relationship
// lines against the texts they cross, the seal's parts and the result cards.
// The page asks the loopback service for checkpoints (a city search the test
// answers only once it has resized or photographed the window), so one run
// covers every size and language. Signed in from a test keyring (run through
// scripts/with-keyring.sh) for the ziwei record.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CHECKPOINT_HELPERS, runWithCheckpoints } from './checkpoints.mjs';
import { emailSignIn, pageHelpers } from './harness.mjs';

const TOKEN = 'e2e-view-fit-token-0123456789abcdefghijklmnopqrstuvwxyz';
const SIZES = [
  [1440, 900],
  [1080, 720],
];
const LANGUAGES = ['en', 'zh-Hans', 'es'];
const PHOTOGRAPHED = ['en', 'zh-Hans'];

const ok = (data) => [200, { error: 0, data }];

const SIGN_IN_ROUTES = {
  'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
  'POST /v1/email/send': () => [200, { error: 0 }],
  'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }],
  'GET /v1/users/get_user_info': () => ok({ nickName: '林清远', account: 1000, extraAccount: 0 }),
  'GET /v1/bazi/get_list': () =>
    ok({
      list: [{ id: 'rec-fit', baziId: 31, name: '周明', gender: 'male', category: 'family', bazi: '', birthTime: '1995-05-17T15:30:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] }],
      pagination: { limit: 20, page: 1, total: 1, totalPages: 1 },
    }),
};

// Page helpers: checkpoints, the language switcher, settling, boxes.
const FIT_HELPERS = `${CHECKPOINT_HELPERS}
  const settle = async (root) => {
    await document.fonts.ready;
    await frames();
    // Entrance animations move boxes; the endless line flow does not.
    await Promise.all((root?.getAnimations({ subtree: true }) ?? []).filter((a) => a.effect?.getTiming().iterations !== Infinity).map((a) => a.finished.catch(() => {})));
    await new Promise((r) => setTimeout(r, 300));
    await frames();
  };
  const box = (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  // The box inside the padding and border.
  const inner = (el) => {
    const s = getComputedStyle(el);
    const r = box(el);
    const px = (v) => parseFloat(v) || 0;
    return {
      left: r.left + px(s.borderLeftWidth) + px(s.paddingLeft),
      right: r.right - px(s.borderRightWidth) - px(s.paddingRight),
      top: r.top + px(s.borderTopWidth) + px(s.paddingTop),
      bottom: r.bottom - px(s.borderBottomWidth) - px(s.paddingBottom),
    };
  };
  // The visible box of a scroll container (its client area).
  const viewport = (el) => {
    const r = el.getBoundingClientRect();
    return { left: r.left + el.clientLeft, top: r.top + el.clientTop, right: r.left + el.clientLeft + el.clientWidth, bottom: r.top + el.clientTop + el.clientHeight };
  };
  const inside = (a, b, slack = 0.5) => a.left >= b.left - slack && a.top >= b.top - slack && a.right <= b.right + slack && a.bottom <= b.bottom + slack;
  const windowBox = () => ({ left: 0, top: 0, right: innerWidth, bottom: innerHeight });
  const round = (b) => Object.fromEntries(Object.entries(b).map(([k, v]) => [k, typeof v === 'number' ? Math.round(v) : v]));
`;

// For one line mode: every point of a line, circle or label that falls on a
// text must show the text, not the line (the shapes are made hit-testable
// for the check; where they sit in the paint order is what is measured).
const LINES_UNDER_TEXT = `
  const linesOverText = () => {
    const svg = $('.ziwei-relationship-lines');
    if (!svg) return { shapes: 0, crossings: 0, covered: [] };
    const probe = document.createElement('style');
    probe.textContent = '.ziwei-relationship-lines :is(line, circle, text) { pointer-events: visiblePainted !important; stroke-dasharray: none !important; }';
    document.head.append(probe);
    try {
      const area = svg.getBoundingClientRect();
      const at = (x, y) => [area.left + (x / 100) * area.width, area.top + (y / 100) * area.height];
      const texts = [];
      const walker = document.createTreeWalker($('.ziwei-board'), NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (!node.textContent.trim() || node.parentElement.closest('svg')) continue;
        const cell = node.parentElement.closest('.ziwei-palace, .ziwei-centre').getBoundingClientRect();
        const range = document.createRange();
        range.selectNodeContents(node);
        for (const r of range.getClientRects()) {
          // Only what the cell shows: its own box clips the rest.
          const left = Math.max(r.left, cell.left) + 1, right = Math.min(r.right, cell.right) - 1;
          const top = Math.max(r.top, cell.top) + 1, bottom = Math.min(r.bottom, cell.bottom) - 1;
          if (right > left && bottom > top) texts.push({ text: node.textContent.trim(), left, right, top, bottom });
        }
      }
      const points = [];
      for (const shape of svg.querySelectorAll('line, circle, text')) {
        const kind = shape.localName;
        if (kind === 'line') {
          const [x1, y1, x2, y2] = ['x1', 'y1', 'x2', 'y2'].map((a) => Number(shape.getAttribute(a)));
          for (let i = 0; i <= 200; i++) points.push({ shape, p: at(x1 + ((x2 - x1) * i) / 200, y1 + ((y2 - y1) * i) / 200) });
        } else if (kind === 'circle') {
          const [cx, cy, r] = ['cx', 'cy', 'r'].map((a) => Number(shape.getAttribute(a)));
          for (let i = 0; i < 72; i++) points.push({ shape, p: at(cx + r * Math.cos((i * Math.PI) / 36), cy + r * Math.sin((i * Math.PI) / 36)) });
        } else {
          const r = shape.getBoundingClientRect();
          for (const fx of [0.25, 0.5, 0.75]) for (const fy of [0.35, 0.5, 0.65]) points.push({ shape, p: [r.left + r.width * fx, r.top + r.height * fy] });
        }
      }
      let crossings = 0;
      const covered = [];
      for (const { shape, p } of points) {
        const text = texts.find((t) => p[0] > t.left && p[0] < t.right && p[1] > t.top && p[1] < t.bottom);
        if (!text) continue;
        crossings++;
        const hit = document.elementFromPoint(p[0], p[1]);
        if (hit && hit.closest('svg.ziwei-relationship-lines')) covered.push(shape.localName + (shape.getAttribute('class') ? '.' + shape.getAttribute('class') : '') + ' over "' + text.text + '"');
      }
      return { shapes: svg.querySelectorAll('line, circle').length, crossings, covered: [...new Set(covered)].slice(0, 8) };
    } finally {
      probe.remove();
    }
  };
`;

const ZIWEI = `${pageHelpers}${emailSignIn}${FIT_HELPERS}${LINES_UNDER_TEXT}
  await waitFor(() => $('.record-card'), 'the saved record');
  $('.record-card').click();
  await waitFor(() => $('.metaphysics-system-switch [data-system=ziwei]'), 'the system switch');
  $('.metaphysics-system-switch [data-system=ziwei]').click();
  await waitFor(() => document.querySelectorAll('.ziwei-board .ziwei-palace').length === 12, 'the board');
  const runs = [];
  for (const [width, height] of ${JSON.stringify(SIZES)}) {
    await resize(width, height);
    for (const code of ${JSON.stringify(LANGUAGES)}) {
      await language(code);
      await waitFor(() => document.querySelectorAll('.ziwei-board .ziwei-palace').length === 12, 'the board in ' + code);
      const lines = {};
      for (const mode of ['flyStar', 'sihua', 'sanhe']) {
        $('.ziwei-segmented [data-mode=' + mode + ']').click();
        await settle($('.ziwei-workspace'));
        lines[mode] = linesOverText();
      }
      const workspace = $('.ziwei-workspace');
      workspace.scrollTop = 0;
      workspace.scrollLeft = 0;
      await frames();
      const room = viewport(workspace);
      const cells = [...document.querySelectorAll('.ziwei-board .ziwei-palace')].map((cell) => ({ branch: cell.dataset.branch, ...box(cell) }));
      runs.push({
        size: width + 'x' + height,
        code,
        lines,
        cellsOutside: cells.filter((cell) => !inside(cell, room) || !inside(cell, windowBox())).map((cell) => JSON.stringify(round(cell))),
        room: round(room),
        board: round(box($('.ziwei-board'))),
        inspector: round(box($('.ziwei-inspector'))),
      });
      if (width === 1440 && ${JSON.stringify(PHOTOGRAPHED)}.includes(code)) await checkpoint('shot-ziwei-board-' + code);
    }
  }
  return { runs };`;

test('the ziwei board fits the window, wide as its side panel, its lines beneath the texts', async () => {
  const { result, photos } = await runWithCheckpoints(ZIWEI, SIGN_IN_ROUTES);
  assert.equal(result.runs.length, SIZES.length * LANGUAGES.length);
  // Every fault of every size and language, reported together.
  const faults = [];
  const expect = (holds, fault) => holds || faults.push(fault);
  for (const r of result.runs) {
    const where = `${r.size} ${r.code}`;
    expect(r.cellsOutside.length === 0, `${where}: palaces outside the workspace ${JSON.stringify(r.room)} or the window: ${r.cellsOutside.join('; ')}`);
    expect(r.board.width >= r.inspector.width, `${where}: the board (${r.board.width} px) is narrower than its side panel (${r.inspector.width} px)`);
    for (const [mode, lines] of Object.entries(r.lines)) {
      expect(lines.shapes > 0, `${where} ${mode}: no relationship lines drawn`);
      expect(lines.covered.length === 0, `${where} ${mode}: lines drawn over texts: ${lines.covered.join('; ')}`);
    }
    // The check is not empty: the lines do run where texts are, and pass beneath them.
    expect(Object.values(r.lines).some((lines) => lines.crossings > 0), `${where}: no line crosses a text`);
  }
  assert.deepEqual(faults, []);
  assert.deepEqual(
    photos.map((p) => p.size),
    PHOTOGRAPHED.map(() => [1440, 900]),
  );
});

const CHENGGU = `${pageHelpers}${FIT_HELPERS}
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const weigh = async () => {
    if (!$('.chenggu-workspace')) {
      $('.rail-button[data-nav=lingji]').click();
      await waitFor(() => $('.lingji-card[data-tool=chenggu]'), 'the hub');
      $('.lingji-card[data-tool=chenggu]').click();
    }
    await waitFor(() => $('input[name=chenggu-date]'), 'the guest form');
    if ($('.chenggu-result')) return;
    setValue($('input[name=chenggu-date]'), '1999-05-03');
    setValue($('input[name=chenggu-time]'), '00:10');
    await waitFor(() => $('input[name=chenggu-date]').value === '1999-05-03', 'the typed date');
    $('.chenggu-calculate').click();
    await waitFor(() => $('.chenggu-result'), 'the reading');
  };
  await waitFor(() => $('.rail-button[data-nav=lingji]'), 'the frame');
  const runs = [];
  for (const [width, height] of ${JSON.stringify(SIZES)}) {
    await resize(width, height);
    for (const code of ${JSON.stringify(LANGUAGES)}) {
      await language(code);
      await weigh();
      const workspace = $('.chenggu-workspace');
      await settle(workspace);
      workspace.scrollTop = 0;
      await frames();
      const seal = $('.chenggu-seal');
      const [stamp, heading] = [seal.firstElementChild, seal.lastElementChild];
      const parts = [...stamp.children].map((el) => ({ text: el.textContent, ...box(el) }));
      const cell = [...document.querySelectorAll('.chenggu-formula .chenggu-cell')].at(-1);
      runs.push({
        size: width + 'x' + height,
        code,
        parts,
        seal: box(seal),
        stamp: box(stamp),
        heading: box(heading),
        sealInner: inner(seal),
        formulaInner: inner($('.chenggu-formula')),
        total: box(cell),
        input: box($('.chenggu-input')),
        output: box($('.chenggu-output')),
        bodyInner: inner($('.chenggu-body')),
        chart: round(box($('.chenggu-chart'))),
        verse: round(box($('.chenggu-verse'))),
        room: viewport(workspace),
        overflowX: workspace.scrollWidth - workspace.clientWidth,
      });
      if (width === 1440 && ${JSON.stringify(PHOTOGRAPHED)}.includes(code)) await checkpoint('shot-chenggu-reading-' + code);
    }
  }
  return { runs };`;

// 3 May 1999 at 00:10 weighs 七两一钱, graded rich: the seal's three texts.
const SEAL = {
  en: ['Bone Weight', '7 liang 1 qian', 'Weighty'],
  'zh-Hans': ['骨重', '7 两 1 钱', '厚重'],
  es: ['Peso', '7 liang 1 qian', 'De peso'],
};

test('the bone-weight seal shows its three parts apart, the input card beside result cards that line up', async () => {
  const { result, photos } = await runWithCheckpoints(CHENGGU, {});
  assert.equal(result.runs.length, SIZES.length * LANGUAGES.length);
  const near = (a, b, slack = 1) => Math.abs(a - b) <= slack;
  const faults = [];
  const expect = (holds, fault) => holds || faults.push(fault);
  for (const r of result.runs) {
    const where = `${r.size} ${r.code}`;
    // The seal: the label, the weight and the grade, each its own box, one above the other.
    assert.deepEqual(r.parts.map((p) => p.text), SEAL[r.code], where);
    for (let i = 1; i < r.parts.length; i++) {
      expect(r.parts[i].top >= r.parts[i - 1].bottom - 0.5, `${where}: "${r.parts[i].text}" runs into "${r.parts[i - 1].text}"`);
    }
    for (const part of r.parts) expect(part.left >= r.stamp.left - 0.5 && part.right <= r.stamp.right + 0.5, `${where}: "${part.text}" leaves the seal`);
    // The input card beside the one result area, both starting at the top.
    expect(r.input.right <= r.output.left, `${where}: the input card and the result overlap`);
    expect(near(r.input.top, r.output.top), `${where}: the input card starts at ${r.input.top}, the result at ${r.output.top}`);
    // No empty column: the result area, its heading and its formula reach the right edge.
    expect(r.output.right >= r.bodyInner.right - 1, `${where}: the result area stops at ${r.output.right} of ${r.bodyInner.right}`);
    expect(r.heading.right >= r.sealInner.right - 2, `${where}: the seal's heading stops at ${r.heading.right} of ${r.sealInner.right}`);
    expect(r.total.right >= r.formulaInner.right - 2, `${where}: the formula stops at ${r.total.right} of ${r.formulaInner.right}`);
    // Cards side by side start at the same height.
    expect(near(r.stamp.top, r.heading.top), `${where}: the seal starts at ${r.stamp.top}, its heading at ${r.heading.top}`);
    expect(r.chart.right <= r.verse.left && near(r.chart.top, r.verse.top), `${where}: the chart card (${JSON.stringify(r.chart)}) and the verse card (${JSON.stringify(r.verse)}) do not line up`);
    expect(r.verse.right >= r.output.right - 1, `${where}: the verse card stops at ${r.verse.right} of ${r.output.right}`);
    // Nothing wider than the window.
    expect(r.overflowX <= 0 && r.output.right <= r.room.right + 0.5, `${where}: the reading is wider than its workspace`);
  }
  assert.deepEqual(faults, []);
  assert.deepEqual(
    photos.map((p) => p.size),
    PHOTOGRAPHED.map(() => [1440, 900]),
  );
});
