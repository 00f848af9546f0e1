// The bazi reports panel in Debian's Chromium, in the inspector's reports tab,
// with a stand-in for the report commands: five cards on the own record and
// four on another, the save gate of a record not on the service, the credit
// check (120 against 300), a request with its placeholder at 0 %, the ready
// notice, the reader and printing.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';
import { installBaziReportService, type BaziReportService } from './baziReportService';

const en = DESKTOP_RESOURCES.en.desktop;
const harness = startBrowserHarness();

const BIRTH = { gender: 'female', bazi: '乙亥 己卯 戊戌 丙辰', birthTime: '1995-03-08T00:30:00.000Z', birthTimezone: 'Asia/Shanghai' };
const RECORDS = [
  { id: 'own', name: 'Lin', isDefault: true, serverId: 3, ...BIRTH },
  { id: 'friend', name: 'Friend', serverId: 9, ...BIRTH },
  { id: 'draft', name: 'Draft', serverId: null, ...BIRTH },
];

const service = (page: Page) => page.evaluate(() => (window as unknown as { __baziReports: BaziReportService }).__baziReports);
const change = (page: Page, fn: (service: BaziReportService) => void) =>
  page.evaluate(`(${fn.toString()})(window.__baziReports)`);

async function openReports(prepare?: (service: BaziReportService) => void) {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: { width: 1440, height: 960 },
    storedLanguage: 'en',
    reducedMotion: true,
    path: '/',
    bridge: { signedIn: true, profile: null, records: RECORDS },
    initScript: installBaziReportService,
  });
  const { page } = session;
  if (prepare) await change(page, prepare);
  await page.locator('.bazi-chart-canvas[data-record-id=own]').waitFor();
  await page.locator('[role=tab][data-tab=professional]').click();
  await page.locator('.inspector-tabs [data-tab=reports]').click();
  await page.locator('.bazi-reports-panel').waitFor();
  return session;
}

/** Another record opens on the inspector's first tab; the reports tab is chosen again. */
const selectRecord = async (page: Page, name: string, id: string) => {
  await page.locator('.record-card', { hasText: name }).click();
  await page.locator(`.bazi-chart-canvas[data-record-id=${id}]`).waitFor();
  await page.locator('.inspector-tabs [data-tab=reports]').click();
};

