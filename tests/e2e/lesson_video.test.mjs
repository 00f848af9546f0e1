// A lesson video in the real window: the page asks for the lesson's scheme
// URL, a <video> plays it through the zuvo-media scheme and seeks, while the
// documentation host (a loopback TLS server reached through the test build's
// host mapping) only ever sees windows of at most 2 MiB, and nine idle
// connections to the app's media socket stay open all along. A full lesson
// asked for while signed out ends in the element's `error`.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { DISPATCH, pageHelpers, runInPage, serveJson } from './harness.mjs';
import { docsHostEnv, makeCertificates, makeClip, serveVideo, whenMediaSocket } from './video_host.mjs';

const WINDOW = 2_097_152;

// Keeps `count` connections to the media socket under `tmp` open and silent,
// opening a new one whenever the app closes one.
function holdIdleConnections(tmp, count) {
  const sockets = new Set();
  let stopped = false;
  let opened = 0;
  const open = (path) => {
    if (stopped) return;
    const socket = connect(path, () => (opened += 1));
    sockets.add(socket);
    socket.on('error', () => {});
    socket.on('close', () => {
      sockets.delete(socket);
      setTimeout(() => open(path), 50);
    });
  };
  const stopLooking = whenMediaSocket(tmp, (path) => {
    for (let i = 0; i < count; i++) open(path);
  });
  return {
    opened: () => opened,
    stop() {
      stopped = true;
      stopLooking();
      for (const socket of sockets) socket.destroy();
    },
  };
}
const execFileAsync = promisify(execFile);
const VIDEO_PATH = '/app/video/courses/lesson-7.webm';

let dir;
let clip;
let videoHost;
const hostRequests = [];

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'zuvo-lesson-'));
  clip = join(dir, 'lesson.webm');
  // Noise compresses badly: a few seconds make a file of several windows.
  makeClip(clip);
  makeCertificates(dir);
  videoHost = await serveVideo(readFileSync(clip), {
    key: readFileSync(join(dir, 'host.key')),
    cert: readFileSync(join(dir, 'host.pem')),
  }, VIDEO_PATH, hostRequests);
});

