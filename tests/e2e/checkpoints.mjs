// Window checkpoints for the tests that measure the page at several sizes and
// in several languages: the page asks the loopback service for a city search
// named after what it needs ("window-1080x720", "shot-NAME", "key-NAME") and
// waits for the answer, which comes once the test has resized or photographed
// the window or pressed the key in it (xdotool).
// One window thus covers every size and language of a view.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { SHOTS, photograph, privateHome, runQuiet, serveJson, startApp, windowOf } from './harness.mjs';
import { forgetSession } from './open_dialog.mjs';

/** Page helper: switches the language as the title bar's switcher does. */
export const LANGUAGE_HELPER = `
  const language = async (code) => {
    const select = $('.language-switcher select');
    Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, code);
    select.dispatchEvent(new Event('change', { bubbles: true }));
    await waitFor(() => document.documentElement.lang === code, 'the language ' + code);
  };
`;

/** Page helpers (after pageHelpers): checkpoints, two frames, the window's size, the language. */
export const CHECKPOINT_HELPERS = `${LANGUAGE_HELPER}
  let keyReleases = 0;
  addEventListener('keyup', () => (keyReleases += 1), true);
  const checkpoint = async (name) => {
    const released = keyReleases;
    const answer = await window.__ZUVO_HOST__.invoke('search_region_cities', { countryCode: 'ZZ', query: name });
    // A pressed key has done its work in the page once its release has come in; a
    // chord (shift+Tab) sends a release for each of its keys, and one left behind
    // would be taken for the next key's. A key that a native dialog takes never
    // comes back: the test's own checks then tell.
    if (name.startsWith('key-')) {
      const keys = name.slice(4).split('+').length;
      await waitFor(() => keyReleases >= released + keys, 'the release of ' + name.slice(4), 10000).catch(() => {});
    }
    return answer;
  };
  const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  const resize = async (width, height) => {
    await checkpoint('window-' + width + 'x' + height);
    await waitFor(() => innerWidth === width && innerHeight === height, 'the window at ' + width + ' × ' + height);
  };
`;

/**
 * The service: `routes` ("METHOD /path" to a reply, given the request's body)
 * and the checkpoints; a photograph is named NAME-WxH.png, a key that could
 * not be pressed is kept in `failures`.
 */
async function checkpointService(routes) {
  const state = { pid: undefined, size: [1440, 900], photos: [], failures: [] };
  const answer = async ({ method, path, query, body }) => {
    if (method === 'GET' && path.startsWith('/v1/region/cities/') && path.endsWith('/search')) {
      const name = query.get('q') ?? '';
      const size = /^window-(\d+)x(\d+)$/.exec(name);
      if (size) {
        execFileSync('xdotool', ['windowsize', '--sync', windowOf(state.pid), size[1], size[2]]);
        state.size = [Number(size[1]), Number(size[2])];
      }
      const shot = /^shot-([\w-]+)$/.exec(name);
      if (shot) {
        mkdirSync(SHOTS, { recursive: true });
        state.photos.push(await photograph(windowOf(state.pid), state.size, `${shot[1]}-${state.size.join('x')}.png`));
      }
      const key = /^key-(\S+)$/.exec(name);
      if (key) {
        if (runQuiet('xdotool', ['windowfocus', '--sync', windowOf(state.pid), 'key', '--clearmodifiers', key[1]]) === undefined) state.failures.push(key[1]);
      }
      return [200, []];
    }
    return routes[`${method} ${path}`]?.(body);
  };
  return { ...(await serveJson(answer)), state };
}

const env = () => ({ DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1' });

/** Runs `script` in a window of the test build against `routes`; its answer, the photographs taken and the keys that failed. */
export async function runWithCheckpoints(script, routes) {
  forgetSession();
  const service = await checkpointService(routes);
  const home = privateHome();
  const app = startApp(script, env(), home);
  service.state.pid = app.pid;
  try {
    const result = await app.result();
    assert.equal(result.hookError, undefined, result.hookError);
    return { result, photos: service.state.photos, failures: service.state.failures };
  } finally {
    await app.stop();
    await service.close();
    forgetSession();
    home.cleanup();
  }
}