describe('the bazi reports panel', () => {
  it('shows five cards on the own record, four on another and the save gate on an unsaved one', async () => {
    const { page, problems } = await openReports();
    const cards = page.locator('.ziwei-report-card');
    await expect.poll(() => cards.count()).toBe(5);
    expect(await cards.evaluateAll((nodes) => nodes.map((node) => node.getAttribute('data-layer')))).toEqual(['natal', 'dayun', 'liunian', 'liuyue', 'liuri']);
    expect(await cards.first().locator('h3').textContent()).toBe(en['baziReports.type.natal']);
    expect(await cards.first().locator('.ziwei-report-card-cost').textContent()).toBe('Uses 300 credits');
    expect(await page.locator('.ziwei-history-empty').textContent()).toBe(en['baziReports.historyEmpty']);
    const listed = (await service(page)).calls.filter((call) => call.cmd === 'list_bazi_reports').map((call) => call.args);
    expect(listed).toEqual([{ baziId: 0, locale: 'en' }]);
    await page.screenshot({ path: join(ARTIFACTS, 'bazi-reports-own.png') });

    await selectRecord(page, 'Friend', 'friend');
    await expect.poll(() => cards.count()).toBe(4);
    expect(await cards.evaluateAll((nodes) => nodes.map((node) => node.getAttribute('data-layer')))).not.toContain('liuri');
    expect((await service(page)).calls.filter((call) => call.cmd === 'list_bazi_reports').at(-1)?.args).toEqual({ baziId: 9, locale: 'en' });

    const before = (await service(page)).calls.length;
    await selectRecord(page, 'Draft', 'draft');
    await page.locator('.ziwei-report-gate h3', { hasText: en['baziReports.saveTitle'] }).waitFor();
    expect(await cards.count()).toBe(0);
    expect((await service(page)).calls.slice(before).filter((call) => /bazi_report|entitlements/.test(call.cmd))).toEqual([]);
    expect(problems).toEqual([]);
  });

  it('refuses to confirm when the balance is short and sends nothing', async () => {
    const { page, problems } = await openReports((s) => {
      s.entitlements = { account: 20, extraAccount: 100, reportPrices: { bazi_analysis: 300 } };
    });
    await page.locator('.ziwei-report-card[data-layer=natal] .ziwei-report-generate').click();
    const dialog = page.locator('.report-credit-confirm[role=dialog]');
    await dialog.waitFor();
    expect(await dialog.locator('#bazi-report-confirm-title').textContent()).toBe('Generate report');
    expect(await dialog.locator('.report-credit-wallet').textContent()).toContain('Balance 120');
    expect(await dialog.locator('.report-credit-price').textContent()).toBe('300');
    expect(await dialog.locator('.report-credit-hint').textContent()).toBe('Short by 180');
    expect(await dialog.locator('.report-credit-submit').isDisabled()).toBe(true);
    await page.screenshot({ path: join(ARTIFACTS, 'bazi-report-confirm-short.png') });
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect((await service(page)).calls.some((call) => call.cmd.startsWith('generate_'))).toBe(false);
    expect(problems).toEqual([]);
  });

  it('requests a natal report, follows it to the ready notice, reads and prints it', async () => {
    const { page, problems } = await openReports();
    const natal = page.locator('.ziwei-report-card[data-layer=natal]');
    await natal.locator('.ziwei-report-generate').click();
    const dialog = page.locator('.report-credit-confirm[role=dialog]');
    expect(await dialog.locator('.report-credit-hint').textContent()).toBe('Balance after this: 700');
    await dialog.locator('.report-credit-submit').click();
    await dialog.waitFor({ state: 'detached' });
    const request = (await service(page)).calls.find((call) => call.cmd === 'generate_bazi_report')!.args as { input: Record<string, unknown>; locale: string };
    expect(request.locale).toBe('en');
    expect(request.input).toMatchObject({ baziId: 0, reportIndex: '0', reportType: 'bazi_analysis' });
    expect(request.input.user).toMatchObject({ bazi: ['乙', '亥', '己', '卯', '戊', '戌', '丙', '辰'], birthTime: '1995-03-08 08:30', gender: 'female', nickName: 'Lin', isSolarTime: false });

    // The placeholder shows an empty bar and 0 % until the first progress answer.
    await expect.poll(() => page.locator('.toast').textContent()).toBe(en['ziweiDesktop.reportQueued']);
    expect(await natal.locator('.ziwei-report-progress span').textContent()).toBe('0%');
    expect(await natal.locator('.ziwei-report-generate').isDisabled()).toBe(true);
    expect(await natal.locator('.ziwei-report-generate').textContent()).toBe(en['baziReports.generating']);
    await page.screenshot({ path: join(ARTIFACTS, 'bazi-report-generating.png') });

    const id = (await service(page)).reports[0]!.id as number;
    await change(page, new Function('s', `s.progress[${id}] = { progressPercentage: 100, status: 2 }; s.contents[${id}] = { basic: { type: 'basic', coreMessage: 'A **steady** chart', solarDate: '1995-03-08' }, fiveElements: { type: 'fiveElements', fiveElements: { wood: 30, fire: { value: 55 } }, chart: { labels: ['a', 'b'], data: [1, 2], colors: ['#123456', 'expression(alert(1))'] } }, disclaimer: 'For reference.' };`) as (s: BaziReportService) => void);
    await expect.poll(() => page.locator('.toast').textContent(), { timeout: 15_000 }).toBe(en['baziReports.ready']);
    await natal.locator('.ziwei-report-view').waitFor();
    expect(await natal.locator('.ziwei-report-card-status').textContent()).toBe(en['baziReports.completed']);
    expect(await page.locator('.ziwei-report-history-list button').first().isEnabled()).toBe(true);

    await natal.locator('.ziwei-report-view').click();
    const reader = page.locator('.ziwei-report-reader');
    await reader.locator('.ziwei-report-document[data-report-type=bazi_analysis]').waitFor();
    expect(await reader.locator('h2').first().textContent()).toBe(en['baziReports.type.natal']);
    expect(await reader.locator('.bazi-report-hero strong').textContent()).toBe('steady');
    expect(await reader.locator('.bazi-report-metric strong').allTextContents()).toEqual(['Fire', 'Wood']);
    expect(await reader.locator('.ziwei-report-disclaimer p').textContent()).toBe('For reference.');
    // A colour from the content is used only when the engine reads it as one.
    expect(await reader.locator('.bazi-report-chart-row .bazi-report-bar').evaluateAll((bars) => bars.map((bar) => (bar as HTMLElement).style.getPropertyValue('--report-color')))).toEqual(['#123456', '#b84936']);
    await reader.locator('.ziwei-report-chat').waitFor();
    await page.screenshot({ path: join(ARTIFACTS, 'bazi-report-reader.png'), fullPage: true });

    await reader.locator('.ziwei-report-print').click();
    await expect.poll(async () => (await service(page)).printCalls).toBe(1);
    expect(await page.evaluate(() => document.body.dataset.printView)).toBe('bazi-report');
    expect((await service(page)).calls.find((call) => call.cmd === 'print_webview')?.args).toEqual({ orientation: 'portrait' });
    await page.emulateMedia({ media: 'print' });
    expect(await reader.locator('.ziwei-report-document').isVisible()).toBe(true);
    expect(await reader.locator('.ziwei-report-chat').isVisible()).toBe(false);
    await page.emulateMedia({ media: 'screen' });

    await reader.locator('.ziwei-report-back').click();
    await page.locator('.ziwei-report-cards').waitFor();
    expect(problems).toEqual([]);
  });
});
