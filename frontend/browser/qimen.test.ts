// The qimen tool in Debian's Chromium with a stand-in for the host's qimen
// commands: a cast drawn on the board in English and Japanese, the detail of
// a chosen palace, saving, reopening the stored chart after the settings
// changed, and true solar time with and without a place.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';
import { installQimenService, type QimenService } from './qimenService';

const harness = startBrowserHarness();

async function openQimen(language = 'en', preferences: Record<string, unknown> = {}) {
  const session = await openSession(harness, {
    locale: language,
    viewport: { width: 1440, height: 1000 },
    storedLanguage: language,
    bridge: { signedIn: true, records: [] },
    initScript: installQimenService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator('.desktop-shell').waitFor();
  await page.evaluate((extra) => Object.assign((window as unknown as { __qimen: QimenService }).__qimen.preferences, extra), preferences);
  await page.locator('.rail-button[data-nav=divination]').click();
  await page.locator('.divination-ribbon-tool[data-tool=qimen]').click();
  await page.locator('.casting-tool[data-tool=qimen]').waitFor();
  return session;
}

const service = (page: Page) => page.evaluate(() => (window as unknown as { __qimen: QimenService }).__qimen);

/** Ju 1 yang at the hour 丁丑. */
async function cast(page: Page, category = 'wealth') {
  await page.selectOption('select[name=category]', category);
  await page.fill('textarea[name=matter]', 'Will the shop open well?');
  await page.fill('input[name=castTime]', '2024-01-02T01:30');
  await page.locator('.workshop-cast').click();
  await page.locator('.qimen-result').waitFor();
}

describe('the qimen tool', () => {
  it('casts, shows the board and detail, saves and reopens the stored chart', async () => {
    const { page, problems } = await openQimen();
    await page.locator('.workshop-cast').click();
    expect(await page.locator('.workshop-error').textContent()).toBe('Please choose a category');
    await cast(page);
    expect(await page.locator('.qimen-result').getAttribute('data-ju')).toBe('yang-1');
    // English keeps the Chinese names in the cells.
    const landing = page.locator('.qimen-cell[data-palace="7"]');
    expect(await landing.locator('.qimen-god').textContent()).toBe('值符');
    expect(await landing.locator('.qimen-star').textContent()).toBe('禽芮');
    expect(await landing.getAttribute('aria-pressed')).toBe('true');
    expect(await page.locator('.qimen-cell[data-palace="2"]').getAttribute('data-flags')).toBe('zhishi');
    expect(await page.locator('.qimen-cell[data-palace="5"] .qimen-hidden').count()).toBe(0);
    expect(await page.locator('.qimen-detail').getAttribute('data-palace')).toBe('7');
    await page.locator('.qimen-cell[data-palace="1"]').click();
    expect(await page.locator('.qimen-detail h4').textContent()).toContain('Kan1');
    expect(await page.locator('.qimen-detail h4').textContent()).toContain('North');
    // The reading is rebuilt from the English templates.
    expect(await page.locator('.qimen-reading').textContent()).toMatch(/^Kan is water: .* Overall this palace is /);
    expect(await page.locator('.qimen-suggestions li').first().textContent()).toMatch(/^\[Duty star\] The noble of the matter falls in the West \(Dui palace\)/);
    expect(await page.locator('.qimen-geju li').count()).toBeGreaterThan(0);
    await page.screenshot({ path: join(ARTIFACTS, 'qimen-board.png'), fullPage: true });

    await page.locator('.workshop-save').click();
    await expect.poll(async () => (await service(page)).saved.length).toBe(1);
    const saved = (await service(page)).saved[0]!;
    expect(saved).toMatchObject({ categoryKey: 'wealth', lateZiSect: 1, matter: 'Will the shop open well?', purpose: '财运', divineAt: new Date(2024, 0, 2, 1, 30).toISOString() });
    expect(String(saved.clientRef)).toMatch(/^qm_\d+_[0-9a-f]{12}$/);
    const pan = saved.pan as { juShu: { formatCode: string }; basicInfo: { trueSolar: unknown; dingJuMethod: string } };
    expect([pan.juShu.formatCode, pan.basicInfo.trueSolar, pan.basicInfo.dingJuMethod]).toEqual(['yang-1', null, 'chaibu']);

    // A changed setting drops the chart; reopening shows the stored one.
    await page.locator('.workshop-method-switch button[data-method=zhirun]').click();
    await page.locator('.qimen-result').waitFor({ state: 'detached' });
    await expect.poll(async () => (await service(page)).preferences.qimenDingJuMethod).toBe('zhirun');
    await page.locator('.workshop-archive-button').click();
    const row = page.locator('.workshop-archive-row').first();
    await row.waitFor();
    expect(await row.textContent()).toContain('Yang 1 · Upper yuan');
    expect(await row.locator('.workshop-archive-subtitle').textContent()).toContain('wealth');
    await row.locator('.workshop-archive-open').click();
    await page.locator('.qimen-result[data-ju="yang-1"]').waitFor();
    expect(await page.locator('.workshop-method-switch button[data-method=chaibu]').getAttribute('aria-checked')).toBe('true');
    expect(await page.locator('.qimen-detail').getAttribute('data-palace')).toBe('7');
    expect(await page.inputValue('input[name=castTime]')).toBe('2024-01-02T01:30');

    // A finished report is read with the report command.
    await page.evaluate(() => {
      const service = (window as unknown as { __qimen: QimenService }).__qimen;
      service.records[0]!.status = 2;
      service.report = '## Reading\n\nThe east door opens first.';
    });
    await page.locator('.workshop-archive-button').click();
    await page.locator('.workshop-archive-row .workshop-archive-report').click();
    await page.getByText('The east door opens first.').waitFor();
    expect(problems).toEqual([]);
  });

  it('shows the glossary names in Japanese and the hidden stems when asked', async () => {
    const { page, problems } = await openQimen('ja', { qimenShowAnGan: true });
    await cast(page, 'career');
    expect(await page.locator('.qimen-cell[data-palace="7"] .qimen-god').textContent()).toBe('直符');
    expect(await page.locator('.qimen-cell[data-palace="2"] .qimen-door').textContent()).toBe('死門');
    expect(await page.locator('.qimen-cell[data-palace="5"] .qimen-hidden').textContent()).toBe(' 丁');
    expect(await page.locator('.qimen-reading').textContent()).toMatch(/^兌宮は金を主り/);
    expect(problems).toEqual([]);
  });

  it('opens the place picker for true solar time and leaves it off when cancelled', async () => {
    const { page, problems } = await openQimen();
    await page.locator('input[name=trueSolar]').click();
    await page.locator('.region-picker-dialog').waitFor();
    await page.locator('.region-picker-dialog .auth-close').click();
    await page.locator('.region-picker-dialog').waitFor({ state: 'detached' });
    expect(await page.locator('input[name=trueSolar]').isChecked()).toBe(false);
    expect((await service(page)).settingCalls).toEqual([]);
    expect(problems).toEqual([]);
  });

  it('casts at true solar time for a stored place', async () => {
    const { page, problems } = await openQimen('en', { qimenTrueSolarEnabled: true, qimenTrueSolarCity: 'Urumqi', qimenTrueSolarLongitude: 87.6 });
    await expect.poll(() => page.locator('.qimen-place-button').textContent()).toBe('Urumqi');
    await cast(page);
    expect(await page.locator('.qimen-place').textContent()).toContain('Urumqi');
    await page.locator('.workshop-save').click();
    await expect.poll(async () => (await service(page)).saved.length).toBe(1);
    const pan = (await service(page)).saved[0]!.pan as { basicInfo: { trueSolar: unknown; location: string } };
    expect(pan.basicInfo).toMatchObject({ trueSolar: { cityName: 'Urumqi', longitude: 87.6 }, location: 'Urumqi' });
    expect(problems).toEqual([]);
  });
});
