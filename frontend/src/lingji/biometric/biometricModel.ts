// The palm and face readings' own rules, free of React: status names, the
// note cleaning, the filters sent and applied, elapsed time, the error rule
// with the photo codes, and the progress polling schedule.
import type { DesktopBiometricProgress } from '../../host/types';
import { errorOutcome, failureMessage, formatToolTime, isSessionEnd } from '../recordRules';

export type BiometricModule = 'palmistry' | 'physiognomy';

export const BIOMETRIC_PAGE_SIZE = 24;
export const NOTE_LIMIT = 500;
export const DEFAULT_BIOMETRIC_PRICE = 300;
export const FIRST_PROGRESS_MS = 1_200;
export const NEXT_PROGRESS_MS = 4_000;
export const MAX_PROGRESS_POLLS = 90;
export const BIOMETRIC_STATUS_VALUES = [0, 1, 2, 3, -1, -2] as const;

export interface BiometricSnapshot {
  bazi: string | null;
  birthTime: string | null;
  birthTimezone: string | null;
  gender: string | null;
  name: string | null;
}

export interface BiometricRecord {
  baziId: number | null;
  baziSnapshot: BiometricSnapshot | null;
  createdAt: string;
  endTime: string | null;
  estimatedEndTime: string | null;
  hasImage: boolean;
  id: number;
  imageDeletedAt: string | null;
  language: string | null;
  narrativeMarkdown?: string;
  startTime: string | null;
  status: number;
  updatedAt: string | null;
  userMessage: string | null;
}

export interface BiometricPage {
  hasMore: boolean;
  items: BiometricRecord[];
  lastId: number | null;
}

export interface BiometricUploadSummary {
  cancelled: boolean;
  previewDataUrl: string | null;
  record: BiometricRecord | null;
}

export type BiometricStatusName = 'archived' | 'completed' | 'processing' | 'failed' | 'cancelled' | 'pending';

export function biometricStatusName(status: number): BiometricStatusName {
  switch (status) {
    case 3:
      return 'archived';
    case 2:
      return 'completed';
    case 1:
      return 'processing';
    case -1:
      return 'failed';
    case -2:
      return 'cancelled';
    default:
      return 'pending';
  }
}

export const hasReport = (status: number) => status === 2 || status === 3;
export const isFinalStatus = (status: number) => status === -2 || status === -1 || status === 2 || status === 3;

/** Trimmed, white-space runs as one space, at most 500 UTF-16 units. */
export function cleanNote(note: string): string {
  return note.trim().replace(/\s+/gu, ' ').slice(0, NOTE_LIMIT);
}

const DATE_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** A local day's first (or last) millisecond as a UTC timestamp; null for an empty or false key. */
export function dayBoundary(dateKey: string, end: boolean): string | null {
  const match = DATE_KEY.exec(dateKey);
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const at = end ? new Date(year, month - 1, day, 23, 59, 59, 999) : new Date(year, month - 1, day, 0, 0, 0, 0);
  at.setFullYear(year);
  if (at.getFullYear() !== year || at.getMonth() !== month - 1 || at.getDate() !== day) return null;
  return at.toISOString();
}

export interface BiometricFilters {
  status: 'all' | number;
  query: string;
  startDate: string;
  endDate: string;
}

export const NO_BIOMETRIC_FILTERS: BiometricFilters = { status: 'all', query: '', startDate: '', endDate: '' };

/** The list command's query: the page, the cursor when loading more, and the filters. */
export function biometricListQuery(module: BiometricModule, filters: BiometricFilters, cursor: number | null): Record<string, unknown> {
  const query: Record<string, unknown> = { module, limit: BIOMETRIC_PAGE_SIZE };
  if (cursor != null) query.lastId = cursor;
  if (filters.status !== 'all') query.status = String(filters.status);
  const start = dayBoundary(filters.startDate, false);
  const end = dayBoundary(filters.endDate, true);
  if (start) query.startDate = start;
  if (end) query.endDate = end;
  return query;
}

