// Launches of the test build that share one set of private user folders, so a
// later launch sees what an earlier one stored.
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { TEST_APP, launch } from './harness.mjs';

/** Runs `script` (the body of an async function) in the page, with `home`'s folders. */
export async function runInPageAt(home, script, { env = {}, timeoutMs = 60_000 } = {}) {
  const scriptPath = join(home.home, 'hook.js');
  const resultPath = join(home.home, 'result.json');
  rmSync(resultPath, { force: true });
  writeFileSync(scriptPath, script);
  const { done } = launch(TEST_APP, {
    env: { ...home.env, ZUVO_TEST_SCRIPT: scriptPath, ZUVO_TEST_RESULT: resultPath, ...env },
    timeoutMs,
  });
  const run = await done;
  const result = existsSync(resultPath) ? JSON.parse(readFileSync(resultPath, 'utf8')) : undefined;
  return { ...run, result };
}
