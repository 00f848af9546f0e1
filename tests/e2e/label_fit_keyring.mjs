// Labels and report cards measured in the real window at 1440 × 900 and
// 1080 × 720: with the record sidebar (signed out), the academy reader, the
// bazi inspector, the ziwei side panel, the tool hub, each tool's compose
// view, a K-line reading and Messages shown, every button and tab label in
// the window stays on one line and whole (no ellipsis, nothing cut by its
// box) in each of the seven languages; and the life K-line report shows its
// sections as cards, each period's score apart from its years. Also the
// sidebar's filter row and the search hints at 1440 × 900, 1200 × 720 and
// 1080 × 720, and the calendar's weeks after the window narrows. The page asks
// the loopback service for checkpoints (tests/e2e/checkpoints.mjs), so one
// window covers every size and language of a view. Signed in from a test
// keyring (run through scripts/with-keyring.sh).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CHECKPOINT_HELPERS, runWithCheckpoints } from './checkpoints.mjs';
import { emailSignIn, pageHelpers } from './harness.mjs';

const TOKEN = 'e2e-label-fit-token-0123456789abcdefghijklmnopqrstuvwxyz0';
const SIZES = [
  [1440, 900],
  [1080, 720],
];
const LANGUAGES = ['zh-Hans', 'zh-Hant', 'en', 'es', 'ja', 'ko', 'th'];
const PHOTOGRAPHED = ['en', 'zh-Hans', 'es', 'th'];

