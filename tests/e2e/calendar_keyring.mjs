// The calendar end to end: the test build starts signed in from a session in
// a private test keyring (run through scripts/with-keyring.sh) and serves
// calendar notes and the place directory on its loopback port. A note is
// created, edited and deleted; a favourite date survives a restart; the
// region picker's international mode lists the service's cities.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { API_ORIGIN, pageHelpers, privateHome, runInPageAt, serveJson } from './harness.mjs';

const TOKEN = 'e2e-calendar-token-0123456789abcdefghijklmnopqrstuvwxyz';
const KEYRING_ITEM = ['service', 'org.ferulcade.native.app.zuvo', 'account', 'access-token'];

/** Notes kept by uuid, the frame's empty record list and a small place directory. */
function calendarService() {
  const notes = new Map();
  let serial = 0;
  const ok = (data) => [200, { error: 0, data }];
  return serveJson(({ method, path, body }) => {
    if (path === '/v1/bazi/get_list') return ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 0 } });
    if (method === 'POST' && path === '/v1/note/get_note_by_date') {
      const { start_date: start, end_date: end } = JSON.parse(body);
      return ok([...notes.values()].filter((note) => note.eventDate >= start && note.eventDate <= end));
    }
    if (method === 'POST' && (path === '/v1/note/create' || path === '/v1/note/update')) {
      const input = JSON.parse(body);
      const uuid = input.uuid ?? `note-${(serial += 1)}`;
      notes.set(uuid, { ...input, uuid, createdAt: '2026-02-17T01:00:00.000Z', updatedAt: null });
      return ok({ uuid });
    }
    if (method === 'DELETE' && path.startsWith('/v1/note/')) {
      notes.delete(decodeURIComponent(path.slice('/v1/note/'.length)));
      return ok(null);
    }
    if (method === 'GET' && path === '/v1/region/countries') return [200, [{ geonameid: 1861060, iso: 'JP', name: 'Japan' }, { geonameid: 2510769, iso: 'ES', name: 'Spain' }]];
    if (method === 'GET' && path === '/v1/region/cities/ES') {
      const city = (name, geonameid, latitude, longitude) => ({ alternatenames: '', asciiname: name, countryCode: 'ES', geonameid, latitude, longitude, name, timezone: 'Europe/Madrid' });
      return [200, [city('Valencia', 2509954, '39.47', '-0.37'), city('Madrid', 3117735, 40.4165, -3.70256)]];
    }
    return undefined;
  });
}

const OPEN_CALENDAR = `
  ${pageHelpers}
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const buttonNamed = (root, text) => [...root.querySelectorAll('button')].find((b) => b.textContent.trim() === text || b.getAttribute('aria-label') === text);
  const titles = () => [...document.querySelectorAll('.calendar-note-list strong')].map((el) => el.textContent);
  await waitFor(() => $('.desktop-shell')?.dataset.session === 'signed-in', 'the stored session');
  $('.rail-button[data-nav=calendar]').click();
  await waitFor(() => $('.calendar-grid .calendar-cell'), 'the month grid');
`;

