// The rules of the bazi reports panel, free of React: which chart a report is
// about, the chart snapshot the service needs, the five cards, which existing
// report answers a card, what the poll watches and how failures read.
import type { FortuneContext, FortunePeriod, FortunePeriodLevel } from '../canvasTypes';
import { calculationWallClock } from '../engine/chart';
import { buildFortuneModel, currentFortuneIndices, fortuneDays, fortuneMonths, fortuneYears } from '../engine/fortune';
import type { ChartRecord, FortuneCell } from '../engine/types';
import type { BaziReportDaYunInput, BaziReportUserSnapshotInput, DesktopBaziReportSummary } from '../../host/types';
import { reportFailureText, type Translate } from '../../reports/chartReportCycle';

export type BaziReportLayer = 'natal' | 'dayun' | 'liunian' | 'liuyue' | 'liuri';

export interface BaziReportCard {
  type: string;
  layer: BaziReportLayer;
  /** The `reportIndex` a request sends. */
  index: string;
  /** A line naming the period; null for the natal card. */
  context: string | null;
  /** Other indexes an existing report of this period may be listed under. */
  aliases: string[];
}

export const DAILY_REPORT_TYPE = 'liuri_analysis';
export const REPORT_SEPARATOR = ' · ';
const MAX_SAFE_ID = Number.MAX_SAFE_INTEGER;

const STEMS = '甲乙丙丁戊己庚辛壬癸';
const BRANCHES = '子丑寅卯辰巳午未申酉戌亥';
const PAIR = new RegExp(`^[${STEMS}][${BRANCHES}]$`);
const EIGHT = new RegExp(`^([${STEMS}][${BRANCHES}]){4}$`);
const WALL_CLOCK = /^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}$/;

export const isStemBranch = (text: unknown): text is string => typeof text === 'string' && PAIR.test(text);

/** The chart a report names: 0 for the account's own record, else its service id; null when not on the service. */
export function baziReportChartId(record: Pick<ChartRecord, 'isDefault' | 'serverId'>, recordSource: string): number | null {
  if (recordSource !== 'server') return null;
  if (record.isDefault) return 0;
  const id = record.serverId;
  return typeof id === 'number' && Number.isInteger(id) && id >= 1 && id <= MAX_SAFE_ID ? id : null;
}

export interface DateParts {
  year: number;
  month: number;
  day: number;
}

/** Year (1900–2200), month and day of a text beginning with a real calendar date. */
export function reportDateParts(text: unknown): DateParts | null {
  if (typeof text !== 'string') return null;
  const match = /^(\d{4})-(\d{1,2})-(\d{1,2})/.exec(text.trim());
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  if (year < 1900 || year > 2200 || month < 1 || month > 12 || day < 1) return null;
  const days = [31, year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1] ?? 0;
  return day <= days ? { year, month, day } : null;
}

/** The date as 2024-3-5, or the trimmed text when it names no date. */
export function shortReportDate(text: string): string {
  const parts = reportDateParts(text);
  return parts ? `${parts.year}-${parts.month}-${parts.day}` : text.trim();
}

const pad2 = (value: number) => String(value).padStart(2, '0');

export interface TodayPeriods {
  dayun: FortuneCell | null;
  year: FortuneCell | null;
  month: FortuneCell | null;
  day: FortuneCell | null;
}

/** Today's luck pillar, year, solar-term month and day on the record's chart. */
export function todayFortunePeriods(record: ChartRecord, now: Date = new Date()): TodayPeriods {
  const none: TodayPeriods = { dayun: null, year: null, month: null, day: null };
  const model = buildFortuneModel(record);
  if (!model) return none;
  const indices = currentFortuneIndices(model, now);
  const dayun = model.decades[indices.decade] ?? null;
  if (!dayun) return none;
  const year = fortuneYears(model, dayun)[indices.year] ?? null;
  if (!year || year.year === undefined) return { ...none, dayun };
  const month = fortuneMonths(model.dayStem, year.year)[indices.month] ?? null;
  if (!month) return { ...none, dayun, year };
  const day = fortuneDays(model.dayStem, month)[indices.day] ?? null;
  return { dayun, year, month, day };
}

const firstYear = (text: string | undefined): number => (typeof text === 'string' && /^\d{4}/.test(text) ? Number(text.slice(0, 4)) : Number.NaN);
const nonEmpty = (text: string | undefined | null): string | undefined => (typeof text === 'string' && text !== '' ? text : undefined);

