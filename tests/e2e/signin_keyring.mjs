// Sign-in end to end: the real window on the test build, whose service origin
// is a loopback port this test serves, inside a private D-Bus session with an
// unlocked test keyring (run through scripts/with-keyring.sh).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { API_ORIGIN, privateHome, runInPageAt } from './harness.mjs';

const TOKEN = 'e2e-session-token-0123456789abcdefghijklmnopqrstuv';

// A small stand-in for the service: scripted replies by method and path,
// every request recorded.
function startService(routes) {
  const requests = [];
  const server = createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      requests.push({ method: req.method, path: req.url, headers: req.headers, body });
      const route = routes[`${req.method} ${req.url.split('?')[0]}`];
      const [status, reply] = route ? route(body) : [404, { error: 404, message: 'not found' }];
      res.writeHead(status, { 'content-type': 'application/json' });
      res.end(JSON.stringify(reply));
    });
  });
  const { port } = new URL(API_ORIGIN);
  return new Promise((resolve) =>
    server.listen(Number(port), '127.0.0.1', () => resolve({ requests, close: () => new Promise((r) => server.close(r)) })),
  );
}

const fillAndSignIn = `
  const waitFor = async (test, ms = 15000) => {
    const end = Date.now() + ms;
    while (!test()) {
      if (Date.now() > end) throw new Error('timed out waiting for ' + test);
      await new Promise((r) => setTimeout(r, 25));
    }
  };
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  await waitFor(() => document.querySelector('.status-login'));
  document.querySelector('.status-login').click();
  await waitFor(() => document.querySelector('.auth-tab[data-tab=email]'));
  document.querySelector('.auth-tab[data-tab=email]').click();
  await waitFor(() => document.querySelector('.auth-form[data-method=email] input[name=destination]'));
  setValue(document.querySelector('input[name=destination]'), '  Reader@Example.COM ');
  const consent = document.querySelector('.auth-consent input[type=checkbox]');
  if (!consent.checked) consent.click();
  await waitFor(() => !document.querySelector('.auth-send').disabled);
  document.querySelector('.auth-send').click();
  await waitFor(() => document.querySelector('.auth-form-sent'));
  setValue(document.querySelector('input[name=code]'), '12 34 56');
  await waitFor(() => !document.querySelector('.auth-submit').disabled);
  document.querySelector('.auth-submit').click();
  await waitFor(() => document.querySelector('.desktop-shell')?.dataset.session === 'signed-in');
  const toast = document.querySelector('.toast').textContent;
  await waitFor(() => !document.querySelector('.auth-dialog'));
  const session = await window.__ZUVO_HOST__.invoke('ensure_session', { locale: 'en' });
  return {
    welcomed: toast.includes('林清远'),
    signOutShown: Boolean(document.querySelector('.status-signout')),
    dialogOpen: Boolean(document.querySelector('.auth-dialog')),
    signedIn: session.signedIn,
  };`;

test('code sign-in from the dialog stores the session in the keyring and shows the name', async () => {
  const service = await startService({
    'GET /v1/auth/capabilities': () => [200, { error: 0, data: { desktopQrLogin: false } }],
    'POST /v1/email/send': () => [200, { error: 0 }],
    'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: ' 林清远 ' } }],
  });
  const home = privateHome();
  try {
    const env = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS };
    const run = await runInPageAt(home, fillAndSignIn, { env });
    assert.equal(run.code, 0, run.stderr);
    assert.deepEqual(run.result, { welcomed: true, signOutShown: true, dialogOpen: false, signedIn: true });

    const sent = service.requests.find((r) => r.path === '/v1/email/send');
    assert.equal(sent.body, '{"email":"reader@example.com","type":"login"}');
    const login = service.requests.find((r) => r.path === '/v1/auth/login');
    assert.equal(
      login.body,
      '{"code":"123456","email":"reader@example.com","login_platform":"macos","login_type":"email_login","register_distribution_channel":"direct-international","register_platform":"macos"}',
    );
    assert.equal(login.headers.authorization, undefined);

    const stored = execFileSync('secret-tool', ['lookup', 'service', 'org.ferulcade.native.app.zuvo', 'account', 'access-token'], {
      encoding: 'utf8',
    });
    const item = JSON.parse(stored);
    assert.equal(item.version, 1);
    assert.equal(item.token, TOKEN);

    // A later launch is signed in from the keyring alone.
    const again = await runInPageAt(
      home,
      `return await window.__ZUVO_HOST__.invoke('ensure_session', { locale: 'en' });`,
      { env: { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS } },
    );
    assert.equal(again.result.signedIn, true);
  } finally {
    home.cleanup();
    await service.close();
  }
});

test('the QR tab shows a code and, once the phone approves, the success state', async () => {
  const sessionId = 'qr-session-0123456789abcdef';
  const secret = 'browser-secret-0123456789abcdefghijklmnop';
  let polls = 0;
  const expiresAt = new Date(Date.now() + 5 * 60_000).toISOString();
  const service = await startService({
    'GET /v1/auth/capabilities': () => [200, { error: 0, data: { desktopQrLogin: true } }],
    'POST /v1/auth/qr/sessions': () => [
      200,
      { error: 0, data: { browserSecret: secret, expiresAt, pollIntervalMs: 1000, qrPayload: 'https://www.tevrando.com/qr/abc', sessionId } },
    ],
    [`GET /v1/auth/qr/sessions/${sessionId}`]: () => {
      polls += 1;
      return [200, { error: 0, data: { expiresAt, status: polls < 2 ? 'pending' : 'approved' } }];
    },
    [`POST /v1/auth/qr/sessions/${sessionId}/consume`]: () => [
      200,
      { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { name: 'QR Reader' } },
    ],
    [`DELETE /v1/auth/qr/sessions/${sessionId}`]: () => [200, { error: 0 }],
  });
  const home = privateHome();
  try {
    const env = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS };
    const run = await runInPageAt(
      home,
      `
      const waitFor = async (test, ms = 20000) => {
        const end = Date.now() + ms;
        while (!test()) {
          if (Date.now() > end) throw new Error('timed out waiting for ' + test);
          await new Promise((r) => setTimeout(r, 25));
        }
      };
      await waitFor(() => document.querySelector('.status-login'));
      document.querySelector('.status-login').click();
      await waitFor(() => document.querySelector('.auth-tab[data-tab=qr]'));
      document.querySelector('.auth-tab[data-tab=qr]').click();
      await waitFor(() => document.querySelector('.auth-qr svg'));
      const drawn = document.querySelector('.auth-qr svg').querySelectorAll('path').length > 0;
      await waitFor(() => document.querySelector('.auth-qr')?.dataset.phase === 'success');
      return { drawn, phase: document.querySelector('.auth-qr').dataset.phase };`,
      { env },
    );
    assert.equal(run.code, 0, run.stderr);
    assert.deepEqual(run.result, { drawn: true, phase: 'success' });
    const statusCalls = service.requests.filter((r) => r.path === `/v1/auth/qr/sessions/${sessionId}` && r.method === 'GET');
    assert.ok(statusCalls.length >= 2);
    for (const r of statusCalls) assert.equal(r.headers['x-qr-browser-secret'], secret);
    const stored = JSON.parse(
      execFileSync('secret-tool', ['lookup', 'service', 'org.ferulcade.native.app.zuvo', 'account', 'access-token'], { encoding: 'utf8' }),
    );
    assert.equal(stored.token, TOKEN);
  } finally {
    home.cleanup();
    await service.close();
  }
});
