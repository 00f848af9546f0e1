// The tool hub in Debian's Chromium, inside the frame, signed in through the
// scripted bridge with a stand-in for the tool record commands: the catalogue
// with its rail and search, then the dream, lucky-number and naming tools
// from compose through save, confirmation and generation to the report,
// filtered and deleted.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { FIND_TREES, HAOMA_TREES, JIEMENG_TREES, QIMING_TREES } from '../src/lingji/lingjiTexts';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';
import { installLingjiService, type LingjiService } from './lingjiService';

const en = DESKTOP_RESOURCES.en.desktop;
const find = FIND_TREES.en as Record<string, string>;
const jiemeng = JIEMENG_TREES.en as Record<string, string>;
const haoma = HAOMA_TREES.en as Record<string, string>;
const qiming = QIMING_TREES.en as Record<string, string>;
const harness = startBrowserHarness();

async function openHub() {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: { width: 1440, height: 900 },
    storedLanguage: 'en',
    bridge: { signedIn: true, records: [{ id: 'rec-1', name: 'Lin Qingyuan', gender: 'female', bazi: '庚午庚辰庚午壬午', serverId: 42, birthTime: '2000-05-01T04:30:00.000Z' }] },
    initScript: installLingjiService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator('.desktop-shell[data-session=signed-in]').waitFor();
  page.on('dialog', (dialog) => void dialog.accept());
  await page.locator('.rail-button[data-nav=lingji]').click();
  await page.locator('.lingji-hub').waitFor();
  return session;
}

const calls = (page: Page, cmd: string) =>
  page.evaluate((name) => (window as unknown as { __lingji: LingjiService }).__lingji.calls.filter((c) => c.cmd === name), cmd);
const rows = (page: Page) => page.locator('.tool-history-row').evaluateAll((items) => items.map((item) => Number((item as HTMLElement).dataset.id)));

/** Confirms the price in the dialog and waits for the finished report. */
async function confirmAndFollow(page: Page, price: string) {
  const dialog = page.locator('.tool-confirm[role=dialog]');
  await dialog.waitFor();
  expect(await dialog.locator('.tool-confirm-price').textContent()).toBe(en['ziweiDesktop.creditExact']!.replace('{{amount}}', price).replace('{{balance}}', '1000'));
  await dialog.locator('.tool-confirm-go').click();
  await page.locator('.tool-result[data-status=generating]').waitFor();
  await page.locator('.tool-result[data-status=completed]').waitFor();
  await page.locator('.tool-print').waitFor();
}

/** Ticks the first history row and deletes it through the system confirm. */
async function deleteFirst(page: Page, family: string) {
  const [id] = await rows(page);
  await page.locator(`.tool-history-row[data-id="${id}"] input[type=checkbox]`).check();
  await page.locator('.tool-delete').click();
  await expect.poll(() => rows(page)).toEqual([]);
  expect((await calls(page, `delete_${family}_records`)).map((c) => c.args)).toEqual([{ ids: [id], locale: 'en' }]);
}

