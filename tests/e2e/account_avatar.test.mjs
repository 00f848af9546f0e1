// The avatar change end to end: the test build starts signed in from a session
// placed in a private test keyring (run through scripts/with-keyring.sh), the
// page asks for a new avatar through the bridge, GTK's open dialog is answered
// with a PNG named like a JPEG, and the loopback service receives the image as
// a PNG data URL: its kind comes from its bytes, never from its name.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { crc32, deflateSync } from 'node:zlib';
import { API_ORIGIN, TEST_APP, launch, pageHelpers, privateHome, runQuiet as run, until } from './harness.mjs';

const TOKEN = 'e2e-avatar-token-0123456789abcdefghijklmnopqrstuvwxyz';
const KEYRING_ITEM = ['service', 'org.ferulcade.native.app.zuvo', 'account', 'access-token'];
const MAIN_TITLE = 'Tevrando · Metaphysics Workspace';

/** A whole 8x8 RGB PNG, well over the 64-byte floor. */
function pngImage() {
  const chunk = (type, data) => {
    const length = Buffer.alloc(4);
    length.writeUInt32BE(data.length);
    const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([length, body, crc]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(8, 0);
  header.writeUInt32BE(8, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.concat(Array.from({ length: 8 }, (_, y) => Buffer.from([0, ...Array(24).fill(y * 30)])));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/** The account side of the service: the user record, an empty archive and the avatar change. */
function accountService() {
  const requests = [];
  const ok = (data) => [200, { error: 0, data }];
  const routes = {
    'GET /v1/users/get_user_info': () => ok({ nickName: '林清远', gender: 1, updatedAt: '2030-01-03T00:00:00.000Z' }),
    'GET /v1/bazi/get_list': () => ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 0 } }),
    'POST /v1/users/update_user': () => ok(null),
  };
  const server = createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      const path = req.url.split('?')[0];
      requests.push({ method: req.method, path, headers: req.headers, body });
      const [status, reply] = routes[`${req.method} ${path}`]?.() ?? [404, { error: 404, message: 'not found' }];
      res.writeHead(status, { 'content-type': 'application/json' });
      res.end(JSON.stringify(reply));
    });
  });
  const { port } = new URL(API_ORIGIN);
  return new Promise((resolve) =>
    server.listen(Number(port), '127.0.0.1', () => resolve({ requests, close: () => new Promise((r) => server.close(r)) })),
  );
}

/** The titled window of `pid` other than its main window, once the main window is shown too. */
function dialogOf(pid) {
  const ids = run('xdotool', ['search', '--onlyvisible', '--pid', String(pid), '--name', '']);
  if (!ids) return undefined;
  const windows = ids.split('\n').map((id) => ({ id, name: run('xdotool', ['getwindowname', id]) ?? '' }));
  if (!windows.some((w) => w.name === MAIN_TITLE)) return undefined;
  return windows.find((w) => w.name !== MAIN_TITLE && w.name !== '');
}

const FLOW = `${pageHelpers}
  await waitFor(() => $('.desktop-shell')?.dataset.session === 'signed-in', 'the stored session');
  try {
    return { summary: await window.__ZUVO_HOST__.invoke('update_account_avatar', { locale: 'en' }) };
  } catch (error) {
    return { error: String(error?.message ?? error) };
  }`;

test('the avatar picked in the open dialog reaches the service as a data URL of its real kind', async () => {
  const service = await accountService();
  const home = privateHome();
  // Named as a JPEG, but PNG inside.
  const image = pngImage();
  const picked = join(home.home, 'portrait.jpg');
  writeFileSync(picked, image);
  const session = JSON.stringify({ expiresAtUnixSeconds: Math.floor(Date.now() / 1000) + 30 * 86_400, token: TOKEN, version: 1 });
  execFileSync('secret-tool', ['store', '--label', 'Tevrando session', ...KEYRING_ITEM], { input: session });

  const scriptPath = join(home.home, 'hook.js');
  const resultPath = join(home.home, 'result.json');
  writeFileSync(scriptPath, FLOW);
  const app = launch(TEST_APP, {
    env: {
      ...home.env,
      DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS,
      LANGUAGE: 'en',
      LC_ALL: 'C.UTF-8',
      ZUVO_TEST_SCRIPT: scriptPath,
      ZUVO_TEST_RESULT: resultPath,
    },
    timeoutMs: 120_000,
  });
  let ended;
  app.done.then((r) => (ended = r));
  try {
    const dialog = await until(() => {
      if (ended) throw new Error(`the program ended before its dialog:\n${ended.stderr}`);
      return dialogOf(app.child.pid);
    }, 'the open dialog', 60_000);
    // The location field takes a whole path; repeated only if a press was lost
    // and the dialog is still there after it had time to act.
    let typedAt = 0;
    await until(() => {
      if (ended || !dialogOf(app.child.pid)) return true;
      if (Date.now() - typedAt > 5000) {
        run('xdotool', ['windowfocus', '--sync', dialog.id, 'key', '--clearmodifiers', 'ctrl+l', 'ctrl+a']);
        run('xdotool', ['type', '--clearmodifiers', '--delay', '20', picked]);
        run('xdotool', ['key', '--clearmodifiers', 'Return']);
        typedAt = Date.now();
      }
      return false;
    }, 'the dialog to take the path', 60_000);

    const outcome = await app.done;
    const result = existsSync(resultPath) ? JSON.parse(readFileSync(resultPath, 'utf8')) : undefined;
    assert.equal(result?.hookError, undefined, result?.hookError);
    const dataUrl = `data:image/png;base64,${image.toString('base64')}`;
    assert.deepEqual(result, { summary: { cancelled: false, dataUrl } }, outcome.stderr);

    const changes = service.requests.filter((r) => r.path === '/v1/users/update_user');
    assert.equal(changes.length, 1, 'the change is sent once');
    assert.equal(changes[0].method, 'POST');
    assert.equal(changes[0].body, JSON.stringify({ avatar: dataUrl }));
    assert.match(changes[0].headers['content-type'] ?? '', /^application\/json/);
    assert.equal(changes[0].headers.authorization, `Bearer ${TOKEN}`);
  } finally {
    if (!ended) app.child.kill('SIGTERM');
    await app.done;
    home.cleanup();
    await service.close();
    execFileSync('secret-tool', ['clear', ...KEYRING_ITEM]);
  }
});
