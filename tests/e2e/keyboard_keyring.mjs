// The keyboard in the real window, with real key presses (xdotool on the
// test's own display): signed in against a loopback service (session in a
// test keyring, run through scripts/with-keyring.sh), the chart's cells are
// one Tab stop with the arrows moving between them, the inspector's reading
// takes the focus and scrolls with Page Down, the month's days sit in rows
// and the arrows move between them, a liuyao cast saved with Enter hands the
// focus to the report button, and the report archive's family filters are
// one Tab stop with the arrows inside. Then every family of dialog (sign-in,
// record editor, region picker, calendar note and planner, coin guide, credit
// and tool confirmations, account closure) takes the focus as it opens, keeps
// Tab and Shift+Tab inside and gives the focus back on Escape; the tab lists
// (inspector, chart, liuyao views, academy, account) are one Tab stop whose
// arrows choose; Ctrl+3 hands the focus to the calendar's rail button; the
// liuyao and meihua Cast and the archive's Refresh keep the focus while they
// work.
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
  'POST /v1/note/get_note_by_date': () => ok([]),
  'GET /v1/jiemeng': () => ok({ items: [], pagination: { hasMore: false, total: 0 } }),
  'POST /v1/jiemeng': (body) => ok({ id: nextId++, dreamContent: JSON.parse(body).dreamContent, createdAt: JSON.parse(body).dreamDate, status: 0 }),
};

// Page helpers of both flows: a real key press, a typed value, the focus, the
// Tab stops of a group, and the liuyao numbers method filled in.
const KEY_HELPERS = `${pageHelpers}${CHECKPOINT_HELPERS}
  const press = (key) => checkpoint('key-' + key);
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event(el instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  };
  const active = () => document.activeElement;
  const stops = (selector) => [...document.querySelectorAll(selector)].filter((el) => el.tabIndex === 0).length;
  const fillNumbers = async () => {
    $('.workshop-method-switch button[data-method="2"]').click();
    await waitFor(() => $('input[name=number-lower]'), 'the number fields');
    setValue($('select[name=category]'), 'career');
    setValue($('textarea[name=matter]'), '换工作？');
    setValue($('input[name=number-lower]'), '9');
    setValue($('input[name=number-upper]'), '10');
    setValue($('input[name=number-moving]'), '7');
    await waitFor(() => $('input[name=number-moving]').value === '7', 'the numbers');
  };
`;