after(() => {
  videoHost?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

const playAndSeek = `
  ${pageHelpers}
  const invoke = (name, args) => window.__ZUVO_HOST__.invoke(name, args);
  const load = (src) => {
    const video = document.createElement('video');
    video.muted = true;
    video.preload = 'auto';
    document.body.append(video);
    const failed = new Promise((resolve) => video.addEventListener('error', () => resolve(video.error ? video.error.code : -1)));
    video.src = src;
    return { video, failed };
  };
  // A step that never ends says which one it was, before the window's own deadline.
  const within = (promise, what, ms) =>
    Promise.race([promise, new Promise((_, reject) => setTimeout(() => reject(new Error('timed out waiting for ' + what)), ms))]);
  const outcome = {};
  const preview = await invoke('get_academy_video_source', { lessonId: 7, locale: 'en', preview: true });
  outcome.previewSource = preview;
  const { video, failed } = load(preview);
  failed.then((code) => (outcome.previewError = code));
  await waitFor(() => video.readyState >= 1 || outcome.previewError !== undefined, 'the metadata', 30000);
  if (outcome.previewError !== undefined) return outcome;
  outcome.duration = video.duration;
  await within(video.play(), 'play', 30000);
  await waitFor(() => video.currentTime > 0.2, 'playback to advance', 30000);
  outcome.played = video.currentTime;
  const target = video.duration * 0.75;
  const seeked = new Promise((resolve) => video.addEventListener('seeked', resolve, { once: true }));
  video.currentTime = target;
  await within(seeked, 'the seek', 30000);
  await waitFor(() => video.currentTime > target + 0.2, 'playback after the seek', 30000);
  outcome.seekTarget = target;
  outcome.afterSeek = video.currentTime;
  video.pause();

  const full = await invoke('get_academy_video_source', { lessonId: 7, preview: false });
  outcome.fullSource = full;
  const second = load(full);
  outcome.fullError = await Promise.race([second.failed, new Promise((r) => setTimeout(() => r('no error event'), 20000))]);
  return outcome;
`;

test('a lesson plays and seeks in windows of at most 2 MiB; a full lesson signed out fires error', async () => {
  assert.ok(statSync(clip).size > 2 * WINDOW, 'the clip needs several windows');
  const docsUrl = `https://docs.tevrando.com${VIDEO_PATH}`;
  const api = await serveJson(({ method, path }) => {
    if (method === 'GET' && path === '/v1/academy/lessons/7/preview-video') {
      return [200, { error: 0, data: { hasAccess: true, videoUrl: docsUrl } }];
    }
    return undefined;
  });
  const tmp = join(dir, 'tmp');
  mkdirSync(tmp);
  // Any process of the user may connect and say nothing: playback goes on.
  const idle = holdIdleConnections(tmp, 9);
  try {
    const run = await runInPage(playAndSeek, {
      env: docsHostEnv(dir, videoHost, tmp),
      // More than the page's own deadlines together, so a slow step fails by its name.
      timeoutMs: 240_000,
    });
    idle.stop();
    assert.ok(idle.opened() >= 9, `idle connections opened: ${idle.opened()}`);
    assert.equal(run.code, 0, run.stderr);
    const r = run.result;
    assert.ok(r, `no result from the page: ${run.stderr}`);
    assert.equal(r.previewSource, 'zuvo-media://localhost/academy/lessons/7?locale=en&preview=1');
    assert.equal(r.previewError, undefined, `the preview failed to load: ${JSON.stringify(r)} ${run.stderr}`);
    assert.ok(r.duration > 7 && r.duration < 9, `duration ${r.duration}`);
    assert.ok(r.played > 0.2);
    assert.ok(r.afterSeek > r.seekTarget, JSON.stringify(r));

    assert.equal(r.fullSource, 'zuvo-media://localhost/academy/lessons/7?locale=zh-Hans&preview=0');
    assert.equal(typeof r.fullError, 'number', `the full lesson gave no error event: ${r.fullError}`);

    // The video host saw only bounded windows, one of them past the first.
    assert.ok(hostRequests.length >= 2, JSON.stringify(hostRequests));
    for (const seen of hostRequests) {
      const m = /^bytes=(\d+)-(\d+)$/.exec(seen.range);
      assert.ok(m, `an unbounded request: ${JSON.stringify(seen)}`);
      assert.ok(Number(m[2]) - Number(m[1]) + 1 <= WINDOW, seen.range);
      assert.ok(seen.sent <= WINDOW);
      assert.equal(seen.accept, 'video/*,application/octet-stream');
    }
    assert.ok(hostRequests.some((seen) => Number(/^bytes=(\d+)/.exec(seen.range)[1]) >= WINDOW), 'no window past the first 2 MiB');
    // Signed out, the full lesson was never looked up.
    assert.ok(api.requests.every((seen) => seen.path === '/v1/academy/lessons/7/preview-video'), JSON.stringify(api.requests));
    assert.ok(api.requests.length >= 1);
  } finally {
    idle.stop();
    await api.close();
  }
});

test('the test driver answers one scheme request with its status, headers and Base64 body', async () => {
  const docsUrl = `https://docs.tevrando.com${VIDEO_PATH}`;
  const { createServer: createHttpServer } = await import('node:http');
  const api = createHttpServer((req, res) => {
    res.writeHead(200, { 'content-type': 'application/json' });
    res.end(JSON.stringify({ error: 0, data: { hasAccess: true, videoUrl: docsUrl } }));
  });
  await new Promise((resolve) => api.listen(0, '127.0.0.1', resolve));
  const privateEnv = { XDG_CONFIG_HOME: join(dir, 'config'), DBUS_SESSION_BUS_ADDRESS: 'unix:path=/nonexistent/zuvo-e2e-bus' };
  // Asynchronously: the servers answering it live in this process.
  const media = async (...args) => {
    const { stdout } = await execFileAsync(DISPATCH, [
      '--api-origin', `http://127.0.0.1:${api.address().port}`,
      '--ca-file', join(dir, 'ca.pem'),
      '--connect-to', `docs.tevrando.com:443:127.0.0.1:${videoHost.address().port}`,
      '--media-request', ...args,
    ], { encoding: 'utf8', env: { ...process.env, ...privateEnv } });
    return JSON.parse(stdout);
  };
  try {
    const uri = 'zuvo-media://localhost/academy/lessons/7?preview=1';
    const window = await media('GET', uri, 'Range: bytes=10-19');
    assert.equal(window.status, 206);
    assert.deepEqual(Buffer.from(window.body, 'base64'), readFileSync(clip).subarray(10, 20));
    assert.deepEqual(window.headers, [
      ['access-control-allow-origin', 'zuvo://localhost'],
      ['cache-control', 'no-store'],
      ['x-content-type-options', 'nosniff'],
      ['accept-ranges', 'bytes'],
      ['content-type', 'video/webm'],
      ['content-length', '10'],
      ['content-range', `bytes 10-19/${statSync(clip).size}`],
    ]);
    const head = await media('HEAD', uri, 'Range: bytes=10-19');
    assert.equal(head.status, 206);
    assert.equal(head.body, '');
    assert.deepEqual(head.headers, window.headers);
    const refused = await media('POST', uri);
    assert.equal(refused.status, 405);
    assert.equal(refused.body, Buffer.from('405').toString('base64'));
    assert.equal((await media('GET', 'zuvo-media://localhost/academy/lessons/7?preview=0')).status, 401);
  } finally {
    await new Promise((resolve) => api.close(resolve));
  }
});
