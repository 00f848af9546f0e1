// The ziwei chart workspace in Debian's Chromium: layers and the selection
// that follows them, the three line modes, the late-Zi toggle recomputing the
// chart before the host answers (and coming back when the host refuses), the
// palace reading's local fallback in zh-Hans and its error in en, and the
// reports panel's confirmation and paged history.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { STAR_READINGS, palaceReadingField } from '../src/ziwei/starReadings';
import { buildZiweiChart, parseAnalysisDate, relationshipLines, todayDateKey } from '../src/ziwei/ziweiChart';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';
import { installZiweiService, type ZiweiService } from './ziweiService';

const en = DESKTOP_RESOURCES.en.desktop;
const zh = DESKTOP_RESOURCES['zh-Hans'].desktop;
const harness = startBrowserHarness();

// Shanghai wall clocks (no summer time in 1995): the own record at 23:30 (late Zi), the friend at 11:30.
const RECORDS = [
  { id: 'own', name: 'Lin', isDefault: true, serverId: 3, gender: 'male', birthTime: '1995-05-17T15:30:00.000Z' },
  { id: 'friend', name: 'Friend', serverId: 9, gender: 'male', birthTime: '1995-05-17T03:30:00.000Z' },
  { id: 'draft', name: 'Draft', serverId: null, gender: 'male', birthTime: '1995-05-17T03:30:00.000Z' },
];
const today = () => parseAnalysisDate(todayDateKey());

const service = (page: Page) => page.evaluate(() => (window as unknown as { __ziwei: ZiweiService }).__ziwei);
const change = (page: Page, fn: (service: ZiweiService) => void) => page.evaluate(`(${fn.toString()})(window.__ziwei)`);
const calls = async (page: Page, cmd: string) => (await service(page)).calls.filter((call) => call.cmd === cmd);

async function openZiwei(language: 'en' | 'zh-Hans', recordName: string, prepare?: (service: ZiweiService) => void) {
  const session = await openSession(harness, {
    locale: language === 'en' ? 'en-US' : 'zh-CN',
    viewport: { width: 1440, height: 960 },
    storedLanguage: language,
    reducedMotion: true,
    path: '/',
    bridge: { signedIn: true, profile: null, records: RECORDS },
    initScript: installZiweiService,
  });
  const { page } = session;
  if (prepare) await change(page, prepare);
  await page.locator('.record-card').first().waitFor();
  await page.locator('.record-card', { hasText: recordName }).click();
  await page.locator('.metaphysics-system-switch [data-system=ziwei]').click();
  await page.locator('.ziwei-board .ziwei-palace').first().waitFor();
  return session;
}

const selectedBranch = (page: Page) => page.locator('.ziwei-palace.selected').getAttribute('data-branch');
const overlayGroups = (page: Page) => page.locator('svg.ziwei-relationship-lines g').evaluateAll((nodes) => nodes.map((node) => [node.getAttribute('data-kind'), node.getAttribute('data-hua')]));

