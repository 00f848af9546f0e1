// The account workspace end to end: the test build signs in with an e-mail
// code against a loopback service (inside the private keyring session of
// scripts/with-keyring.sh), opens settings, changes the nickname and the
// birthplace through the region picker and saves, binds a new e-mail
// address, requests and withdraws the closure, and picks a coin style that
// is still chosen after a restart.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { API_ORIGIN, emailSignIn, pageHelpers, privateHome, runInPageAt, serveJson } from './harness.mjs';

const TOKEN = 'e2e-account-token-0123456789abcdefghijklmnopqrstuvwxyz';
const KEYRING_ITEM = ['service', 'org.ferulcade.native.app.zuvo', 'account', 'access-token'];

/** The user record kept here: the update, binding and closure paths change it. */
function accountService() {
  const user = {
    nickName: 'Lan',
    email: 'reader@example.com',
    phone: null,
    gender: 1,
    birthday: '2000-05-01 02:30:00',
    birthTimezone: 'Asia/Shanghai',
    country: '',
    province: '浙江省',
    city: '杭州市',
    district: '西湖区',
    latitude: 30.25,
    longitude: 120.1,
    account: 1200,
    extraAccount: 34,
    memberLevel: 2,
    status: 0,
    willCloseAt: null,
  };
  const ok = (data) => [200, { error: 0, data }];
  const service = serveJson(({ method, path, body }) => {
    const route = `${method} ${path}`;
    if (route === 'GET /v1/auth/capabilities') return ok({ desktopQrLogin: false });
    if (route === 'POST /v1/email/send') return [200, { error: 0 }];
    if (route === 'POST /v1/auth/login') return [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: user.nickName } }];
    if (route === 'GET /v1/users/get_user_info') return ok(user);
    if (route === 'GET /v1/bazi/get_list') return ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 0 } });
    if (route === 'POST /v1/users/update_user') {
      const sent = JSON.parse(body);
      Object.assign(user, {
        nickName: sent.nick_name,
        birthTimezone: sent.birth_timezone,
        birthday: sent.birthday ?? null,
        ...Object.fromEntries(['city', 'country', 'district', 'province', 'gender', 'latitude', 'longitude'].map((key) => [key, sent[key]])),
      });
      return ok(null);
    }
    if (route === 'POST /v1/users/change_email') {
      const sent = JSON.parse(body);
      if (sent.code !== '123456') return [200, { error: 1, message: 'INVALID_VERIFICATION_CODE' }];
      user.email = sent.email;
      return ok(null);
    }
    if (route === 'POST /v1/users/close_user') {
      Object.assign(user, { status: 1, willCloseAt: '2030-01-08T00:00:00.000Z' });
      return ok(null);
    }
    if (route === 'POST /v1/users/cancel_close_user') {
      Object.assign(user, { status: 0, willCloseAt: null });
      return ok(null);
    }
    return undefined;
  });
  return service;
}

const HELPERS = `${pageHelpers}
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const openTab = async (id, ready, what) => {
    $('.account-nav-button[data-tab=' + id + ']').click();
    await waitFor(ready, what);
  };
`;

const FIRST_RUN = `${HELPERS}
${emailSignIn}
  $('.rail-button[data-nav=settings]').click();
  await waitFor(() => $('.account-profile-form input[name=nickname]')?.value === 'Lan', 'the profile form');

  // The nickname and the birthplace, chosen in the picker's China cascade.
  setValue($('.account-profile-form input[name=nickname]'), 'Lan Qiong');
  $('.account-pick-place').click();
  await waitFor(() => $('.region-select-grid select')?.options.length > 1, 'the China region tree');
  const province = $('.region-select-grid select');
  province.value = [...province.options].find((option) => option.value !== '浙江省').value;
  province.dispatchEvent(new Event('change', { bubbles: true }));
  await waitFor(() => $('.region-picker-footer .primary-button') && !$('.region-picker-footer .primary-button').disabled, 'the confirm button');
  const chosen = province.value;
  $('.region-picker-footer .primary-button').click();
  await waitFor(() => !$('.region-picker-dialog'), 'the picker to close');
  const place = $('.account-place-label').textContent;
  $('.account-save').click();
  await waitFor(() => $('.toast')?.textContent === 'Profile synced to mobile and the web.', 'the saved profile');
  const savedName = $('.account-profile-name h2 span').textContent;

  // A new e-mail address, bound with its code.
  await openTab('security', () => $('.account-methods li[data-method=email] button'), 'the security tab');
  $('.account-methods li[data-method=email] button').click();
  await waitFor(() => $('.account-binding-form input[name=destination]'), 'the binding form');
  setValue($('.account-binding-form input[name=destination]'), 'New@Example.com');
  $('.account-send-code').click();
  await waitFor(() => /^[0-9]+s$/.test($('.account-send-code').textContent), 'the cooldown');
  setValue($('.account-binding-form input[name=code]'), '123456');
  $('.account-binding-confirm').click();
  await waitFor(() => !$('.account-binding-form'), 'the binding to finish');
  const email = $('.account-methods li[data-method=email] .account-method-value').textContent;

  // Closure for the typed word, then its withdrawal.
  $('.account-closure-open').click();
  await waitFor(() => $('.account-closure-dialog input[name=confirmation]'), 'the closure dialog');
  setValue($('.account-closure-dialog input[name=confirmation]'), 'CONFIRM');
  await waitFor(() => !$('.account-closure-confirm').disabled, 'the closure button');
  $('.account-closure-confirm').click();
  await waitFor(() => $('.account-closure-pending'), 'the pending closure');
  const pending = $('.account-closure-pending').textContent;
  $('.account-closure-cancel').click();
  await waitFor(() => $('.account-closure-open'), 'the withdrawn closure');

  // A coin style, kept on this computer.
  await openTab('preferences', () => $('.account-coin[aria-pressed=true]'), 'the coin styles');
  const before = $('.account-coin[aria-pressed=true]').dataset.coin;
  $('.account-coin[data-coin=EUR]').click();
  await waitFor(() => $('.account-coin[aria-pressed=true]')?.dataset.coin === 'EUR' && !$('.account-coin').disabled, 'the saved coin style');
  return { chosen, place, savedName, email, pending, before };`;