describe('the tool hub', () => {
  it('filters the catalogue by category and search and hands tools over', async () => {
    const { page, problems } = await openHub();
    expect(await page.locator('.lingji-card').count()).toBe(17);
    expect(await page.locator('.lingji-counts dd').allTextContents()).toEqual(['17', '17']);
    await page.locator('.lingji-chip[data-category=loveCareer]').click();
    expect(await page.locator('.lingji-card').evaluateAll((cards) => cards.map((c) => (c as HTMLElement).dataset.tool))).toEqual(['taohua', 'hehun', 'hehuo']);
    await page.locator('input[name=tool-search]').fill('K-Line');
    expect(await page.locator('.lingji-empty strong').textContent()).toBe(en['lingji.noResults']);
    await page.locator('.lingji-clear-search').click();
    expect(await page.locator('.lingji-chip[data-category=all]').getAttribute('aria-pressed')).toBe('true');
    await page.locator('input[name=tool-search]').fill('k-line');
    expect(await page.locator('.lingji-card strong').allTextContents()).toEqual([find['tools.kline']]);
    await page.screenshot({ path: join(ARTIFACTS, 'lingji-hub.png') });

    // An open view keeps the hub's search and category for the way back.
    await page.locator('input[name=tool-search]').fill('dream');
    await page.locator('.lingji-card[data-tool=jiemeng]').click();
    await page.locator('.dream-workspace[data-tool=jiemeng] .tool-back').click();
    expect(await page.locator('input[name=tool-search]').inputValue()).toBe('dream');
    await page.locator('input[name=tool-search]').fill('');
    await page.locator('.lingji-card[data-tool=zeji]').click();
    await page.locator('.rail-button[data-nav=calendar][aria-current=page]').waitFor();
    expect(problems).toEqual([]);
  });

  it('dream: checks, saves once, confirms the price, follows the report, filters and deletes', async () => {
    const { page, problems } = await openHub();
    await page.locator('.lingji-card[data-tool=jiemeng]').click();
    await page.locator('.dream-workspace[data-tool=jiemeng] .tool-history-empty').waitFor();
    await page.locator('textarea[name=dream-content]').fill('too short');
    await page.locator('.tool-save').click();
    expect(await page.locator('.tool-field-error').textContent()).toBe(jiemeng.emptyDream);
    expect(await calls(page, 'save_dream_record')).toEqual([]);

    await page.locator('textarea[name=dream-content]').fill('  I walked on a silver lake under the moon  ');
    await page.locator('.tool-save').dblclick();
    await page.locator('.tool-result[data-status=saved]').waitFor();
    await page.locator('.tool-back-to-compose').click();
    await page.locator('.tool-save').click();
    await page.locator('.tool-result[data-status=saved]').waitFor();
    const saves = await calls(page, 'save_dream_record');
    expect(saves).toHaveLength(1);
    expect(saves[0]!.args.input).toMatchObject({ dreamContent: 'I walked on a silver lake under the moon' });
    expect(await rows(page)).toEqual([500]);

    await page.locator('.tool-result-generate').click();
    await confirmAndFollow(page, '50');
    expect(await page.locator('.tool-report-content').textContent()).toContain('水象征情绪的流动。');
    expect(await page.locator('.tool-report-content .safe-rich-text :is(h1, h2, h3, h4)').first().textContent()).toBe('梦的含义');
    await page.screenshot({ path: join(ARTIFACTS, 'lingji-dream-report.png') });

    await page.locator('select[name=status-filter]').selectOption('-1');
    expect(await page.locator('.tool-history-empty').textContent()).toBe(en['lingji.dream.noMatch']);
    await page.locator('select[name=status-filter]').selectOption('2');
    await page.locator('input[name=history-search]').fill('SILVER');
    expect(await rows(page)).toEqual([500]);
    await deleteFirst(page, 'dream');
    expect(await page.locator('.tool-compose').count()).toBe(1);
    expect(problems).toEqual([]);
  });

  it('lucky numbers: adds numbers, saves, confirms and reads the score cards', async () => {
    const { page, problems } = await openHub();
    await page.locator('.lingji-card[data-tool=haoma]').click();
    await page.locator('.haoma-workspace input[name=phone-number]').waitFor();
    await expect.poll(() => page.locator('select[name=profile]').inputValue()).toBe('rec-1');
    await page.locator('select[name=profile]').selectOption('');
    for (const number of ['13800138000', '13900139000']) {
      await page.locator('input[name=phone-number]').fill(number);
      await page.locator('input[name=phone-number]').press('Enter');
    }
    await page.locator('input[name=phone-number]').fill(' 13800138000');
    await page.locator('.tool-add-number').click();
    expect(await page.locator('.tool-field-error').textContent()).toBe(haoma.phoneDuplicate);
    expect(await page.locator('.number-chips strong').allTextContents()).toEqual(['13800138000', '13900139000']);

    await page.locator('.tool-generate').click();
    await confirmAndFollow(page, '100');
    expect((await calls(page, 'save_haoma_record'))[0]!.args.input).toEqual({ phoneNumbers: ['13800138000', '13900139000'] });
    expect(await page.locator('.number-card h3').allTextContents()).toEqual(['13800138000', '13900139000']);
    expect(await page.locator('.number-comparison li').count()).toBe(2);
    expect(await page.locator('svg.number-radar').first().getAttribute('aria-label')).toBe(haoma.sevenDimensions);
    await page.screenshot({ path: join(ARTIFACTS, 'lingji-haoma-report.png') });
    await deleteFirst(page, 'haoma');
    expect(problems).toEqual([]);
  });

  it('naming: company names saved, confirmed, scored; the type filter goes to the service', async () => {
    const { page, problems } = await openHub();
    await page.locator('.lingji-card[data-tool=qiming]').click();
    await page.locator('.qiming-workspace .tool-tabs').waitFor();
    await page.locator('.tool-tabs [data-type=company]').click();
    await page.locator('.tool-save').click();
    expect(await page.locator('.tool-field-error').textContent()).toBe(qiming.atLeastOneName);
    for (const name of ['远航科技', '星河智造', '远航科技']) {
      await page.locator('input[name=candidate]').fill(name);
      await page.locator('input[name=candidate]').press('Enter');
    }
    expect(await page.locator('[data-editor=candidate] li span').allTextContents()).toEqual(['远航科技', '星河智造']);
    await page.locator('.tool-save').click();
    expect(await page.locator('.tool-field-error').textContent()).toBe(qiming.emptyIndustry);
    await page.locator('input[name=industry]').fill('科技');
    await page.locator('.tool-generate').click();
    await confirmAndFollow(page, '100');
    expect((await calls(page, 'save_qiming_record'))[0]!.args.input).toMatchObject({ namingType: 'company', companyIndustry: '科技', userNames: ['远航科技', '星河智造'], needRecommendation: true, avoidChars: [] });
    expect(await page.locator('.name-card h4').allTextContents()).toEqual(['远航科技', '星河智造']);

    await page.locator('select[name=type-filter]').selectOption('product');
    await expect.poll(async () => (await calls(page, 'list_qiming_records')).at(-1)?.args.query).toMatchObject({ namingType: 'product', limit: 30 });
    await expect.poll(() => page.locator('.tool-history-empty').textContent()).toBe(en['lingji.naming.emptyHistory']);
    await page.locator('select[name=type-filter]').selectOption('all');
    await expect.poll(() => rows(page)).toEqual([500]);
    await deleteFirst(page, 'qiming');
    expect(problems).toEqual([]);
  });
});
