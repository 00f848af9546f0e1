// What the open-dialog tests share: a loopback service on the test build's
// API port, the test build started signed in from a session placed in the
// private test keyring (they run through scripts/with-keyring.sh), a small
// real PNG to pick, and GTK's open dialog answered by typing a path into it
// under Xvfb.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { crc32, deflateSync } from 'node:zlib';
import { API_ORIGIN, TEST_APP, launch, privateHome, runQuiet as run, until } from './harness.mjs';

const KEYRING_ITEM = ['service', 'org.ferulcade.native.app.zuvo', 'account', 'access-token'];
const MAIN_TITLE = 'Tevrando · Metaphysics Workspace';

/**
 * The loopback service on the test build's API port: `routes` maps
 * "METHOD /path" to a function giving [status, reply]; every request is kept
 * with its body as bytes.
 */
export function serveRoutes(routes) {
  const requests = [];
  const server = createServer((req, res) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => {
      const path = req.url.split('?')[0];
      requests.push({ method: req.method, path, headers: req.headers, body: Buffer.concat(chunks) });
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

/** Stores a session of `token`, valid for 30 days, where the test build looks for it. */
export function storeSession(token) {
  const session = JSON.stringify({ expiresAtUnixSeconds: Math.floor(Date.now() / 1000) + 30 * 86_400, token, version: 1 });
  execFileSync('secret-tool', ['store', '--label', 'Tevrando session', ...KEYRING_ITEM], { input: session });
}

export function clearSession() {
  execFileSync('secret-tool', ['clear', ...KEYRING_ITEM]);
}

/** Takes the stored session out of the test keyring, if there is one. */
export function forgetSession() {
  try {
    clearSession();
  } catch {
    /* nothing stored */
  }
}

/** A whole 8x8 RGB PNG, well over the 64-byte floor. */
export function pngImage() {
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

/** The titled window of `pid` other than its main window, once the main window is shown too. */
export function dialogOf(pid) {
  const ids = run('xdotool', ['search', '--onlyvisible', '--pid', String(pid), '--name', '']);
  if (!ids) return undefined;
  const windows = ids.split('\n').map((id) => ({ id, name: run('xdotool', ['getwindowname', id]) ?? '' }));
  if (!windows.some((w) => w.name === MAIN_TITLE)) return undefined;
  return windows.find((w) => w.name !== MAIN_TITLE && w.name !== '');
}

/**
 * Waits for an open dialog of the launched `app` other than the window
 * `answered` (the one before it, which may still be closing), answers it with
 * `path` and gives its window id; `ended()` gives the program's end once it has
 * ended.
 */
async function answerOpenDialog(app, path, ended, answered = null) {
  const dialog = await until(() => {
    if (ended()) throw new Error(`the program ended before its dialog:\n${ended().stderr}`);
    const shown = dialogOf(app.child.pid);
    return shown && shown.id !== answered ? shown : undefined;
  }, 'the open dialog', 60_000);
  const stillShown = () => run('xdotool', ['search', '--onlyvisible', '--pid', String(app.child.pid), '--name', ''])?.split('\n').includes(dialog.id);
  // The location field takes a whole path; repeated only if a press was lost
  // and this dialog is still there after it had time to act.
  let typedAt = 0;
  await until(() => {
    if (ended() || !stillShown()) return true;
    if (Date.now() - typedAt > 5000) {
      run('xdotool', ['windowfocus', '--sync', dialog.id, 'key', '--clearmodifiers', 'ctrl+l', 'ctrl+a']);
      run('xdotool', ['type', '--clearmodifiers', '--delay', '20', path]);
      run('xdotool', ['key', '--clearmodifiers', 'Return']);
      typedAt = Date.now();
    }
    return false;
  }, 'the dialog to take the path', 60_000);
  return dialog.id;
}

/**
 * Starts the test build signed in as `token`, runs `flow` in its page, answers
 * its open dialog with a file `fileName` holding `bytes`, and hands the page
 * script's result and the program's end to `check`.
 */
export function runWithPickedFile({ token, fileName, bytes, flow }, check) {
  return runWithPickedFiles({ token, files: [{ fileName, bytes }], flow }, check);
}

/**
 * The same for a page that opens one dialog per file of `files`, answered in
 * their order; `env` adds to the test build's environment.
 */
export async function runWithPickedFiles({ token, files, flow, env = {} }, check) {
  const home = privateHome();
  const picked = files.map(({ fileName, bytes }) => {
    const path = join(home.home, fileName);
    writeFileSync(path, bytes);
    return path;
  });
  storeSession(token);
  const scriptPath = join(home.home, 'hook.js');
  const resultPath = join(home.home, 'result.json');
  writeFileSync(scriptPath, flow);
  const app = launch(TEST_APP, {
    env: {
      ...home.env,
      DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS,
      LANGUAGE: 'en',
      LC_ALL: 'C.UTF-8',
      ZUVO_TEST_SCRIPT: scriptPath,
      ZUVO_TEST_RESULT: resultPath,
      ...env,
    },
    timeoutMs: 120_000,
  });
  let ended;
  app.done.then((r) => (ended = r));
  try {
    let answered = null;
    for (const path of picked) answered = await answerOpenDialog(app, path, () => ended, answered);
    const outcome = await app.done;
    const result = existsSync(resultPath) ? JSON.parse(readFileSync(resultPath, 'utf8')) : undefined;
    assert.equal(result?.hookError, undefined, result?.hookError);
    await check(result, outcome);
  } finally {
    if (!ended) app.child.kill('SIGTERM');
    await app.done;
    home.cleanup();
    clearSession();
  }
}
