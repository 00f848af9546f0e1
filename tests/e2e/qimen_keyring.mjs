// The qimen tool end to end: the test build signs in against a loopback
// service (session in a test keyring, run through scripts/with-keyring.sh),
// casts a chart, saves it, changes the ju method and reopens the saved chart
// from the archive: the board comes back exactly as it was cast.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { emailSignIn, pageHelpers, privateHome, runInPageAt, serveJson } from './harness.mjs';

const TOKEN = 'e2e-qimen-token-0123456789abcdefghijklmnopqrstuvwxyz0123';

/** The service's side: qimen records kept as they were posted, newest first. */
function qimenService() {
  const records = [];
  let nextId = 70;
  const ok = (data) => [200, { error: 0, data }];
  const routes = {
    'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
    'POST /v1/email/send': () => [200, { error: 0 }],
    'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }],
    'GET /v1/users/get_user_info': () => ok({ nickName: '林清远' }),
    'GET /v1/bazi/get_list': () => ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 1 } }),
    'GET /v1/qimen': () => ok({ items: records, pagination: { hasMore: false, total: records.length } }),
    'POST /v1/qimen': (body) => {
      const record = { ...JSON.parse(body), id: nextId++, status: 0 };
      records.unshift(record);
      return ok(record);
    },
  };
  const answer = ({ method, path, body }) => {
    const route = routes[`${method} ${path}`];
    if (route) return route(body);
    const one = /^\/v1\/qimen\/(\d+)$/.exec(path);
    if (method === 'GET' && one) {
      const record = records.find((r) => r.id === Number(one[1]));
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
  const board = () => [...document.querySelectorAll('.qimen-cell')].map((cell) => cell.dataset.palace + ':' + cell.textContent).join('|');
  $('.rail-button[data-nav=divination]').click();
  await waitFor(() => $('.divination-ribbon-tool[data-tool=qimen]'), 'the tool ribbon');
  $('.divination-ribbon-tool[data-tool=qimen]').click();
  await waitFor(() => $('.casting-tool[data-tool=qimen]'), 'the qimen tool');
  await waitFor(() => $('.workshop-method-switch button[data-method=chaibu][aria-checked=true]'), 'the stored method');

  setValue($('select[name=category]'), 'wealth');
  setValue($('textarea[name=matter]'), '开店可否？');
  setValue($('input[name=castTime]'), '2024-01-02T01:30');
  await waitFor(() => $('input[name=castTime]').value === '2024-01-02T01:30', 'the casting time');
  $('.workshop-cast').click();
  await waitFor(() => $('.qimen-result'), 'the chart');
  const cast = { ju: $('.qimen-result').dataset.ju, board: board(), selected: $('.qimen-detail').dataset.palace, meta: $('.qimen-meta').textContent };
  await waitFor(() => $('.workshop-save') && !$('.workshop-save').disabled, 'the save button');
  $('.workshop-save').click();
  await waitFor(() => !$('.workshop-save'), 'the save to finish');

  // Another method drops the chart; the archive brings back the stored one.
  $('.workshop-method-switch button[data-method=zhirun]').click();
  await waitFor(() => !$('.qimen-result'), 'the chart to be dropped');
  $('.workshop-archive-button').click();
  await waitFor(() => document.querySelectorAll('.workshop-archive-row').length === 1, 'the archive row');
  const title = $('.workshop-archive-row').textContent;
  $('.workshop-archive-row .workshop-archive-open').click();
  await waitFor(() => $('.qimen-result'), 'the reopened chart');
  const reopened = { ju: $('.qimen-result').dataset.ju, board: board(), selected: $('.qimen-detail').dataset.palace, meta: $('.qimen-meta').textContent,
    method: $('.workshop-method-switch button[aria-checked=true]').dataset.method, matter: $('textarea[name=matter]').value };
  return { cast, reopened, title };`;

test('a qimen chart is cast, saved and reopened unchanged', async () => {
  const service = await qimenService();
  const env = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
  const home = privateHome();
  try {
    const run = await runInPageAt(home, FLOW, { env, timeoutMs: 120_000 });
    const { result } = run;
    assert.ok(result, run.stderr);
    assert.equal(result.hookError, undefined, result.hookError);
    assert.equal(result.cast.ju, 'yang-1');
    assert.equal(result.cast.selected, '7');
    assert.deepEqual({ ju: result.reopened.ju, board: result.reopened.board, selected: result.reopened.selected, meta: result.reopened.meta }, result.cast);
    assert.equal(result.reopened.method, 'chaibu');
    assert.equal(result.reopened.matter, '开店可否？');
    assert.match(result.title, /Yang 1 · Upper yuan/);

    const posts = service.requests.filter((r) => r.method === 'POST' && r.path === '/v1/qimen').map((r) => JSON.parse(r.body));
    assert.equal(posts.length, 1);
    const [post] = posts;
    assert.deepEqual(Object.keys(post), ['category', 'clientRef', 'divineAt', 'lateZiSect', 'matter', 'pan', 'purpose']);
    assert.equal(post.category, 'wealth');
    assert.equal(post.purpose, '财运');
    assert.equal(post.lateZiSect, 1);
    assert.match(post.clientRef, /^qm_\d+_[0-9a-f]{12}$/);
    assert.deepEqual(post.pan.tianPan, { 1: '癸', 2: '乙', 3: '丙', 4: '庚', 5: '壬', 6: '丁', 7: '己', 8: '戊', 9: '辛' });
    assert.equal(post.pan.juShu.fullName, '阳遁1局 (上元)');
    assert.ok(service.requests.some((r) => r.method === 'GET' && r.path === '/v1/qimen/70'));
  } finally {
    home.cleanup();
    await service.close();
  }
});
