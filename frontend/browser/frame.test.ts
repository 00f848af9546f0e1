// The window's frame in a real browser: the built page in Debian's Chromium,
// signed out in the plain browser preview and signed in through a scripted
// host bridge that answers the frame's commands.
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { SUPPORTED_LANGUAGES } from '../src/i18n/languages';
import type { BridgeCall, BridgeRecord, BridgeScenario } from './bridge';
import { ARTIFACTS, DIST, openSession, startBrowserHarness } from './harness';

const en = DESKTOP_RESOURCES.en.desktop;
const harness = startBrowserHarness();

// Every workspace of the rail has its view now; a new one starts here until it does.
const UNBUILT: readonly string[] = [];

/** 45 records, newest first; every third one a "friend". */
function manyRecords(): BridgeRecord[] {
  return Array.from({ length: 45 }, (_, i) => ({
    id: `rec-${i + 1}`,
    name: i === 7 ? '林清远' : `Record ${String(i + 1).padStart(2, '0')}`,
    gender: i % 2 ? 'female' : 'male',
    category: i % 3 === 0 ? 'friend' : 'family',
    bazi: '乙亥己卯戊戌丙辰',
    updatedAt: new Date(Date.now() - i * 3_600_000).toISOString(),
  }));
}

const PROFILE = { birthday: '1988-08-08 04:00:00', nickname: '我的命盘', gender: 1, country: '中国', city: '杭州' };

async function openFrame(options: { bridge?: BridgeScenario; language?: string; viewport?: { width: number; height: number } } = {}) {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: options.viewport ?? { width: 1440, height: 900 },
    storedLanguage: options.language ?? 'en',
    bridge: options.bridge,
    reducedMotion: true,
    path: '/',
  });
  await session.page.locator('.desktop-shell').waitFor();
  return session;
}

const calls = (page: Page, cmd: string) =>
  page.evaluate((name) => (window as unknown as { __bridge: { calls: BridgeCall[] } }).__bridge.calls.filter((c) => c.cmd === name), cmd);
const cardNames = (page: Page) => page.locator('.record-card strong').allTextContents();

