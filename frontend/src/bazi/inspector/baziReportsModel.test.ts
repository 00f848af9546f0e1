// The bazi report panel's rules: chart id, the snapshot over the luck engine,
// the five cards with their aliases, which existing report answers a card,
// the poll's watch key and the failure texts.
import { describe, expect, it, vi } from 'vitest';
import type { FortuneContext } from '../canvasTypes';
import { demoChartRecord } from '../demoRecord';
import { oracleDayPillar } from '../engine/testFixtures';
import type { DesktopBaziReportSummary } from '../../host/types';
import {
  baziReportCards,
  baziReportChartId,
  baziReportErrorText,
  baziReportHistory,
  baziReportRequestGate,
  baziReportSnapshot,
  baziReportWatchKey,
  cardStatusKey,
  historyStatusKey,
  matchingBaziReport,
  reportDateParts,
  shortReportDate,
  shownBaziReportCards,
  todayFortunePeriods,
  watchedReports,
} from './baziReportsModel';

// Mid-June, far from any solar-term boundary: year 乙巳, month 壬午 from 芒种.
const NOW = new Date(2025, 5, 15, 12, 0);
const record = (overrides: Partial<ReturnType<typeof demoChartRecord>> = {}) => ({ ...demoChartRecord(), serverId: 7, ...overrides });

const report = (overrides: Partial<DesktopBaziReportSummary>): DesktopBaziReportSummary => ({
  baziId: 7,
  baziName: null,
  createdAt: '2025-01-09T08:00:00.000Z',
  estimatedEndTime: null,
  id: 1,
  reportIndex: '0',
  reportType: 'bazi_analysis',
  status: 2,
  title: null,
  ...overrides,
});

describe('baziReportChartId', () => {
  it.each<[string, boolean, number | null, string, number | null]>([
    ['the own record', true, null, 'server', 0],
    ['a saved record', false, 42, 'server', 42],
    ['a sample record', false, 42, 'demo', null],
    ['an unsaved record', false, null, 'server', null],
    ['a fractional id', false, 4.5, 'server', null],
    ['an id beyond 2^53 − 1', false, 2 ** 53, 'server', null],
  ])('%s', (_name, isDefault, serverId, source, id) => {
    expect(baziReportChartId({ isDefault, serverId }, source)).toBe(id);
  });
});

describe('report dates', () => {
  it.each<[string, string | null]>([
    ['2025-01-09', '2025-1-9'],
    [' 2024-3-5 10:22:56', '2024-3-5'],
    ['2024-02-29', '2024-2-29'],
    ['2023-02-29', null],
    ['1899-12-31', null],
    ['2201-01-01', null],
    ['2025/01/09', null],
  ])('%s', (text, short) => {
    const parts = reportDateParts(text);
    expect(parts ? `${parts.year}-${parts.month}-${parts.day}` : null).toBe(short);
    expect(shortReportDate(text)).toBe(short ?? text.trim());
  });
});

