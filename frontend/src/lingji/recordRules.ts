// The rules every record-based tool view shares, free of React: the history
// order, the local filters, status labels, the error rule, the time display
// and the polling delays.
import { matchesErrorCode } from '../host/invoke';
import { mergeById } from '../shared/mergeById';
import { dateTimeFormat } from '../shared/intlFormats';

export const HOST_REQUIRED = 'DESKTOP_HOST_REQUIRED';
export const HISTORY_PAGE_SIZE = 30;

/** First report poll after a record starts generating, then the pace while it still is, and after a failed poll. */
export const FIRST_POLL_MS = 1_200;
export const NEXT_POLL_MS = 4_000;
export const FAILED_POLL_MS = 7_000;

/** The fields of a tool record that the shared pattern reads. */
export interface ToolRecordBase {
  id: number;
  status: number;
  createdAt: string;
  estimatedEndTime?: string | null;
  answerContent?: unknown;
  analysisResult?: unknown;
}

/** Fails like a host command when the call had no host to answer it. */
export async function required<T>(reply: Promise<T | undefined | null>): Promise<T> {
  const value = await reply;
  if (value === undefined || value === null) throw new Error(HOST_REQUIRED);
  return value;
}

const newestFirst = (a: ToolRecordBase, b: ToolRecordBase) => b.id - a.id;

/** Puts the record in place of the one with its id (or adds it), highest id first. */
export function sortInsert<R extends ToolRecordBase>(history: readonly R[], record: R): R[] {
  return [...history.filter((item) => item.id !== record.id), record].sort(newestFirst);
}

/** A further page merged by id, the new copy winning, highest id first. */
export function mergePage<R extends ToolRecordBase>(history: readonly R[], page: readonly R[]): R[] {
  return mergeById(history, page, (item) => item.id).sort(newestFirst);
}

export type StatusLabel = 'saved' | 'generating' | 'completed' | 'failed';

export function statusLabel(status: number): StatusLabel {
  if (status === 2) return 'completed';
  if (status === 1) return 'generating';
  if (status === -1) return 'failed';
  return 'saved';
}

export const STATUS_FILTER_VALUES = [0, 1, 2, -1] as const;

export interface HistoryFilters {
  status: 'all' | number;
  query: string;
  startDate: string;
  endDate: string;
}

export const NO_FILTERS: HistoryFilters = { status: 'all', query: '', startDate: '', endDate: '' };

function localDayBound(dateKey: string, end: boolean): number | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(dateKey);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]) - 1, Number(match[3])];
  return end ? new Date(year, month, day, 23, 59, 59, 999).getTime() : new Date(year, month, day, 0, 0, 0, 0).getTime();
}

/** The local history filters: exact status, the day range in local time, the view's search text. */
export function passesFilters(record: ToolRecordBase, filters: HistoryFilters, searchText: string, locale?: string): boolean {
  if (filters.status !== 'all' && record.status !== filters.status) return false;
  const at = Date.parse(record.createdAt);
  if (!Number.isNaN(at)) {
    const start = localDayBound(filters.startDate, false);
    const end = localDayBound(filters.endDate, true);
    if (start != null && at < start) return false;
    if (end != null && at > end) return false;
  }
  const query = filters.query.trim().toLocaleLowerCase(locale);
  return !query || searchText.toLocaleLowerCase(locale).includes(query);
}

export type ErrorOutcome = { kind: 'expired' } | { kind: 'changed' } | { kind: 'text'; text: string } | { kind: 'fallback' };

export function failureMessage(failure: unknown): string {
  if (failure instanceof Error) return failure.message;
  return typeof failure === 'string' ? failure : '';
}

const BARE_CODE = /^[A-Z0-9_]+$/;

/** The error rule: session failures, then a server sentence as it came, else the action's own text. */
export function errorOutcome(failure: unknown): ErrorOutcome {
  if (matchesErrorCode(failure, 'AUTH_EXPIRED') || matchesErrorCode(failure, 'AUTH_REQUIRED')) return { kind: 'expired' };
  if (matchesErrorCode(failure, 'AUTH_SESSION_CHANGED')) return { kind: 'changed' };
  const message = failureMessage(failure);
  if (message && !BARE_CODE.test(message)) return { kind: 'text', text: message };
  return { kind: 'fallback' };
}

export function isSessionEnd(failure: unknown): boolean {
  return matchesErrorCode(failure, 'AUTH_EXPIRED') || matchesErrorCode(failure, 'AUTH_REQUIRED');
}

/** A record time in the locale's numeric date and time; text that is no time shows its first 16 characters. */
export function formatToolTime(text: string | null | undefined, locale: string): string {
  if (!text) return '';
  const at = new Date(text);
  if (Number.isNaN(at.getTime())) return text.slice(0, 16).replace('T', ' ');
  return dateTimeFormat(locale, { year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit' }).format(at);
}

/** The current time as YYYY-MM-DDTHH:MM:SS.mmmZ. */
export function nowIso(): string {
  return new Date().toISOString();
}

/** UTF-16 length, the measure of every tool field. */
export const units = (text: string) => text.length;

/** The generation reply's status as the record takes it; the naming view keeps −1. */
export function generatedStatus(replyStatus: unknown, keepFailed: boolean): number {
  if (replyStatus === 2) return 2;
  if (keepFailed && replyStatus === -1) return -1;
  return 1;
}
