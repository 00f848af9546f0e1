// Runs the real desktop binary in a window on the current X display, with
// private user folders and, by default, no session bus (so instances never
// meet). A test build runs the given script in the loaded page and closes
// the window when it has answered.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const TEST_APP = process.env.ZUVO_TEST_APP;
export const APP = process.env.ZUVO_APP;
export const DISPATCH = process.env.ZUVO_DISPATCH;
// The service origin compiled into the test build (a loopback port the tests serve).
export const API_ORIGIN = process.env.ZUVO_TEST_API_ORIGIN;

export function privateHome() {
  const home = mkdtempSync(join(tmpdir(), 'zuvo-e2e-'));
  return {
    home,
    env: {
      XDG_CONFIG_HOME: join(home, 'config'),
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CACHE_HOME: join(home, 'cache'),
      DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/zuvo-e2e-bus',
    },
    // WebKit's helper processes may still be writing caches as they exit: best effort.
    cleanup: () => {
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
      } catch {
        /* left for the system's temporary-file cleanup */
      }
    },
  };
}

/** Starts a binary; resolves with its exit status and output once it ends. */
export function launch(binary, { env = {}, timeoutMs = 60_000, args = [] } = {}) {
  const child = spawn(binary, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
  let stdout = '';
  let stderr = '';
  child.stdout.on('data', (d) => (stdout += d));
  child.stderr.on('data', (d) => (stderr += d));
  const done = new Promise((resolve) => {
    const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal, stdout, stderr });
    });
  });
  return { child, done };
}

/** Runs `script` (the body of an async function) in the page, with `home`'s folders; `watch` gets the process as it starts. */
export async function runInPageAt(home, script, { env = {}, timeoutMs = 60_000, watch } = {}) {
  const scriptPath = join(home.home, 'hook.js');
  const resultPath = join(home.home, 'result.json');
  rmSync(resultPath, { force: true });
  writeFileSync(scriptPath, script);
  const { child, done } = launch(TEST_APP, {
    env: { ...home.env, ZUVO_TEST_SCRIPT: scriptPath, ZUVO_TEST_RESULT: resultPath, ...env },
    timeoutMs,
  });
  watch?.(child);
  const run = await done;
  const result = existsSync(resultPath) ? JSON.parse(readFileSync(resultPath, 'utf8')) : undefined;
  return { ...run, result };
}

/** Runs `script` in the test build's page with fresh private folders. */
export async function runInPage(script, options) {
  const home = privateHome();
  try {
    return await runInPageAt(home, script, options);
  } finally {
    home.cleanup();
  }
}

export const waitFor = `
  const waitFor = async (test, ms = 20000) => {
    const end = Date.now() + ms;
    while (!test()) {
      if (Date.now() > end) throw new Error('timed out waiting in page');
      await new Promise((r) => setTimeout(r, 25));
    }
  };
`;

/** Page-script helpers: `waitFor(test, what)` that names what it waited for, and `$`. */
export const pageHelpers = `
  const waitFor = async (test, what, ms = 20000) => {
    const end = Date.now() + ms;
    while (!test()) {
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await new Promise((r) => setTimeout(r, 25));
    }
  };
  const $ = (selector) => document.querySelector(selector);
`;

