// The report archive in Debian's Chromium, inside the frame, with a scripted
// host answering all 24 lists: the signed-out gate, the mixed list with one
// failing source, Load more, the reader and its print, a generating dream
// followed to the end, and a notification's report opened once it is done.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';
import { installReportArchiveService, type ReportArchiveService } from './reportArchiveService';

const en = DESKTOP_RESOURCES.en.desktop;
const harness = startBrowserHarness();

type Records = Record<string, Record<string, unknown>[]>;

const at = (day: number, hour = 9) => `2024-05-${String(day).padStart(2, '0')}T${String(hour).padStart(2, '0')}:00:00.000Z`;

function dreams(count: number, status = 2): Record<string, unknown>[] {
  return Array.from({ length: count }, (_, i) => ({ id: 100 + i, status, dreamContent: `Dream ${100 + i}`, createdAt: at(1, 0) }));
}

async function openArchive(
  signedIn: boolean,
  records: Records,
  failures: Record<string, string> = {},
  notification: ReportArchiveService['notification'] = null,
  language: { locale: string; stored: string } = { locale: 'en-US', stored: 'en' },
) {
  const session = await openSession(harness, {
    locale: language.locale,
    viewport: { width: 1440, height: 900 },
    storedLanguage: language.stored,
    bridge: { signedIn, records: [] },
    initScript: installReportArchiveService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator(`.desktop-shell[data-session=${signedIn ? 'signed-in' : 'signed-out'}]`).waitFor();
  await page.evaluate(
    ([given, failing, note]) => {
      const service = (window as unknown as { __reports: ReportArchiveService }).__reports;
      service.records = given as Records;
      service.failures = failing as Record<string, string>;
      service.notification = note as ReportArchiveService['notification'];
    },
    [records, failures, notification] as const,
  );
  return session;
}

const calls = (page: Page) => page.evaluate(() => (window as unknown as { __reports: ReportArchiveService }).__reports.calls);
const listCalls = async (page: Page) =>
  (await calls(page)).filter((c) => c.cmd.startsWith('list_') && c.cmd !== 'list_notifications' && c.cmd !== 'list_bazi_records');
const setRecord = (page: Page, type: string, id: number, fields: Record<string, unknown>) =>
  page.evaluate(
    ([kind, key, over]) => {
      const s = (window as unknown as { __reports: ReportArchiveService }).__reports;
      Object.assign(s.records[kind as string]!.find((row) => row.id === key)!, over);
    },
    [type, id, fields] as const,
  );
const entry = (page: Page, key: string) => page.locator(`.report-archive-list button[data-key="${key}"]`);

describe('the report archive', () => {
  it('shows the gate while signed out and asks nothing', async () => {
    const { page, problems } = await openArchive(false, { jiemeng: dreams(2) });
    await page.locator('.rail-button[data-nav=reports]').click();
    const gate = page.locator('.report-archive-gate');
    await gate.waitFor();
    expect(await gate.locator('h2').textContent()).toBe(en['reportArchive.signInTitle']);
    expect(await gate.locator('p').textContent()).toBe(en['reportArchive.signInDescription']);
    expect(await page.locator('.report-archive-list').count()).toBe(0);
    expect(await listCalls(page)).toEqual([]);
    await gate.getByRole('button', { name: en['auth.form.signIn'] }).click();
    await page.locator('.auth-dialog, [role=dialog]').first().waitFor();
    expect(problems).toEqual([]);
  });

  it('lists every family newest first, leaves a failing source out and pages the rest', async () => {
    const records: Records = {
      dayun_analysis: [{ id: 15, status: 2, baziId: 0, baziName: null, reportIndex: '丙寅', title: null, createdAt: at(5), answerContent: { summary: 'Steady decade' } }],
      liunian_analysis: [{ id: 16, status: -1, baziId: 7, baziName: null, reportIndex: '甲辰', title: null, createdAt: at(4) }],
      ziwei_analysis: [{ id: 15, status: 2, baziId: 12, baziName: 'Lin', reportIndex: '0', title: null, createdAt: at(3), answerContent: 'Natal reading' }],
      najia_liuyao: [{ id: 8, status: 2, matter: 'Move house?', categoryName: 'Home', createdAt: null, qikeTime: at(2), answerContent: { verdict: 'Wait' } }],
      palmistry: [{ id: 3, status: 3, baziSnapshot: { name: 'Mei', bazi: '戊辰己巳庚午辛未' }, userMessage: null, narrativeMarkdown: '# Palm lines\n\nA long life line.', createdAt: at(6) }],
      jiemeng: [...dreams(35), { id: 90, status: 1, dreamContent: 'Flying dream', createdAt: at(1, 1) }],
      kline: [{ id: 1, status: 2, personName: 'Kay', personBazi: [], createdAt: at(7) }],
    };
    const { page, problems } = await openArchive(true, records, { list_kline_records: 'KLINE_RECORDS_NETWORK_ERROR' });
    await page.locator('.rail-button[data-nav=reports]').click();
    await page.locator('.report-archive-list').waitFor();
    expect(await listCalls(page)).toHaveLength(24);
    // One failing source, in the singular.
    expect(await page.locator('.report-archive-warning').textContent()).toBe('1 report source is temporarily unavailable; the remaining results are shown.');

    const keys = await page.locator('.report-archive-list button').evaluateAll((all) => all.slice(0, 6).map((b) => (b as HTMLElement).dataset.key));
    expect(keys).toEqual([
      'lingji:palmistry:3',
      'bazi:dayun_analysis:15',
      'bazi:liunian_analysis:16',
      'ziwei:ziwei_analysis:15',
      'divination:najia_liuyao:8',
      'lingji:jiemeng:90',
    ]);
    expect(await entry(page, 'bazi:dayun_analysis:15').locator('.report-archive-item-copy > span').first().textContent()).toContain(en['reportArchive.self']);
    expect(await entry(page, 'bazi:liunian_analysis:16').locator('.report-archive-item-copy > span').first().textContent()).toContain('Chart record #7');
    expect(await entry(page, 'bazi:liunian_analysis:16').locator('.report-archive-item-status').getAttribute('class')).toContain('failed');
    expect(await entry(page, 'bazi:liunian_analysis:16').isDisabled()).toBe(true);
    expect(await page.locator('.report-archive-metrics dd').allTextContents()).toEqual(['41', '34', '1']);
    expect(await page.locator('.report-archive-result-heading span').textContent()).toBe('Showing 36 of 41');
    await page.screenshot({ path: join(ARTIFACTS, 'report-archive-list.png') });

    // Load more asks the dream list's second page of status 2 only, never K-line.
    const before = (await listCalls(page)).length;
    await page.locator('.report-archive-pagination button').click();
    await expect.poll(() => page.locator('.report-archive-list button').count()).toBe(41);
    const more = (await listCalls(page)).slice(before);
    expect(more.map((c) => c.cmd)).not.toContain('list_kline_records');
    expect(more.filter((c) => c.cmd === 'list_dream_records').map((c) => c.args.query)).toEqual([{ lastId: 105, limit: 30, status: 2 }]);
    expect(await page.locator('.report-archive-metrics dd').first().textContent()).toBe('41');
    await page.locator('.report-archive-pagination').getByText(en['reportArchive.allLoaded']!).waitFor();

    // Search by a stem-branch pair, then by a kind's name.
    await page.locator('.report-archive-search input').fill('丙寅');
    expect(await page.locator('.report-archive-list button').evaluateAll((all) => all.map((b) => (b as HTMLElement).dataset.key))).toEqual([
      'bazi:dayun_analysis:15',
    ]);
    await page.locator('.report-archive-search input').fill('natal');
    expect(await page.locator('.report-archive-list button').evaluateAll((all) => all.map((b) => (b as HTMLElement).dataset.key))).toEqual([
      'ziwei:ziwei_analysis:15',
    ]);
    await page.getByRole('button', { name: en['reportArchive.clear'] }).click();

    // A palm reading at status 3 opens through the rich-text reader.
    await entry(page, 'lingji:palmistry:3').click();
    await page.locator('.report-archive-reading .biometric-archive-document h2').waitFor();
    expect(await page.locator('.biometric-archive-document h2').textContent()).toBe('Palm lines');
    expect(await page.locator('.report-archive-reader-header .eyebrow').textContent()).toBe(en['reportArchive.lingji']);
    expect(await page.locator('.report-archive-reading .ziwei-report-chat').count()).toBe(0);
    await page.getByRole('button', { name: en['reportArchive.back'] }).click();

    // A bazi report opens with its chat and prints as the archive's report.
    await entry(page, 'bazi:dayun_analysis:15').click();
    await page.locator('.report-archive-reading .report-archive-document').waitFor();
    expect(await page.locator('.report-archive-reader-header p').textContent()).toContain(`${en['reportArchive.self']} · 丙寅`);
    await page.screenshot({ path: join(ARTIFACTS, 'report-archive-reader.png') });
    await page.locator('.report-archive-print').click();
    await expect
      .poll(() => page.evaluate(() => (window as unknown as { __bridge: { calls: { cmd: string; args: unknown }[] } }).__bridge.calls.filter((c) => c.cmd === 'print_webview')))
      .toEqual([{ cmd: 'print_webview', args: { orientation: 'portrait' } }]);
    expect(await page.evaluate(() => document.body.dataset.printView)).toBe('archive-report');
    expect(problems).toEqual([]);
  });

  it('draws a K-line report with the tool cards on screen and on paper, and the tool fallback for another content', async () => {
    const candle = (open: number, close: number) => ({ open, close, high: Math.max(open, close) + 3, low: Math.min(open, close) - 3 });
    const report = {
      lifeIndex: { value: 0.72, code: 'LIFE-K' },
      summary: { coreMessage: 'Steady growth after thirty.', peakPeriod: { period: '2004—2013', dayun: '庚辰', score: 88, description: 'Career peak' } },
      keyInsights: { strengths: ['Patience'], challenges: [], advice: ['Keep steady'] },
      dayunList: [
        { startYear: 1994, endYear: 2003, ganZhi: '辛巳', kline: candle(50, 62), summary: 'School years', liunianKlines: [{ year: 1994, ganZhi: '甲戌', age: 5, kline: candle(50, 55), summary: '', xiaoYun: '丁卯' }] },
        { startYear: 2004, endYear: 2013, ganZhi: '庚辰', kline: candle(62, 80), summary: 'Rising career' },
      ],
    };
    const kline = (id: number, answerContent: unknown) => ({ id, status: 2, personName: 'Kay', personBazi: [], createdAt: at(7 - id), answerContent });
    const records: Records = { kline: [kline(1, report), kline(2, { note: 'not a report' })] };
    const sizes = [
      { width: 1440, height: 900 },
      { width: 1080, height: 720 },
    ];
    const languages = [
      { locale: 'en-US', stored: 'en' },
      { locale: 'zh-CN', stored: 'zh-Hans' },
      { locale: 'es-ES', stored: 'es' },
    ];
    for (const language of languages) {
      const { page, problems } = await openArchive(true, records, {}, null, language);
      await page.locator('.rail-button[data-nav=reports]').click();
      await entry(page, 'lingji:kline:1').click();
      const doc = page.locator('.report-archive-document .kline-report-document');
      await doc.locator('.kline-candle').first().waitFor();
      expect(await doc.locator('.kline-index-value').textContent()).toMatch(/^72\.0 /);
      expect(await doc.locator('.kline-candle').count()).toBe(2);
      expect(await doc.locator('.kline-insights li').allTextContents()).toEqual(['Patience', 'Keep steady']);
      expect(await page.locator('.report-archive-document').textContent()).not.toContain('lifeIndex');
      for (const size of sizes) {
        await page.setViewportSize(size);
        await page.screenshot({ path: join(ARTIFACTS, `report-archive-kline-${language.stored}-${size.width}.png`) });
      }
      if (language.stored === 'en') {
        // The cards stay on paper; the frame and the reader's buttons do not.
        await page.locator('.report-archive-print').click();
        await expect.poll(() => page.evaluate(() => document.body.dataset.printView)).toBe('archive-report');
        await page.emulateMedia({ media: 'print' });
        for (const card of ['.kline-index', '.kline-chart-card', '.kline-selected', '.kline-periods', '.kline-insights']) {
          expect(await doc.locator(card).isVisible(), card).toBe(true);
        }
        expect(await page.locator('.navigation-rail').isVisible()).toBe(false);
        expect(await page.locator('.report-archive-print').isVisible()).toBe(false);
        await page.emulateMedia({ media: 'screen' });
        await page.getByRole('button', { name: en['reportArchive.back'] }).click();
        await entry(page, 'lingji:kline:2').click();
        await page.locator('.report-archive-document .kline-report-document .tool-error').waitFor();
        expect(await page.locator('.report-archive-document .tool-error').textContent()).toBe(en['lingji.kline.reportLoadFailed']);
      }
      expect(problems).toEqual([]);
    }
  });

  it('follows a generating dream at 32 % until its chip turns completed', async () => {
    const { page, problems } = await openArchive(true, { jiemeng: [{ id: 41, status: 1, dreamContent: 'Sea', createdAt: at(2) }] });
    await page.locator('.rail-button[data-nav=reports]').click();
    const dream = entry(page, 'lingji:jiemeng:41');
    await dream.waitFor();
    await expect.poll(() => dream.locator('.report-archive-item-progress span').getAttribute('style')).toBe('width: 32%;');
    expect(await dream.locator('.report-archive-item-status').textContent()).toBe(en['reportArchive.statusGenerating']);
    await setRecord(page, 'jiemeng', 41, { status: 2, answerContent: 'Calm water.' });
    await expect.poll(() => dream.locator('.report-archive-item-status').textContent(), { timeout: 15_000 }).toBe(en['reportArchive.statusCompleted']);
    expect(await dream.locator('.report-archive-item-progress').count()).toBe(0);
    const lists = (await listCalls(page)).filter((c) => c.cmd === 'list_dream_records');
    expect(lists).toHaveLength(2);
    expect(problems).toEqual([]);
  });

  it('opens the report of a notification once polling finds it completed', async () => {
    const records: Records = {
      dayun_analysis: [{ id: 42, status: 1, progress: 40, baziId: 0, reportIndex: '丁卯', createdAt: at(3) }],
      jiemeng: dreams(2),
    };
    const { page, problems } = await openArchive(true, records, {}, { id: 9, refId: 42, refType: 'bazi_dayun' });
    await page.locator('.rail-button[data-nav=messages]').click();
    await page.locator('.message-row').first().click();
    await page.locator('.message-action').click();
    const target = entry(page, 'bazi:dayun_analysis:42');
    await target.waitFor();
    expect(await target.getAttribute('data-message-target')).toBe('true');
    expect(await page.locator('.report-archive-type-list button[data-type=dayun_analysis]').getAttribute('aria-pressed')).toBe('true');
    await expect.poll(() => target.locator('.report-archive-item-progress span').getAttribute('style')).toBe('width: 40%;');
    await setRecord(page, 'dayun_analysis', 42, { status: 2, answerContent: { summary: 'Done' } });
    await page.locator('.report-archive-reading').waitFor({ timeout: 15_000 });
    const opens = (await calls(page)).filter((c) => c.cmd === 'get_bazi_report');
    expect(opens).toEqual([{ cmd: 'get_bazi_report', args: { baziId: 0, locale: 'en', reportId: 42, reportType: 'dayun_analysis' } }]);
    expect(problems).toEqual([]);
  });
});
