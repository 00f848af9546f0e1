// What every browser test shares: the built page served on 127.0.0.1 and
// Debian's Chromium driven by playwright-core (never a downloaded browser).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type BrowserContext } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { serveDirectory, type StaticServer } from './staticServer';

export const FRONTEND = fileURLToPath(new URL('..', import.meta.url));
// The CMake build passes its own output; by hand, `npm run build` fills dist/.
export const DIST = process.env.ZUVO_FRONTEND_DIST ?? join(FRONTEND, 'dist');
// Screenshots are replaced on every run rather than piling up.
export const ARTIFACTS = process.env.ZUVO_BROWSER_ARTIFACTS ?? join(tmpdir(), 'tevrando-browser-screenshots');

// The machine has no network: Chromium's own background traffic stays off.
const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export interface BrowserHarness {
  server: StaticServer;
  browser: Browser;
  /** Contexts opened by the tests; closed when the file's tests end. */
  contexts: BrowserContext[];
}

/** Serves the built page and starts Chromium for the tests of one file. */
export function startBrowserHarness(): BrowserHarness {
  const harness = { contexts: [] } as unknown as BrowserHarness;
  beforeAll(async () => {
    if (!existsSync(join(DIST, 'index.html'))) {
      if (process.env.ZUVO_FRONTEND_DIST) throw new Error(`no built page in ${DIST}`);
      const built = spawnSync('npm', ['run', 'build'], { cwd: FRONTEND, stdio: 'inherit' });
      if (built.status !== 0) throw new Error('npm run build failed');
    }
    mkdirSync(ARTIFACTS, { recursive: true });
    harness.server = await serveDirectory(DIST);
    harness.browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: CHROMIUM_ARGS });
  });
  afterAll(async () => {
    await Promise.all(harness.contexts.map((context) => context.close().catch(() => undefined)));
    await harness.browser?.close();
    await harness.server?.close();
  });
  return harness;
}
