// The window on a screen too small for the layout grown with the text, under
// a real window manager (openbox) that frames it with a title bar and
// borders: 1366 × 768 at text scales 1.25 and 1.5 and 1920 × 1080 at 1.5,
// each on an Xvfb screen of that size. The window with its frame lies inside
// the screen, its minimum fits the screen (so it can be made smaller), the
// page keeps at least 1080 × 720 CSS px and the status bar's controls are in
// view. The whole screen is photographed.
//
// The page asks through a city search on the loopback service (a checkpoint)
// once it has drawn; the test answers when the window manager has framed the
// window and the window has settled.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { CHECKPOINT_HELPERS } from './checkpoints.mjs';
import { SHOTS, pageHelpers, runQuiet, serveJson, startApp, until, windowOf } from './harness.mjs';
import { geometryHelpers } from './window_geometry.mjs';

const SCREENS = [
  [1366, 768, 1.25],
  [1366, 768, 1.5],
  [1920, 1080, 1.5],
];

/** An Xvfb screen of the given size with openbox managing it; `stop` ends both. */
async function framedScreen(width, height) {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  let number = '';
  server.stdio[3].on('data', (d) => (number += d));
  await until(() => /\d+\n/.test(number), 'the Xvfb display');
  const display = `:${number.trim()}`;
  const wm = spawn('openbox', ['--sm-disable'], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
  // Managing: the window manager has named its check window on the root.
  await until(() => /window id/.test(runQuiet('xprop', ['-display', display, '-root', '_NET_SUPPORTING_WM_CHECK']) ?? ''), 'openbox');
  return {
    display,
    stop: () => {
      wm.kill();
      server.kill();
    },
  };
}

/** The window's outer rectangle (its frame included) and the frame's sides, as the window manager reports them. */
function framed(window) {
  // xwininfo's absolute corner (xdotool's counts the frame's offset twice under a reparenting window manager).
  const info = execFileSync('xwininfo', ['-id', window], { encoding: 'utf8' });
  const read = (label) => Number(new RegExp(`${label}:\\s*(-?\\d+)`).exec(info)[1]);
  const sides = /=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)/.exec(runQuiet('xprop', ['-id', window, '_NET_FRAME_EXTENTS']) ?? '');
  if (!sides) return undefined;
  const [left, right, top, bottom] = sides.slice(1).map(Number);
  const [x, y, w, h] = [read('Absolute upper-left X'), read('Absolute upper-left Y'), read('Width'), read('Height')];
  return { frame: [left, right, top, bottom], inner: [w, h], outer: { left: x - left, top: y - top, right: x + w + right, bottom: y + h + bottom } };
}

const PAGE = `${pageHelpers}${CHECKPOINT_HELPERS}${geometryHelpers}
  await waitFor(() => $('.status-api') && !$('.status-api').disabled, 'the status bar');
  await document.fonts.ready;
  // The views' entrance has played (the photograph shows them drawn).
  await waitFor(() => document.getAnimations().every((a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity), 'the entrance');
  await checkpoint('framed');
  await frames();
  const controls = [...document.querySelectorAll('.app-titlebar button, .navigation-rail button, .status-bar button')].filter((el) => el.getClientRects().length > 0);
  return {
    page: [innerWidth, innerHeight],
    controls: controls.length,
    statusBar: $('.status-bar').getBoundingClientRect().bottom,
    problems: controls.flatMap((el) => cuts(el.getBoundingClientRect(), el, name(el) + ' "' + el.textContent.trim().slice(0, 30) + '"')),
  };`;

for (const [width, height, scale] of SCREENS) {
  test(`on a ${width} × ${height} screen at text scale ${scale}, the framed window fits the screen and the page keeps 1080 × 720 CSS px`, async () => {
    const screen = await framedScreen(width, height);
    const display = process.env.DISPLAY;
    process.env.DISPLAY = screen.display;
    const state = { pid: undefined, seen: undefined, hints: undefined, shot: undefined };
    const service = await serveJson(async ({ method, path }) => {
      if (method !== 'GET' || !path.startsWith('/v1/region/cities/')) return undefined;
      // Settled: framed and inside the screen, or the last place it went to.
      const window = windowOf(state.pid);
      await until(
        () => {
          state.seen = framed(window);
          const o = state.seen?.outer;
          return o && o.left >= 0 && o.top >= 0 && o.right <= width && o.bottom <= height;
        },
        'the window inside the screen',
        15_000,
      ).catch(() => undefined);
      state.seen = framed(window);
      state.hints = runQuiet('xprop', ['-id', window, 'WM_NORMAL_HINTS']);
      mkdirSync(SHOTS, { recursive: true });
      state.shot = join(SHOTS, `small-screen-${width}x${height}-${scale}.png`);
      execFileSync('import', ['-display', screen.display, '-window', 'root', state.shot]);
      return [200, []];
    });
    const env = { GDK_DPI_SCALE: String(scale), LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1', DISPLAY: screen.display };
    const app = startApp(PAGE, env);
    state.pid = app.pid;
    try {
      const result = await app.result();
      assert.equal(result.hookError, undefined, result.hookError);
      const seen = state.seen;
      assert.ok(seen, 'the window manager reported no frame');
      const { outer } = seen;
      assert.ok(outer.left >= 0 && outer.top >= 0 && outer.right <= width && outer.bottom <= height, `the frame ${JSON.stringify(seen)} leaves the screen`);
      // The window can be made smaller: its minimum and frame fit the screen.
      const minimum = /minimum size: (\d+) by (\d+)/.exec(state.hints ?? '');
      assert.ok(minimum, state.hints);
      const [left, right, top, bottom] = seen.frame;
      assert.ok(Number(minimum[1]) + left + right <= width && Number(minimum[2]) + top + bottom <= height, `${state.hints} with the frame ${seen.frame}`);
      const [pageWidth, pageHeight] = result.page;
      assert.ok(pageWidth >= 1080 && pageHeight >= 720, `the page is ${pageWidth} × ${pageHeight} CSS px in ${seen.inner.join(' × ')}`);
      assert.ok(result.controls >= 10, `${result.controls} controls`);
      assert.deepEqual(result.problems, []);
      console.info(`${width}x${height} at ${scale}: frame ${seen.frame.join(',')}, window ${seen.inner.join('x')}, outer bottom ${outer.bottom}, page ${pageWidth}x${pageHeight} CSS px, zoom ${(seen.inner[1] / pageHeight).toFixed(3)}, ${state.shot}`);
    } finally {
      await app.stop();
      await service.close();
      if (display === undefined) delete process.env.DISPLAY;
      else process.env.DISPLAY = display;
      screen.stop();
    }
  });
}
