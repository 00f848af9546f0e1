// The app ended by a signal goes through its normal quit: the window closes,
// the lesson-video socket folder goes, the exit status is 0. A run killed
// outright (SIGKILL) leaves its folder; the next start removes it, and never
// the folder of a run that is still alive.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { TEST_APP, launch, privateHome } from './harness.mjs';

const socketFolders = (dir) => readdirSync(dir).filter((name) => name.startsWith('zuvo-media-')).sort();

// Starts the test build with its own temporary folder; resolves once the page has loaded.
async function start(home, tmp) {
  const script = join(home.home, `hook-${Math.random().toString(16).slice(2)}.js`);
  const result = `${script}.json`;
  writeFileSync(script, 'return location.origin;');
  const run = launch(TEST_APP, {
    env: { ...home.env, TMPDIR: tmp, ZUVO_TEST_SCRIPT: script, ZUVO_TEST_RESULT: result, ZUVO_TEST_KEEP_OPEN: '1' },
    timeoutMs: 120_000,
  });
  for (let i = 0; i < 1200 && !existsSync(result) && run.child.exitCode === null; i++) {
    await new Promise((r) => setTimeout(r, 50));
  }
  assert.ok(existsSync(result), 'the page loads');
  return run;
}

test('SIGTERM, SIGINT and SIGHUP quit normally; a killed run’s folder goes at the next start, a live run’s stays', async () => {
  const home = privateHome();
  const tmp = mkdtempSync(join(tmpdir(), 'zuvo-quit-'));
  try {
    // Two live runs side by side: each start leaves the other's folder alone.
    const first = await start(home, tmp);
    const firstFolders = socketFolders(tmp);
    assert.equal(firstFolders.length, 1);
    const second = await start(home, tmp);
    assert.equal(socketFolders(tmp).length, 2);

    for (const [run, signal] of [[second, 'SIGTERM'], [first, 'SIGINT']]) {
      run.child.kill(signal);
      const ended = await run.done;
      assert.deepEqual([ended.code, ended.signal], [0, null], `${signal}: ${ended.stderr}`);
    }
    assert.deepEqual(socketFolders(tmp), []);

    // A SIGKILL leaves the folder, which the next run removes as it starts.
    const killed = await start(home, tmp);
    const stale = socketFolders(tmp);
    assert.equal(stale.length, 1);
    killed.child.kill('SIGKILL');
    await killed.done;
    assert.deepEqual(socketFolders(tmp), stale);
    const next = await start(home, tmp);
    const current = socketFolders(tmp);
    assert.equal(current.length, 1);
    assert.notDeepEqual(current, stale);

    next.child.kill('SIGHUP');
    const ended = await next.done;
    assert.deepEqual([ended.code, ended.signal], [0, null], ended.stderr);
    assert.deepEqual(socketFolders(tmp), []);
  } finally {
    rmSync(tmp, { recursive: true, force: true });
    home.cleanup();
  }
});

test('a signal while the page script is still running quits with status 0', async () => {
  for (const signal of ['SIGTERM', 'SIGINT']) {
    const home = privateHome();
    try {
      const script = join(home.home, 'hook.js');
      // The script leaves a mark on disk (a local command's file), then waits far longer than the test.
      writeFileSync(
        script,
        "await window.__ZUVO_HOST__.invoke('record_almanac_query', { activityKey: '出行', type: 1 }); " +
          'await new Promise((r) => setTimeout(r, 600_000)); return 1;',
      );
      const run = launch(TEST_APP, {
        env: { ...home.env, ZUVO_TEST_SCRIPT: script, ZUVO_TEST_RESULT: `${script}.json` },
        timeoutMs: 120_000,
      });
      const marked = () => readdirSync(home.env.XDG_CONFIG_HOME, { recursive: true }).some((name) => name.endsWith('almanac.json'));
      for (let i = 0; i < 1200 && run.child.exitCode === null && !(existsSync(home.env.XDG_CONFIG_HOME) && marked()); i++) {
        await new Promise((r) => setTimeout(r, 50));
      }
      assert.ok(run.child.exitCode === null && marked(), 'the script is running');
      run.child.kill(signal);
      const ended = await run.done;
      assert.deepEqual([ended.code, ended.signal], [0, null], `${signal}: ${ended.stderr}`);
    } finally {
      home.cleanup();
    }
  }
});
