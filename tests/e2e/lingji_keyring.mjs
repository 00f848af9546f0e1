// The tool hub end to end: the test build signs in against a loopback
// service (session in a test keyring, run through scripts/with-keyring.sh),
// opens the dream tool from the hub, saves a dream with a double press (one
// request), finds it in the history and deletes it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { emailSignIn, pageHelpers, privateHome, runInPageAt, serveJson } from './harness.mjs';

const TOKEN = 'e2e-lingji-token-0123456789abcdefghijklmnopqrstuvwxyz0123';

/** The service's side: dream records kept as they were posted, newest first. */
function dreamService() {
  const records = [];
  let nextId = 70;
  const ok = (data) => [200, { error: 0, data }];
  const routes = {
    'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
    'POST /v1/email/send': () => [200, { error: 0 }],
    'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }],
    'GET /v1/users/get_user_info': () => ok({ nickName: '林清远', account: 300, extraAccount: 0, creditsMultiplier: 1, defaultMinAnalysisPrice: 50 }),
    'GET /v1/bazi/get_list': () => ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 1 } }),
    'GET /v1/jiemeng': () => ok({ items: records, pagination: { hasMore: false, total: records.length } }),
    'POST /v1/jiemeng': (body) => {
      const posted = JSON.parse(body);
      const record = { id: nextId++, dreamContent: posted.dreamContent, createdAt: posted.dreamDate, status: 0 };
      records.unshift(record);
      return ok(record);
    },
    'DELETE /v1/jiemeng': (body) => {
      const ids = JSON.parse(body).ids ?? [];
      for (const id of ids) {
        const at = records.findIndex((r) => r.id === id);
        if (at >= 0) records.splice(at, 1);
      }
      return ok(null);
    },
  };
  const answer = ({ method, path, body }) => routes[`${method} ${path}`]?.(body);
  return serveJson(answer).then((served) => ({ ...served, records }));
}

const FLOW = `${pageHelpers}${emailSignIn}
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  $('.rail-button[data-nav=lingji]').click();
  await waitFor(() => $('.lingji-card[data-tool=jiemeng]'), 'the hub');
  const cards = document.querySelectorAll('.lingji-card').length;
  $('.lingji-card[data-tool=jiemeng]').click();
  await waitFor(() => $('textarea[name=dream-content]') && $('.tool-history-empty') && !$('.tool-save').disabled, 'the dream view');
  setValue($('textarea[name=dream-content]'), '  I crossed a bridge of light over a quiet river  ');
  await waitFor(() => $('textarea[name=dream-content]').value.includes('bridge'), 'the typed dream');
  $('.tool-save').click();
  $('.tool-save').click();
  await waitFor(() => $('.tool-result[data-status=saved]'), 'the saved dream');
  await waitFor(() => document.querySelectorAll('.tool-history-row').length === 1, 'the history row');
  const listed = [...document.querySelectorAll('.tool-history-row')].map((row) => row.dataset.id);
  const shown = $('.dream-source-text').textContent;
  const price = $('.tool-result-generate') ? 'saved' : 'none';

  let asked = '';
  window.confirm = (text) => { asked = text; return true; };
  $('.tool-history-row input[type=checkbox]').click();
  await waitFor(() => $('.tool-delete'), 'the selection bar');
  $('.tool-delete').click();
  await waitFor(() => document.querySelectorAll('.tool-history-row').length === 0 && $('.tool-compose'), 'the dream to go');
  return { cards, listed, shown, price, asked };`;

test('a dream is saved once from a double press, listed and deleted', async () => {
  const service = await dreamService();
  const env = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
  const home = privateHome();
  try {
    const run = await runInPageAt(home, FLOW, { env, timeoutMs: 120_000 });
    const { result } = run;
    assert.ok(result, run.stderr);
    assert.equal(result.hookError, undefined, result.hookError);
    assert.equal(result.cards, 17);
    assert.deepEqual(result.listed, ['70']);
    assert.equal(result.shown, 'I crossed a bridge of light over a quiet river');
    assert.equal(result.price, 'saved');
    assert.equal(result.asked, 'Delete 1 selected dream? This change syncs to the account cloud.');

    const posts = service.requests.filter((r) => r.method === 'POST' && r.path === '/v1/jiemeng').map((r) => JSON.parse(r.body));
    assert.equal(posts.length, 1);
    assert.equal(posts[0].dreamContent, 'I crossed a bridge of light over a quiet river');
    assert.match(posts[0].dreamDate, /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
    const deleted = service.requests.find((r) => r.method === 'DELETE' && r.path === '/v1/jiemeng');
    assert.deepEqual(JSON.parse(deleted.body), { ids: [70] });
    assert.deepEqual(service.records, []);
  } finally {
    home.cleanup();
    await service.close();
  }
});
