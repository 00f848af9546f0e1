// The yijing tool end to end: the library lists the 64 hexagrams and shows a
// hexagram's content and picture fetched by the host from a loopback
// service (which also stands in for the documentation host in the test
// build); the daily draw is kept in the configuration folder and comes back
// unchanged on the next launch of the same day.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { API_ORIGIN, pageHelpers, privateHome, runInPageAt } from './harness.mjs';

// An 8×8 lossless WebP.
const WEBP = Buffer.from('UklGRh4AAABXRUJQVlA4TBEAAAAvB8ABAAfQopY2pv+BiOh/AAA=', 'base64');

/** Hexagram content and pictures, as the service and the documentation host serve them. */
function hexagramService() {
  const requests = [];
  const server = createServer((req, res) => {
    const path = req.url.split('?')[0];
    requests.push({ method: req.method, path, lang: req.headers['x-custom-lang'] ?? null });
    const content = /^\/v1\/hexagram\/content\/(\d+)$/.exec(path);
    const picture = /^\/vesko\/64hexagram_guaxiang\/(\d+)\.webp$/.exec(path);
    if (req.method === 'GET' && content) {
      const number = Number(content[1]);
      res.writeHead(200, { 'content-type': 'application/json' });
      res.end(
        JSON.stringify({
          error: 0,
          data: { number, name: 'ignored', fallback: false, yunshi: `Service fortune ${number}\\nsecond line`, requested_lang: 'en' },
        }),
      );
    } else if (req.method === 'GET' && picture) {
      res.writeHead(200, { 'content-type': 'image/webp', 'content-length': WEBP.length });
      res.end(WEBP);
    } else {
      res.writeHead(404, { 'content-type': 'application/json' });
      res.end(JSON.stringify({ error: 404, message: 'not found' }));
    }
  });
  const { port } = new URL(API_ORIGIN);
  return new Promise((resolve) =>
    server.listen(Number(port), '127.0.0.1', () => resolve({ requests, close: () => new Promise((r) => server.close(r)) })),
  );
}

const ENV = { LANGUAGE: 'en', LC_ALL: 'C.UTF-8' };
const stateFile = (home) => join(home.env.XDG_CONFIG_HOME, 'org.ferulcade.native.app.zuvo', 'daily-hexagram.json');

test('the library lists 64 hexagrams and shows the content and picture from the service', async () => {
  const service = await hexagramService();
  const home = privateHome();
  try {
    const run = await runInPageAt(
      home,
      `${pageHelpers}
      await waitFor(() => $('.rail-button[data-nav=divination]'), 'the rail');
      $('.rail-button[data-nav=divination]').click();
      await waitFor(() => $('.yijing-mode[data-mode=library]'), 'the yijing tool');
      $('.yijing-mode[data-mode=library]').click();
      await waitFor(() => document.querySelectorAll('.hexagram-entry').length === 64, 'the index');
      await waitFor(() => $('.hexagram-hero[data-number="1"] .hexagram-hero-image'), 'the picture');
      await waitFor(() => $('.hexagram-hero .hexagram-source')?.dataset.source === 'remote', 'the service content');
      const image = $('.hexagram-hero-image');
      await waitFor(() => image.complete, 'the picture to decode');
      return {
        entries: document.querySelectorAll('.hexagram-entry').length,
        src: image.getAttribute('src').slice(0, 23),
        width: image.naturalWidth,
        name: $('.hexagram-hero-name').textContent,
        fortune: $('.hexagram-tab-body').textContent,
      };`,
      { env: ENV, timeoutMs: 120_000 },
    );
    assert.equal(run.code, 0, run.stderr);
    assert.equal(run.result?.hookError, undefined, run.result?.hookError);
    assert.deepEqual(run.result, {
      entries: 64,
      src: 'data:image/webp;base64,',
      width: 8,
      name: 'Qian - The Creative',
      fortune: 'Service fortune 1\nsecond line',
    });
    const asked = service.requests.map((r) => `${r.method} ${r.path}`);
    assert.ok(asked.includes('GET /v1/hexagram/content/1'), asked.join(', '));
    assert.ok(asked.includes('GET /vesko/64hexagram_guaxiang/1.webp'), asked.join(', '));
    assert.equal(service.requests.find((r) => r.path === '/v1/hexagram/content/1')?.lang, 'en');
  } finally {
    home.cleanup();
    await service.close();
  }
});

test('the daily draw is kept and shown again by the next launch of the same day', async () => {
  const home = privateHome();
  const shown = `
      await waitFor(() => $('.rail-button[data-nav=divination]'), 'the rail');
      $('.rail-button[data-nav=divination]').click();
      await waitFor(() => $('.daily-hexagram:not([data-phase=hydrating])'), 'the daily view');`;
  try {
    const first = await runInPageAt(
      home,
      `${pageHelpers}${shown}
      const before = $('.daily-hexagram').dataset.phase;
      $('.daily-draw-button').click();
      await waitFor(() => $('.daily-hexagram[data-phase=result]'), 'the drawn hexagram');
      const result = $('.daily-hexagram');
      return { before, date: result.dataset.date, number: result.dataset.number, stored: await window.__ZUVO_HOST__.invoke('get_daily_hexagram_state', {}) };`,
      { env: ENV, timeoutMs: 120_000 },
    );
    assert.equal(first.code, 0, first.stderr);
    assert.equal(first.result?.hookError, undefined, first.result?.hookError);
    assert.equal(first.result.before, 'draw');
    assert.match(first.result.date, /^\d{4}-\d{2}-\d{2}$/);
    assert.match(first.result.number, /^\d+$/);
    const stored = first.result.stored;
    assert.equal(stored.dateKey, first.result.date);
    assert.equal(stored.lines.length, 6);
    assert.equal(stored.version, 1);
    assert.ok(existsSync(stateFile(home)), 'the state file is written');
    const written = readFileSync(stateFile(home), 'utf8');

    const second = await runInPageAt(
      home,
      `${pageHelpers}${shown}
      const result = $('.daily-hexagram');
      return { phase: result.dataset.phase, date: result.dataset.date, number: result.dataset.number };`,
      { env: ENV, timeoutMs: 120_000 },
    );
    assert.equal(second.code, 0, second.stderr);
    assert.deepEqual(second.result, { phase: 'result', date: first.result.date, number: first.result.number });
    assert.equal(readFileSync(stateFile(home), 'utf8'), written, 'showing the state leaves the file as it was');
  } finally {
    home.cleanup();
  }
});