describe('the snapshot and the cards', () => {
  it("names today's luck pillar, year, solar-term month and day when nothing is selected", () => {
    const today = todayFortunePeriods(record(), NOW);
    expect(today.year?.year).toBe(2025);
    const snapshot = baziReportSnapshot(record(), null, NOW)!;
    expect(snapshot).toMatchObject({
      bazi: ['乙', '亥', '己', '卯', '戊', '戌', '丙', '辰'],
      birthTime: '1995-03-08 08:30',
      currentDayun: { ganZhi: today.dayun?.ganZhi, startYear: today.dayun?.startYear, endYear: today.dayun?.endYear, startAge: 30 },
      currentLiuNian: { ganZhi: '乙巳', year: 2025 },
      currentLiuYue: { ganZhi: '壬午', name: '芒种' },
      currentLiuRi: { year: 2025, month: 6, day: 15, zhu: oracleDayPillar('2025-06-15') },
      gender: 'female',
      isSolarTime: false,
      nickName: '林清远',
    });
    expect(snapshot.currentLiuYue.dateTime).toMatch(/^2025-06-05 \d{2}:\d{2}:\d{2}$/);
    expect(snapshot.daYunArray.length).toBeGreaterThan(0);
    for (const decade of snapshot.daYunArray) expect(Object.keys(decade)).toEqual(['endYear', 'ganZhi', 'startAge', 'startYear']);

    const cards = baziReportCards(snapshot);
    expect(cards.map((card) => [card.type, card.layer, card.index])).toEqual([
      ['bazi_analysis', 'natal', '0'],
      ['dayun_analysis', 'dayun', today.dayun?.ganZhi],
      ['liunian_analysis', 'liunian', '2025'],
      ['liuyue_analysis', 'liuyue', snapshot.currentLiuYue.dateTime],
      ['liuri_analysis', 'liuri', '2025-6-15'],
    ]);
    expect(cards[1]?.context).toBe(`${today.dayun?.ganZhi} · ${today.dayun?.startYear}\u2013${today.dayun?.endYear}`);
    expect(cards[2]).toMatchObject({ context: '乙巳 · 2025', aliases: ['乙巳'] });
    expect(cards[3]).toMatchObject({ context: '壬午 · 2025-06-05', aliases: ['2025-6'] });
    expect(cards[4]).toMatchObject({ context: `${oracleDayPillar('2025-06-15')} · 2025-6-15`, aliases: ['2025-06-15'] });
    expect(shownBaziReportCards(cards, 0)).toHaveLength(5);
    expect(shownBaziReportCards(cards, 7).map((card) => card.layer)).toEqual(['natal', 'dayun', 'liunian', 'liuyue']);
  });

  it('takes the periods selected on the chart', () => {
    const context: FortuneContext = {
      recordId: 'demo-1',
      periods: [
        { level: 'dayun', ganZhi: '癸未', label: '2034', startDate: '2034-01-01', endDate: '2043-12-31', dateTime: '' },
        { level: 'liunian', ganZhi: '甲寅', label: '2034', startDate: '2034-02-04', endDate: '2035-02-03', dateTime: '' },
        { level: 'liuyue', ganZhi: '丁卯', label: '惊蛰', startDate: '2024-03-05', endDate: '2024-04-03', dateTime: '2024-03-05 10:22:56' },
        { level: 'liuri', ganZhi: '丙寅', label: '1/9', startDate: '2025-01-09', endDate: '2025-01-09', dateTime: '2025-01-09 00:00:00' },
      ],
    };
    const snapshot = baziReportSnapshot(record(), context, NOW)!;
    expect(snapshot.currentDayun).toEqual({ endYear: 2043, ganZhi: '癸未', startAge: 40, startYear: 2034 });
    expect(snapshot.currentLiuNian).toEqual({ ganZhi: '甲寅', year: 2034 });
    expect(snapshot.currentLiuYue).toEqual({ dateTime: '2024-03-05 10:22:56', ganZhi: '丁卯', name: '惊蛰' });
    expect(snapshot.currentLiuRi).toEqual({ day: 9, month: 1, year: 2025, zhu: '丙寅' });
    const cards = baziReportCards(snapshot);
    expect(cards[3]).toMatchObject({ index: '2024-03-05 10:22:56', aliases: ['2024-3'] });
    expect(cards[4]).toMatchObject({ index: '2025-1-9', aliases: ['2025-01-09'] });
  });

  it.each<[string, Partial<ReturnType<typeof demoChartRecord>>]>([
    ['an unknown birth time', { isUnknownTime: true }],
    ['seven characters', { bazi: '乙亥 己卯 戊戌 丙' }],
    ['a branch where a stem belongs', { bazi: '乙亥 己卯 戊戌 辰丙' }],
    ['no birth date', { birthDate: '—' }],
  ])('gives no snapshot for %s', (_name, overrides) => {
    expect(baziReportSnapshot(record(overrides), null, NOW)).toBeNull();
  });

  it('gives no snapshot when a selected period is no stem-branch pair or its years run backwards', () => {
    const period = (level: 'dayun' | 'liunian', ganZhi: string, startDate: string, endDate: string) => ({ recordId: 'demo-1', periods: [{ level, ganZhi, label: '', startDate, endDate, dateTime: '' }] });
    expect(baziReportSnapshot(record(), period('dayun', '甲', '2034-01-01', '2043-12-31'), NOW)).toBeNull();
    expect(baziReportSnapshot(record(), period('dayun', '甲子', '2044-01-01', '2043-12-31'), NOW)).toBeNull();
    expect(baziReportSnapshot(record(), period('liunian', '甲子', 'soon', ''), NOW)).toBeNull();
  });
});

