// The life-reading tools end to end in the test build: a guest weighs a
// birth on the machine (nothing reaches the service), then a signed-in user
// (session in a test keyring, run through scripts/with-keyring.sh) saves a
// peach-blossom reading built from an archive chart against a loopback service.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { emailSignIn, pageHelpers, privateHome, runInPageAt, serveJson } from './harness.mjs';

const TOKEN = 'e2e-life-tools-token-0123456789abcdefghijklmnopqrstuvwxyz01';
// 10:00 on 18 June 1990 in Beijing (summer time): the luck starts at nominal age 5.
const RECORD = { id: 'rec-321', baziId: 321, name: '林月', gender: 'female', category: 'default', bazi: '庚午壬午甲寅己巳', birthTime: '1990-06-18T01:00:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] };

function lifeToolsService() {
  const records = [];
  const ok = (data) => [200, { error: 0, data }];
  const routes = {
    'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
    'POST /v1/email/send': () => [200, { error: 0 }],
    'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林月' } }],
    'GET /v1/users/get_user_info': () => ok({ nickName: '林月', account: 300, extraAccount: 0, creditsMultiplier: 1, defaultMiddleAnalysisPrice: 200 }),
    'GET /v1/bazi/get_list': () => ok({ list: [RECORD], pagination: { limit: 20, page: 1, total: 1, totalPages: 1 } }),
    'GET /v1/taohua': () => ok({ items: records, pagination: { hasMore: false, total: records.length } }),
    'POST /v1/taohua': () => ok({ id: 88 }),
  };
  const answer = ({ method, path, body }) => routes[`${method} ${path}`]?.(body);
  return serveJson(answer);
}

const env = () => ({ DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1' });

const GUEST = `${pageHelpers}
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  await waitFor(() => $('.rail-button[data-nav=lingji]'), 'the frame');
  $('.rail-button[data-nav=lingji]').click();
  await waitFor(() => $('.lingji-card[data-tool=chenggu]'), 'the hub');
  $('.lingji-card[data-tool=chenggu]').click();
  await waitFor(() => $('input[name=chenggu-date]'), 'the guest form');
  setValue($('input[name=chenggu-date]'), '1999-05-03');
  setValue($('input[name=chenggu-time]'), '00:10');
  await waitFor(() => $('input[name=chenggu-date]').value === '1999-05-03', 'the typed date');
  $('.chenggu-calculate').click();
  await waitFor(() => $('.chenggu-result'), 'the reading');
  return {
    grade: $('.chenggu-result').dataset.grade,
    key: $('.chenggu-total strong').textContent,
    subject: $('.chenggu-seal p').textContent,
    verse: $('.chenggu-verse-lines').textContent,
  };`;

test('a guest weighs a birth on this machine', async () => {
  const service = await lifeToolsService();
  const home = privateHome();
  try {
    const run = await runInPageAt(home, GUEST, { env: env(), timeoutMs: 120_000 });
    const { result } = run;
    assert.ok(result, run.stderr);
    assert.equal(result.hookError, undefined, result.hookError);
    // Lunar 己卯 year, third month, day 18, hour 子: 19 + 18 + 18 + 16 qian.
    assert.equal(result.key, '七两一钱');
    assert.equal(result.grade, 'rich');
    assert.match(result.subject, /^Guest · 一九九九年三月十八 · 子时$/);
    assert.match(result.verse, /公侯卿相/);
    // Nothing of the birth goes out: no write of any kind reaches the service.
    assert.deepEqual(service.requests.filter((r) => r.method !== 'GET'), []);
  } finally {
    home.cleanup();
    await service.close();
  }
});

const SAVE = `${pageHelpers}${emailSignIn}
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  $('.rail-button[data-nav=lingji]').click();
  await waitFor(() => $('.lingji-card[data-tool=taohua]'), 'the hub');
  await waitFor(() => $('.desktop-shell[data-session=signed-in]'), 'the session');
  // The archive may still be loading: the tool opens once a chart is selected.
  await waitFor(() => {
    $('.lingji-card[data-tool=taohua]')?.click();
    return $('.taohua-workspace');
  }, 'the peach-blossom view');
  await waitFor(() => $('select[name=profile]') && $('select[name=profile]').value !== '' && $('.tool-decades') && $('.tool-history-empty'), 'the chosen chart');
  const decades = document.querySelectorAll('.tool-decades li').length;
  setValue($('textarea[name=question]'), '  何时遇见稳定的伴侣？ ');
  await waitFor(() => $('textarea[name=question]').value.includes('伴侣') && !$('.tool-save').disabled, 'the typed question');
  $('.tool-save').click();
  $('.tool-save').click();
  await waitFor(() => $('.tool-result[data-status=saved]'), 'the saved reading');
  await waitFor(() => document.querySelectorAll('.tool-history-row').length === 1, 'the history row');
  return { decades, row: $('.tool-history-row').dataset.id, name: $('.tool-history-title').textContent };`;

test('a peach-blossom reading is saved once from an archive chart', async () => {
  const service = await lifeToolsService();
  const home = privateHome();
  try {
    const run = await runInPageAt(home, SAVE, { env: env(), timeoutMs: 120_000 });
    const { result } = run;
    assert.ok(result, run.stderr);
    assert.equal(result.hookError, undefined, result.hookError);
    assert.equal(result.decades, 10);
    assert.equal(result.row, '88');
    assert.equal(result.name, '林月');

    const posts = service.requests.filter((r) => r.method === 'POST' && r.path === '/v1/taohua').map((r) => JSON.parse(r.body));
    assert.equal(posts.length, 1);
    const [body] = posts;
    assert.equal(body.userMessage, '何时遇见稳定的伴侣？');
    assert.deepEqual(
      { bazi: body.personInfo.bazi, bazi_id: body.personInfo.bazi_id, birthTime: body.personInfo.birthTime, gender: body.personInfo.gender, nickname: body.personInfo.nickname },
      { bazi: '庚午壬午甲寅己巳', bazi_id: 321, birthTime: '1990-06-18T01:00:00.000Z', gender: 'female', nickname: '林月' },
    );
    assert.deepEqual(
      body.dayunList.slice(0, 3).map((d) => [d.startYear, d.endYear, d.age, d.ganZhi]),
      [
        [1990, 1993, 1, ''],
        [1994, 2003, 5, '辛巳'],
        [2004, 2013, 15, '庚辰'],
      ],
    );
  } finally {
    home.cleanup();
    await service.close();
  }
});
