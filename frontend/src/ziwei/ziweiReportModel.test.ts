import { describe, expect, it, vi } from 'vitest';
import { toChartRecord, type ChartRecord } from '../bazi/engine';
import { desktopRecord, recordBornAt } from '../bazi/engine/testFixtures';
import type { DesktopZiweiReportSummary } from '../host/types';
import { buildZiweiChart, parseAnalysisDate } from './ziweiChart';
import {
  existingZiweiReport,
  mergeZiweiReports,
  ziweiBirthInfoFromRecord,
  ziweiFailureText,
  ziweiHistory,
  ziweiReportBaziId,
  ziweiReportCards,
  ziweiReportCardTitle,
  ziweiReportStatusText,
  ziweiWatchKey,
} from './ziweiReportModel';

const TEXTS: Record<string, string> = {
  'ziwei:controls.natal': '本命',
  'ziwei:controls.decadal': '大限',
  'ziwei:controls.annual': '流年',
  'ziwei:controls.monthly': '流月',
  'ziweiDesktop.decadalReportTitle': '{{type}} · {{age}} 岁起',
  'ziweiDesktop.reportFailed': '生成失败',
  'record.sessionExpired': 'expired',
  'record.sessionChanged': 'changed',
};
const t = (key: string, options?: Record<string, unknown>) => {
  const text = TEXTS[key] ?? (typeof options?.defaultValue === 'string' ? options.defaultValue : key);
  return text.replace(/\{\{(\w+)\}\}/g, (_, name: string) => String(options?.[name] ?? ''));
};

function record(wallClock: string, overrides: Partial<Parameters<typeof desktopRecord>[0]> = {}): ChartRecord {
  return toChartRecord(recordBornAt(wallClock, 'Asia/Shanghai', overrides));
}

function report(fields: Partial<DesktopZiweiReportSummary>): DesktopZiweiReportSummary {
  return { baziId: 7, baziName: null, createdAt: null, estimatedEndTime: null, id: 1, reportIndex: '0', reportType: 'ziwei_analysis', status: 2, title: null, ...fields };
}

describe('chart ids and birth data', () => {
  it.each([
    [{ isDefault: true, serverId: null }, 0],
    [{ isDefault: false, serverId: 42 }, 42],
    [{ isDefault: false, serverId: 2 ** 53 - 1 }, 2 ** 53 - 1],
    [{ isDefault: false, serverId: 2 ** 53 }, null],
    [{ isDefault: false, serverId: 0 }, null],
    [{ isDefault: false, serverId: 1.5 }, null],
    [{ isDefault: false, serverId: null }, null],
  ])('%j → %j', (fields, id) => expect(ziweiReportBaziId(fields)).toBe(id));

  it('reads the wall clock, gender and longitude of a record', () => {
    const info = ziweiBirthInfoFromRecord(record('1990-05-17T11:30', { gender: 'female', birthLongitude: 121.5, name: 'Lin' }), 'current');
    expect(info).toEqual({ day: 17, dayDivide: 'current', gender: 'female', hour: 11, isUnknownTime: false, longitude: 121.5, month: 5, name: 'Lin', year: 1990 });
    expect(ziweiBirthInfoFromRecord(record('1990-05-17T11:30'), 'forward')).not.toHaveProperty('longitude');
    expect(ziweiBirthInfoFromRecord(record('1990-05-17T11:30', { isUnknownTime: true }), 'forward')).toBeNull();
    expect(ziweiBirthInfoFromRecord(toChartRecord(desktopRecord({ birthTime: null })), 'forward')).toBeNull();
  });
});

describe('report cards', () => {
  // Born 1988-03-12 03:30 (metal 4): on 2026-02-15 the decade starting at 34 is running.
  const chart = buildZiweiChart(parseAnalysisDate('2026-02-15'), '1988-03-12 03:30', 'forward', '女');

  it('takes the year and month of the analysis date and the running decade', () => {
    const cards = ziweiReportCards(chart, '2026-02-15');
    expect(cards.map((card) => [card.type, card.layer, card.index, card.descriptionKey])).toEqual([
      ['ziwei_analysis', 'natal', '0', 'descNatal'],
      ['ziwei_dayun_analysis', 'decadal', '34', 'descDayun'],
      ['ziwei_liunian_analysis', 'yearly', '2026', 'descLiunian'],
      ['ziwei_liuyue_analysis', 'monthly', '2026-2', 'descLiuyue'],
    ]);
    expect(cards.map((card) => ziweiReportCardTitle(t, card))).toEqual(['本命', '大限 · 34 岁起', '流年 · 2026', '流月 · 2026-2']);
  });

  it('falls back to the current month for a malformed date and to 0 without a decade palace', () => {
    const cards = ziweiReportCards({ palaces: [], horoscope: chart.horoscope }, 'soon', new Date(2030, 10, 3));
    expect(cards.map((card) => card.index)).toEqual(['0', '0', '2030', '2030-11']);
  });

  it('status texts', () => {
    expect([2, 1, -1, 0, 3].map((status) => ziweiReportStatusText(t, status))).toEqual(['已完成', '正在生成报告...', '生成失败', '尚未生成', '尚未生成']);
  });
});

describe('report lists', () => {
  const card = { type: 'ziwei_liunian_analysis' as const, index: '2026' };

  it('a card shows the newest report of exactly its type, index and chart', () => {
    const reports = [
      report({ id: 3, reportType: 'ziwei_liunian_analysis', reportIndex: '2026' }),
      report({ id: 9, reportType: 'ziwei_liunian_analysis', reportIndex: '2026', status: 1 }),
      report({ id: 12, reportType: 'ziwei_liunian_analysis', reportIndex: '2025' }),
      report({ id: 15, reportType: 'ziwei_liunian_analysis', reportIndex: '2026', baziId: 8 }),
    ];
    expect(existingZiweiReport(reports, card, 7)?.id).toBe(9);
    expect(existingZiweiReport(reports, card, null)).toBeUndefined();
  });

  it('watches reports being written, merges pages and lists the chart history newest first', () => {
    const held = [report({ id: 20, status: 1 }), report({ id: 3, status: 1, baziId: 8 }), report({ id: 5 }), report({ id: 6, status: 0 })];
    expect(ziweiWatchKey(held)).toBe('3,20');
    const merged = mergeZiweiReports(held, [report({ id: 5, title: 'new' }), report({ id: 30 })]);
    expect(merged.map((item) => item.id)).toEqual([20, 3, 5, 6, 30]);
    expect(merged[2]?.title).toBe('new');
    expect(ziweiHistory(merged, 7).map((item) => item.id)).toEqual([30, 20, 5]);
    expect(ziweiHistory(merged, null)).toEqual([]);
  });

  it('failure texts', () => {
    const expired = vi.fn();
    expect(ziweiFailureText(t, new Error('AUTH_EXPIRED'), 'fallback', expired)).toBe('expired');
    expect(expired).toHaveBeenCalledTimes(1);
    expect(ziweiFailureText(t, 'AUTH_SESSION_CHANGED', 'fallback', expired)).toBe('changed');
    expect(ziweiFailureText(t, new Error('额度不足'), 'fallback', expired)).toBe('额度不足');
    expect(ziweiFailureText(t, new Error('x'.repeat(241)), 'fallback', expired)).toBe('fallback');
    expect(ziweiFailureText(t, {}, 'fallback', expired)).toBe('fallback');
    expect(ziweiFailureText(t, '', 'fallback', expired)).toBe('fallback');
  });
});