const ok = (data) => [200, { error: 0, data }];
const RECORD = { id: 'rec-fit', baziId: 31, name: '周明', gender: 'male', category: 'family', bazi: '乙亥辛巳丙子丙申', birthTime: '1995-05-17T07:30:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] };
const chapter = (id, chapterNumber) => ({ id, bookId: 1, chapterNumber, chapterName: `第${chapterNumber}章`, requiredMemberLevel: 0, fileAvailable: true });
const BOOK = { id: 1, title: '周易本义', description: '朱熹注', category: 'classics', coverImage: null, isRecommended: true, totalChapters: 1 };

// A finished K-line report: two decades with their years, the high and low
// periods, two life phases and the three insight lists.
const year = (y, i) => ({ year: y, ganZhi: '甲子', age: y - 1994, open: 50 + i, close: 54 + i, high: 60 + i, low: 46 + i, summary: '' });
const KLINE_REPORT = {
  lifeIndex: { value: 78.4, change: 3.2, changeDirection: 'up', code: 'KL-31' },
  overallSummary: 'A steady rise through the middle years.',
  dayunList: [
    { startYear: 1994, endYear: 2003, ganZhi: '壬午', kline: { open: 52, close: 61, high: 66, low: 48 }, summary: 'Study and first steps.', liunianList: [1994, 1995, 1996].map(year) },
    { startYear: 2004, endYear: 2013, ganZhi: '癸未', kline: { open: 61, close: 88, high: 90, low: 58 }, summary: 'The strongest decade.', liunianList: [2004, 2005].map(year) },
    { startYear: 2014, endYear: 2023, ganZhi: '甲申', kline: { open: 88, close: 70, high: 89, low: 64 }, summary: 'A slower pace.', liunianList: [] },
  ],
  peakPeriod: { dayun: '癸未', score: 88, period: '2004—2013', description: 'Work and family both flourish.' },
  troughPeriod: { dayun: '壬午', score: 52, period: '1994—2003', description: 'Patience pays.' },
  lifePhaseSummary: {
    youth: { score: 61, period: '1994—2013', description: 'Learning years.' },
    prime: { score: 80, period: '2014—2033', description: 'Building years.' },
  },
  keyInsights: { strengths: ['Steady focus'], challenges: ['Impatience'], advice: ['Rest between pushes'] },
  generatedAt: '2030-01-02T08:00:00.000Z',
};

const ROUTES = {
  'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
  'POST /v1/email/send': () => [200, { error: 0 }],
  'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '周明' } }],
  'GET /v1/users/get_user_info': () => ok({ nickName: '周明', account: 1000, extraAccount: 0 }),
  'GET /v1/bazi/get_list': () => ok({ list: [RECORD], pagination: { limit: 20, page: 1, total: 1, totalPages: 1 } }),
  'GET /v1/academy/categories': () => ok([{ key: 'classics', name: '经典', description: '古籍' }]),
  'GET /v1/academy/books': () => ok({ books: [BOOK], pagination: { hasMore: false, lastId: 1, total: 1 } }),
  'GET /v1/academy/books/1': () => ok(BOOK),
  'GET /v1/academy/books/1/chapters': () => ok({ chapters: [chapter(11, 1)], pagination: { hasMore: false, total: 1 } }),
  'GET /v1/academy/chapters/11/content': () => ok({ chapter: chapter(11, 1), content: '译文内容', originalContent: '原文内容' }),
  'GET /v1/kline': () =>
    ok({
      items: [{ id: 5, status: 2, personName: '周明', personGender: 'male', personBirthTime: RECORD.birthTime, personBazi: RECORD.bazi, baziId: 31, createdAt: '2030-01-02T08:00:00.000Z' }],
      pagination: { hasMore: false, total: 1 },
    }),
  'GET /v1/kline/report/5': () => ok({ status: 2, answerContent: JSON.stringify(KLINE_REPORT) }),
  'GET /v1/notifications/unread-counts': () => ok({ system: 1, like: 0, reply: 1, feedback: 1 }),
  'GET /v1/notifications/system': () => ok({ items: [{ id: 12, createdAt: '2030-01-02 10:00:00', title: '报告已生成', content: '大运报告已完成', refType: 'bazi_dayun', refId: 42, isRead: 0 }], pagination: { hasMore: false } }),
  'GET /v1/notifications/likes': () => ok({ items: [], pagination: { hasMore: false } }),
  'GET /v1/notifications/replies': () => ok({ items: [{ id: 30, createdAt: '2030-01-02T08:00:00.000Z', replyContent: '谢谢分享', isRead: 0 }], pagination: { hasMore: false } }),
  'GET /v1/notifications/feedbacks': () => ok({ items: [{ id: 5, createdAt: '2030-01-01 09:30:00', adminReply: '问题已修复', isRead: false }], pagination: { hasMore: false } }),
};

// The hub's tools that open a view of their own.
const TOOLS = ['kline', 'chenggu', 'taohua', 'hehun', 'hehuo', 'jiemeng', 'qiming', 'haoma', 'palm', 'facial'];

// Page helpers: checkpoints, sizes, languages, settling.
const HELPERS = `${CHECKPOINT_HELPERS}
  const settle = async () => {
    await document.fonts.ready;
    await frames();
    await new Promise((r) => setTimeout(r, 250));
    await frames();
  };
  const photographed = ${JSON.stringify(PHOTOGRAPHED)};
  const shot = async (name, code) => {
    if (photographed.includes(code)) await checkpoint('shot-' + name + '-' + code);
  };
`;

// A label is the one text of a button or a tab (an icon beside it is no
// text), or a named text: it stays on one line, inside its control, and no
// box between the text and the control holds more than it shows (an ellipsis
// or a cut). Controls with a title and a description are cards, whose
// descriptions wrap; the rail's labels keep their ellipsis.
const LABELS = `
  const textNodes = (el) => {
    const found = [];
    const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.textContent.trim() && !node.parentElement.closest('svg')) found.push(node);
    }
    return found;
  };
  const lineCount = (rects) => {
    let lines = 0;
    let bottom = -Infinity;
    for (const r of [...rects].sort((a, b) => a.top - b.top)) {
      if (r.top >= bottom - 2) {
        lines++;
        bottom = r.bottom;
      } else bottom = Math.max(bottom, r.bottom);
    }
    return lines;
  };
  const labelFaults = (root, extra = '') => {
    const faults = [];
    let checked = 0;
    const named = extra ? [...root.querySelectorAll(extra)] : [];
    const controls = [...root.querySelectorAll('button, [role=tab]')].filter((c) => textNodes(c).length === 1 && !c.closest('.rail-button'));
    for (const control of [...new Set([...controls, ...named])]) {
      if (control.getClientRects().length === 0) continue;
      const outer = control.getBoundingClientRect();
      for (const node of textNodes(control)) {
        const range = document.createRange();
        range.selectNodeContents(node);
        const rects = [...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0);
        if (rects.length === 0) continue;
        checked++;
        const text = node.textContent.trim();
        const lines = lineCount(rects);
        if (lines > 1) faults.push('"' + text + '" breaks onto ' + lines + ' lines');
        if (rects.some((r) => r.left < outer.left - 0.5 || r.right > outer.right + 0.5)) faults.push('"' + text + '" runs out of its control');
        // Nor cut by a box around the control that clips, or by the window.
        for (let up = control.parentElement; up; up = up.parentElement) {
          const style = getComputedStyle(up);
          if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
          const box = up.getBoundingClientRect();
          const [left, right] = [box.left + up.clientLeft, box.left + up.clientLeft + up.clientWidth];
          if (rects.some((r) => r.left < left - 0.5 || r.right > right + 0.5)) {
            faults.push('"' + text + '" is cut by ' + up.localName + '.' + String(up.className).split(' ')[0]);
            break;
          }
        }
        if (rects.some((r) => r.left < -0.5 || r.right > innerWidth + 0.5)) faults.push('"' + text + '" leaves the window');
        for (let el = node.parentElement; el && control.contains(el); el = el.parentElement) {
          if (getComputedStyle(el).display === 'inline') continue;
          if (el.scrollWidth > el.clientWidth + 1) {
            faults.push('"' + text + '" is cut: ' + el.scrollWidth + ' px in ' + el.clientWidth + ' px');
            break;
          }
        }
      }
    }
    return { checked, faults: [...new Set(faults)] };
  };
`;

// Each view measured at both sizes in every language, one window per view.
const EVERYWHERE = `
  const runs = [];
  const everywhere = async (view, measure, prepare = async () => {}) => {
    for (const [width, height] of ${JSON.stringify(SIZES)}) {
      await resize(width, height);
      for (const code of ${JSON.stringify(LANGUAGES)}) {
        await language(code);
        await prepare();
        await settle();
        runs.push({ view, size: width + 'x' + height, code, ...(await measure()) });
        await shot(view, code);
      }
    }
  };
  await waitFor(() => $('.sidebar-foot'), 'the record sidebar');
`;

// Signed in, the saved record's chart with its inspector; the parameters tab shown.
const OPEN_RECORD = `${emailSignIn}
    await waitFor(() => $('.record-card'), 'the saved record');
    $('.record-card').click();
    await waitFor(() => $('.bazi-inspector [role=tab][data-tab=parameters]'), 'the inspector');
    const parametersTab = async () => {
      $('.bazi-inspector [role=tab][data-tab=parameters]').click();
      await waitFor(() => $('.bazi-inspector [role=tab][data-tab=parameters][aria-selected=true]'), 'the parameters tab');
    };
`;

// The hub, from the rail.
const HUB = `
  const hub = async () => {
    $('.rail-button[data-nav=lingji]').click();
    await waitFor(() => $('.lingji-card[data-tool=kline]'), 'the hub');
  };
`;

// Each tool's compose view opened from the hub, a window each. A person
// card's four pillars keep their characters on one line across the columns,
// however many lines a pillar's name takes.
const TOOL_COMPOSES = Object.fromEntries(
  TOOLS.map((tool) => [
    `${tool}-compose`,
    `${emailSignIn}${HUB}
    const composeFaults = () => {
      const found = labelFaults($('.desktop-shell'));
      for (const pillars of document.querySelectorAll('.matching-pillars')) {
        const tops = [...pillars.querySelectorAll('.matching-pillar strong:first-of-type')].map((el) => el.getBoundingClientRect().top);
        const apart = Math.max(...tops) - Math.min(...tops);
        if (apart > 0.5) found.faults.push("the pillars' characters stand " + Math.round(apart) + ' px apart');
      }
      return found;
    };
    await hub();
    await everywhere('${tool}-compose', composeFaults, async () => {
      await waitFor(() => {
        $('.lingji-card[data-tool=${tool}]')?.click();
        return $('.tool-back');
      }, 'the ${tool} view');
    });`,
  ]),
);

const VIEWS = {
  // Signed out: the sidebar's footer names where its records come from.
  sidebar: `
    await everywhere('sidebar', () => labelFaults($('.desktop-shell'), '.sidebar-foot'));`,
  // The academy's chapter reader with both versions; a new language reads
  // the library again, so the chapter is opened anew.
  academy: `
    $('.rail-button[data-nav=academy]').click();
    await everywhere('academy', () => labelFaults($('.desktop-shell'), '.academy-version-control p'), async () => {
      await waitFor(() => {
        if ($('.academy-version-switch')) return true;
        $('.academy-chapter-list button[data-id="11"]')?.click();
        return false;
      }, 'the version switch');
    });`,
  // The bazi inspector's tabs beside the saved record's chart.
  'bazi-inspector': `${OPEN_RECORD}
    await everywhere('bazi-inspector', () => labelFaults($('.desktop-shell')), parametersTab);`,
  // The same at the inspector's narrowest width (the keyboard on its edge).
  'bazi-inspector-narrow': `${OPEN_RECORD}
    const edge = $('.bazi-inspector-resize');
    for (let i = 0; i < 40 && edge.getAttribute('aria-valuenow') !== edge.getAttribute('aria-valuemin'); i++) {
      edge.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
      await frames();
    }
    await waitFor(() => edge.getAttribute('aria-valuenow') === '260', 'the narrowest inspector');
    await everywhere('bazi-inspector-narrow', () => labelFaults($('.desktop-shell')), parametersTab);`,
  // The hub's catalogue, then each tool's compose view.
  hub: `
    $('.rail-button[data-nav=lingji]').click();
    await everywhere('hub', () => labelFaults($('.desktop-shell')), async () => {
      await waitFor(() => $('.lingji-card[data-tool=kline]'), 'the hub');
    });`,
  ...TOOL_COMPOSES,
  // A saved K-line reading opened from its history.
  'tool-result': `${emailSignIn}${HUB}
    await hub();
    await waitFor(() => {
      $('.lingji-card[data-tool=kline]')?.click();
      return $('.kline-workspace');
    }, 'the K-line view');
    await everywhere('tool-result', () => labelFaults($('.desktop-shell')), async () => {
      await waitFor(() => {
        if ($('.kline-period')) return true;
        $('.tool-history-row[data-id="5"] .tool-history-open')?.click();
        return false;
      }, 'the report');
    });`,
  // Messages with their categories and a message open.
  messages: `${emailSignIn}
    $('.rail-button[data-nav=messages]').click();
    // The categories' icons keep their size beside their names.
    const categories = () => {
      const found = labelFaults($('.desktop-shell'), '.message-category span:first-of-type');
      for (const icon of document.querySelectorAll('.message-category svg')) {
        const width = icon.getBoundingClientRect().width;
        if (width < 15.5) found.faults.push('the icon of "' + icon.parentElement.textContent.trim() + '" shrinks to ' + Math.round(width) + ' px');
      }
      return found;
    };
    await everywhere('messages', categories, async () => {
      await waitFor(() => $('.message-row'), 'the inbox');
    });`,
  // The ziwei side panel of a selected palace.
  'ziwei-panel': `${OPEN_RECORD}
    await waitFor(() => $('.metaphysics-system-switch [data-system=ziwei]'), 'the system switch');
    $('.metaphysics-system-switch [data-system=ziwei]').click();
    await waitFor(() => document.querySelectorAll('.ziwei-board .ziwei-palace').length === 12, 'the board');
    await everywhere('ziwei-panel', () => labelFaults($('.desktop-shell')), async () => {
      if (!$('.ziwei-read-button')) $('.ziwei-board .ziwei-palace').click();
      await waitFor(() => $('.ziwei-read-button'), 'the palace panel');
    });`,
};

test('button and tab labels stay on one line and whole, at both sizes in seven languages', async () => {
  const faults = [];
  for (const [view, steps] of Object.entries(VIEWS)) {
    const { result, photos } = await runWithCheckpoints(`${pageHelpers}${HELPERS}${LABELS}${EVERYWHERE}${steps}
      return { runs };`, ROUTES);
    assert.equal(result.runs.length, SIZES.length * LANGUAGES.length, view);
    for (const r of result.runs) {
      faults.push(...r.faults.map((f) => `${view} ${r.size} ${r.code}: ${f}`));
      // The view's labels were found and measured.
      assert.ok(r.checked >= 2, `${view} ${r.size} ${r.code}: only ${r.checked} labels`);
    }
    assert.equal(photos.length, SIZES.length * PHOTOGRAPHED.length, view);
  }
  assert.ok(faults.length === 0, faults.join('\n'));
});

// The K-line report's sections as the page lays them out: each a card
// (padding inside a border or a fill of its own), and in each period and
// phase the score and the years two values apart, not one run of digits.
const KLINE = `${pageHelpers}${HELPERS}${emailSignIn}
  const box = (el) => el.getBoundingClientRect();
  const apart = (a, b) => {
    const [p, q] = [box(a), box(b)];
    // Side by side with a gap, or one under the other.
    return p.bottom <= q.top + 0.5 || q.bottom <= p.top + 0.5 || Math.max(p.left, q.left) - Math.min(p.right, q.right) >= 6;
  };
  const card = (el) => {
    const s = getComputedStyle(el);
    const parent = getComputedStyle(el.parentElement);
    const edged = parseFloat(s.borderTopWidth) > 0 || s.backgroundColor !== parent.backgroundColor && s.backgroundColor !== 'rgba(0, 0, 0, 0)';
    return { edged, padding: Math.min(...['Top', 'Right', 'Bottom', 'Left'].map((side) => parseFloat(s['padding' + side]))) };
  };
  $('.rail-button[data-nav=lingji]').click();
  await waitFor(() => $('.lingji-card[data-tool=kline]'), 'the hub');
  await waitFor(() => {
    $('.lingji-card[data-tool=kline]')?.click();
    return $('.kline-workspace');
  }, 'the K-line view');
  await waitFor(() => $('.tool-history-row[data-id="5"] .tool-history-open'), 'the saved reading');
  $('.tool-history-row[data-id="5"] .tool-history-open').click();
  await waitFor(() => $('.kline-period'), 'the report');
  const runs = [];
  for (const [width, height] of ${JSON.stringify(SIZES)}) {
    await resize(width, height);
    for (const code of ${JSON.stringify(LANGUAGES)}) {
      await language(code);
      await waitFor(() => $('.kline-period'), 'the report in ' + code);
      await settle();
      const sections = ['.kline-index', '.kline-chart-card', '.kline-selected', '.kline-period', '.kline-phases', '.kline-insights'];
      const values = [...document.querySelectorAll('.kline-period, .kline-phases > div')].map((el) => {
        const [score, years] = el.matches('.kline-period') ? [el.querySelector('strong'), el.querySelector('span')] : [...el.querySelectorAll('span')];
        return { text: score.textContent + ' | ' + years.textContent, apart: apart(score, years) };
      });
      const hint = $('.kline-hint');
      const doc = $('.kline-report-document');
      runs.push({
        size: width + 'x' + height,
        code,
        cards: sections.flatMap((selector) => [...document.querySelectorAll(selector)].map((el) => ({ selector, ...card(el) }))),
        values,
        hint: { inCard: hint.closest('.kline-chart-card') !== null, margin: parseFloat(getComputedStyle(hint).marginTop), size: parseFloat(getComputedStyle(hint).fontSize) },
        overflow: doc.scrollWidth - doc.clientWidth,
      });
      // The period cards in view, scrolled in the report's own column.
      const periods = $('.kline-periods');
      for (let up = periods.parentElement; up; up = up.parentElement) {
        if (['auto', 'scroll'].includes(getComputedStyle(up).overflowY) && up.scrollHeight > up.clientHeight) {
          up.scrollTop += periods.getBoundingClientRect().top - up.getBoundingClientRect().top - 260;
          break;
        }
      }
      await settle();
      await shot('kline-report', code);
    }
  }
  return { runs };`;

test('the K-line report shows its sections as cards, each score apart from its years', async () => {
  const { result, photos } = await runWithCheckpoints(KLINE, ROUTES);
  assert.equal(result.runs.length, SIZES.length * LANGUAGES.length);
  const faults = [];
  for (const r of result.runs) {
    const where = `${r.size} ${r.code}`;
    // Index, chart, selected period, two period cards, phases and insights.
    if (r.cards.length !== 7) faults.push(`${where}: ${r.cards.length} sections`);
    for (const c of r.cards) if (!c.edged || c.padding < 8) faults.push(`${where}: ${c.selector} is no card (${JSON.stringify(c)})`);
    if (r.values.length !== 4) faults.push(`${where}: ${r.values.length} scored entries`);
    for (const v of r.values) if (!v.apart) faults.push(`${where}: "${v.text}" runs together`);
    if (!r.hint.inCard || r.hint.margin < 4 || r.hint.size > 12) faults.push(`${where}: the chart hint ${JSON.stringify(r.hint)}`);
    if (r.overflow > 0) faults.push(`${where}: the report is ${r.overflow} px wider than its column`);
  }
  assert.ok(faults.length === 0, faults.join('\n'));
  assert.equal(photos.length, SIZES.length * PHOTOGRAPHED.length);
});

// The record sidebar's filter row and the search fields at the three window
// sizes the frame steps through: every control of the row inside the
// sidebar, the sidebar never scrolled sideways by the focus, and each search
// field's hint whole in the field's own font.
const ROW_SIZES = [
  [1440, 900],
  [1200, 720],
  [1080, 720],
];
const SEARCH = `${pageHelpers}${HELPERS}${emailSignIn}
  const canvas = document.createElement('canvas').getContext('2d');
  const hints = (root) => [...root.querySelectorAll('input[type=search]')].filter((input) => input.getClientRects().length > 0).map((input) => {
    const s = getComputedStyle(input);
    canvas.font = [s.fontStyle, s.fontWeight, s.fontSize, s.fontFamily].join(' ');
    const need = canvas.measureText(input.placeholder).width;
    const room = input.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight);
    // The hint typed into the field scrolls it when it does not fit beside
    // the engine's own parts (the clear button keeps its room).
    const typed = input.value;
    input.value = input.placeholder;
    input.scrollLeft = 1e6;
    const over = input.scrollLeft;
    input.value = typed;
    return { hint: input.placeholder, need: Math.ceil(need), room: Math.floor(room), over };
  });
  const sidebarRow = async () => {
    const sidebar = $('.record-sidebar');
    const edge = sidebar.getBoundingClientRect();
    const right = edge.left + sidebar.clientLeft + sidebar.clientWidth;
    const outside = [...document.querySelectorAll('.sidebar-filter-row > *')].map((el) => ({ text: el.textContent.trim() || el.className, box: el.getBoundingClientRect() }))
      .filter(({ box }) => box.left < edge.left - 0.5 || box.right > right + 0.5).map(({ text, box }) => text + ' at ' + Math.round(box.left) + '–' + Math.round(box.right) + ' of ' + Math.round(right));
    // The engine scrolls a focused control into view with the next frame.
    $('.filter-more select').focus();
    await frames();
    const scrolled = [];
    for (let up = $('.filter-more'); up; up = up.parentElement) if (up.scrollLeft !== 0) scrolled.push(up.localName + '.' + String(up.className).split(' ')[0] + ' by ' + up.scrollLeft);
    $('.filter-more select').blur();
    return { outside, scrolled };
  };
  const runs = [];
  const measure = async (view, take) => {
    for (const [width, height] of ${JSON.stringify(ROW_SIZES)}) {
      await resize(width, height);
      for (const code of ${JSON.stringify(LANGUAGES)}) {
        await language(code);
        await settle();
        runs.push({ view, size: width + 'x' + height, code, ...(await take()) });
        if (width === 1080) await shot('search-' + view, code);
      }
    }
  };
`;

// Each a window of its own: the sidebar, the hub, and a tool's history with
// its date filters, empty and then set.
const SEARCH_VIEWS = {
  sidebar: `
  await waitFor(() => $('.record-card'), 'the saved record');
  await measure('sidebar', async () => ({ ...(await sidebarRow()), hints: hints($('.record-sidebar')) }));`,
  hub: `
  $('.rail-button[data-nav=lingji]').click();
  await waitFor(() => $('.lingji-card[data-tool=kline]'), 'the hub');
  await measure('hub', () => ({ hints: hints($('.desktop-shell')) }));`,
  'tool-history': `
  $('.rail-button[data-nav=lingji]').click();
  await waitFor(() => {
    $('.lingji-card[data-tool=kline]')?.click();
    return $('.kline-workspace');
  }, 'the K-line view');
  await waitFor(() => $('.tool-history-row[data-id="5"]'), 'the saved reading');
  // An empty date filter shows its name, never the engine's grey date; a set one shows its date.
  const dates = () => [...document.querySelectorAll('.tool-date-range input[type=date]')].map((input) => {
    const hint = input.parentElement.querySelector(':scope > span[aria-hidden]');
    return { name: input.name, value: input.value, hint: hint && getComputedStyle(hint).visibility === 'visible' ? hint.textContent : '', color: getComputedStyle(input).color };
  });
  await measure('tool-history', () => ({ hints: hints($('.desktop-shell')), dates: dates() }));
  const start = $('.tool-date-range input[name=start-date]');
  Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(start, '2030-01-01');
  start.dispatchEvent(new Event('input', { bubbles: true }));
  start.dispatchEvent(new Event('change', { bubbles: true }));
  await waitFor(() => start.value === '2030-01-01' && start.closest('[data-empty]') === null, 'the set date');
  await settle();
  runs.push({ view: 'tool-history-set', size: innerWidth + 'x' + innerHeight, code: document.documentElement.lang, hints: hints($('.desktop-shell')), dates: dates() });
  await shot('search-tool-history-set', document.documentElement.lang);`,
};

test('the filter row stays in the sidebar and every search hint shows whole, at three sizes in seven languages', async () => {
  const faults = [];
  for (const [view, steps] of Object.entries(SEARCH_VIEWS)) {
   const { result } = await runWithCheckpoints(`${SEARCH}${steps}
    return { runs };`, ROUTES);
   assert.equal(result.runs.length, ROW_SIZES.length * LANGUAGES.length + (view === 'tool-history' ? 1 : 0), view);
   for (const r of result.runs) {
    const where = `${r.view} ${r.size} ${r.code}`;
    for (const o of r.outside ?? []) faults.push(`${where}: ${o} is outside the sidebar`);
    for (const s of r.scrolled ?? []) faults.push(`${where}: the focus scrolls ${s}`);
    if (r.hints.length === 0) faults.push(`${where}: no search field`);
    for (const h of r.hints) if (h.need > h.room || h.over > 0) faults.push(`${where}: "${h.hint}" needs ${h.need} px and has ${h.room}${h.over > 0 ? `, ${h.over} px cut` : ''}`);
    for (const d of r.dates ?? []) {
      const blank = d.color === 'rgba(0, 0, 0, 0)';
      if (d.value === '' && (!d.hint || !blank)) faults.push(`${where}: the empty ${d.name} shows ${blank ? 'nothing' : 'a date'}${d.hint ? ' under its name' : ' and no name'}`);
      if (d.value !== '' && (d.hint || blank)) faults.push(`${where}: the set ${d.name} hides its date`);
    }
   }
  }
  assert.ok(faults.length === 0, faults.join('\n'));
});

// The month grid after the window narrows: laid out wide first, then at
// 1080 × 720, each day's texts stay inside its cell and no week covers the
// one above, whatever festival names wrap (a month with a new-year festival,
// the one after it and the one now).
const CALENDAR = `${pageHelpers}${HELPERS}
  await waitFor(() => $('.sidebar-foot'), 'the record sidebar');
  $('.rail-button[data-nav=calendar]').click();
  await waitFor(() => $('.calendar-grid .calendar-cell'), 'the month grid');
  const covered = () => {
    const faults = [];
    const cells = [...document.querySelectorAll('.calendar-grid .calendar-cell')];
    for (const [i, cell] of cells.entries()) {
      const box = cell.getBoundingClientRect();
      const last = cell.lastElementChild.getBoundingClientRect();
      if (last.bottom > box.bottom + 0.5) faults.push(cell.dataset.date + ' shows ' + Math.round(last.bottom - box.bottom) + ' px below its cell');
      const below = cells[i + 7]?.getBoundingClientRect();
      if (below && below.top < box.bottom - 0.5) faults.push(cell.dataset.date + ' is covered by the next week');
    }
    return faults;
  };
  const runs = [];
  for (const code of ${JSON.stringify(LANGUAGES)}) {
    for (let month = 0; month < 3; month++) {
      await resize(1440, 900);
      await language(code);
      await waitFor(() => $('.calendar-grid .calendar-cell'), 'the month grid');
      await settle();
      await resize(1080, 720);
      await settle();
      runs.push({ code, month: $('.calendar-month-nav h2').textContent, faults: covered() });
      if (month === 1) await shot('calendar-narrowed', code);
      document.querySelectorAll('.calendar-month-nav > button[aria-label]')[1].click();
      await frames();
    }
  }
  return { runs };`;

test('the month grid follows its days after the window narrows, in seven languages', async () => {
  const { result } = await runWithCheckpoints(CALENDAR, ROUTES);
  assert.equal(result.runs.length, 3 * LANGUAGES.length);
  const faults = result.runs.flatMap((r) => r.faults.map((f) => `${r.code} ${r.month}: ${f}`));
  assert.ok(faults.length === 0, faults.join('\n'));
});