/** Polls `check` every 100 ms until it gives a value; throws naming `what` after `timeoutMs`. */
export async function until(check, what, timeoutMs = 30_000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** A short tool run (xdotool, xprop, pdfinfo …): its trimmed output, or undefined when it fails. */
export function runQuiet(command, args) {
  try {
    // xdotool's --sync waits for good when focus cannot be given: keep every call short.
    return execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'], timeout: 10_000 }).trim();
  } catch {
    return undefined;
  }
}

/**
 * Page-script steps (after `pageHelpers`) that sign in from the status bar with
 * an e-mail code, for a loopback service that accepts any code.
 */
export const emailSignIn = `
  const setInputValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  await waitFor(() => $('.status-login'), 'the status bar');
  $('.status-login').click();
  await waitFor(() => $('.auth-tab[data-tab=email]'), 'the sign-in dialog');
  $('.auth-tab[data-tab=email]').click();
  await waitFor(() => $('.auth-form[data-method=email] input[name=destination]'), 'the e-mail form');
  setInputValue($('input[name=destination]'), 'reader@example.com');
  if (!$('.auth-consent input[type=checkbox]').checked) $('.auth-consent input[type=checkbox]').click();
  await waitFor(() => !$('.auth-send').disabled, 'the send button');
  $('.auth-send').click();
  await waitFor(() => $('.auth-form-sent'), 'the code field');
  setInputValue($('input[name=code]'), '123456');
  await waitFor(() => !$('.auth-submit').disabled, 'the sign-in button');
  $('.auth-submit').click();
  await waitFor(() => $('.desktop-shell').dataset.session === 'signed-in', 'the session');
`;

/**
 * A JSON service on the test build's API origin. `answer` gets each request
 * ({ method, path, query, body }, query as URLSearchParams) and gives
 * [status, reply] (or a promise of it), or nothing for a 404. Every request is
 * kept in `requests`, with the session it carried (`authorization`).
 */
export async function serveJson(answer) {
  const { createServer } = await import('node:http');
  const requests = [];
  const server = createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', async () => {
      const [path, search = ''] = req.url.split('?');
      const request = { method: req.method, path, query: search, body, authorization: req.headers.authorization };
      requests.push(request);
      // An answer may be a promise: the reply then waits for it (a checkpoint the page awaits).
      const [status, reply] = (await answer({ ...request, query: new URLSearchParams(search) })) ?? [404, { error: 404, message: 'not found' }];
      res.writeHead(status, { 'content-type': 'application/json' });
      res.end(JSON.stringify(reply));
    });
  });
  await new Promise((resolve) => server.listen(Number(new URL(API_ORIGIN).port), '127.0.0.1', resolve));
  return { requests, close: () => new Promise((resolve) => server.close(resolve)) };
}

// Screenshots of the real window are replaced on every run rather than piling up.
export const SHOTS = process.env.ZUVO_E2E_ARTIFACTS ?? join(tmpdir(), 'tevrando-e2e-screenshots');

/** Starts the test build with `script`; the window stays open after the answer. A given `home` is kept. */
export function startApp(script, env, given) {
  const home = given ?? privateHome();
  const scriptPath = join(home.home, 'hook.js');
  const resultPath = join(home.home, 'result.json');
  writeFileSync(scriptPath, script);
  const run = launch(TEST_APP, {
    env: { ...home.env, ...env, ZUVO_TEST_SCRIPT: scriptPath, ZUVO_TEST_RESULT: resultPath, ZUVO_TEST_KEEP_OPEN: '1' },
    timeoutMs: 120_000,
  });
  return {
    pid: run.child.pid,
    async result() {
      for (let i = 0; i < 1200 && !existsSync(resultPath); i++) await new Promise((r) => setTimeout(r, 50));
      return JSON.parse(readFileSync(resultPath, 'utf8'));
    },
    async stop() {
      if (run.child.exitCode === null && run.child.signalCode === null) run.child.kill('SIGTERM');
      await run.done;
      if (!given) home.cleanup();
    },
  };
}

/** The id of the visible window of the process `pid`. */
export function windowOf(pid) {
  const ids = execFileSync('xdotool', ['search', '--all', '--onlyvisible', '--pid', String(pid), '--name', 'Tevrando'], { encoding: 'utf8' });
  return ids.trim().split('\n')[0];
}

/** A PNG of the window at the given size, with its width and height as read back. */
export async function photograph(id, [width, height], name) {
  execFileSync('xdotool', ['windowsize', '--sync', id, String(width), String(height)]);
  // New content is slow to draw the first time on a display without a GPU.
  await new Promise((r) => setTimeout(r, 3000));
  const geometry = execFileSync('xdotool', ['getwindowgeometry', '--shell', id], { encoding: 'utf8' });
  const at = Object.fromEntries(geometry.trim().split('\n').map((line) => line.split('=')));
  const file = join(SHOTS, name);
  // The screen as shown, cut to the window.
  execFileSync('import', ['-window', 'root', '-crop', `${at.WIDTH}x${at.HEIGHT}+${at.X}+${at.Y}`, '+repage', file]);
  const png = readFileSync(file);
  return { file, size: [png.readUInt32BE(16), png.readUInt32BE(20)] };
}