const SECOND_RUN = `${HELPERS}
  await waitFor(() => $('.desktop-shell')?.dataset.session === 'signed-in', 'the stored session');
  $('.rail-button[data-nav=settings]').click();
  await waitFor(() => $('.account-nav-button[data-tab=preferences]'), 'the account workspace');
  await openTab('preferences', () => $('.account-coin[aria-pressed=true]')?.dataset.coin === 'EUR', 'the stored coin style');
  return { coin: $('.account-coin[aria-pressed=true]').dataset.coin };`;

test('the account workspace saves the profile, binds an e-mail, closes and withdraws, and keeps the coin style', async () => {
  assert.ok(API_ORIGIN, 'ZUVO_TEST_API_ORIGIN is set');
  const service = await accountService();
  const home = privateHome();
  try {
    const env = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8' };
    const first = await runInPageAt(home, FIRST_RUN, { env, timeoutMs: 120_000 });
    assert.equal(first.code, 0, first.stderr);
    assert.equal(first.result?.hookError, undefined, first.result?.hookError);
    const { chosen, place, ...rest } = first.result;
    assert.ok(place.startsWith(chosen), `${place} names ${chosen}`);
    assert.deepEqual(rest, { savedName: 'Lan Qiong', email: 'new@example.com', pending: rest.pending, before: 'CLASSIC' });
    assert.match(rest.pending, /2030/);

    const updates = service.requests.filter((r) => r.method === 'POST' && r.path === '/v1/users/update_user');
    assert.equal(updates.length, 1);
    const sent = JSON.parse(updates[0].body);
    assert.deepEqual(Object.keys(sent), ['birth_timezone', 'birthday', 'city', 'country', 'district', 'gender', 'isDST', 'is_true_sun', 'latitude', 'longitude', 'nick_name', 'province']);
    assert.equal(sent.nick_name, 'Lan Qiong');
    assert.equal(sent.province, chosen);
    assert.equal(sent.country, '');
    assert.equal(sent.birth_timezone, 'Asia/Shanghai');
    assert.equal(sent.birthday, '2000-05-01T02:30:00.000Z');
    assert.notEqual(sent.longitude, 120.1);

    const bindSend = service.requests.filter((r) => r.path === '/v1/email/send').map((r) => JSON.parse(r.body)).filter((b) => b.type === 'bind');
    assert.deepEqual(bindSend, [{ email: 'new@example.com', type: 'bind' }]);
    const change = service.requests.filter((r) => r.path === '/v1/users/change_email');
    assert.deepEqual(change.map((r) => JSON.parse(r.body)), [{ code: '123456', email: 'new@example.com' }]);
    assert.deepEqual(
      service.requests.filter((r) => r.path.includes('close_user')).map((r) => `${r.method} ${r.path}`),
      ['POST /v1/users/close_user', 'POST /v1/users/cancel_close_user'],
    );

    const second = await runInPageAt(home, SECOND_RUN, { env, timeoutMs: 120_000 });
    assert.equal(second.code, 0, second.stderr);
    assert.equal(second.result?.hookError, undefined, second.result?.hookError);
    assert.deepEqual(second.result, { coin: 'EUR' });
  } finally {
    home.cleanup();
    await service.close();
    try {
      execFileSync('secret-tool', ['clear', ...KEYRING_ITEM]);
    } catch {
      /* nothing stored */
    }
  }
});
