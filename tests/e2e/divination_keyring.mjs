// The casting tools end to end: the test build signs in against a loopback
// service (session in a test keyring, run through scripts/with-keyring.sh),
// casts a liuyao by numbers and by coins, saves both, finds them in the
// archive, reopens the number cast and deletes it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { emailSignIn, pageHelpers, privateHome, runInPageAt, serveJson } from './harness.mjs';

const TOKEN = 'e2e-divination-token-0123456789abcdefghijklmnopqrstuvwxyz';

/** The service's side: liuyao records kept as they were posted, newest first. */
function liuyaoService() {
  const records = [];
  let nextId = 40;
  const ok = (data) => [200, { error: 0, data }];
  const routes = {
    'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
    'POST /v1/email/send': () => [200, { error: 0 }],
    'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }],
    'GET /v1/users/get_user_info': () => ok({ nickName: '林清远' }),
    'GET /v1/bazi/get_list': () => ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 1 } }),
    'GET /v1/liuyao': () => ok({ items: records, pagination: { hasMore: false, total: records.length } }),
    'POST /v1/liuyao': (body) => {
      const record = { ...JSON.parse(body), id: nextId++, status: 0 };
      records.unshift(record);
      return ok(record);
    },
    'DELETE /v1/liuyao': (body) => {
      const ids = JSON.parse(body).ids ?? [];
      for (const id of ids) {
        const at = records.findIndex((r) => r.id === id);
        if (at >= 0) records.splice(at, 1);
      }
      return ok({ deleted: ids });
    },
  };
  const answer = ({ method, path, body }) => {
    const route = routes[`${method} ${path}`];
    if (route) return route(body);
    const report = /^\/v1\/liuyao\/report\/(\d+)$/.exec(path);
    if (method === 'GET' && report) {
      const record = records.find((r) => r.id === Number(report[1]));
      return record ? ok(record) : [404, { error: 404, message: 'not found' }];
    }
    return undefined;
  };
  return serveJson(answer).then((served) => ({ ...served, records }));
}

const FLOW = `${pageHelpers}${emailSignIn}
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event(el instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  };
  $('.rail-button[data-nav=divination]').click();
  await waitFor(() => $('.divination-ribbon-tool[data-tool=liuyao]'), 'the tool ribbon');
  $('.divination-ribbon-tool[data-tool=liuyao]').click();
  await waitFor(() => $('.casting-tool[data-tool=liuyao]'), 'the liuyao tool');
  const cast = async (method) => {
    $('.workshop-method-switch button[data-method="' + method + '"]').click();
    await waitFor(() => $('.workshop-method-switch button[data-method="' + method + '"][aria-checked=true]'), 'method ' + method);
  };
  const save = async (count) => {
    await waitFor(() => $('.workshop-save') && !$('.workshop-save').disabled, 'the save button');
    $('.workshop-save').click();
    await waitFor(() => !$('.workshop-save'), 'the save to finish');
  };

  // By numbers: 9, 10 and 7.
  await cast(2);
  setValue($('select[name=category]'), 'career');
  setValue($('textarea[name=matter]'), '换工作？');
  await waitFor(() => $('input[name=number-lower]'), 'the number fields');
  setValue($('input[name=number-lower]'), '9');
  setValue($('input[name=number-upper]'), '10');
  setValue($('input[name=number-moving]'), '7');
  await waitFor(() => $('input[name=number-moving]').value === '7', 'the numbers');
  $('.workshop-cast').click();
  await waitFor(() => $('.liuyao-result'), 'the number cast');
  const numbers = { base: $('.liuyao-result').dataset.base, changed: $('.liuyao-result').dataset.changed, world: $('.liuyao-table tr[data-mark=world]').dataset.position };
  await save();

  // By coins.
  await cast(1);
  $('.workshop-cast').click();
  await waitFor(() => $('.liuyao-result'), 'the coin cast');
  const coins = $('.liuyao-result').dataset.base;
  await save();

  // The archive lists both; reopen the number cast.
  $('.workshop-archive-button').click();
  await waitFor(() => document.querySelectorAll('.workshop-archive-row').length === 2, 'the archive rows');
  const listed = [...document.querySelectorAll('.workshop-archive-row')].map((row) => row.dataset.id);
  $('.workshop-archive-row[data-id="40"] .workshop-archive-open').click();
  await waitFor(() => $('.liuyao-result[data-base="011111"]') && $('input[name=number-moving]')?.value === '7', 'the reopened cast');
  const reopened = { matter: $('textarea[name=matter]').value, category: $('select[name=category]').value };

  // Delete it.
  $('.workshop-archive-button').click();
  await waitFor(() => document.querySelectorAll('.workshop-archive-row').length === 2, 'the archive again');
  let asked = '';
  window.confirm = (text) => { asked = text; return true; };
  $('.workshop-archive-row[data-id="40"] .workshop-archive-delete').click();
  await waitFor(() => document.querySelectorAll('.workshop-archive-row').length === 1, 'the record to go');
  return { numbers, coins, listed, reopened, asked, after: [...document.querySelectorAll('.workshop-archive-row')].map((row) => row.dataset.id) };`;

test('liuyao casts by numbers and coins are saved, listed, reopened and deleted', async () => {
  const service = await liuyaoService();
  const env = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
  const home = privateHome();
  try {
    const run = await runInPageAt(home, FLOW, { env, timeoutMs: 120_000 });
    const { result } = run;
    assert.ok(result, run.stderr);
    assert.equal(result.hookError, undefined, result.hookError);
    assert.deepEqual(result.numbers, { base: '011111', changed: '011110', world: '5' });
    assert.match(result.coins, /^[01]{6}$/);
    assert.deepEqual(result.listed, ['41', '40']);
    assert.deepEqual(result.reopened, { matter: '换工作？', category: 'career' });
    assert.equal(result.asked, 'Delete the liuyao record “换工作？”? This cannot be undone.');
    assert.deepEqual(result.after, ['41']);

    const posts = service.requests.filter((r) => r.method === 'POST' && r.path === '/v1/liuyao').map((r) => JSON.parse(r.body));
    assert.equal(posts.length, 2);
    assert.ok(service.requests.some((r) => r.method === 'GET' && r.path === '/v1/liuyao/report/40'));
    const deleted = service.requests.find((r) => r.method === 'DELETE' && r.path === '/v1/liuyao');
    assert.deepEqual(JSON.parse(deleted.body), { ids: [40] });
    assert.deepEqual(service.records.map((r) => r.id), [41]);
  } finally {
    home.cleanup();
    await service.close();
  }
});