describe('matchingBaziReport', () => {
  const cards = baziReportCards(baziReportSnapshot(record(), null, NOW)!);
  const [natal, , year, month, day] = cards as [(typeof cards)[0], (typeof cards)[0], (typeof cards)[0], (typeof cards)[0], (typeof cards)[0]];

  it('picks the newest report of the card on this chart', () => {
    const reports = [report({ id: 3, status: -1 }), report({ id: 9, status: 1 }), report({ id: 12, baziId: 8 }), report({ id: 5, reportType: 'dayun_analysis' })];
    expect(matchingBaziReport(reports, natal, 7)?.id).toBe(9);
  });

  it('matches a year by its stem-branch and a month by year-month', () => {
    expect(matchingBaziReport([report({ id: 4, reportType: 'liunian_analysis', reportIndex: '乙巳' })], year, 7)?.id).toBe(4);
    expect(matchingBaziReport([report({ id: 6, reportType: 'liuyue_analysis', reportIndex: '2025-6' })], month, 7)?.id).toBe(6);
    expect(matchingBaziReport([report({ id: 6, reportType: 'liuyue_analysis', reportIndex: '2025-7' })], month, 7)).toBeNull();
  });

  it('matches a daily report by its date, on the own record only', () => {
    const daily = [report({ id: 8, baziId: 0, reportType: 'liuri_analysis', reportIndex: '2025-06-15' })];
    expect(matchingBaziReport(daily, day, 0)?.id).toBe(8);
    expect(matchingBaziReport(daily, day, 7)).toBeNull();
    const january = baziReportCards(
      baziReportSnapshot(record(), { recordId: 'demo-1', periods: [{ level: 'liuri', ganZhi: '丙寅', label: '', startDate: '2025-01-09', endDate: '', dateTime: '' }] }, NOW)!,
    )[4]!;
    expect(january.index).toBe('2025-1-9');
    expect(matchingBaziReport([report({ id: 2, baziId: 0, reportType: 'liuri_analysis', reportIndex: '2025-01-09' })], january, 0)?.id).toBe(2);
  });

  it('lists the history of the chart newest first, daily reports only on the own record', () => {
    const reports = [report({ id: 1 }), report({ id: 3, baziId: 8 }), report({ id: 2, baziId: 0, reportType: 'liuri_analysis' }), report({ id: 4 })];
    expect(baziReportHistory(reports, 7).map((r) => r.id)).toEqual([4, 1]);
    expect(baziReportHistory(reports, 0).map((r) => r.id)).toEqual([2]);
    expect(baziReportHistory(reports, null)).toEqual([]);
  });
});

describe('the poll', () => {
  it('watches the reports with status 0 or 1, sorted as texts', () => {
    const reports = [report({ id: 12, status: 1 }), report({ id: 3, status: 0, reportType: 'dayun_analysis' }), report({ id: 4, status: 2 }), report({ id: 5, status: 3 })];
    expect(baziReportWatchKey(reports)).toBe('12:bazi_analysis,3:dayun_analysis');
    expect(watchedReports('12:bazi_analysis,3:dayun_analysis,0:x,7:')).toEqual([
      { reportId: 12, reportType: 'bazi_analysis' },
      { reportId: 3, reportType: 'dayun_analysis' },
    ]);
    expect(watchedReports('')).toEqual([]);
  });
});

describe('statuses', () => {
  it.each<[number, boolean, string, string]>([
    [2, true, 'baziReports.completed', 'baziReports.completed'],
    [1, true, 'baziReports.generating', 'baziReports.generating'],
    [0, true, 'baziReports.generating', 'baziReports.generating'],
    [0, false, 'baziReports.notGenerated', 'baziReports.generating'],
    [-1, true, 'ziweiDesktop.reportFailed', 'ziweiDesktop.reportFailed'],
    [3, true, 'baziReports.notGenerated', 'baziReports.notGenerated'],
    [-2, true, 'baziReports.notGenerated', 'baziReports.notGenerated'],
  ])('status %s (report %s): card %s, history %s', (status, hasReport, card, history) => {
    expect(cardStatusKey(status, hasReport)).toBe(card);
    expect(historyStatusKey(status)).toBe(history);
  });
});

describe('baziReportErrorText', () => {
  const t = (key: string) => `<${key}>`;
  it.each<[string, unknown, string, boolean]>([
    ['a lost session', new Error('AUTH_EXPIRED'), '<record.sessionExpired>', true],
    ['a changed session', 'AUTH_SESSION_CHANGED', '<record.sessionChanged>', false],
    ['a server text', new Error('余额不足'), '余额不足', false],
    ['240 characters', 'x'.repeat(240), 'x'.repeat(240), false],
    ['241 characters', 'x'.repeat(241), '<fallback>', false],
    ['an object', { code: 1 }, '<fallback>', false],
    ['an empty text', '  ', '<fallback>', false],
    ['nothing', undefined, '<fallback>', false],
  ])('%s', (_name, failure, text, expired) => {
    const onExpired = vi.fn();
    expect(baziReportErrorText(failure, 'fallback', t, onExpired)).toBe(text);
    expect(onExpired).toHaveBeenCalledTimes(expired ? 1 : 0);
  });
});

describe('baziReportRequestGate', () => {
  it.each<[string, boolean, number | null, boolean, string, string | null]>([
    ['signed out', false, 0, true, 'bazi_analysis', 'baziReports.signInTitle'],
    ['a sample or unsaved record', true, null, true, 'bazi_analysis', 'baziReports.saveTitle'],
    ['an incomplete chart', true, 7, false, 'bazi_analysis', 'baziReports.invalidChart'],
    ['a daily report on another chart', true, 7, true, 'liuri_analysis', 'baziReports.dailySelfOnly'],
    ['a daily report on the own chart', true, 0, true, 'liuri_analysis', null],
    ['a natal report on another chart', true, 7, true, 'bazi_analysis', null],
  ])('%s', (_name, hasSession, chartId, hasSnapshot, type, gate) => {
    expect(baziReportRequestGate(hasSession, chartId, hasSnapshot, { type })).toBe(gate);
  });
});
