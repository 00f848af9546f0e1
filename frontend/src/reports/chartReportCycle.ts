// What the chart report panels (bazi and ziwei) share, free of React: reading
// a round of progress answers, the placeholder of a queued report, failure
// texts and the created date.
import { matchesErrorCode } from '../host/invoke';
import type { BaziGenerateReportSummary, DesktopBaziReportSummary, DesktopZiweiReportProgress } from '../host/types';
import { dateTimeFormat } from '../shared/intlFormats';

/** How often the reports being written are asked about. */
export const REPORT_POLL_MS = 5000;
/** A longer service text reads worse than the panel's own fallback. */
export const REPORT_ERROR_TEXT_LIMIT = 240;

export type ChartReportSummary = DesktopBaziReportSummary;
export type Translate = (key: string, options?: Record<string, unknown>) => string;

export interface ProgressRound {
  /** The percentages the answers carried, by report id. */
  percentages: Record<number, number>;
  /** The reports that got written (2) or failed (-1), with that status. */
  finished: Map<number, number>;
}

/** One poll's answers, in the order of the ids asked about; a failed or empty answer is skipped. */
export function readProgressRound(
  ids: readonly number[],
  answers: readonly PromiseSettledResult<DesktopZiweiReportProgress | undefined>[],
): ProgressRound {
  const percentages: Record<number, number> = {};
  const finished = new Map<number, number>();
  answers.forEach((answer, index) => {
    const id = ids[index];
    if (answer.status !== 'fulfilled' || !answer.value || id === undefined) return;
    const { progressPercentage, status } = answer.value;
    if (typeof progressPercentage === 'number' && Number.isFinite(progressPercentage)) percentages[id] = progressPercentage;
    if (status === 2 || status === -1) finished.set(id, status);
  });
  return { percentages, finished };
}

/** Whether any report of the round got written. */
export const anyWritten = (round: ProgressRound): boolean => [...round.finished.values()].includes(2);

/** The reports with the statuses the round ended them with. */
export function withFinishedStatuses(reports: readonly ChartReportSummary[], finished: ReadonlyMap<number, number>): ChartReportSummary[] {
  return reports.map((report) => {
    const status = finished.get(report.id);
    return status === undefined ? report : { ...report, status };
  });
}

export interface QueuedReportFields {
  baziId: number;
  baziName: string | null;
  reportIndex: string;
  reportType: string;
}

/** The list entry of a report the service has just queued, shown as being written. */
export function queuedReport(fields: QueuedReportFields, answer: BaziGenerateReportSummary, now: Date = new Date()): ChartReportSummary {
  return {
    baziId: fields.baziId,
    baziName: fields.baziName,
    createdAt: now.toISOString(),
    estimatedEndTime: answer.estimatedEndTime ?? null,
    id: answer.reportId,
    reportIndex: fields.reportIndex,
    reportType: fields.reportType,
    status: 1,
    title: null,
  };
}

/** The queued report first, in place of a listed one with its id. */
export function withQueuedReport(reports: readonly ChartReportSummary[], queued: ChartReportSummary): ChartReportSummary[] {
  return [queued, ...reports.filter((report) => report.id !== queued.id)];
}

/** What a failed command says to the user; a lost session also signs out. */
export function reportFailureText(t: Translate, failure: unknown, fallback: string, onSessionExpired: () => void): string {
  if (matchesErrorCode(failure, 'AUTH_EXPIRED')) {
    onSessionExpired();
    return t('record.sessionExpired');
  }
  if (matchesErrorCode(failure, 'AUTH_SESSION_CHANGED')) return t('record.sessionChanged');
  let message = '';
  if (failure instanceof Error) message = failure.message;
  else if (typeof failure === 'string') message = failure;
  else if (failure !== null && failure !== undefined) {
    try {
      message = String(failure);
    } catch {
      message = '';
    }
  }
  return message.trim() !== '' && message !== '[object Object]' && message.length <= REPORT_ERROR_TEXT_LIMIT ? message : fallback;
}

const DATE_OPTIONS: Intl.DateTimeFormatOptions = { day: '2-digit', month: 'short', year: 'numeric' };

/** The created date for the UI language: 09 Jan 2025; "" when it is no date. */
export function reportCreatedLabel(createdAt: string | null | undefined, language: string): string {
  if (typeof createdAt !== 'string' || createdAt.trim() === '') return '';
  const date = new Date(createdAt);
  if (!Number.isFinite(date.getTime())) return '';
  try {
    return dateTimeFormat(language, DATE_OPTIONS).format(date);
  } catch {
    return dateTimeFormat('en', DATE_OPTIONS).format(date);
  }
}
