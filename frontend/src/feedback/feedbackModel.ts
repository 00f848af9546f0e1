// The feedback center's rules, free of React: statuses and types, the form
// checks, the wording of a failure, times, and the local changes after a
// reply or a deletion.
import { matchesErrorCode } from '../host/invoke';
import type { DesktopFeedback, DesktopFeedbackMessage, FeedbackType } from '../host/types';
import { dateTimeFormat } from '../shared/intlFormats';

export const TICKET_PAGE_SIZE = 20;
export const MAX_ATTACHMENTS = 5;
export const MAX_TITLE = 255;
export const MIN_DESCRIPTION = 10;
export const MAX_DESCRIPTION = 10000;
export const MAX_CONTACT = 100;
export const MAX_REPLY = 5000;

export const STATUS_KEYS = ['pending', 'processing', 'resolved', 'closed'] as const;
export type TicketStatus = 0 | 1 | 2 | 3;
export const TICKET_STATUSES: readonly TicketStatus[] = [0, 1, 2, 3];
export const FEEDBACK_TYPES: readonly FeedbackType[] = ['bug', 'suggestion', 'complaint', 'other'];

export type StatusFilter = 'all' | TicketStatus;

/** The `feedback` key of a status label. */
export const statusKey = (status: number): string => `feedback:status.${STATUS_KEYS[status] ?? 'pending'}`;

/** A picked screenshot waiting in the host for its ticket or reply. */
export interface Attachment {
  handle: number;
  preview: string;
}

export interface NewTicketForm {
  feedbackType: FeedbackType;
  title: string;
  description: string;
  contact: string;
}

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/u;

/** What stops a new ticket before the host is asked, if anything (lengths in UTF-16 units). */
export function formProblem(form: NewTicketForm): 'feedbackDesktop.formInvalid' | 'feedback:emailInvalid' | null {
  const title = form.title.trim();
  const description = form.description.trim();
  if (!title || form.title.length > MAX_TITLE || description.length < MIN_DESCRIPTION || form.description.length > MAX_DESCRIPTION) {
    return 'feedbackDesktop.formInvalid';
  }
  const contact = form.contact.trim();
  if (contact && !EMAIL.test(contact)) return 'feedback:emailInvalid';
  return null;
}

export interface FailureTexts<T = string> {
  sessionExpired: T;
  sessionChanged: T;
}

const MAX_SHOWN_ERROR = 240;

/** What a failure shows: a lost session in the frame's words, else the host's text as it came, else the fallback. */
export function feedbackFailureText<T = string>(failure: unknown, fallback: T, texts: FailureTexts<T>, onSessionExpired: () => void): T | string {
  if (matchesErrorCode(failure, 'AUTH_EXPIRED')) {
    onSessionExpired();
    return texts.sessionExpired;
  }
  if (matchesErrorCode(failure, 'AUTH_SESSION_CHANGED')) return texts.sessionChanged;
  const message = failure instanceof Error ? failure.message : typeof failure === 'string' ? failure : String(failure);
  if (!message || message === '[object Object]' || message.length > MAX_SHOWN_ERROR) return fallback;
  return message;
}

/** Medium date and short time in the interface language, or the text as it came. */
export function formatFeedbackTime(value: string, language: string): string {
  const time = Date.parse(value);
  if (Number.isNaN(time)) return value;
  try {
    return dateTimeFormat(language, { dateStyle: 'medium', timeStyle: 'short' }).format(time);
  } catch {
    return value;
  }
}

/** `incoming` items whose id is not listed yet, appended in their order. */
export function appendNew<T extends { id: number }>(current: readonly T[], incoming: readonly T[]): T[] {
  const known = new Set(current.map((item) => item.id));
  const added: T[] = [];
  for (const item of incoming) {
    if (known.has(item.id)) continue;
    known.add(item.id);
    added.push(item);
  }
  return [...current, ...added];
}

/** A resolved ticket that got a reply shows as processing again. */
export function reopened(ticket: DesktopFeedback): DesktopFeedback {
  return ticket.status === 2 ? { ...ticket, status: 1 } : ticket;
}

/** The ticket list with ticket `id` reopened. */
export function reopenInList(tickets: readonly DesktopFeedback[], id: number): DesktopFeedback[] {
  return tickets.map((ticket) => (ticket.id === id ? reopened(ticket) : ticket));
}

/** The thread after a sent message, and its cursor when no further page waits. */
export function afterSent(
  thread: readonly DesktopFeedbackMessage[],
  cursor: number | null,
  hasMore: boolean,
  message: DesktopFeedbackMessage,
): { thread: DesktopFeedbackMessage[]; cursor: number | null } {
  return { thread: appendNew(thread, [message]), cursor: hasMore ? cursor : message.id };
}
