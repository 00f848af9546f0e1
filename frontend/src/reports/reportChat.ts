// The rules every report chat view shares: what a quota allows, which paid
// batches may be authorised, the text shown for a failed command, and the
// print shortcut of the report readers.
import { matchesErrorCode } from '../host/invoke';
import type { DesktopReportChatQuota } from '../host/types';

export { isPrintShortcut, usePrintShortcut } from '../shared/usePrintShortcut';

export type ReportChatQuotaState = 'unavailable' | 'hard-cap' | 'free' | 'authorized' | 'insufficient' | 'needs-authorization';

export const REPORT_CHAT_BATCH_SIZES = [1, 10, 30] as const;
export type ReportChatBatchSize = (typeof REPORT_CHAT_BATCH_SIZES)[number];

/** Longest error text shown as it came; longer ones give way to the view's own text. */
export const REPORT_CHAT_ERROR_TEXT_LIMIT = 240;

/** What the user may do next with this allowance, tested in this order. */
export function reportChatQuotaState(quota: DesktopReportChatQuota | null | undefined): ReportChatQuotaState {
  if (!quota) return 'unavailable';
  if (quota.hardCapRemaining <= 0) return 'hard-cap';
  if (quota.freeRemaining > 0) return 'free';
  if (quota.authorizedRemaining > 0) return 'authorized';
  if (quota.balance < quota.basePrice) return 'insufficient';
  return 'needs-authorization';
}

/** A batch fits under today's cap and the balance pays for all of it. */
export function canAuthorizeReportChatBatch(quota: DesktopReportChatQuota | null | undefined, size: number): boolean {
  if (!quota) return false;
  if (!(REPORT_CHAT_BATCH_SIZES as readonly number[]).includes(size)) return false;
  return size <= quota.hardCapRemaining && quota.balance >= quota.basePrice * size;
}

export interface ReportChatErrorTexts {
  sessionExpired: string;
  sessionChanged: string;
}

/**
 * The text a chat view shows for a failed command: the session texts for the
 * two session codes (an expired one also tells the view), else the error's
 * own text when it is short and meaningful, else `fallback`.
 */
export function reportChatErrorText(
  error: unknown,
  fallback: string,
  texts: ReportChatErrorTexts,
  onSessionExpired?: () => void,
): string {
  if (matchesErrorCode(error, 'AUTH_EXPIRED')) {
    onSessionExpired?.();
    return texts.sessionExpired;
  }
  if (matchesErrorCode(error, 'AUTH_SESSION_CHANGED')) return texts.sessionChanged;
  const message = error instanceof Error ? error.message : error == null ? '' : String(error);
  if (message === '' || message === '[object Object]' || message.length > REPORT_CHAT_ERROR_TEXT_LIMIT) return fallback;
  return message;
}

/** How long until the free allowance comes back: whole minutes under an hour, else whole hours. */
export interface ReportChatResetWait {
  value: number;
  unit: 'minute' | 'hour';
}

/**
 * The wait until `resetAt`, rounded up, or null when it is not a date or not
 * ahead of `now`. The service's "date time" form (a space before the time) is
 * read as local time the way an ISO text with "T" is, which every engine parses.
 */
export function reportChatResetWait(resetAt: string | null | undefined, now: number): ReportChatResetWait | null {
  const text = resetAt?.trim() ?? '';
  if (text === '') return null;
  const at = Date.parse(/^\d{4}-\d{2}-\d{2} \d/.test(text) ? text.replace(' ', 'T') : text);
  if (!Number.isFinite(at)) return null;
  const minutes = Math.ceil((at - now) / 60_000);
  if (!(minutes > 0)) return null;
  return minutes < 60 ? { value: minutes, unit: 'minute' } : { value: Math.ceil(minutes / 60), unit: 'hour' };
}
