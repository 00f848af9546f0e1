// A lesson video in the real window while another process of the user floods
// the app's media socket: 200 connections opened every 100 ms, each burst
// dropped when the next one comes (with GLib's default listen queue and a
// single connect, a few rounds in ten ended in the error). The lesson is
// loaded, played and sought round after round, and not one round ends in the
// element's `error`.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pageHelpers, runInPage, serveJson } from './harness.mjs';
import { docsHostEnv, makeCertificates, makeClip, serveVideo, whenMediaSocket } from './video_host.mjs';

const VIDEO_PATH = '/app/video/courses/lesson-7.webm';
const ROUNDS = 10;
const BURST = 200;
const BURST_EVERY_MS = 100;

// Opens `size` connections to the media socket under `tmp` every `everyMs`,
// closing the last burst's as the next one starts.
function floodMediaSocket(tmp, size, everyMs) {
  const counts = { bursts: 0, opened: 0, refused: 0 };
  let sockets = [];
  let timer;
  const burst = (path) => {
    for (const socket of sockets) socket.destroy();
    sockets = [];
    counts.bursts += 1;
    for (let i = 0; i < size; i++) {
      const socket = connect(path, () => (counts.opened += 1));
      socket.on('error', () => (counts.refused += 1));
      sockets.push(socket);
    }
  };
  const stopLooking = whenMediaSocket(tmp, (path) => {
    burst(path);
    timer = setInterval(() => burst(path), everyMs);
  });
  return {
    counts,
    stop() {
      stopLooking();
      clearInterval(timer);
      for (const socket of sockets) socket.destroy();
    },
  };
}

let dir;
let videoHost;

before(async () => {
  dir = mkdtempSync(join(tmpdir(), 'zuvo-flood-'));
  const clip = join(dir, 'lesson.webm');
  makeClip(clip);
  makeCertificates(dir);
  videoHost = await serveVideo(readFileSync(clip), {
    key: readFileSync(join(dir, 'host.key')),
    cert: readFileSync(join(dir, 'host.pem')),
  }, VIDEO_PATH, []);
});

after(() => {
  videoHost?.close();
  if (dir) rmSync(dir, { recursive: true, force: true });
});

// Each round a new <video>: its metadata, playback, a seek to three quarters
// and playback after it. A round records its error code, or what it waited for in vain.
const playRounds = `
  ${pageHelpers}
  const source = await window.__ZUVO_HOST__.invoke('get_academy_video_source', { lessonId: 7, locale: 'en', preview: true });
  const rounds = [];
  for (let round = 0; round < ${ROUNDS}; round++) {
    const video = document.createElement('video');
    video.muted = true;
    video.preload = 'auto';
    document.body.append(video);
    const outcome = { round };
    video.addEventListener('error', () => (outcome.error = video.error ? video.error.code : -1));
    video.src = source;
    const failed = () => outcome.error !== undefined;
    try {
      await waitFor(() => video.readyState >= 1 || failed(), 'the metadata', 30000);
      if (!failed()) {
        await video.play();
        await waitFor(() => video.currentTime > 0.2 || failed(), 'playback', 30000);
        outcome.seekTarget = video.duration * 0.75;
        video.currentTime = outcome.seekTarget;
        await waitFor(() => video.currentTime > outcome.seekTarget + 0.2 || failed(), 'playback after the seek', 30000);
        outcome.afterSeek = video.currentTime;
      }
    } catch (e) {
      outcome.stuck = String(e);
    }
    video.pause();
    video.removeAttribute('src');
    video.load();
    video.remove();
    rounds.push(outcome);
  }
  return rounds;
`;

test('a lesson plays and seeks round after round while the media socket is flooded with connections', async () => {
  const api = await serveJson(({ method, path }) =>
    method === 'GET' && path === '/v1/academy/lessons/7/preview-video'
      ? [200, { error: 0, data: { hasAccess: true, videoUrl: `https://docs.tevrando.com${VIDEO_PATH}` } }]
      : undefined,
  );
  const tmp = join(dir, 'tmp');
  mkdirSync(tmp);
  const flood = floodMediaSocket(tmp, BURST, BURST_EVERY_MS);
  try {
    const run = await runInPage(playRounds, {
      env: docsHostEnv(dir, videoHost, tmp),
      timeoutMs: 300_000,
    });
    flood.stop();
    assert.equal(run.code, 0, run.stderr);
    const rounds = run.result;
    assert.ok(Array.isArray(rounds), `no result from the page: ${run.stderr}`);
    assert.equal(rounds.length, ROUNDS);
    for (const round of rounds) {
      assert.equal(round.error, undefined, `round ${round.round} ended in the video's error: ${JSON.stringify(rounds)}`);
      assert.equal(round.stuck, undefined, JSON.stringify(rounds));
      assert.ok(round.afterSeek > round.seekTarget, JSON.stringify(round));
    }
    // The flood went on through the rounds.
    assert.ok(flood.counts.bursts >= ROUNDS, JSON.stringify(flood.counts));
    assert.ok(flood.counts.opened >= BURST * ROUNDS, JSON.stringify(flood.counts));
  } finally {
    flood.stop();
    await api.close();
  }
});
