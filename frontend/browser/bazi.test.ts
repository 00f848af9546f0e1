// The bazi chart canvas in a real browser: the record workspace of the built
// frontend, signed in through a scripted host bridge that lists one record,
// in Debian's Chromium driven by playwright-core.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { ARTIFACTS, openSession, startBrowserHarness, type Session } from './harness';

const zh = DESKTOP_RESOURCES['zh-Hans'].desktop;

const harness = startBrowserHarness();

// 08:30 on 8 March 1995 in Shanghai.
const RECORD = {
  id: 'demo-1',
  name: '林清远',
  gender: 'female',
  category: 'case',
  bazi: '乙亥 己卯 戊戌 丙辰',
  birthTime: '1995-03-08T00:30:00.000Z',
  birthTimezone: 'Asia/Shanghai',
  birthLocation: '上海市 · 黄浦区',
  updatedAt: '2024-01-01T00:00:00.000Z',
};

async function openChart(): Promise<Session> {
  const session = await openSession(harness, {
    locale: 'zh-CN',
    viewport: { width: 1280, height: 860 },
    storedLanguage: 'zh-Hans',
    acceptDownloads: true,
    // The browser's own print dialog would hold the page; count the calls instead.
    initScript: () => {
      const counted = window as unknown as { printCalls: number };
      counted.printCalls = 0;
      window.print = () => {
        counted.printCalls += 1;
      };
    },
    bridge: { signedIn: true, records: [RECORD], profile: null },
    path: '/',
  });
  await session.page.locator('[data-testid=chart-table]').waitFor();
  return session;
}

const glyphs = (page: Page, row: string) =>
  page.$$eval(`tr[data-row=${row}] .chart-glyph`, (cells) => cells.map((cell) => cell.textContent).join(''));
const isShown = (page: Page, selector: string) =>
  page.$eval(selector, (element) => {
    const style = getComputedStyle(element);
    return style.display !== 'none' && style.visibility !== 'hidden' && element.getClientRects().length > 0;
  });

describe('the chart of a listed record', () => {
  it('shows its four pillars, then the luck cycles on the professional tab', async () => {
    const { page, problems } = await openChart();
    expect(await glyphs(page, 'stem')).toBe('乙己戊丙');
    expect(await glyphs(page, 'branch')).toBe('亥卯戌辰');
    expect(await page.locator('thead .chart-column-label').allTextContents()).toEqual(['年柱', '月柱', '日柱', '时柱']);
    await page.locator('[data-testid=lunar-text]', { hasText: '一九九五年二月初八 辰时' }).waitFor();
    await page.screenshot({ path: join(ARTIFACTS, 'bazi-basic.png') });

    await page.locator('[data-tab=professional]').click();
    await page.locator('.bazi-luck-panel[data-state=ready]').waitFor();
    // Eleven decades of ten years, each year of the chosen decade, and the chosen periods as columns.
    expect(await page.locator('select[data-level=decade] option').count()).toBe(11);
    expect(await page.locator('select[data-level=year] option').count()).toBe(10);
    expect(await page.locator('thead .chart-column-label').allTextContents()).toEqual([
      '年柱', '月柱', '日柱', '时柱', '大运', '流年', '流月', '流日',
    ]);

    await page.locator('.fortune-actions button[aria-expanded]').click();
    const decadeCards = page.locator('.fortune-card[data-level=decade]');
    expect(await decadeCards.count()).toBe(11);
    await decadeCards.nth(2).click();
    expect(await page.locator('.fortune-card[data-level=decade][aria-pressed=true]').count()).toBe(1);
    await page.locator('.toast.visible').waitFor();
    await page.screenshot({ path: join(ARTIFACTS, 'bazi-professional.png') });
    expect(problems).toEqual([]);
  });

  it('selects a cell for the inspector', async () => {
    const { page, problems } = await openChart();
    await page.locator('[data-cell="hidden-1"]').click();
    expect(await page.locator('[data-cell="hidden-1"]').getAttribute('aria-pressed')).toBe('true');
    expect(await page.locator('.toast.visible').textContent()).toContain('月柱');
    expect(problems).toEqual([]);
  });
});

describe('printing and export layouts', () => {
  it('prints the export surface alone on a landscape page', async () => {
    const { page, problems } = await openChart();
    await page.locator('button', { hasText: zh['canvas.print'] }).click();
    await page.waitForFunction(() => document.body.getAttribute('data-print-view') === 'bazi-chart');
    await page.waitForFunction(() => (window as unknown as { printCalls: number }).printCalls === 1);
    expect(await page.locator('#zuvo-print-page-style').textContent()).toBe('@page { size: A4 landscape; margin: 9mm; }');
    expect(await page.getByTestId('bazi-export-surface').getAttribute('data-exporting')).toBe('true');

    await page.emulateMedia({ media: 'print' });
    expect(await isShown(page, '.bazi-export-surface')).toBe(true);
    expect(await isShown(page, '.bazi-export-heading')).toBe(true);
    expect(await isShown(page, '.bazi-sheet')).toBe(true);
    expect(await isShown(page, '.bazi-canvas-header')).toBe(false);
    expect(await isShown(page, '.bazi-canvas-tabs')).toBe(false);
    expect(await isShown(page, '.bazi-check-parameters')).toBe(false);
    await page.screenshot({ path: join(ARTIFACTS, 'bazi-print.png'), fullPage: true });

    // Without the mark the page prints nothing of the chart's own layout.
    await page.evaluate(() => document.body.removeAttribute('data-print-view'));
    expect(await isShown(page, '.bazi-canvas-header')).toBe(true);
    expect(problems).toEqual([]);
  });

  it('lays the surface out at a fixed width while exporting and saves a PNG of twice that', async () => {
    const { page, problems } = await openChart();
    const surface = page.getByTestId('bazi-export-surface');
    expect(await isShown(page, '.bazi-export-heading')).toBe(false);
    await surface.evaluate((element) => element.setAttribute('data-exporting', 'true'));
    expect(await isShown(page, '.bazi-export-heading')).toBe(true);
    expect(await surface.evaluate((element) => element.getBoundingClientRect().width)).toBe(1040);
    expect(await isShown(page, '.bazi-check-parameters')).toBe(true);
    await surface.evaluate((element) => element.removeAttribute('data-exporting'));

    const download = page.waitForEvent('download');
    await page.locator('button', { hasText: zh['canvas.export'] }).click();
    const saved = await download;
    expect(saved.suggestedFilename()).toBe(`岚穹-林清远-${zh['chart.tabs.basic']}.png`);
    const png = readFileSync(await saved.path());
    expect(png.subarray(1, 4).toString('latin1')).toBe('PNG');
    expect(png.readUInt32BE(16)).toBe(2 * 1040);
    await page.locator('.toast.visible', { hasText: `岚穹-林清远-${zh['chart.tabs.basic']}.png` }).waitFor();
    expect(await surface.getAttribute('data-exporting')).toBeNull();
    expect(problems).toEqual([]);
  });
});
