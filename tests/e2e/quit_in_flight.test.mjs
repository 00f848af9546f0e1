// Closing the window while requests are still on their way ends the app
// cleanly: the service's answers come back while the process is quitting, on
// worker threads still inside libcurl and OpenSSL, and the quit must not tear
// those down under them (exit status 0, no signal).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { API_ORIGIN, privateHome, runInPageAt } from './harness.mjs';

// Answers hexagram content requests one after another, a few milliseconds
// apart, so that some answers land in every moment of the quit.
function staggeredService() {
  let served = 0;
  let received = 0;
  const server = createServer((req, res) => {
    const number = Number(/\/(\d+)$/.exec(req.url.split('?')[0])?.[1] ?? 1);
    received += 1;
    setTimeout(() => {
      served += 1;
      res.writeHead(200, { 'content-type': 'application/json' });
      res.end(JSON.stringify({ error: 0, data: { number, fallback: false, yunshi: 'x', requested_lang: 'en' } }));
    }, received * 8);
  });
  const { port } = new URL(API_ORIGIN);
  return new Promise((resolve) =>
    server.listen(Number(port), '127.0.0.1', () =>
      resolve({
        get received() {
          return received;
        },
        get served() {
          return served;
        },
        close: () => {
          server.closeAllConnections();
          return new Promise((r) => server.close(r));
        },
      }),
    ),
  );
}

test('the app quits with status 0 while the service is still answering', async () => {
  const service = await staggeredService();
  try {
    for (let launch = 0; launch < 4; launch++) {
      const home = privateHome();
      try {
        const run = await runInPageAt(
          home,
          `const host = window.__ZUVO_HOST__;
          for (let number = 1; number <= 64; number++) host.invoke('get_hexagram_content', { number }).catch(() => {});
          // The first answers are on their way; the window closes with the rest still pending.
          await new Promise((r) => setTimeout(r, 40));
          return true;`,
          { env: { LANGUAGE: 'en', LC_ALL: 'C.UTF-8' }, timeoutMs: 120_000 },
        );
        assert.deepEqual([run.code, run.signal], [0, null], `launch ${launch + 1}: ${run.stderr}`);
        assert.equal(run.result, true);
      } finally {
        home.cleanup();
      }
    }
    assert.ok(service.received > 0, 'the requests reached the service');
  } finally {
    await service.close();
  }
});
