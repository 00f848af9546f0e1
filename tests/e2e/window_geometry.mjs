// Reading the page's geometry in the real window: page-script helpers that
// say what cuts a box, the window's picture cut from the screen, and a run
// that resizes and photographs the window when the page asks on its console.
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { SHOTS, privateHome, runInPageAt, runQuiet, windowOf } from './harness.mjs';

/**
 * Page-script helpers, in window coordinates with half a pixel for rounding:
 * `inside(r, c)`, `clientBox(el)`, `name(el)`, `show(r)` and
 * `cuts(rect, el, what)`, what cuts a box: the window, or an ancestor of el
 * that clips its overflow.
 */
export const geometryHelpers = `
  const SLACK = 0.5;
  const inside = (r, c) => r.top >= c.top - SLACK && r.bottom <= c.bottom + SLACK && r.left >= c.left - SLACK && r.right <= c.right + SLACK;
  const clientBox = (el) => {
    const r = el.getBoundingClientRect();
    const top = r.top + el.clientTop;
    const left = r.left + el.clientLeft;
    return { top, left, bottom: top + el.clientHeight, right: left + el.clientWidth };
  };
  const name = (el) => el.tagName.toLowerCase() + (typeof el.className === 'string' && el.className ? '.' + el.className.split(' ')[0] : '');
  const show = (r) => [r.left, r.top, r.right, r.bottom].map((v) => Math.round(v * 10) / 10).join(',');
  const cuts = (rect, el, what) => {
    const found = [];
    if (!inside(rect, { top: 0, left: 0, bottom: innerHeight, right: innerWidth })) found.push(what + ' [' + show(rect) + '] leaves the window');
    for (let up = el.parentElement; up; up = up.parentElement) {
      const style = getComputedStyle(up);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      const clip = clientBox(up);
      if (!inside(rect, clip)) found.push(what + ' [' + show(rect) + '] is cut by ' + name(up) + ' [' + show(clip) + ']');
    }
    return found;
  };
`;

/** The window cut from the screen, as shown; answers its width and height. */
export function captureWindow(window, file) {
  const geometry = execFileSync('xdotool', ['getwindowgeometry', '--shell', window], { encoding: 'utf8' });
  const at = Object.fromEntries(geometry.trim().split('\n').map((line) => line.split('=')));
  execFileSync('import', ['-window', 'root', '-crop', `${at.WIDTH}x${at.HEIGHT}+${at.X}+${at.Y}`, '+repage', file]);
  const png = readFileSync(file);
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

/**
 * Runs `script` in the test build with private folders and `env`, answering
 * the page's console lines (the test build writes them to the standard
 * error): "TAG:size WxH" resizes the window (`sync` waits for the new size;
 * leave it off where the window may keep a larger minimum) and
 * "TAG:shot NAME" photographs it into SHOTS with its size hints. Gives the
 * exit, the page's answer, the photographs and the requests that failed.
 */
export async function runAnsweringConsole(tag, script, env, { sync = true } = {}) {
  const home = privateHome();
  const ask = new RegExp(`${tag}:(size|shot) (\\S+)`);
  const shots = [];
  const failures = [];
  const watch = (child) =>
    createInterface({ input: child.stderr }).on('line', (line) => {
      const asked = ask.exec(line);
      if (!asked) return;
      try {
        const window = windowOf(child.pid);
        if (asked[1] === 'size') {
          execFileSync('xdotool', ['windowsize', ...(sync ? ['--sync'] : []), window, ...asked[2].split('x')]);
        } else {
          mkdirSync(SHOTS, { recursive: true });
          const file = join(SHOTS, asked[2]);
          shots.push({ file, size: captureWindow(window, file), hints: runQuiet('xprop', ['-id', window, 'WM_NORMAL_HINTS']) });
        }
      } catch (error) {
        failures.push(`${line}: ${error.message}`);
      }
    });
  try {
    const { result, ...run } = await runInPageAt(home, script, { env, timeoutMs: 180_000, watch });
    return { run, result, shots, failures };
  } finally {
    home.cleanup();
  }
}
