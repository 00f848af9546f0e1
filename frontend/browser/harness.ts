// What every browser test shares: the built page served on 127.0.0.1 and
// Debian's Chromium driven by playwright-core (never a downloaded browser).
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { DEFAULT_DESKTOP_PREFERENCES } from '../src/host/commands';
import type { DesktopPreferences } from '../src/host/types';
import { LANGUAGE_STORAGE_KEY } from '../src/i18n/languages';
import { installBridge, type BridgeScenario } from './bridge';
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

export interface Session {
  readonly page: Page;
  /** Requests to anywhere but the local server, and script errors: both must stay empty. */
  readonly problems: string[];
}

export interface SessionOptions {
  locale: string;
  viewport: { width: number; height: number };
  /** The interface language already chosen in local storage, if any. */
  storedLanguage?: string;
  acceptDownloads?: boolean;
  /**
   * Runs in the page before its own scripts, given the preferences record the
   * host answers with nothing stored: a stand-in answers the whole record too.
   */
  initScript?: (hostPreferences: Readonly<DesktopPreferences>) => void;
  /** Entrance animations finish at once, so screenshots show the settled frame. */
  reducedMotion?: boolean;
  /** A scripted host bridge: the page then runs as inside the desktop host. */
  bridge?: BridgeScenario;
  /** Path and query below the server's origin. */
  path: string;
}

/** Opens the built page in a fresh context that may reach nothing but the local server. */
export async function openSession(harness: BrowserHarness, options: SessionOptions): Promise<Session> {
  const origin = harness.server.origin;
  const context = await harness.browser.newContext({
    locale: options.locale,
    viewport: options.viewport,
    acceptDownloads: options.acceptDownloads ?? false,
    reducedMotion: options.reducedMotion ? 'reduce' : 'no-preference',
    storageState:
      options.storedLanguage === undefined
        ? undefined
        : { cookies: [], origins: [{ origin, localStorage: [{ name: LANGUAGE_STORAGE_KEY, value: options.storedLanguage }] }] },
  });
  harness.contexts.push(context);
  // Actions and waits get longer than Playwright's 30 s, which a loaded machine exceeds.
  context.setDefaultTimeout(90_000);
  const problems: string[] = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(`${origin}/`)) return route.continue();
    problems.push(`request to ${url}`);
    return route.abort();
  });
  if (options.initScript) await context.addInitScript(options.initScript, DEFAULT_DESKTOP_PREFERENCES);
  if (options.bridge) await context.addInitScript(installBridge, options.bridge);
  const page = await context.newPage();
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.location().url.endsWith('/favicon.ico')) problems.push(`console: ${message.text()}`);
  });
  await page.goto(`${origin}${options.path}`);
  return { page, problems };
}
