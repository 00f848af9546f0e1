// The ziwei reports panel's rules, free of React: which chart a report
// belongs to, the birth data sent with it, the four report cards and the
// texts of titles, states and failures.
import { calculationWallClock, type ChartRecord } from '../bazi/engine';
import type { DesktopZiweiReportSummary, ZiweiBirthInfoInput } from '../host/types';
import { reportCreatedLabel, reportFailureText, REPORT_ERROR_TEXT_LIMIT, type Translate } from '../reports/chartReportCycle';
import type { ZiweiChart } from './ziweiChart';

export type ZiweiReportLayer = 'natal' | 'decadal' | 'yearly' | 'monthly';

export const ZIWEI_REPORT_TYPES = ['ziwei_analysis', 'ziwei_dayun_analysis', 'ziwei_liunian_analysis', 'ziwei_liuyue_analysis'] as const;
export type ZiweiReportType = (typeof ZIWEI_REPORT_TYPES)[number];

export interface ZiweiReportCard {
  readonly type: ZiweiReportType;
  readonly layer: ZiweiReportLayer;
  readonly index: string;
  readonly descriptionKey: 'descNatal' | 'descDayun' | 'descLiunian' | 'descLiuyue';
}

/** Layer → key under `ziwei:controls.` (the yearly layer is "annual"). */
export const ZIWEI_LAYER_LABEL_KEYS: Readonly<Record<ZiweiReportLayer, string>> = {
  natal: 'natal',
  decadal: 'decadal',
  yearly: 'annual',
  monthly: 'monthly',
};

export type ZiweiReportRecord = ChartRecord;

/** 0 for the account's own record, the saved record's server id, or null when not saved. */
export function ziweiReportBaziId(record: Pick<ChartRecord, 'isDefault' | 'serverId'>): number | null {
  if (record.isDefault) return 0;
  const id = record.serverId;
  return typeof id === 'number' && Number.isSafeInteger(id) && id >= 1 ? id : null;
}

const WALL_CLOCK = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2})$/;

/** The birth data a report request carries, or null without a usable birth time. */
export function ziweiBirthInfoFromRecord(record: ZiweiReportRecord, dayDivide: string): ZiweiBirthInfoInput | null {
  if (record.isUnknownTime) return null;
  const match = WALL_CLOCK.exec(calculationWallClock(record));
  if (!match) return null;
  const [year, month, day, hour] = match.slice(1, 5).map(Number) as [number, number, number, number];
  const longitude = record.birthLongitude;
  return {
    day,
    dayDivide,
    gender: record.gender === '女' ? 'female' : 'male',
    hour,
    isUnknownTime: false,
    ...(typeof longitude === 'number' && Number.isFinite(longitude) ? { longitude } : {}),
    month,
    name: record.name,
    year,
  };
}

const DATE_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** The four cards for the chart and the analysis date (its year and month, else today's). */
export function ziweiReportCards(chart: Pick<ZiweiChart, 'palaces' | 'horoscope'>, targetDate: string, now: Date = new Date()): ZiweiReportCard[] {
  const match = DATE_KEY.exec(targetDate);
  const year = match ? Number(match[1]) : now.getFullYear();
  const month = match ? Number(match[2]) : now.getMonth() + 1;
  const decadalBranch = chart.horoscope.decadal.earthlyBranch;
  const decadal = chart.palaces.find((palace) => palace.earthlyBranch === decadalBranch);
  return [
    { type: 'ziwei_analysis', layer: 'natal', index: '0', descriptionKey: 'descNatal' },
    { type: 'ziwei_dayun_analysis', layer: 'decadal', index: String(decadal ? decadal.decadal.min : 0), descriptionKey: 'descDayun' },
    { type: 'ziwei_liunian_analysis', layer: 'yearly', index: String(year), descriptionKey: 'descLiunian' },
    { type: 'ziwei_liuyue_analysis', layer: 'monthly', index: `${year}-${month}`, descriptionKey: 'descLiuyue' },
  ];
}

export function ziweiLayerLabel(t: Translate, layer: ZiweiReportLayer): string {
  return t(`ziwei:controls.${ZIWEI_LAYER_LABEL_KEYS[layer]}`);
}

/** A card's title, with the given report index. */
export function ziweiReportCardTitle(t: Translate, card: Pick<ZiweiReportCard, 'layer' | 'index'>): string {
  const label = ziweiLayerLabel(t, card.layer);
  if (card.layer === 'natal') return label;
  if (card.layer === 'decadal') return t('ziweiDesktop.decadalReportTitle', { type: label, age: card.index, count: Number(card.index) });
  return `${label} \u00b7 ${card.index}`;
}

export function ziweiReportStatusText(t: Translate, status: number): string {
  if (status === 2) return t('ziwei:status.completed', { defaultValue: '已完成' });
  if (status === 1) return t('ziwei:result.generating', { defaultValue: '正在生成报告...' });
  if (status === -1) return t('ziweiDesktop.reportFailed');
  return t('ziwei:result.notGenerated', { defaultValue: '尚未生成' });
}

/** The newest listed report of a card for the chart, if any. */
export function existingZiweiReport(
  reports: readonly DesktopZiweiReportSummary[],
  card: Pick<ZiweiReportCard, 'type' | 'index'>,
  baziId: number | null,
): DesktopZiweiReportSummary | undefined {
  let best: DesktopZiweiReportSummary | undefined;
  for (const report of reports) {
    if (report.reportType !== card.type || report.reportIndex !== card.index || baziId === null || report.baziId !== baziId) continue;
    if (!best || report.id > best.id) best = report;
  }
  return best;
}

/** The ids of reports being written, sorted as numbers and joined: the poll cycle's key. */
export function ziweiWatchKey(reports: readonly DesktopZiweiReportSummary[]): string {
  return reports
    .filter((report) => report.status === 1)
    .map((report) => report.id)
    .sort((a, b) => a - b)
    .join(',');
}

/** The progress questions a watch key names. */
export function ziweiWatchedReports(key: string): { reportId: number }[] {
  return key
    .split(',')
    .map(Number)
    .filter((id) => Number.isSafeInteger(id) && id > 0)
    .map((reportId) => ({ reportId }));
}

/** Reports held already are replaced in place; new ones are appended in order. */
export function mergeZiweiReports(
  current: readonly DesktopZiweiReportSummary[],
  incoming: readonly DesktopZiweiReportSummary[],
): DesktopZiweiReportSummary[] {
  const out = [...current];
  const positions = new Map(out.map((report, index) => [report.id, index]));
  for (const report of incoming) {
    const at = positions.get(report.id);
    if (at === undefined) {
      positions.set(report.id, out.length);
      out.push(report);
    } else out[at] = report;
  }
  return out;
}

/** The chart's history: its reports that exist on the service, newest first. */
export function ziweiHistory(reports: readonly DesktopZiweiReportSummary[], baziId: number | null): DesktopZiweiReportSummary[] {
  if (baziId === null) return [];
  return reports.filter((report) => report.baziId === baziId && report.status !== 0).sort((a, b) => b.id - a.id);
}

export const ZIWEI_ERROR_TEXT_LIMIT = REPORT_ERROR_TEXT_LIMIT;

/** A failure's text for the user; `AUTH_EXPIRED` also ends the session. */
export function ziweiFailureText(t: Translate, failure: unknown, fallback: string, onSessionExpired: () => void): string {
  return reportFailureText(t, failure, fallback, onSessionExpired);
}

/** Two-digit day, short month and year in the interface language; "" for no date. */
export const ziweiReportDate = reportCreatedLabel;