/** The same filters on the loaded records. */
export function passesBiometricFilters(record: BiometricRecord, filters: BiometricFilters, module: BiometricModule, locale?: string): boolean {
  if (filters.status !== 'all' && record.status !== filters.status) return false;
  const at = Date.parse(record.createdAt);
  if (!Number.isNaN(at)) {
    const start = dayBoundary(filters.startDate, false);
    const end = dayBoundary(filters.endDate, true);
    if (start && at < Date.parse(start)) return false;
    if (end && at > Date.parse(end)) return false;
  }
  const query = filters.query.trim().toLocaleLowerCase(locale);
  if (!query) return true;
  const fields = [record.baziSnapshot?.name, record.baziSnapshot?.bazi, record.userMessage, String(record.id), module];
  return fields.some((field) => typeof field === 'string' && field.toLocaleLowerCase(locale).includes(query));
}

/** Whole seconds from start to end (or now); null when unknown or backwards. */
export function elapsedSeconds(startTime: string | null | undefined, endTime: string | null | undefined, now: number): number | null {
  if (!startTime) return null;
  const start = Date.parse(startTime);
  if (Number.isNaN(start)) return null;
  const end = endTime ? Date.parse(endTime) : now;
  if (Number.isNaN(end) || end < start) return null;
  return Math.floor((end - start) / 1000);
}

export function formatElapsed(seconds: number | null): string {
  if (seconds == null) return '—';
  if (seconds < 60) return `${seconds}s`;
  const minutes = Math.floor(seconds / 60);
  const rest = seconds % 60;
  return rest === 0 ? `${minutes}m` : `${minutes}m ${rest}s`;
}

/** A record time for display; "—" when absent. */
export function biometricTime(text: string | null | undefined, locale: string): string {
  return text ? formatToolTime(text, locale) : '—';
}

/** The seconds still expected while a report is written. */
export function remainingSeconds(progress: number): number {
  return Math.max(15, Math.round((100 - progress) * 1.2));
}

export type BiometricOutcome = { kind: 'expired' } | { kind: 'changed' } | { kind: 'key'; key: string } | { kind: 'text'; text: string };

/** The error rule with the photo codes' own texts. */
export function biometricFailure(failure: unknown, fallbackKey: string): BiometricOutcome {
  const outcome = errorOutcome(failure);
  if (outcome.kind === 'expired' || outcome.kind === 'changed') return outcome;
  const message = failureMessage(failure);
  if (message === 'BIOMETRIC_IMAGE_INVALID_SIZE') return { kind: 'key', key: 'lingji.biometric.imageTooLarge' };
  if (message === 'BIOMETRIC_IMAGE_INVALID_TYPE') return { kind: 'key', key: 'lingji.biometric.invalidImage' };
  if (outcome.kind === 'text') return outcome;
  return { kind: 'key', key: fallbackKey };
}

/** Merges a record into the history: same id replaced, largest id first. */
export function mergeBiometric(history: readonly BiometricRecord[], record: BiometricRecord): BiometricRecord[] {
  return [...history.filter((item) => item.id !== record.id), record].sort((a, b) => b.id - a.id);
}

/** The record after a progress answer. */
export function applyProgress(record: BiometricRecord, answer: DesktopBiometricProgress): BiometricRecord {
  return {
    ...record,
    endTime: answer.endTime ?? record.endTime,
    estimatedEndTime: answer.estimatedEndTime ?? record.estimatedEndTime,
    startTime: answer.startTime ?? record.startTime,
    status: answer.status,
  };
}

export interface ProgressPolling {
  poll: () => Promise<DesktopBiometricProgress>;
  onAnswer: (answer: DesktopBiometricProgress) => void;
  /** The full record load: on a final status, and once after the last poll. */
  onFinal: () => void;
  onSessionEnd: () => void;
}

/** Polls at 1.2 s and then every 4 s whatever the answer, at most 90 times; answers the stop function. */
export function startProgressPolling(polling: ProgressPolling): () => void {
  let stopped = false;
  let count = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const tick = async () => {
    count += 1;
    try {
      const answer = await polling.poll();
      if (stopped) return;
      polling.onAnswer(answer);
      if (isFinalStatus(answer.status)) {
        stopped = true;
        polling.onFinal();
        return;
      }
    } catch (failure) {
      if (stopped) return;
      if (isSessionEnd(failure)) {
        stopped = true;
        polling.onSessionEnd();
        return;
      }
    }
    if (count >= MAX_PROGRESS_POLLS) {
      stopped = true;
      polling.onFinal();
      return;
    }
    timer = setTimeout(() => void tick(), NEXT_PROGRESS_MS);
  };
  timer = setTimeout(() => void tick(), FIRST_PROGRESS_MS);
  return () => {
    stopped = true;
    clearTimeout(timer);
  };
}