/** The chart as the service needs it with a request, or null when any part is missing. */
export function baziReportSnapshot(record: ChartRecord, fortuneContext: FortuneContext | null | undefined, now: Date = new Date()): BaziReportUserSnapshotInput | null {
  if (record.isUnknownTime) return null;
  const characters = (typeof record.bazi === 'string' ? record.bazi : '').replace(/\s+/gu, '');
  if (!EIGHT.test(characters)) return null;
  const wallClock = calculationWallClock(record);
  if (!WALL_CLOCK.test(wallClock)) return null;
  const birthTime = wallClock.replace('T', ' ');
  const model = buildFortuneModel(record);
  if (!model) return null;

  const today = todayFortunePeriods(record, now);
  const selected = (level: FortunePeriodLevel): FortunePeriod | undefined => fortuneContext?.periods?.find((period) => period.level === level);
  const dayunPeriod = selected('dayun');
  const yearPeriod = selected('liunian');
  const monthPeriod = selected('liuyue');
  const dayPeriod = selected('liuri');

  const dayunGanZhi = dayunPeriod?.ganZhi ?? today.dayun?.ganZhi;
  const startYear = dayunPeriod ? firstYear(dayunPeriod.startDate) : (today.dayun?.startYear ?? Number.NaN);
  const endYear = dayunPeriod ? firstYear(dayunPeriod.endDate) : (today.dayun?.endYear ?? Number.NaN);
  const yearGanZhi = yearPeriod?.ganZhi ?? today.year?.ganZhi;
  const year = yearPeriod ? firstYear(yearPeriod.startDate) : (today.year?.year ?? Number.NaN);
  const monthGanZhi = monthPeriod?.ganZhi ?? today.month?.ganZhi;
  const monthDateTime =
    nonEmpty(monthPeriod?.dateTime) ?? nonEmpty(today.month?.dateTime) ?? (nonEmpty(monthPeriod?.startDate) ? `${monthPeriod?.startDate} 00:00:00` : undefined);
  const monthName = nonEmpty(monthPeriod?.label) ?? nonEmpty(today.month?.label) ?? '';
  const dayGanZhi = dayPeriod?.ganZhi ?? today.day?.ganZhi;
  const dayParts = reportDateParts(dayPeriod?.dateTime) ?? reportDateParts(dayPeriod?.startDate) ?? reportDateParts(today.day?.dateTime);

  if (![dayunGanZhi, yearGanZhi, monthGanZhi, dayGanZhi].every(isStemBranch)) return null;
  if (!Number.isInteger(startYear) || !Number.isInteger(endYear) || startYear > endYear || !Number.isInteger(year)) return null;
  if (!monthDateTime || !reportDateParts(monthDateTime) || !dayParts) return null;

  const daYunArray: BaziReportDaYunInput[] = model.decades
    .filter((cell) => isStemBranch(cell.ganZhi) && [cell.startAge, cell.startYear, cell.endYear].every((value) => Number.isInteger(value)))
    .map((cell) => ({ endYear: cell.endYear as number, ganZhi: cell.ganZhi, startAge: cell.startAge as number, startYear: cell.startYear as number }));
  if (daYunArray.length === 0) return null;

  const birthYear = Number(birthTime.slice(0, 4));
  return {
    bazi: Array.from(characters),
    birthTime,
    currentDayun: { endYear, ganZhi: dayunGanZhi as string, startAge: Math.max(1, startYear - birthYear + 1), startYear },
    currentLiuNian: { ganZhi: yearGanZhi as string, year },
    currentLiuRi: { day: dayParts.day, month: dayParts.month, year: dayParts.year, zhu: dayGanZhi as string },
    currentLiuYue: { dateTime: monthDateTime, ganZhi: monthGanZhi as string, name: monthName },
    daYunArray,
    gender: record.gender === '女' ? 'female' : 'male',
    isSolarTime: record.isSolarTime === true,
    nickName: record.name,
  };
}

/** The five cards of a snapshot, in their order. */
export function baziReportCards(snapshot: BaziReportUserSnapshotInput): BaziReportCard[] {
  const { currentDayun, currentLiuNian, currentLiuYue, currentLiuRi } = snapshot;
  const monthParts = reportDateParts(currentLiuYue.dateTime);
  const dayIndex = `${currentLiuRi.year}-${currentLiuRi.month}-${currentLiuRi.day}`;
  return [
    { type: 'bazi_analysis', layer: 'natal', index: '0', context: null, aliases: [] },
    {
      type: 'dayun_analysis',
      layer: 'dayun',
      index: currentDayun.ganZhi,
      context: `${currentDayun.ganZhi}${REPORT_SEPARATOR}${currentDayun.startYear}\u2013${currentDayun.endYear}`,
      aliases: [],
    },
    {
      type: 'liunian_analysis',
      layer: 'liunian',
      index: String(currentLiuNian.year),
      context: `${currentLiuNian.ganZhi}${REPORT_SEPARATOR}${currentLiuNian.year}`,
      aliases: [currentLiuNian.ganZhi],
    },
    {
      type: 'liuyue_analysis',
      layer: 'liuyue',
      index: currentLiuYue.dateTime,
      context: `${currentLiuYue.ganZhi}${REPORT_SEPARATOR}${currentLiuYue.dateTime.slice(0, 10)}`,
      aliases: monthParts ? [`${monthParts.year}-${monthParts.month}`] : [],
    },
    {
      type: DAILY_REPORT_TYPE,
      layer: 'liuri',
      index: dayIndex,
      context: `${currentLiuRi.zhu}${REPORT_SEPARATOR}${dayIndex}`,
      aliases: [`${currentLiuRi.year}-${pad2(currentLiuRi.month)}-${pad2(currentLiuRi.day)}`],
    },
  ];
}

