// The peach-blossom, life K-line and bone-weight views in Debian's Chromium,
// inside the frame, through the scripted bridge with a stand-in for their
// host commands.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { KLINE_TREES } from '../src/lingji/klineRows';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';
import type { BridgeRecord } from './bridge';
import { installLifeToolsService, type LifeToolsService } from './lifeToolsService';

const en = DESKTOP_RESOURCES.en.desktop;
const kline = KLINE_TREES.en as Record<string, string>;
const harness = startBrowserHarness();

const RECORDS: BridgeRecord[] = [
  // Born 10:00 on 18 June 1990 in Beijing (summer time): the luck starts at nominal age 5.
  { id: 'own', name: 'Lin Yue', gender: 'female', bazi: '庚午壬午甲寅己巳', serverId: 42, birthTime: '1990-06-18T01:00:00.000Z', isDefault: true },
  { id: 'nohour', name: 'No Hour', gender: 'male', bazi: '戊寅癸亥丁亥甲辰', serverId: 43, birthTime: '1998-11-12T00:00:00.000Z', isUnknownTime: true },
];

async function openTool(tool: string, signedIn = true) {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: { width: 1440, height: 900 },
    storedLanguage: 'en',
    bridge: { signedIn, records: signedIn ? RECORDS : [] },
    initScript: installLifeToolsService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator(`.desktop-shell[data-session=${signedIn ? 'signed-in' : 'signed-out'}]`).waitFor();
  await page.locator('.rail-button[data-nav=lingji]').click();
  await page.locator(`.lingji-card[data-tool=${tool}]`).click();
  return session;
}

const calls = (page: Page, cmd: string) =>
  page.evaluate((name) => (window as unknown as { __lifeTools: LifeToolsService }).__lifeTools.calls.filter((c) => c.cmd === name), cmd);

describe('peach blossom', () => {
  it('offers only usable charts, previews the decades and saves once per input', async () => {
    const { page, problems } = await openTool('taohua');
    await expect.poll(() => page.locator('select[name=profile]').inputValue()).toBe('own');
    expect(await page.locator('select[name=profile] option').evaluateAll((options) => options.map((o) => (o as HTMLOptionElement).value))).toEqual(['', 'own']);
    const decades = page.locator('.tool-decades li');
    expect(await decades.count()).toBe(10);
    expect(await decades.first().locator('small').textContent()).toBe(en['lingji.romance.beforeLuck']);
    expect(await decades.nth(1).locator('span').first().textContent()).toBe('1994—2003');
    const year = new Date().getFullYear();
    const active = await decades.evaluateAll((items) => items.filter((li) => li.getAttribute('data-active') === 'true').map((li) => li.querySelector('span')?.textContent));
    expect(active).toHaveLength(1);
    const [from, to] = active[0]!.split('—').map(Number);
    expect(from! <= year && year <= to!).toBe(true);

    const question = page.locator('textarea[name=question]');
    await question.fill('x'.repeat(201));
    expect(await page.locator('.tool-counter').textContent()).toBe('201 / 200');
    expect(await page.locator('.tool-save').isDisabled()).toBe(true);
    expect(await page.locator('.tool-generate').isDisabled()).toBe(true);
    await question.press('Backspace');
    await expect.poll(() => page.locator('.tool-save').isDisabled()).toBe(false);

    await question.fill('  When will I meet someone?  ');
    await page.locator('.tool-save').click();
    await page.locator('.tool-result[data-status=saved]').waitFor();
    const saves = await calls(page, 'save_taohua_record');
    expect(saves).toHaveLength(1);
    const input = saves[0]!.args.input as { personInfo: Record<string, unknown>; dayunList: unknown[]; userMessage: string };
    expect(input.personInfo).toMatchObject({ bazi: '庚午壬午甲寅己巳', baziId: 42, gender: 'female', nickname: 'Lin Yue' });
    expect(input.dayunList).toHaveLength(10);
    expect(input.userMessage).toBe('When will I meet someone?');

    await page.locator('.tool-back-to-compose').click();
    await page.locator('.tool-save').click();
    await page.locator('.tool-result[data-status=saved]').waitFor();
    expect(await calls(page, 'save_taohua_record')).toHaveLength(1);

    await page.locator('.tool-result-generate').click();
    await page.locator('#taohua-confirm .tool-confirm-go').click();
    await page.locator('.tool-result[data-status=completed] .tool-report').waitFor({ timeout: 15_000 });
    expect(await page.locator('.tool-report').textContent()).toContain('桃花渐旺');
    expect(problems).toEqual([]);
  });
});