describe('the ziwei workspace', () => {
  it('follows the layers with its selection and draws the three line modes', async () => {
    const { page, problems } = await openZiwei('en', 'Friend');
    const chart = buildZiweiChart(today(), '1995-05-17 11:30', 'forward', '男');
    expect(await page.locator('.ziwei-palace').count()).toBe(12);
    expect(await page.locator('.ziwei-palace .ziwei-palace-name').allTextContents()).not.toContain('仆役');
    expect(await selectedBranch(page)).toBe(chart.earthlyBranchOfSoulPalace);
    expect(await overlayGroups(page)).toEqual(relationshipLines('', chart, 'sanhe', chart.earthlyBranchOfSoulPalace).map((line) => [line.kind, '']));

    await page.locator('.ziwei-control-bar [data-layer=yearly]').click();
    await expect.poll(() => selectedBranch(page)).toBe(chart.horoscope.yearly.earthlyBranch);
    expect(await page.locator('.ziwei-board-shell').getAttribute('data-layer')).toBe('yearly');

    await page.locator('.ziwei-palace[data-branch=子]').click();
    await expect.poll(() => overlayGroups(page)).toEqual([['trine', ''], ['trine', ''], ['trine', ''], ['opposite', '']]);
    expect(await page.locator('svg.ziwei-relationship-lines').getAttribute('class')).toBe('ziwei-relationship-lines');

    await page.locator('.ziwei-control-bar [data-mode=flyStar]').click();
    const fly = relationshipLines(chart.horoscope.yearly.heavenlyStem, chart, 'flyStar', '子');
    await expect.poll(() => overlayGroups(page)).toEqual(fly.map((line) => [line.kind, line.hua]));
    expect(await page.locator('svg.ziwei-relationship-lines').getAttribute('class')).toBe('ziwei-relationship-lines active');
    expect(await page.locator('svg.ziwei-relationship-lines circle').count()).toBe(fly.filter((line) => line.kind === 'self-transformation').length);
    expect(await page.locator('.ziwei-palace.dimmed').count()).toBeGreaterThan(0);

    await page.locator('.ziwei-control-bar [data-mode=sihua]').click();
    const sihua = relationshipLines(chart.horoscope.yearly.heavenlyStem, chart, 'sihua', '子');
    await expect.poll(() => overlayGroups(page)).toEqual(sihua.map((line) => [line.kind, line.hua]));
    await page.screenshot({ path: join(ARTIFACTS, 'ziwei-board-yearly.png') });

    // An emptied date is not taken: the board keeps the last valid day; a real day is.
    const period = page.locator('.ziwei-centre-period');
    const shown = await period.textContent();
    await page.locator('.ziwei-date-field input').fill('');
    expect(await page.locator('.ziwei-palace').count()).toBe(12);
    expect(await period.textContent()).toBe(shown);
    await page.locator('.ziwei-date-field input').fill('2030-06-15');
    const later = buildZiweiChart(parseAnalysisDate('2030-06-15'), '1995-05-17 11:30', 'forward', '男').horoscope.yearly;
    await expect.poll(() => period.textContent()).toContain('2030-06-15');
    expect(await period.textContent()).toContain(`${later.heavenlyStem}${later.earthlyBranch}`);
    expect(problems).toEqual([]);
  });

  it('recomputes at once when late Zi is switched, and restores it when the host refuses', async () => {
    const { page, problems } = await openZiwei('zh-Hans', 'Lin', (s) => {
      s.holdWrites = true;
    });
    const forward = buildZiweiChart(today(), '1995-05-17 23:30', 'forward', '男');
    const current = buildZiweiChart(today(), '1995-05-17 23:30', 'current', '男');
    expect(forward.chineseDate).not.toBe(current.chineseDate);
    const pillars = page.locator('.ziwei-centre-pillars');
    expect(await pillars.textContent()).toBe(forward.chineseDate);

    const toggle = page.locator('.ziwei-late-zi input');
    await toggle.click();
    // Before the host has answered the held write.
    await expect.poll(() => pillars.textContent()).toBe(current.chineseDate);
    expect(await toggle.isDisabled()).toBe(true);
    expect(await calls(page, 'set_desktop_ziwei_day_divide')).toEqual([{ cmd: 'set_desktop_ziwei_day_divide', args: { ziweiDayDivide: 'current' } }]);
    await change(page, (s) => s.releaseWrite());
    await page.locator('.toast', { hasText: zh['ziweiDesktop.settingSaved'] }).waitFor();
    expect(await toggle.isChecked()).toBe(true);

    await change(page, (s) => {
      s.holdWrites = false;
      s.refuseWrites = true;
    });
    await toggle.click();
    await page.locator('.toast', { hasText: zh['account.preferences.saveFailed'] }).waitFor();
    await expect.poll(() => toggle.isChecked()).toBe(true);
    expect(await pillars.textContent()).toBe(current.chineseDate);
    expect(problems).toEqual([]);
  });

  it('falls back to the local star reading in zh-Hans', async () => {
    const { page, problems } = await openZiwei('zh-Hans', 'Friend', (s) => {
      s.reading = { error: 'ZIWEI_PALACE_READING_FAILED' };
    });
    const chart = buildZiweiChart(today(), '1995-05-17 11:30', 'forward', '男');
    const ziwei = chart.palaces.find((palace) => palace.majorStars.some((star) => star.name === '紫微'))!;
    await page.locator(`.ziwei-palace[data-branch=${ziwei.earthlyBranch}]`).click();
    await page.locator('.ziwei-read-button').click();
    const body = page.locator('.ziwei-reading-body[data-source=local]');
    await body.waitFor();
    expect(await body.locator('.ziwei-reading-note').textContent()).toBe(zh['ziweiDesktop.localReadingFallback']);
    expect((await body.textContent())?.replace(zh['ziweiDesktop.localReadingFallback'] ?? '', '').startsWith('紫微')).toBe(true);
    expect((await calls(page, 'get_ziwei_palace_reading')).map((call) => call.args)).toEqual([
      { input: { baziId: 9, birthInfo: { day: 17, dayDivide: 'forward', gender: 'male', hour: 11, isUnknownTime: false, month: 5, name: 'Friend', year: 1995 }, palace: ziwei.name }, locale: 'zh-Hans' },
    ]);
    expect(await page.locator('.ziwei-inline-error').count()).toBe(0);

    // In the yearly layer the field follows the year's own name for the palace.
    await page.locator('.ziwei-control-bar [data-layer=yearly]').click();
    await page.locator(`.ziwei-palace[data-branch=${ziwei.earthlyBranch}]`).click();
    await expect.poll(() => page.locator('.ziwei-reading-body').count()).toBe(1);
    await page.locator('.ziwei-read-button').click();
    const yearName = chart.horoscope.yearly.palaceNames[ziwei.index]!;
    const field = palaceReadingField(yearName);
    await expect.poll(() => body.textContent()).toContain(STAR_READINGS['紫微']![field]);
    expect(problems).toEqual([]);
  });

  it('shows the error in en and asks nothing for an unsaved record', async () => {
    const { page, problems } = await openZiwei('en', 'Friend', (s) => {
      s.reading = { error: 'ZIWEI_PALACE_READING_FAILED' };
    });
    await page.locator('.ziwei-read-button').click();
    await page.locator('.ziwei-inline-error', { hasText: 'ZIWEI_PALACE_READING_FAILED' }).waitFor();
    expect(await page.locator('.ziwei-reading-body').count()).toBe(0);

    await page.locator('.record-card', { hasText: 'Draft' }).click();
    await page.locator('.ziwei-workspace[data-record-id=draft]').waitFor();
    const before = (await calls(page, 'get_ziwei_palace_reading')).length;
    await page.locator('.ziwei-read-button').click();
    await page.locator('.ziwei-inline-error', { hasText: en['ziweiDesktop.saveForPalaceReading'] }).waitFor();
    expect((await calls(page, 'get_ziwei_palace_reading')).length).toBe(before);
    expect(problems).toEqual([]);
  });

  it('confirms with the price against the balance and pages the history without duplicates', async () => {
    const { page, problems } = await openZiwei('en', 'Friend', (s) => {
      s.entitlements = { account: 100, extraAccount: 0, creditsMultiplier: 1, reportPrices: {} };
      s.pages = {
        ziwei_analysis: [
          [{ baziId: 9, baziName: 'Friend', createdAt: '2026-01-01T08:00:00Z', estimatedEndTime: null, id: 1, reportIndex: '0', reportType: 'ziwei_analysis', status: 2, title: null }],
          [{ baziId: 9, baziName: 'Friend', createdAt: '2026-01-01T08:00:00Z', estimatedEndTime: null, id: 1, reportIndex: '0', reportType: 'ziwei_analysis', status: 2, title: 'Again' }, { baziId: 9, baziName: 'Friend', createdAt: '2026-01-03T08:00:00Z', estimatedEndTime: null, id: 4, reportIndex: '0', reportType: 'ziwei_analysis', status: 2, title: null }],
        ],
      };
    });
    await page.locator('.ziwei-side-tabs [data-tab=reports]').click();
    const cards = page.locator('.ziwei-report-card');
    await expect.poll(() => cards.count()).toBe(4);
    expect(await cards.nth(1).getAttribute('data-layer')).toBe('decadal');
    await cards.nth(1).locator('.ziwei-report-generate').click();
    const dialog = page.getByRole('dialog', { name: en['ziweiDesktop.confirmGenerateTitle'] });
    await dialog.waitFor();
    expect(await dialog.locator('.ziwei-confirm-credit').textContent()).toBe('Uses 300 credits · Current balance 100');
    expect(await dialog.locator('.ziwei-confirm-error').textContent()).toBe(en['ziweiDesktop.insufficientCredits']);
    expect(await dialog.getByRole('button', { name: en['ziweiDesktop.confirmGenerate'] }).isDisabled()).toBe(true);
    await dialog.getByRole('button', { name: en['ziweiDesktop.cancel'] }).click();
    expect(await page.locator('.ziwei-report-confirm').count()).toBe(0);
    expect(await calls(page, 'generate_ziwei_report')).toEqual([]);

    await page.locator('.ziwei-side-tabs [data-tab=history]').click();
    const rows = page.locator('.ziwei-report-history-list li');
    await expect.poll(() => rows.count()).toBe(1);
    await page.locator('.ziwei-history-load-more').click();
    await expect.poll(() => rows.count()).toBe(2);
    expect(await rows.locator('strong').allTextContents()).toEqual(['Natal', 'Again']);
    expect(await page.locator('.ziwei-history-load-more').count()).toBe(0);
    const listed = (await calls(page, 'list_ziwei_reports')).map((call) => [call.args.reportType, call.args.page]);
    expect(listed.filter(([, pageNumber]) => pageNumber === 2)).toEqual([['ziwei_analysis', 2]]);
    await page.screenshot({ path: join(ARTIFACTS, 'ziwei-history.png') });
    expect(problems).toEqual([]);
  });
});
