// The desktop shell end to end: the real binary, a real WebKitGTK window on
// the X display, the page from the embedded table and the bridge to the host.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { API_ORIGIN, APP, DISPATCH, launch, pageHelpers, privateHome, runInPage, waitFor } from './harness.mjs';

// Other tests run app windows at the same time: find this process's own window.
function findMainWindow(pid) {
  const ids = execFileSync('xdotool', ['search', '--all', '--pid', String(pid), '--name', '^Tevrando · Metaphysics Workspace$'], {
    encoding: 'utf8',
  });
  return ids.trim().split('\n')[0];
}

test('the frame loads from the embedded table and calls the host through the bridge', async () => {
  const { code, result, stderr } = await runInPage(`${waitFor}
    await waitFor(() => document.querySelector('.status-channel')?.textContent === 'direct-international');
    const host = window.__ZUVO_HOST__;
    const reply = await host.invoke('runtime_info', { ignored: [1, 2] });
    const failures = [];
    for (const name of ['no_such_command', 'RUNTIME_INFO', 'runtime_inf', ' runtime_info', 'plugin:window|set_title']) {
      try { await host.invoke(name, {}); failures.push('answered'); } catch (e) { failures.push(e); }
    }
    return {
      origin: location.origin,
      brand: document.querySelector('.status-brand')?.textContent,
      session: document.querySelector('.desktop-shell')?.dataset.session,
      rail: document.querySelectorAll('.rail-button').length,
      startPage: document.querySelector('.start, [data-testid=unknown-command]') !== null,
      reply: JSON.stringify(reply),
      failures,
      secure: window.isSecureContext,
      uuid: typeof crypto.randomUUID === 'function' && /^[0-9a-f-]{36}$/.test(crypto.randomUUID()),
    };`);
  assert.equal(code, 0, stderr);
  assert.equal(result.origin, 'zuvo://localhost');
  assert.match(result.brand, /1\.0\.2$/);
  assert.equal(result.session, 'signed-out', 'no keyring, no session');
  assert.equal(result.rail, 8);
  assert.equal(result.startPage, false);
  assert.equal(
    result.reply,
    `{"apiOrigin":"${API_ORIGIN}","distributionChannel":"direct-international","name":"Tevrando","platform":"macos","version":"1.0.2"}`,
  );
  assert.deepEqual(result.failures, [
    'Command no_such_command not found',
    'Command RUNTIME_INFO not found',
    'Command runtime_inf not found',
    'Command  runtime_info not found',
    'Command plugin:window|set_title not allowed by ACL',
  ]);
  assert.equal(result.secure, true);
  assert.equal(result.uuid, true);
});

test('the policy header is served with the page and blocks inline scripts', async () => {
  const { code, result, stderr } = await runInPage(`${pageHelpers}
    const violations = [];
    document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
    const script = document.createElement('script');
    script.textContent = 'window.__inlineRan = true;';
    document.head.appendChild(script);
    const page = await fetch('/index.html');
    const missing = await fetch('/no/such/view');
    const js = await fetch([...document.scripts].find((s) => s.src)?.src);
    await waitFor(() => violations.length > 0, 'the policy violation report').catch(() => {});
    return {
      ran: window.__inlineRan === true,
      violations,
      policy: page.headers.get('content-security-policy'),
      missingType: missing.headers.get('content-type'),
      jsType: js.headers.get('content-type'),
      jsPolicy: js.headers.get('content-security-policy'),
    };`);
  assert.equal(code, 0, stderr);
  assert.equal(result.ran, false);
  assert.ok(result.violations.some((d) => d.startsWith('script-src')), JSON.stringify(result.violations));
  assert.match(result.policy, /^default-src 'self'; connect-src 'self' ipc: http:\/\/ipc\.localhost; /);
  assert.match(result.policy, /script-src 'self'( 'sha256-[A-Za-z0-9+/]+=*')+;/);
  assert.match(result.policy, /frame-src 'none'; base-uri 'self'; form-action 'none'$/);
  assert.equal(result.missingType, 'text/html');
  assert.equal(result.jsType, 'text/javascript');
  assert.equal(result.jsPolicy, null);
});