const FIRST_RUN = `${OPEN_CALENDAR}
  // Notes: create, edit, delete.
  await waitFor(() => $('.calendar-notes-empty'), 'the empty notes card');
  $('.calendar-notes-card .primary-button').click();
  await waitFor(() => $('.calendar-note-dialog input[name=title]'), 'the note editor');
  setValue($('.calendar-note-dialog input[name=title]'), 'Walk');
  setValue($('.calendar-note-dialog textarea[name=content]'), 'A long walk by the river.');
  await waitFor(() => !$('.calendar-note-dialog button[type=submit]').disabled, 'the save button');
  $('.calendar-note-dialog button[type=submit]').click();
  await waitFor(() => titles().join() === 'Walk', 'the created note');
  const created = $('.toast').textContent;
  $('.calendar-note-list button').click();
  await waitFor(() => $('.calendar-note-dialog input[name=title]')?.value === 'Walk', 'the editor on the note');
  setValue($('.calendar-note-dialog input[name=title]'), 'Evening walk');
  $('.calendar-note-dialog button[type=submit]').click();
  await waitFor(() => titles().join() === 'Evening walk', 'the edited note');
  const edited = $('.toast').textContent;
  $('.calendar-note-list button').click();
  await waitFor(() => $('.calendar-note-dialog .danger'), 'the delete button');
  $('.calendar-note-dialog .danger').click();
  await waitFor(() => $('.calendar-note-dialog .danger').textContent.includes('again'), 'the delete confirmation');
  $('.calendar-note-dialog .danger').click();
  await waitFor(() => !$('.calendar-note-dialog') && $('.calendar-notes-empty'), 'the note to go');
  const deleted = $('.toast').textContent;

  // A favourite for the selected day.
  buttonNamed(document, 'Find good dates').click();
  await waitFor(() => $('.almanac-definition button'), 'the date finder');
  const favoriteKey = $('.almanac-definition h3 small').textContent;
  $('.almanac-definition button').click();
  await waitFor(() => $('.almanac-definition button').textContent.includes('Remove favorite'), 'the favourite');
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  await waitFor(() => !$('.almanac-planner-dialog'), 'the finder to close');
  const favorites = $('.calendar-header-actions .calendar-count').textContent;

  // The region picker's international mode, from the record editor.
  $('.rail-button[data-nav=workspace]').click();
  await waitFor(() => $('.sidebar-heading .icon-button'), 'the record sidebar');
  $('.sidebar-heading .icon-button').click();
  await waitFor(() => $('.record-editor-dialog'), 'the record editor');
  buttonNamed($('.record-editor-dialog'), 'Choose a place').click();
  await waitFor(() => $('.region-picker-dialog'), 'the region picker');
  const countrySelect = () => $('.region-international-grid select');
  await waitFor(() => countrySelect()?.options.length === 2, 'the countries');
  setValue($('.region-international-grid input'), 'spa');
  await waitFor(() => countrySelect().options.length === 1, 'the country filter');
  countrySelect().value = 'ES';
  countrySelect().dispatchEvent(new Event('change', { bubbles: true }));
  await waitFor(() => $('.region-selection-preview span')?.textContent === 'Spain · Madrid', 'the cities of Spain');
  const cities = [...document.querySelectorAll('.region-international-grid select')[1].options].map((o) => o.textContent);
  const preview = $('.region-selection-preview small').textContent;
  // The China tree comes from the page's own assets through the app scheme.
  buttonNamed($('.region-picker-dialog'), 'Mainland China').click();
  await waitFor(() => $('.region-select-grid select')?.options.length > 1, 'the China region tree');
  const provinces = $('.region-select-grid select').options.length;
  return { created, edited, deleted, favoriteKey, favorites, cities, preview, provinces };`;

const SECOND_RUN = `${OPEN_CALENDAR}
  await waitFor(() => $('.calendar-header-actions .calendar-count')?.textContent === '1', 'the stored favourite');
  [...document.querySelectorAll('.calendar-header-actions button')][1].click();
  await waitFor(() => $('.almanac-favorite-card strong'), 'the favourites tab');
  return { favorites: [...document.querySelectorAll('.almanac-favorite-card strong')].map((el) => el.textContent) };`;

test('notes are created, edited and deleted, a favourite survives a restart and the picker lists the service cities', async () => {
  assert.ok(API_ORIGIN, 'ZUVO_TEST_API_ORIGIN is set');
  const service = await calendarService();
  const home = privateHome();
  const session = JSON.stringify({ expiresAtUnixSeconds: Math.floor(Date.now() / 1000) + 30 * 86_400, token: TOKEN, version: 1 });
  execFileSync('secret-tool', ['store', '--label', 'Tevrando session', ...KEYRING_ITEM], { input: session });
  try {
    const env = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8' };
    const first = await runInPageAt(home, FIRST_RUN, { env, timeoutMs: 120_000 });
    assert.equal(first.code, 0, first.stderr);
    assert.equal(first.result?.hookError, undefined, first.result?.hookError);
    assert.deepEqual(first.result, {
      created: 'Note added',
      edited: 'Saved',
      deleted: 'Deleted',
      favoriteKey: '嫁娶',
      favorites: '1',
      cities: ['Madrid', 'Valencia'],
      preview: 'Europe/Madrid · -3.7026, 40.4165',
      provinces: 34,
    });

    const saves = service.requests.filter((r) => r.method === 'POST' && /^\/v1\/note\/(create|update)$/.test(r.path));
    assert.deepEqual(saves.map((r) => r.path), ['/v1/note/create', '/v1/note/update']);
    const created = JSON.parse(saves[0].body);
    assert.deepEqual(Object.keys(created), ['content', 'eventDate', 'fortune', 'score', 'tags', 'title']);
    assert.deepEqual({ ...created, eventDate: undefined }, { content: 'A long walk by the river.', eventDate: undefined, fortune: 'Average', score: 50, tags: [], title: 'Walk' });
    assert.equal(JSON.parse(saves[1].body).uuid, 'note-1');
    assert.ok(service.requests.some((r) => r.method === 'DELETE' && r.path === '/v1/note/note-1'));
    assert.ok(service.requests.every((r) => !r.path.startsWith('/v1/region/') || r.method === 'GET'));

    const second = await runInPageAt(home, SECOND_RUN, { env, timeoutMs: 120_000 });
    assert.equal(second.code, 0, second.stderr);
    assert.equal(second.result?.hookError, undefined, second.result?.hookError);
    assert.deepEqual(second.result.favorites, ['Wedding']);
  } finally {
    home.cleanup();
    await service.close();
    execFileSync('secret-tool', ['clear', ...KEYRING_ITEM]);
  }
});
