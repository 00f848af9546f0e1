// The divination workspace's casting tools in Debian's Chromium, inside the
// frame, with a stand-in for the record commands: the tool ribbon, a liuyao
// cast by numbers with its najia chart, saving, the archive with reopening
// and deleting, the coin guide, meihua by hand and xiao liu ren by heart number,
// and the AI report: price confirmation, generating, the finished report with
// its chat, and printing it.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';
import { installCastingService, type CastingService } from './castingService';

const en = DESKTOP_RESOURCES.en.desktop;
const harness = startBrowserHarness();

async function openTool(tool: string, signedIn = true, prepare?: (page: Page) => Promise<unknown>) {
  const session = await openSession(harness, {
    locale: 'en',
    viewport: { width: 1440, height: 960 },
    storedLanguage: 'en',
    bridge: { signedIn, records: [] },
    initScript: installCastingService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator('.desktop-shell').waitFor();
  await prepare?.(page);
  await page.locator('.rail-button[data-nav=divination]').click();
  await page.locator(`.divination-ribbon-tool[data-tool=${tool}]`).click();
  await page.locator(`.casting-tool[data-tool=${tool}]`).waitFor();
  return session;
}

const service = (page: Page) => page.evaluate(() => (window as unknown as { __casting: CastingService }).__casting);

async function fillCommon(page: Page, category: string, matter: string) {
  await page.selectOption('select[name=category]', category);
  await page.fill('textarea[name=matter]', matter);
}

/** Casts 9, 10, 7 by numbers (夬 moving to 大过) and waits for the chart. */
async function castByNumbers(page: Page) {
  await page.locator('.workshop-method-switch button[data-method="2"]').click();
  await fillCommon(page, 'career', 'Should I change jobs?');
  await page.fill('input[name=number-lower]', '9');
  await page.fill('input[name=number-upper]', '10');
  await page.fill('input[name=number-moving]', '7');
  await page.locator('.workshop-cast').click();
  await page.locator('.liuyao-result').waitFor();
}

describe('the liuyao tool', () => {
  it('casts by numbers, draws the najia chart, saves, lists, reopens and deletes', async () => {
    const { page, problems } = await openTool('liuyao');
    await expect.poll(async () => (await service(page)).preferences.divinationTool).toBe('liuyao');
    await castByNumbers(page);
    const result = page.locator('.liuyao-result');
    expect(await result.getAttribute('data-base')).toBe('011111');
    expect(await result.getAttribute('data-changed')).toBe('011110');
    expect(await page.locator('.liuyao-base-name').textContent()).toContain('Guai');
    // 夬 is the fifth generation of the 坤 palace: world on line 5, response on line 2.
    expect(await page.locator('.liuyao-table tr[data-mark=world]').getAttribute('data-position')).toBe('5');
    expect(await page.locator('.liuyao-table tr[data-mark=response]').getAttribute('data-position')).toBe('2');
    expect(await page.locator('.liuyao-palace').getAttribute('data-palace')).toBe('坤');
    await page.locator('.liuyao-view-switch button[data-view=changed]').click();
    expect(await page.locator('.liuyao-chart').getAttribute('data-binary')).toBe('011110');
    await page.locator('.liuyao-view-switch button[data-view=base]').click();
    await page.screenshot({ path: join(ARTIFACTS, 'liuyao-chart.png'), fullPage: true });

    await page.locator('.workshop-save').click();
    await expect.poll(async () => (await service(page)).saved.length).toBe(1);
    const saved = (await service(page)).saved[0]!;
    expect(saved.cmd).toBe('save_liuyao_record');
    expect(saved.input).toMatchObject({ baseBinary: '011111', baseName: '泽天夬', changedName: '泽风大过', categoryKey: 'career', categoryName: 'Career', method: 2, numbers: [9, 10, 7], lowerName: '乾', upperName: '兑' });
    expect(String(saved.input.userMessage)).toContain('- **本卦**：泽天夬（第 43 卦）');
    await page.locator('.workshop-save').waitFor({ state: 'detached' });

    // A coin cast next to it.
    await page.locator('.workshop-method-switch button[data-method="1"]').click();
    await page.locator('.workshop-cast').click();
    await page.locator('.liuyao-result').waitFor();
    await page.locator('.workshop-save').click();
    await expect.poll(async () => (await service(page)).saved.length).toBe(2);

    await page.locator('.workshop-archive-button').click();
    await expect.poll(() => page.locator('.workshop-archive-row').count()).toBe(2);
    expect(await page.locator('.workshop-archive-summary').textContent()).toBe('2 records in all');
    const numberRow = page.locator('.workshop-archive-row[data-id="100"]');
    expect(await numberRow.locator('.workshop-archive-subtitle').textContent()).toContain('Numbers');
    await numberRow.locator('.workshop-archive-open').click();
    await page.locator('.liuyao-result[data-base="011111"]').waitFor();
    expect(await page.inputValue('textarea[name=matter]')).toBe('Should I change jobs?');
    expect(await page.inputValue('input[name=number-moving]')).toBe('7');

    await page.locator('.workshop-archive-button').click();
    page.once('dialog', (dialog) => void dialog.accept());
    await numberRow.locator('.workshop-archive-delete').click();
    await expect.poll(() => page.locator('.workshop-archive-row').count()).toBe(1);
    expect((await service(page)).records.liuyao.map((r) => r.id)).toEqual([101]);
    expect(problems).toEqual([]);
  });

  it('switches the coin style in the guide and stores it', async () => {
    const { page, problems } = await openTool('liuyao');
    await page.locator('.liuyao-coin-button').click();
    await page.locator('.coin-guide').waitFor();
    expect(await page.locator('.coin-guide-kinds li').evaluateAll((rows) => rows.map((row) => (row as HTMLElement).dataset.kind))).toEqual(['youngYang', 'youngYin', 'oldYang', 'oldYin']);
    await page.selectOption('select[name=coinCode]', 'EUR');
    await expect.poll(async () => (await service(page)).preferences.coinCode).toBe('EUR');
    await page.screenshot({ path: join(ARTIFACTS, 'liuyao-coin-guide.png') });
    await page.keyboard.press('Escape');
    await page.locator('.coin-guide').waitFor({ state: 'detached' });
    expect(await page.locator('.liuyao-coin-button span').textContent()).toBe('Euro');
    expect(problems).toEqual([]);
  });

  it('asks for a category, a question and valid numbers before casting; signed out it asks to sign in', async () => {
    const { page } = await openTool('liuyao', false);
    await page.locator('.workshop-cast').click();
    expect(await page.locator('.workshop-error').textContent()).toBe('Please choose a category');
    await fillCommon(page, 'health', '   ');
    await page.locator('.workshop-cast').click();
    expect(await page.locator('.workshop-error').textContent()).toBe(en['workshop.validation.matter']);
    await page.fill('textarea[name=matter]', 'Health this year?');
    await page.locator('.workshop-method-switch button[data-method="2"]').click();
    await page.fill('input[name=number-lower]', '0');
    await page.locator('.workshop-cast').click();
    expect(await page.locator('.workshop-error').textContent()).toBe('Enter whole numbers from 1 to 999');
    expect(await page.locator('.workshop-archive-button').textContent()).toBe(en['workshop.cloud.signInSync']);
  });
});

describe('the AI report of a cast', () => {
  it('saves, confirms the price, waits while it is written, shows the report with its chat and prints it once', async () => {
    const { page, problems } = await openTool('liuyao');
    await castByNumbers(page);
    const request = page.locator('.workshop-request-report');
    await expect.poll(() => request.textContent()).toBe('AI report · 200 credits');
    await request.click();
    const dialog = page.locator('.report-credit-dialog');
    await dialog.waitFor();
    // The unsaved cast was saved first.
    expect((await service(page)).saved).toHaveLength(1);
    expect(await dialog.locator('.report-credit-context').textContent()).toMatch(new RegExp(`^${en['workshop.tool.liuyao.title']} · .*Guai`));
    expect(await dialog.locator('[data-figure=balance]').textContent()).toBe('Balance 350');
    expect(await dialog.locator('[data-figure=price]').textContent()).toBe('200');
    await page.screenshot({ path: join(ARTIFACTS, 'liuyao-report-confirm.png') });
    await dialog.locator('.report-credit-submit').click();
    await dialog.waitFor({ state: 'detached' });
    expect((await service(page)).calls.filter((c) => c.cmd === 'generate_liuyao_report').map((c) => c.args)).toEqual([{ recordId: 100, locale: 'en' }]);
    await page.locator('.workshop-progress').waitFor();
    expect(await page.locator('.workshop-request-report').count()).toBe(0);

    // The service finishes the report; the next poll brings it.
    await page.evaluate(() => {
      const record = (window as unknown as { __casting: CastingService }).__casting.records.liuyao[0]!;
      record.status = 2;
      record.answerContent = '## Reading\n\nThe time favours a change.';
    });
    const read = page.locator('.workshop-read-report');
    await read.waitFor({ timeout: 15_000 });
    await read.click();
    const report = page.locator('.workshop-report');
    await report.locator('.liuyao-report-document .report-document').waitFor();
    expect(await report.textContent()).toContain('The time favours a change.');
    await report.locator('.ziwei-report-chat').waitFor();

    await page.keyboard.press('Control+p');
    await expect.poll(async () => (await service(page)).calls.filter((c) => c.cmd === 'print_webview')).toHaveLength(1);
    expect((await service(page)).calls.find((c) => c.cmd === 'print_webview')?.args).toEqual({ orientation: 'portrait' });
    expect(await page.evaluate(() => document.body.dataset.printView)).toBe('liuyao-report');
    // On paper only the report document remains; the chat and the buttons stay on screen.
    await page.emulateMedia({ media: 'print' });
    expect(await page.locator('.liuyao-report-document .report-text').first().isVisible()).toBe(true);
    expect(await page.locator('.ziwei-report-chat').isVisible()).toBe(false);
    expect(await page.locator('.workshop-print').isVisible()).toBe(false);
    await page.emulateMedia({ media: 'screen' });
    await page.screenshot({ path: join(ARTIFACTS, 'liuyao-report.png'), fullPage: true });
    expect((await service(page)).calls.filter((c) => c.cmd === 'print_webview')).toHaveLength(1);
    expect(problems).toEqual([]);
  });

  it('keeps the saved cast on offer when the request fails', async () => {
    const { page, problems } = await openTool('liuyao');
    await castByNumbers(page);
    await page.evaluate(() => {
      (window as unknown as { __casting: CastingService }).__casting.generateFailure = 'REPORT_UNAVAILABLE';
    });
    await page.locator('.workshop-request-report').click();
    await page.locator('.report-credit-submit').click();
    await page.locator('.report-credit-dialog').waitFor({ state: 'detached' });
    expect(await page.locator('.workshop-error').textContent()).toBe('REPORT_UNAVAILABLE');
    expect((await service(page)).records.liuyao[0]).toMatchObject({ id: 100, status: 0 });
    expect(await page.locator('.workshop-request-report').isEnabled()).toBe(true);
    expect(problems).toEqual([]);
  });

  it('keeps confirm disabled when the balance is short and requests nothing', async () => {
    const { page, problems } = await openTool('liuyao', true, (page) =>
      page.evaluate(() => {
        (window as unknown as { __casting: CastingService }).__casting.entitlements = { account: 50, extraAccount: 100, reportPrices: { najia_liuyao_analysis: 200 } };
      }),
    );
    await castByNumbers(page);
    await page.locator('.workshop-save').click();
    await expect.poll(async () => (await service(page)).saved.length).toBe(1);
    await page.locator('.workshop-request-report').click();
    const dialog = page.locator('.report-credit-dialog');
    await dialog.waitFor();
    expect(await dialog.locator('.report-credit-hint').textContent()).toBe('Short by 50');
    expect(await dialog.locator('.report-credit-submit').isDisabled()).toBe(true);
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect((await service(page)).calls.some((c) => c.cmd.startsWith('generate_'))).toBe(false);
    expect(problems).toEqual([]);
  });
});

describe('meihua and xiao liu ren', () => {
  it('casts qian over kun by hand and saves it', async () => {
    const { page, problems } = await openTool('meihua');
    await page.locator('.workshop-method-switch button[data-method="3"]').click();
    await fillCommon(page, 'wealth', 'A new shop?');
    await page.locator('.workshop-cast').click();
    const result = page.locator('.meihua-result');
    await result.waitFor();
    expect(await result.getAttribute('data-base')).toBe('111000');
    expect(await result.getAttribute('data-relation')).toBe('useGeneratesBody');
    expect(await page.locator('.meihua-card').evaluateAll((cards) => cards.map((card) => (card as HTMLElement).dataset.binary))).toEqual(['111000', '110100', '111001', '000111', '000111']);
    await page.screenshot({ path: join(ARTIFACTS, 'meihua-manual.png'), fullPage: true });
    await page.locator('.workshop-save').click();
    await expect.poll(async () => (await service(page)).saved.length).toBe(1);
    expect((await service(page)).saved[0]!.input).toMatchObject({ method: 3, upperGua: 'qian', lowerGua: 'kun', movingYao: 1, number1: null, useTimeForYao: false, result: 'Pi - Standstill → Wu Wang - Innocence' });
    expect(problems).toEqual([]);
  });

  it('counts the heart number 123 to 赤口 and saves it', async () => {
    const { page, problems } = await openTool('xiaoliuren');
    await page.locator('.workshop-method-switch button[data-method="1"]').click();
    await fillCommon(page, 'travel', 'Trip next week?');
    await page.fill('input[name=heartNumber]', 'a1b203');
    expect(await page.inputValue('input[name=heartNumber]')).toBe('123');
    await page.locator('.workshop-cast').click();
    const result = page.locator('.xiaoliuren-result');
    await result.waitFor();
    expect(await result.getAttribute('data-palaces')).toBe('daan,liulian,chikou');
    expect(await page.locator('.xiaoliuren-palace.final').getAttribute('data-palace')).toBe('chikou');
    expect(await page.locator('.xiaoliuren-reading').textContent()).not.toContain('**');
    await page.screenshot({ path: join(ARTIFACTS, 'xiaoliuren-heart.png'), fullPage: true });
    await page.locator('.workshop-save').click();
    await expect.poll(async () => (await service(page)).saved.length).toBe(1);
    const input = (await service(page)).saved[0]!.input;
    expect(input).toMatchObject({ method: 1, heartNumber: 123, categoryKey: 'travel' });
    expect(String(input.result)).toMatch(/^大安 \/ 留连 \/ 赤口 [子丑寅卯辰巳午未申酉戌亥]时$/);
    expect(problems).toEqual([]);
  });
});