const FLOW = `${KEY_HELPERS}${emailSignIn}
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
  await fillNumbers();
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

// Each dialog: the focus moves in as it opens, Shift+Tab on its first control
// goes to its last and Tab on its last to its first (WebKitGTK names Shift+Tab
// "Unidentified"), and Escape gives the focus back to the opener.
const DIALOGS = `${KEY_HELPERS}
  const name = (el) => el ? el.tagName.toLowerCase() + (el.className ? '.' + String(el.className).split(' ')[0] : '') + (el.dataset?.tab ? '[' + el.dataset.tab + ']' : '') : 'none';
  const focusables = (root) =>
    [...root.querySelectorAll('a[href], button, input, select, textarea, [tabindex]')].filter(
      (el) => !el.disabled && el.tabIndex >= 0 && el.getClientRects().length > 0 && !el.closest('[hidden], [aria-hidden=true]'),
    );
  const out = { dialogs: {} };
  // Opens a dialog with Return on its opener and walks it with real keys.
  const dialog = async (label, opener, selector, close = 'Escape') => {
    opener.focus();
    await press('Return');
    await waitFor(() => $(selector), label);
    await waitFor(() => $(selector).contains(active()), label + ' to take the focus', 5000).catch(() => {});
    const root = $(selector);
    const took = root.contains(active());
    // Read again after each key: a dialog may still be filling in (the planner's dates).
    focusables(root)[0].focus();
    await press('shift+Tab');
    const back = active() === focusables(root).at(-1) ? 'last' : name(active());
    await press('Tab');
    const forth = active() === focusables(root)[0] ? 'first' : name(active());
    await press('shift+Tab');
    await press('shift+Tab');
    await press('shift+Tab');
    const inside = root.contains(active());
    if (close) {
      await press(close);
      await waitFor(() => !$(selector), label + ' to close');
      await waitFor(() => active() === opener, label + ' to give the focus back', 5000).catch(() => {});
    }
    out.dialogs[label] = { took, back, forth, inside, returned: close ? (active() === opener ? 'opener' : name(active())) : 'open' };
  };

  // Signed out: the sign-in dialog.
  await waitFor(() => $('.status-login'), 'the status bar');
  await dialog('sign-in', $('.status-login'), '.auth-dialog');
  ${emailSignIn}

  // The record editor and its region picker.
  await waitFor(() => $('.record-card'), 'the record');
  $('.record-card').click();
  await waitFor(() => $('.inspector-tabs [role=tab]'), 'the inspector');
  await dialog('record editor', $('.record-sidebar header button.icon-button'), '.record-editor-dialog', null);
  await dialog('region picker', $('.record-editor-dialog .secondary-button'), '.region-picker-dialog');
  await press('Escape');
  await waitFor(() => !$('.record-editor-dialog'), 'the editor to close');

  // The tab lists: one Tab stop, the arrows choose.
  out.inspectorStops = stops('.inspector-tabs [role=tab]');
  $('.inspector-tabs [role=tab][aria-selected=true]').focus();
  const tabs = [];
  for (const key of ['Right', 'End', 'Home']) {
    await press(key);
    tabs.push([active().dataset.tab, $('.inspector-tabs [aria-selected=true]')?.dataset.tab]);
  }
  out.inspectorTabs = tabs;
  out.chartTabStops = stops('.bazi-canvas-tabs [role=tab]');
  $('.bazi-canvas-tabs [role=tab][aria-selected=true]').focus();
  await press('Right');
  out.chartTab = [active().dataset.tab, $('.bazi-canvas-tabs [aria-selected=true]').dataset.tab];

  // Ctrl+3 from the record search: the focus goes to the calendar's rail button.
  $('.search-field input').focus();
  await press('ctrl+3');
  await waitFor(() => $('.calendar-grid'), 'the month');
  await waitFor(() => active() !== document.body, 'the focus after Ctrl+3', 5000).catch(() => {});
  out.afterShortcut = active().dataset.nav ?? name(active());

  // The calendar's note and planner dialogs.
  await waitFor(() => $('.calendar-notes-card .primary-button'), 'the notes card');
  await dialog('calendar note', $('.calendar-notes-card .primary-button'), '.calendar-note-dialog');
  await dialog('almanac planner', $('.calendar-header-actions .primary-button'), '.almanac-planner-dialog');

  // Liuyao: the coin guide, a cast from the keyboard, the credit confirmation.
  $('.rail-button[data-nav=divination]').click();
  await waitFor(() => $('.divination-ribbon-tool[data-tool=liuyao]'), 'the tool ribbon');
  $('.divination-ribbon-tool[data-tool=liuyao]').click();
  await waitFor(() => $('.casting-tool[data-tool=liuyao]'), 'the liuyao tool');
  $('.workshop-method-switch button[data-method="1"]').click();
  await waitFor(() => $('.liuyao-coin-button'), 'the coin button');
  await dialog('coin guide', $('.liuyao-coin-button'), '.coin-guide');
  await fillNumbers();
  $('.workshop-cast').focus();
  await press('Return');
  await waitFor(() => $('.liuyao-result') && $('.workshop-save') && !$('.workshop-save').disabled, 'the cast');
  await waitFor(() => active() !== document.body && !active().disabled, 'the focus after the cast', 5000).catch(() => {});
  out.afterCast = [name(active()), active().hasAttribute('data-focus-next') || active().classList.contains('workshop-cast')];
  out.liuyaoViewStops = stops('.liuyao-view-switch [role=tab]');
  $('.workshop-save').focus();
  await press('Return');
  await waitFor(() => $('.workshop-request-report') && !$('.workshop-request-report').disabled, 'the report button');
  await dialog('credit confirmation', $('.workshop-request-report'), '.report-credit-dialog');

  // Meihua: Cast pressed from the keyboard keeps the focus in the tool.
  $('.divination-ribbon-tool[data-tool=meihua]').click();
  await waitFor(() => $('.casting-tool[data-tool=meihua]') && !$('.workshop-cast').disabled, 'the meihua tool');
  setValue($('select[name=category]'), 'wealth');
  setValue($('textarea[name=matter]'), 'A new shop?');
  await waitFor(() => $('textarea[name=matter]').value === 'A new shop?', 'the matter');
  $('.workshop-cast').focus();
  await press('Return');
  await waitFor(() => $('.meihua-result'), 'the meihua cast');
  await waitFor(() => active() !== document.body && !active().disabled, 'the focus after the meihua cast', 5000).catch(() => {});
  out.afterMeihua = [name(active()), active().hasAttribute('data-focus-next') || active().classList.contains('workshop-cast')];

  // The report archive's Refresh: the focus stays on it while it loads.
  $('.rail-button[data-nav=reports]').click();
  await waitFor(() => $('.report-archive-refresh') && !$('.report-archive-refresh').disabled, 'the archive');
  $('.report-archive-refresh').focus();
  await press('Return');
  await waitFor(() => !$('.report-archive-refresh').disabled, 'the refresh');
  await waitFor(() => active() === $('.report-archive-refresh'), 'the focus back on Refresh', 5000).catch(() => {});
  out.afterRefresh = name(active());

  // A tool's credit confirmation: the dream view, saved, then AI Analysis.
  $('.rail-button[data-nav=lingji]').click();
  await waitFor(() => $('.lingji-card[data-tool=jiemeng]'), 'the hub');
  $('.lingji-card[data-tool=jiemeng]').click();
  await waitFor(() => $('textarea[name=dream-content]') && $('.tool-save') && !$('.tool-save').disabled, 'the dream view');
  setValue($('textarea[name=dream-content]'), 'I crossed a bridge of light over a quiet river');
  await waitFor(() => $('textarea[name=dream-content]').value.includes('bridge'), 'the typed dream');
  $('.tool-save').click();
  await waitFor(() => $('.tool-result-generate') && !$('.tool-result-generate').disabled, 'the saved dream');
  await dialog('tool confirmation', $('.tool-result-generate'), '.tool-confirm');

  // The academy's sections: one Tab stop, the arrows choose.
  $('.rail-button[data-nav=academy]').click();
  await waitFor(() => $('.academy-section-tabs button[aria-current]'), 'the academy');
  out.academyStops = stops('.academy-section-tabs button');
  $('.academy-section-tabs button[aria-current]').focus();
  await press('End');
  out.academyTab = [active().dataset.tab, $('.academy-section-tabs button[aria-current]')?.dataset.tab];

  // The account: its sections are one Tab stop; the closure dialog.
  $('.rail-button[data-nav=settings]').click();
  await waitFor(() => $('.account-nav button'), 'the account');
  out.accountStops = stops('.account-nav button');
  $('.account-nav button[aria-current]').focus();
  await press('End');
  out.accountTab = [name(active()), $('.account-nav button[aria-current]')?.dataset.tab];
  $('.account-nav button[data-tab=security]').click();
  await waitFor(() => $('.account-closure-open') && !$('.account-closure-open').disabled, 'the security section');
  await dialog('account closure', $('.account-closure-open'), '.account-closure-dialog');
  return out;`;

test('every dialog takes the focus, keeps Tab and Shift+Tab inside and gives the focus back; tabs, shortcuts and busy buttons keep it', async () => {
  const { result, failures } = await runWithCheckpoints(DIALOGS, ROUTES);
  assert.deepEqual(failures, []);
  const held = (walk) => walk.took && walk.back === 'last' && walk.forth === 'first' && walk.inside && ['opener', 'open'].includes(walk.returned);
  assert.deepEqual(Object.entries(result.dialogs).filter(([, walk]) => !held(walk)), []);
  assert.deepEqual(Object.keys(result.dialogs).sort(), [
    'account closure',
    'almanac planner',
    'calendar note',
    'coin guide',
    'credit confirmation',
    'record editor',
    'region picker',
    'sign-in',
    'tool confirmation',
  ]);
  assert.equal(result.inspectorStops, 1);
  assert.deepEqual(result.inspectorTabs, [
    ['reports', 'reports'],
    ['history', 'history'],
    ['analysis', 'analysis'],
  ]);
  assert.equal(result.chartTabStops, 1);
  assert.deepEqual(result.chartTab, ['professional', 'professional']);
  assert.equal(result.afterShortcut, 'calendar');
  assert.equal(result.afterCast[1], true, JSON.stringify(result.afterCast));
  assert.equal(result.afterMeihua[1], true, JSON.stringify(result.afterMeihua));
  assert.equal(result.liuyaoViewStops, 1);
  assert.equal(result.afterRefresh, 'button.report-archive-refresh');
  assert.equal(result.academyStops, 1);
  assert.deepEqual(result.academyTab, ['news', 'news']);
  assert.equal(result.accountStops, 1);
  assert.equal(result.accountTab[1], 'preferences', JSON.stringify(result.accountTab));
});
