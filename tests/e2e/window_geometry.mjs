// Reading the page's geometry in the real window: page-script helpers that
// say what cuts a box, and the window's picture cut from the screen.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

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
