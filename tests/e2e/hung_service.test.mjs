// A service that takes connections and never answers, with twice as many
// requests waiting on it as there are cores: the page still gets its code and
// its local commands at once, and a health check sent meanwhile ends within
// its own time-out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:net';
import { availableParallelism } from 'node:os';
import { pageHelpers, privateHome, runInPageAt } from './harness.mjs';

// Accepts every connection and reads what comes, answering nothing.
async function silentService() {
  const sockets = new Set();
  const server = createServer((socket) => {
    sockets.add(socket);
    socket.on('error', () => {});
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () =>
      new Promise((resolve) => {
        for (const socket of sockets) socket.destroy();
        server.close(resolve);
      }),
  };
}

test('local work and a new health check are not held by requests waiting on a silent service', async () => {
  const service = await silentService();
  const home = privateHome();
  try {
    const waiting = 2 * availableParallelism();
    const script = `${pageHelpers}
      const host = window.__ZUVO_HOST__;
      let answered = 0;
      for (let i = 0; i < ${waiting}; i++) host.invoke('check_api_health', {}).finally(() => answered++);
      // The calendar's code and a local command, while every one of those waits.
      await waitFor(() => $('.rail-button[data-nav=calendar]'), 'the rail');
      $('.rail-button[data-nav=calendar]').click();
      await waitFor(() => $('.calendar-grid .calendar-cell'), 'the month grid', 60000);
      const local = await host
        .invoke('save_png_export', { input: { pngBase64: 'not base64!', suggestedName: 'x' } })
        .then(() => 'saved', (error) => String(error.message ?? error));
      const drawnWhileWaiting = answered === 0;
      const called = performance.now();
      const health = await host.invoke('check_api_health', {});
      return { drawnWhileWaiting, local, health, elapsedMs: performance.now() - called };`;
    const run = await runInPageAt(home, script, { env: { ZUVO_TEST_API_ORIGIN: service.origin }, timeoutMs: 120_000 });
    assert.equal(run.code, 0, run.stderr);
    assert.equal(run.result?.hookError, undefined, 'the page drew its rail and calendar');
    const { drawnWhileWaiting, local, health, elapsedMs } = run.result;
    assert.equal(drawnWhileWaiting, true, 'the calendar and the local command came before any waiting request gave up');
    assert.equal(local, 'PNG_EXPORT_INVALID_DATA');
    assert.equal(health.reachable, false);
    // Its 20 s time-out, with slack for a loaded machine; queued behind the
    // others it would begin only when their 20 s were over.
    assert.ok(elapsedMs < 28_000, `the check ended after ${Math.round(elapsedMs)} ms`);
    assert.ok(health.latencyMs <= elapsedMs + 50, `latency ${health.latencyMs} ms counts from the call`);
  } finally {
    home.cleanup();
    await service.close();
  }
});
