// The bazi inspector end to end: the test build signs in against a loopback
// service (inside scripts/with-keyring.sh), opens the listed record, reads a
// stem in the reference dictionary, and switches the interface language: the
// inspector fetches that language's dictionary chunk and reads from it (the
// page test in frontend/browser also watches the chunk requests themselves).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { API_ORIGIN, emailSignIn, pageHelpers, privateHome, runInPageAt } from './harness.mjs';

// 10:30 on 1 May 1990 in Shanghai: the year pillar is 庚午.
const RECORD = { id: 'rec-1', name: '周明', gender: 'male', category: 'family', bazi: '庚午辛巳壬申癸卯', birthTime: '1990-05-01T02:30:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] };
// The opening words of the 庚 entry in two of the dictionaries.
const GENG = { en: 'Geng is firm and decisive', ja: '庚は剛毅で決断力があり' };

function service() {
  const routes = {
    'GET /v1/auth/capabilities': [200, { error: 0, data: { desktopQrLogin: false } }],
    'POST /v1/email/send': [200, { error: 0 }],
    'POST /v1/auth/login': [200, { error: 0, accessToken: 'e2e-inspector-token-0123456789abcdefghijklmnopqrstuv', expiresIn: 2592000, user: { nick_name: '读者' } }],
    'GET /v1/users/get_user_info': [200, { error: 0, data: { nickName: '读者' } }],
    'GET /v1/bazi/get_list': [200, { error: 0, data: { list: [RECORD], pagination: { limit: 20, page: 1, total: 1, totalPages: 1 } } }],
  };
  const server = createServer((req, res) => {
    req.resume();
    req.on('end', () => {
      const [status, reply] = routes[`${req.method} ${req.url.split('?')[0]}`] ?? [404, { error: 404, message: 'not found' }];
      res.writeHead(status, { 'content-type': 'application/json' });
      res.end(JSON.stringify(reply));
    });
  });
  return new Promise((resolve) => server.listen(Number(new URL(API_ORIGIN).port), '127.0.0.1', () => resolve(() => new Promise((r) => server.close(r)))));
}

const FLOW = `${pageHelpers}${emailSignIn}
  const meaning = () => $('.bazi-inspector .meaning-card .inspection-rich-text')?.textContent ?? '';
  await waitFor(() => $('[data-cell="stem-0"]'), 'the chart of the record');
  $('[data-cell="stem-0"]').click();
  await waitFor(() => meaning().includes(${JSON.stringify(GENG.en)}), 'the English reading of 庚');
  const english = { tab: $('.bazi-inspector [role=tab][aria-selected=true]').textContent, text: meaning() };

  const select = $('.language-switcher select');
  Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, 'ja');
  select.dispatchEvent(new Event('change', { bubbles: true }));
  await waitFor(() => meaning().includes(${JSON.stringify(GENG.ja)}), 'the Japanese reading of 庚');
  return { english, japanese: { tab: $('.bazi-inspector [role=tab][aria-selected=true]').textContent, lang: document.documentElement.lang } };`;

test('the inspector reads the dictionary of the language chosen in the window', async () => {
  const close = await service();
  const home = privateHome();
  try {
    const run = await runInPageAt(home, FLOW, {
      env: { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1' },
      timeoutMs: 120_000,
    });
    assert.ok(run.result, `exit ${run.code} ${run.signal}: ${run.stderr}${run.stdout}`);
    assert.equal(run.result.hookError, undefined, run.result.hookError);
    assert.equal(run.result.english.tab, 'Analysis');
    assert.doesNotMatch(run.result.english.text, /[\u3040-\u30ff]/u, 'the English reading holds no kana');
    // The Japanese text lives only in the Japanese chunk: reading it means that chunk was fetched.
    assert.deepEqual(run.result.japanese, { tab: '解説', lang: 'ja' });
  } finally {
    home.cleanup();
    await close();
  }
});