test('other pages never load in the window and no new window opens', async () => {
  const { code, result, stderr } = await runInPage(`
    const opened = window.open('https://example.invalid/', '_blank');
    location.href = 'https://example.invalid/elsewhere';
    await new Promise((r) => setTimeout(r, 500));
    return { href: location.href, opened: opened === null, bridge: typeof window.__ZUVO_HOST__?.invoke };`);
  assert.equal(code, 0, stderr);
  assert.equal(result.href, 'zuvo://localhost/index.html');
  assert.equal(result.opened, true);
  assert.equal(result.bridge, 'function');
});

test('closing the window ends the shipped app with status 0', async () => {
  const home = privateHome();
  try {
    const { child, done } = launch(APP, { env: home.env });
    let id = '';
    for (let i = 0; i < 200 && !id; i++) {
      await new Promise((r) => setTimeout(r, 50));
      try {
        id = findMainWindow(child.pid);
      } catch {
        id = '';
      }
    }
    assert.ok(id, 'the main window appears with its title');
    const [width, height] = execFileSync('xdotool', ['getwindowgeometry', id], { encoding: 'utf8' })
      .match(/Geometry: (\d+)x(\d+)/)
      .slice(1)
      .map(Number);
    assert.deepEqual([width, height], [1440, 900]);
    execFileSync(process.env.ZUVO_X11_CLOSE, [id]);
    const { code, signal } = await done;
    assert.equal(signal, null);
    assert.equal(code, 0);
  } finally {
    home.cleanup();
  }
});

test('a start-up failure ends with status 101 and one line on standard error', async () => {
  const home = privateHome();
  try {
    const env = { ...home.env, DISPLAY: '', WAYLAND_DISPLAY: '' };
    const { code, stderr } = await launch(APP, { env }).done;
    assert.equal(code, 101);
    assert.match(stderr, /^error while running Tevrando Desktop: cannot open display/);
    assert.equal(stderr.trimEnd().split('\n').length, 1);
  } finally {
    home.cleanup();
  }
});

test('a second launch hands over to the running window and exits', async () => {
  const home = privateHome();
  const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address=1'], { stdio: ['ignore', 'pipe', 'inherit'] });
  try {
    const address = await new Promise((resolve) => bus.stdout.once('data', (d) => resolve(String(d).trim())));
    const env = { ...home.env, DBUS_SESSION_BUS_ADDRESS: address };
    const first = launch(APP, { env });
    for (let i = 0; i < 200; i++) {
      await new Promise((r) => setTimeout(r, 50));
      try {
        if (findMainWindow(first.child.pid)) break;
      } catch {
        /* not yet */
      }
    }
    const second = await launch(APP, { env, timeoutMs: 20_000 }).done;
    assert.equal(second.code, 0, second.stderr);
    assert.equal(first.child.exitCode, null, 'the first instance keeps running');
    first.child.kill('SIGTERM');
    await first.done;
  } finally {
    bus.kill();
    home.cleanup();
  }
});

test('zuvo-dispatch runs a command through the same dispatcher', () => {
  const run = (...args) => {
    try {
      return { code: 0, out: execFileSync(DISPATCH, args, { encoding: 'utf8' }) };
    } catch (e) {
      return { code: e.status, out: String(e.stdout) + String(e.stderr) };
    }
  };
  assert.deepEqual(run('--api-origin', 'http://127.0.0.1:1', 'runtime_info', '{}'), {
    code: 0,
    out: '{"apiOrigin":"http://127.0.0.1:1","distributionChannel":"direct-international","name":"Tevrando","platform":"macos","version":"1.0.2"}\n',
  });
  assert.deepEqual(run('no_such_command', '{}'), { code: 1, out: 'Command no_such_command not found\n' });
  assert.equal(run('runtime_info', '{').code, 1);
  assert.equal(run().code, 1);
});
