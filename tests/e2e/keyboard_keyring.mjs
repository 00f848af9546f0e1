// The keyboard in the real window, with real key presses (xdotool on the
// test's own display): signed in against a loopback service (session in a
// test keyring, run through scripts/with-keyring.sh), the chart's cells are
// one Tab stop with the arrows moving between them, the inspector's reading
// takes the focus and scrolls with Page Down, the month's days sit in rows
// and the arrows move between them, a liuyao cast saved with Enter hands the
// focus to the report button, and the report archive's family filters are
// one Tab stop with the arrows inside.
//
// The page asks for each key through a city search on the loopback service
// (a checkpoint the test answers once it has pressed the key).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CHECKPOINT_HELPERS, runWithCheckpoints } from './checkpoints.mjs';
import { emailSignIn, pageHelpers } from './harness.mjs';

const TOKEN = 'e2e-keyboard-token-0123456789abcdefghijklmnopqrstuvwxyz';
const ok = (data) => [200, { error: 0, data }];

let nextId = 40;
const ROUTES = {
  'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
  'POST /v1/email/send': () => [200, { error: 0 }],
  'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }],
  'GET /v1/users/get_user_info': () => ok({ nickName: '林清远', account: 1000, extraAccount: 0 }),
  'GET /v1/bazi/get_list': () =>
    ok({
      list: [{ id: 'rec-keys', baziId: 31, name: '周明', gender: 'male', category: 'family', bazi: '', birthTime: '1995-05-17T15:30:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] }],
      pagination: { limit: 20, page: 1, total: 1, totalPages: 1 },
    }),
  'GET /v1/liuyao': () => ok({ items: [], pagination: { hasMore: false, total: 0 } }),
  'POST /v1/liuyao': (body) => ok({ ...JSON.parse(body), id: nextId++, status: 0 }),
};

const FLOW = `${pageHelpers}${emailSignIn}${CHECKPOINT_HELPERS}
  const press = (key) => checkpoint('key-' + key);
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event(el instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  };
  const active = () => document.activeElement;
  const stops = (selector) => [...document.querySelectorAll(selector)].filter((el) => el.tabIndex === 0).length;
  const out = {};

  // The chart: one Tab stop, arrows between cells, Enter reads a cell.
  await waitFor(() => $('.record-card'), 'the record');
  $('.record-card').click();
  await waitFor(() => $('[data-testid=chart-table] button.chart-cell'), 'the chart');
  await frames();
  out.chartStops = stops('button.chart-cell');
  $('button.chart-cell').focus();
  const start = active().dataset.cell;
  await press('Right');
  const right = active().dataset.cell;
  await press('Down');
  const down = active().dataset.cell;
  await press('Left');
  out.chart = { start, right, down, left: active().dataset.cell, stops: stops('button.chart-cell') };
  await press('Return');
  await waitFor(() => $('.chart-cell[aria-pressed=true]'), 'the pressed cell');

  // The inspector's reading: the panel takes the focus and Page Down scrolls it.
  const panel = $('#inspector-tab-panel');
  out.panelTabIndex = panel.getAttribute('tabindex');
  panel.style.maxHeight = '160px';
  panel.focus();
  await press('Next');
  await frames();
  out.panelScrolled = panel.scrollTop;

  // The month: rows of days, arrows between them.
  $('.rail-button[data-nav=calendar]').click();
  await waitFor(() => $('.calendar-grid button.calendar-cell'), 'the month');
  setValue($('.calendar-month-nav input[type=date]'), '2026-02-17');
  await waitFor(() => $('.calendar-cell.selected[data-date="2026-02-17"]'), 'the day');
  out.rows = document.querySelectorAll('.calendar-grid > [role=row]').length;
  out.dayStops = stops('button.calendar-cell');
  $('.calendar-cell.selected').focus();
  const days = [];
  for (const key of ['Right', 'Down', 'Left', 'Up']) {
    await press(key);
    days.push(active().dataset.date);
  }
  out.days = days;

  // A liuyao cast saved with Enter: the focus goes on to the report button.
  $('.rail-button[data-nav=divination]').click();
  await waitFor(() => $('.divination-ribbon-tool[data-tool=liuyao]'), 'the tool ribbon');
  $('.divination-ribbon-tool[data-tool=liuyao]').click();
  await waitFor(() => $('.casting-tool[data-tool=liuyao]'), 'the liuyao tool');
  $('.workshop-method-switch button[data-method="2"]').click();
  await waitFor(() => $('input[name=number-lower]'), 'the number fields');
  setValue($('select[name=category]'), 'career');
  setValue($('textarea[name=matter]'), '换工作？');
  setValue($('input[name=number-lower]'), '9');
  setValue($('input[name=number-upper]'), '10');
  setValue($('input[name=number-moving]'), '7');
  await waitFor(() => $('input[name=number-moving]').value === '7', 'the numbers');
  $('.workshop-cast').click();
  await waitFor(() => $('.liuyao-result') && $('.workshop-save') && !$('.workshop-save').disabled, 'the cast');
  $('.workshop-save').focus();
  await press('Return');
  await waitFor(() => !$('.workshop-save'), 'the save');
  await waitFor(() => active() !== document.body, 'the focus to land', 5000).catch(() => {});
  out.afterSave = active().className;

  // The report archive's families: one Tab stop, arrows inside.
  $('.rail-button[data-nav=reports]').click();
  await waitFor(() => $('.report-archive-sidebar nav button'), 'the archive');
  out.familyStops = stops('.report-archive-sidebar nav button');
  const families = [...document.querySelectorAll('.report-archive-sidebar nav button')];
  families[0].focus();
  await press('Down');
  out.family = families.indexOf(active());
  return out;`;

test('keys alone move through the chart, the inspector, the month, a saved cast and the archive filters', async () => {
  const { result, failures } = await runWithCheckpoints(FLOW, ROUTES);
  assert.deepEqual(failures, []);
  assert.equal(result.chartStops, 1);
  const { start, right, down, left, stops } = result.chart;
  assert.ok(start && right && down && new Set([start, right, down]).size === 3, JSON.stringify(result.chart));
  assert.ok(left && left !== down, JSON.stringify(result.chart));
  assert.equal(stops, 1);
  assert.equal(result.panelTabIndex, '0');
  assert.ok(result.panelScrolled > 0, `the reading scrolled by ${result.panelScrolled}`);
  assert.equal(result.rows, 6);
  assert.equal(result.dayStops, 1);
  assert.deepEqual(result.days, ['2026-02-18', '2026-02-25', '2026-02-24', '2026-02-17']);
  assert.match(result.afterSave, /workshop-request-report/);
  assert.equal(result.familyStops, 1);
  assert.equal(result.family, 1);
});