describe('life K-line', () => {
  it('reads a finished report into a candle chart and switches decades and years', async () => {
    const { page, problems } = await openTool('kline');
    await page.locator('.tool-history-row[data-id="501"]').waitFor();
    await page.locator('.tool-history-row[data-id="501"] .tool-history-open').click();
    const doc = page.locator('.kline-report-document');
    await doc.waitFor();
    expect(await calls(page, 'get_kline_report')).toHaveLength(1);
    expect(await doc.locator('.kline-index-value').textContent()).toBe('68.0 ↗ 19.4%');
    const candles = doc.locator('.kline-candle');
    expect(await candles.count()).toBe(3);
    expect(await candles.first().getAttribute('aria-label')).toBe(`辛巳 · ${kline.ageRange!.replace('{{start}}', '1').replace('{{end}}', '10')}`);
    expect(await candles.first().getAttribute('aria-pressed')).toBe('true');
    expect(await doc.locator('svg.kline-chart').getAttribute('width')).toBe('720');

    await candles.nth(1).click();
    expect(await candles.nth(1).getAttribute('aria-pressed')).toBe('true');
    expect(await doc.locator('.kline-selected').textContent()).toContain('2004—2013');

    await doc.locator('.kline-switch button').nth(1).click();
    expect(await doc.getAttribute('data-mode')).toBe('liunian');
    expect(await doc.locator('.kline-candle').count()).toBe(3);
    expect(await doc.locator('select[name=kline-decade]').inputValue()).toBe('1');
    await doc.locator('.kline-candle').nth(2).focus();
    await page.keyboard.press('Enter');
    expect(await doc.locator('.kline-selected').textContent()).toContain('2006');
    expect(await doc.locator('.kline-xiaoyun').textContent()).toBe(`${kline.yearLabel!.replace('{{year}}', '2006')} · 癸亥`);

    await doc.locator('select[name=kline-decade]').selectOption('0');
    expect(await doc.locator('.kline-candle').count()).toBe(2);
    await doc.locator('select[name=kline-decade]').selectOption('2');
    // The third decade has no years: the chart falls back to the decades and the year switch is off.
    expect(await doc.getAttribute('data-mode')).toBe('dayun');
    expect(await doc.locator('.kline-switch button').nth(1).isDisabled()).toBe(true);
    expect(await doc.locator('.kline-candle').nth(2).getAttribute('aria-pressed')).toBe('true');
    await page.screenshot({ path: join(ARTIFACTS, 'lingji-kline-report.png') });
    expect(problems).toEqual([]);
  });

  it('leaves a chart without a birth hour out of the choice', async () => {
    const { page, problems } = await openTool('kline');
    await expect.poll(() => page.locator('select[name=profile]').inputValue()).toBe('own');
    expect(await page.locator('select[name=profile] option[value=nohour]').count()).toBe(0);
    expect(await page.locator('.tool-decades li[data-active=true]').count()).toBe(1);
    expect(problems).toEqual([]);
  });
});

describe('bone weight', () => {
  it('weighs a guest birth on this machine and refuses a date out of range', async () => {
    const { page, problems } = await openTool('chenggu', false);
    const view = page.locator('.chenggu-workspace');
    await view.locator('.chenggu-empty').waitFor();
    await view.locator('input[name=chenggu-date]').fill('1799-12-31');
    await view.locator('.chenggu-calculate').click();
    expect(await view.locator('.tool-field-error').textContent()).toBe(en['lingji.chenggu.invalidDate']);

    await view.locator('input[name=chenggu-date]').fill('1984-02-02');
    await view.locator('input[name=chenggu-time]').fill('00:30');
    await view.locator('.chenggu-calculate').click();
    const result = view.locator('.chenggu-result');
    await result.waitFor();
    expect(await result.getAttribute('data-grade')).toBe('medium');
    expect(await result.locator('.chenggu-total strong').textContent()).toBe('三两九钱');
    expect(await view.locator('.tool-field-error').count()).toBe(0);
    expect(await calls(page, 'save_taohua_record')).toEqual([]);
    await page.screenshot({ path: join(ARTIFACTS, 'lingji-chenggu-guest.png') });
    expect(problems).toEqual([]);
  });
});