describe('the frame signed out in the browser preview', () => {
  // Rules in a lazy module's sheet would be missing until that module loads.
  it('ships and loads one style sheet, which already holds the rich-text rules', async () => {
    expect(readdirSync(join(DIST, 'assets')).filter((file) => file.endsWith('.css'))).toHaveLength(1);
    const { page } = await openFrame();
    const shown = await page.evaluate(() => {
      const text = document.createElement('div');
      text.className = 'safe-rich-text';
      const quote = text.appendChild(document.createElement('blockquote'));
      const wrap = text.appendChild(document.createElement('div'));
      wrap.className = 'safe-rich-table-wrap';
      document.body.append(text);
      const style = (element: Element) => getComputedStyle(element);
      const values = [style(quote).whiteSpace, style(text).overflowWrap, style(wrap).overflowX, style(wrap).breakInside];
      text.remove();
      return { sheets: [...document.styleSheets].filter((sheet) => sheet.href).length, values };
    });
    expect(shown).toEqual({ sheets: 1, values: ['pre-wrap', 'anywhere', 'auto', 'avoid'] });
  });

  it('shows no user data, reaches every view from the rail and says which are not available yet', async () => {
    const { page, problems } = await openFrame();
    expect(await page.locator('.titlebar-context').textContent()).toBe(en['app.browserPreview']);
    expect(await page.title()).toBe(`${en['app.brand']} · ${en['app.windowTitle']}`);
    expect(await page.locator('.empty-records').textContent()).toBe(en['record.sidebarSignedOut']);
    expect(await page.locator('.record-empty-workspace h2').textContent()).toBe(en['record.signedOutEmpty']);
    expect(await page.locator('.sidebar-foot').textContent()).toContain(en['record.sourceSignedOut']);
    expect(await page.locator('.status-login').textContent()).toBe(en['status.scanLogin']);
    expect(await page.locator('.status-channel').textContent()).toBe('browser-preview');
    await page.screenshot({ path: join(ARTIFACTS, 'frame-signed-out.png') });

    for (const id of UNBUILT) {
      await page.locator(`.rail-button[data-nav=${id}]`).click();
      const landing = page.locator(`.module-landing[data-module=${id}]`);
      await landing.waitFor();
      expect(await page.locator(`.rail-button[data-nav=${id}]`).getAttribute('aria-current')).toBe('page');
      expect(await page.locator('.workspace-grid').getAttribute('class')).toContain('module-mode');
      expect(await landing.locator('h1').textContent()).toBe(en[`modules.${id}.title`]);
      expect(await landing.locator('.module-unavailable').textContent()).toBe(en['modules.notAvailable']);
      expect(await landing.locator('.module-list li').count()).toBe(3);
    }
    if (UNBUILT.length > 0) {
      await page.screenshot({ path: join(ARTIFACTS, 'frame-landing.png') });
      await page.getByRole('button', { name: en['modules.return'] }).click();
      await page.locator('.record-sidebar').waitFor();
    }
    // The tool hub opens signed out too, its sign-in tools marked as locked.
    await page.locator('.rail-button[data-nav=lingji]').click();
    await page.locator('.lingji-card[data-tool=haoma] .lingji-card-badge[data-badge=locked]').waitFor();
    await page.locator('.rail-button[data-nav=workspace]').click();
    await page.locator('.record-sidebar').waitFor();
    expect(await page.locator('.rail-button[data-nav=workspace]').getAttribute('aria-current')).toBe('page');
    expect(problems).toEqual([]);
  });

  it('follows Ctrl shortcuts, asks for the desktop app on the API button and opens sign-in for a new record', async () => {
    const { page, problems } = await openFrame();
    await page.keyboard.press('Control+3');
    await page.locator('.calendar-workspace').waitFor();
    await page.keyboard.press('Meta+1');
    expect(await page.locator('.calendar-workspace').count()).toBe(1);
    await page.keyboard.press('Control+k');
    await page.locator('.record-sidebar').waitFor();
    await page.waitForFunction(() => document.activeElement?.getAttribute('type') === 'search');

    await page.locator('.status-api').click();
    await page.locator('.toast.visible', { hasText: en['app.apiDesktopOnly'] }).waitFor();
    expect(await page.locator('.status-api').textContent()).toBe(en['status.browserPreview']);

    await page.keyboard.press('Control+n');
    await page.locator('.toast.visible', { hasText: en['record.signInToCreate'] }).waitFor();
    await page.getByRole('dialog').waitFor();
    await page.keyboard.press('Escape');
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    expect(problems).toEqual([]);
  });

  it('draws each not-yet-available panel in all seven languages', async () => {
    const { page, problems } = await openFrame({ viewport: { width: 1080, height: 720 } });
    for (const code of SUPPORTED_LANGUAGES) {
      const text = DESKTOP_RESOURCES[code].desktop;
      const said = (key: string) => text[key] ?? key;
      await page.locator('.language-switcher select').selectOption(code);
      for (const id of UNBUILT) {
        await page.locator(`.rail-button[data-nav=${id}]`).click();
        const landing = page.locator(`.module-landing[data-module=${id}]`);
        expect(await landing.locator('h1').textContent()).toBe(said(`modules.${id}.title`));
        expect(await landing.locator('h2').textContent()).toBe(said('modules.plannedTitle').replace('{{module}}', said(`modules.${id}.title`)));
        expect(await landing.locator('.module-unavailable').textContent()).toBe(said('modules.notAvailable'));
        expect(await page.locator(`.rail-button[data-nav=${id}] span:not(.rail-icon)`).textContent()).toBe(said(`nav.${id}`));
      }
      await page.screenshot({ path: join(ARTIFACTS, `frame-landing-${code}.png`) });
    }
    expect(problems).toEqual([]);
  });
});

