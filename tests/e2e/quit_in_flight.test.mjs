// Closing the window while requests are still on their way ends the app
// cleanly: the run's first requests are sent as the window closes, so the
// worker threads are still opening the HTTP library (libcurl, OpenSSL) or
// reading the service's answers while the process quits, and the quit must
// not tear those libraries down under them (exit status 0, no signal).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { privateHome, runInPageAt, serveJson } from './harness.mjs';

// Hexagram content, each answer a few milliseconds late.
const slowService = () =>
  serveJson(({ path }) => {
    const number = Number(/\/(\d+)$/.exec(path)?.[1] ?? 1);
    const reply = { error: 0, data: { number, fallback: false, yunshi: 'x', requested_lang: 'en' } };
    return new Promise((resolve) => setTimeout(() => resolve([200, reply]), 5 * number));
  });

test('the app quits with status 0 while its first requests are on their way', async () => {
  const service = await slowService();
  try {
    // The overlap comes at a different moment in each launch: several launches.
    for (let launch = 0; launch < 10; launch++) {
      const home = privateHome();
      try {
        const run = await runInPageAt(
          home,
          `const host = window.__ZUVO_HOST__;
          for (let number = 1; number <= 8; number++) host.invoke('get_hexagram_content', { number }).catch(() => {});
          return true;`,
          { env: { LANGUAGE: 'en', LC_ALL: 'C.UTF-8' }, timeoutMs: 120_000 },
        );
        assert.deepEqual([run.code, run.signal], [0, null], `launch ${launch + 1}: ${run.stderr}`);
        assert.equal(run.result, true);
      } finally {
        home.cleanup();
      }
    }
  } finally {
    await service.close();
  }
});
