// The record editor in a real browser, signed in through the scripted host
// bridge: it fits the smallest window, keeps the focus inside, finds a birth
// time from four pillars, fills the place from the picker and saves.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import type { BridgeCall } from './bridge';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';

const en = DESKTOP_RESOURCES.en.desktop;
const harness = startBrowserHarness();

async function openEditor(viewport = { width: 1080, height: 720 }) {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport,
    storedLanguage: 'en',
    reducedMotion: true,
    path: '/',
    bridge: { signedIn: true, records: [{ id: 'rec-1', name: 'Lin', bazi: '乙亥己卯戊戌丙辰' }], profile: null },
  });
  const { page } = session;
  await page.locator('.record-card').first().waitFor();
  await page.locator('.sidebar-heading .icon-button').click();
  await page.locator('.record-editor-dialog').waitFor();
  await page.waitForFunction(() => document.activeElement?.getAttribute('name') === 'name');
  return session;
}

const saves = (page: Page) =>
  page.evaluate(() =>
    (window as unknown as { __bridge: { calls: BridgeCall[] } }).__bridge.calls.filter((c) => c.cmd === 'save_bazi_record').map((c) => c.args.input as Record<string, unknown>),
  );

describe('the record editor', () => {
  it('fits the smallest window, scrolls inside and keeps Tab in the dialog', async () => {
    const { page, problems } = await openEditor();
    const box = await page.locator('.record-editor-dialog').boundingBox();
    expect(box && box.y >= 0 && box.y + box.height <= 720).toBe(true);
    await page.screenshot({ path: join(ARTIFACTS, 'record-editor-1080.png') });
    for (let i = 0; i < 40; i++) await page.keyboard.press('Tab');
    expect(await page.evaluate(() => Boolean(document.activeElement?.closest('.record-editor-dialog')))).toBe(true);
    await page.keyboard.press('Shift+Tab');
    expect(await page.evaluate(() => Boolean(document.activeElement?.closest('.record-editor-dialog')))).toBe(true);

    // A changed form asks before closing; refusing keeps it.
    await page.locator('input[name=name]').fill('Draft');
    let asked = '';
    page.once('dialog', (dialog) => {
      asked = dialog.message();
      void dialog.dismiss();
    });
    await page.keyboard.press('Escape');
    expect(asked).toBe(en['editor.discardConfirm']);
    expect(await page.locator('.record-editor-dialog').count()).toBe(1);
    expect(problems).toEqual([]);
  });

  it('finds the birth time of four pillars and saves it', async () => {
    const { page, problems } = await openEditor({ width: 1440, height: 900 });
    await page.locator('input[name=name]').fill('Four pillars');
    await page.locator('input[name=birthTimezone]').fill('Asia/Shanghai');
    await page.locator('button[data-input-mode=bazi]').click();
    await page.locator('select[name=pillar-year]').selectOption('乙亥');
    expect(await page.locator('select[name=pillar-month] option').count()).toBe(13);
    await page.locator('select[name=pillar-month]').selectOption('己卯');
    await page.locator('select[name=pillar-day]').selectOption('戊戌');
    await page.locator('select[name=pillar-hour]').selectOption('丙辰');
    const candidate = page.locator('.record-editor-candidate[data-wall-clock="1995-03-08T08:00"]');
    await candidate.waitFor();
    expect(await candidate.textContent()).toContain('一九九五年二月初八 丙辰时');
    await page.locator('button[type=submit]').click();
    expect(await page.locator('.record-editor-message').textContent()).toBe(en['editor.validation.baziDateRequired']);
    await candidate.click();
    expect(await candidate.getAttribute('aria-pressed')).toBe('true');
    await page.screenshot({ path: join(ARTIFACTS, 'record-editor-pillars.png') });
    await page.locator('button[type=submit]').click();
    await page.locator('.record-editor-dialog').waitFor({ state: 'detached' });
    const [input] = await saves(page);
    expect(input).toMatchObject({ name: 'Four pillars', birthTime: '1995-03-08T00:00:00.000Z', bazi: '', isUnknownTime: false });
    expect(problems).toEqual([]);
  });

  it('takes the place, coordinates and zone from the region picker', async () => {
    const { page, problems } = await openEditor({ width: 1440, height: 900 });
    await page.locator('input[name=name]').fill('Hangzhou');
    await page.locator('input[name=isSolarTime]').check();
    await page.getByRole('button', { name: en['editor.selectRegion'] }).click();
    const dialog = page.locator('.region-picker-dialog');
    await dialog.getByRole('button', { name: en['region.mode.china'] }).click();
    await dialog.locator('.region-search-field input').fill('上城');
    await dialog.locator('.region-search-results button').first().click();
    await expect.poll(() => dialog.locator('.region-select-grid select').evaluateAll((selects) => selects.map((s) => (s as HTMLSelectElement).value))).toEqual(['浙江省', '杭州市', '上城区']);
    const centre = (await dialog.locator('.region-selection-preview small').textContent())?.split(' · ')[1]?.split(', ').map(Number) ?? [];
    await dialog.getByRole('button', { name: en['region.confirm'] }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(await page.locator('input[name=birthLocation]').inputValue()).toBe('浙江省,杭州市,上城区');
    expect(Number(await page.locator('input[name=birthLongitude]').inputValue()).toFixed(4)).toBe(centre[0]?.toFixed(4));
    await page.locator('button[type=submit]').click();
    await page.locator('.record-editor-dialog').waitFor({ state: 'detached' });
    const [input] = await saves(page);
    expect(input).toMatchObject({ birthLocation: '浙江省,杭州市,上城区', location: '浙江省,杭州市,上城区', birthTimezone: 'Asia/Shanghai', isSolarTime: true, isDST: false });
    expect(Number(input?.birthLatitude).toFixed(4)).toBe(centre[1]?.toFixed(4));
    expect(problems).toEqual([]);
  });
});