describe('the frame signed in through the host bridge', () => {
  const scenario = (overrides: Partial<BridgeScenario> = {}): BridgeScenario => ({
    signedIn: true,
    records: manyRecords(),
    profile: PROFILE,
    unread: 100,
    ...overrides,
  });

  it('lists the own chart first and loads three pages of records', async () => {
    const { page, problems } = await openFrame({ bridge: scenario() });
    await page.locator('.record-card').first().waitFor();
    expect((await cardNames(page))[0]).toBe('我的命盘');
    expect(await page.locator('.record-card').first().locator('.record-tag').first().textContent()).toBe(en['record.self']);
    expect(await page.locator('.record-card').count()).toBe(21);
    expect(await page.locator('.sidebar-foot span').first().textContent()).toBe(en['record.count']?.replace('{{count}}', '46'));
    expect(await page.locator('.rail-unread').textContent()).toBe('99+');
    expect(await page.locator('.rail-button[data-nav=messages]').getAttribute('title')).toBe(`${en['nav.messages']} · 100 ${en['messages.unread']}`);
    expect(await page.locator('.status-channel').textContent()).toBe('direct-international');

    // The own chart is selected and drawn.
    await page.locator('.bazi-chart-canvas[data-record-id=default]').waitFor();
    await page.screenshot({ path: join(ARTIFACTS, 'frame-signed-in-1440.png') });

    await page.locator('.record-load-more').click();
    await page.waitForFunction(() => document.querySelectorAll('.record-card').length === 41);
    await page.locator('.record-load-more').click();
    await page.waitForFunction(() => document.querySelectorAll('.record-card').length === 46);
    expect(await page.locator('.record-load-more').count()).toBe(0);
    const pages = (await calls(page, 'list_bazi_records')).map((call) => call.args.page);
    expect(pages).toEqual([1, 2, 3]);
    expect((await calls(page, 'get_account_profile')).length).toBe(1);
    const names = await cardNames(page);
    expect(new Set(names).size).toBe(46);

    await page.locator('.record-card', { hasText: 'Record 03' }).click();
    await page.locator('.bazi-chart-canvas[data-record-id=rec-3]').waitFor();
    expect(await page.getByTestId('record-name').textContent()).toBe('Record 03');
    expect(problems).toEqual([]);
  });

  it('filters at once while typing and asks the service once the typing pauses', async () => {
    const { page, problems } = await openFrame({ bridge: scenario() });
    await page.locator('.record-card').first().waitFor();
    const search = page.locator('.search-field input');
    await search.pressSequentially('林清', { delay: 30 });
    // The loaded list is filtered at once; the own chart drops out.
    await page.waitForFunction(() => document.querySelectorAll('.record-card').length === 1);
    expect(await cardNames(page)).toEqual(['林清远']);
    await page.waitForFunction(() =>
      (window as unknown as { __bridge: { calls: BridgeCall[] } }).__bridge.calls.some((c) => c.cmd === 'list_bazi_records' && c.args.searchQuery === '林清'),
    );
    const searched = (await calls(page, 'list_bazi_records')).filter((call) => call.args.searchQuery !== '');
    expect(searched.map((call) => call.args.searchQuery)).toEqual(['林清']);

    await search.fill('nobody');
    await page.locator('.empty-records', { hasText: en['record.empty'] }).waitFor();
    await page.getByRole('button', { name: en['record.clearSearch'] }).click();
    await page.waitForFunction(() => document.querySelectorAll('.record-card').length === 21);

    // A category asks the service without the profile; the own chart is not listed.
    const profileCalls = (await calls(page, 'get_account_profile')).length;
    await page.locator('.filter-more select').selectOption('friend');
    await page.waitForFunction(() => document.querySelectorAll('.record-card').length === 15);
    expect((await cardNames(page))[0]).toBe('Record 01');
    expect((await calls(page, 'get_account_profile')).length).toBe(profileCalls);

    await page.locator('.filter-pill[data-view=pending]').click();
    await page.locator('.empty-records').waitFor();
    expect(problems).toEqual([]);
  });

  it('shows the API answer, the ziwei system and signs out', async () => {
    const { page, problems } = await openFrame({ bridge: scenario({ apiHealth: { reachable: true, statusCode: 503, latencyMs: 48 } }) });
    await page.locator('.record-card').first().waitFor();
    await page.locator('.status-api').click();
    await page.locator('.status-api', { hasText: 'API 503 · 48ms' }).waitFor();

    await page.locator('.metaphysics-system-switch [data-system=ziwei]').click();
    await page.locator('.ziwei-workspace .ziwei-board').waitFor();
    await page.locator('.metaphysics-system-switch [data-system=bazi]').click();
    await page.locator('.bazi-chart-canvas').waitFor();

    await page.locator('.status-signout').click();
    await page.locator('.toast.visible', { hasText: en['app.signedOut'] }).waitFor();
    await page.locator('.empty-records', { hasText: en['record.sidebarSignedOut'] }).waitFor();
    expect(await page.locator('.record-card').count()).toBe(0);
    expect(await page.locator('.rail-unread').count()).toBe(0);
    expect(problems).toEqual([]);
  });

  it('fits the minimum window of 1080 by 720', async () => {
    const { page, problems } = await openFrame({ bridge: scenario(), viewport: { width: 1080, height: 720 } });
    await page.locator('.bazi-chart-canvas[data-record-id=default]').waitFor();
    await page.screenshot({ path: join(ARTIFACTS, 'frame-signed-in-1080.png') });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    expect(overflow).toBe(0);
    expect(problems).toEqual([]);
  });
});