/** The cards a chart shows: the daily card only on the account's own record. */
export function shownBaziReportCards(cards: readonly BaziReportCard[], chartId: number | null): BaziReportCard[] {
  return chartId === 0 ? [...cards] : cards.filter((card) => card.type !== DAILY_REPORT_TYPE);
}

const newestFirst = (a: DesktopBaziReportSummary, b: DesktopBaziReportSummary) => b.id - a.id;

/** The newest of the chart's reports that answers the card, or null. */
export function matchingBaziReport(reports: readonly DesktopBaziReportSummary[], card: BaziReportCard, chartId: number | null): DesktopBaziReportSummary | null {
  const matches = reports.filter((report) => {
    if (report.reportType !== card.type) return false;
    if (card.type === DAILY_REPORT_TYPE) return chartId === 0 && shortReportDate(report.reportIndex) === shortReportDate(card.index);
    return report.baziId === chartId && (report.reportIndex === card.index || card.aliases.includes(report.reportIndex));
  });
  return [...matches].sort(newestFirst)[0] ?? null;
}

/** The chart's own reports for the history, newest first. */
export function baziReportHistory(reports: readonly DesktopBaziReportSummary[], chartId: number | null): DesktopBaziReportSummary[] {
  if (chartId === null) return [];
  return reports
    .filter((report) => (report.reportType === DAILY_REPORT_TYPE ? chartId === 0 : report.baziId === chartId))
    .sort(newestFirst);
}

/** The reports still being written, as "id:type" texts sorted and joined; "" when none. */
export function baziReportWatchKey(reports: readonly DesktopBaziReportSummary[]): string {
  return reports
    .filter((report) => report.status === 0 || report.status === 1)
    .map((report) => `${report.id}:${report.reportType}`)
    .sort()
    .join(',');
}

/** The reports a watch key names that a progress request can ask about. */
export function watchedReports(key: string): { reportId: number; reportType: string }[] {
  if (!key) return [];
  return key.split(',').flatMap((entry) => {
    const colon = entry.indexOf(':');
    const reportId = Number(entry.slice(0, colon));
    const reportType = entry.slice(colon + 1);
    return colon > 0 && Number.isInteger(reportId) && reportId >= 1 && reportType !== '' ? [{ reportId, reportType }] : [];
  });
}

/**
 * Why a card's request cannot be made, as the notice's key, or null when the
 * confirmation may open. Signed out comes first, then an unsaved chart, a
 * chart without a snapshot and a daily report on another chart.
 */
export function baziReportRequestGate(hasSession: boolean, chartId: number | null, hasSnapshot: boolean, card: Pick<BaziReportCard, 'type'>): string | null {
  if (!hasSession) return 'baziReports.signInTitle';
  if (chartId === null) return 'baziReports.saveTitle';
  if (!hasSnapshot) return 'baziReports.invalidChart';
  if (card.type === DAILY_REPORT_TYPE && chartId !== 0) return 'baziReports.dailySelfOnly';
  return null;
}

/** What a failed command says to the user; a lost session also signs out. */
export function baziReportErrorText(failure: unknown, fallbackKey: string, t: Translate, onSessionExpired: () => void): string {
  return reportFailureText(t, failure, t(fallbackKey), onSessionExpired);
}

/** The status line of a card; an unknown status (3 included) is "not written". */
export function cardStatusKey(status: number, hasReport: boolean): string {
  if (status === 2) return 'baziReports.completed';
  if (status === 1 || (status === 0 && hasReport)) return 'baziReports.generating';
  if (status === -1) return 'ziweiDesktop.reportFailed';
  return 'baziReports.notGenerated';
}

/** The status of a history row; only statuses still being polled read as generating. */
export function historyStatusKey(status: number): string {
  if (status === 2) return 'baziReports.completed';
  if (status === -1) return 'ziweiDesktop.reportFailed';
  if (status === 0 || status === 1) return 'baziReports.generating';
  return 'baziReports.notGenerated';
}
