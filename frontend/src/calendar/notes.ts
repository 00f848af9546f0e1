// Calendar notes on the page side: the note records, the editor's rules and
// the error text shown for a failed notes call.
import { matchesErrorCode } from '../host/invoke';
import { dateKey } from './dateKeys';

export interface CalendarNote {
  content: string;
  createdAt: string | null;
  eventDate: string;
  fortune: string;
  score: number;
  tags: string[];
  title: string;
  updatedAt: string | null;
  uuid: string;
}

export interface CalendarNoteMutationInput {
  content: string;
  eventDate: string;
  fortune: string;
  score: number;
  tags: string[];
  title: string;
  uuid?: string;
}

export const NOTE_TITLE_MAX = 50;
export const NOTE_CONTENT_MAX = 300;
export const NOTE_TAG_MAX = 12;
export const NOTE_TAG_LENGTH_MAX = 32;
export const TAG_PRESETS = ['love', 'career', 'money', 'health', 'study', 'property', 'parents', 'children', 'friends', 'colleagues', 'emotion'] as const;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The host's note list, keeping only well-formed records. */
export function readNotes(reply: unknown): CalendarNote[] {
  if (!Array.isArray(reply)) return [];
  return reply.filter(
    (item): item is CalendarNote =>
      isRecord(item) &&
      typeof item.uuid === 'string' &&
      typeof item.title === 'string' &&
      typeof item.content === 'string' &&
      typeof item.eventDate === 'string' &&
      typeof item.score === 'number' &&
      Array.isArray(item.tags),
  );
}

/** The text shown for a failed notes call; session ends are reported first. */
export function noteErrorText(failure: unknown, fallback: string, t: (key: string) => string, onSessionExpired: () => void): string {
  if (matchesErrorCode(failure, 'AUTH_EXPIRED') || matchesErrorCode(failure, 'AUTH_REQUIRED')) {
    onSessionExpired();
    return t('record.sessionExpired');
  }
  if (matchesErrorCode(failure, 'AUTH_SESSION_CHANGED')) return t('record.sessionChanged');
  const message = failure instanceof Error ? failure.message : String(failure ?? '');
  if (message !== '' && message !== '[object Object]' && message.length <= 240) return message;
  return fallback;
}

/** A new note's moment: today with the current hour and minute, another day at 00:00. */
export function defaultEventDate(selected: Date, now: Date): string {
  const today = dateKey(selected) === dateKey(now);
  const moment = new Date(selected.getFullYear(), selected.getMonth(), selected.getDate(), today ? now.getHours() : 0, today ? now.getMinutes() : 0, 0, 0);
  return moment.toISOString();
}

function pad2(value: number): string {
  return String(value).padStart(2, '0');
}

/** An ISO instant as a local "YYYY-MM-DDTHH:MM" field value; empty when unparsable. */
export function toLocalInputValue(iso: string): string {
  const time = Date.parse(iso);
  if (!Number.isFinite(time)) return '';
  const date = new Date(time);
  return `${dateKey(date)}T${pad2(date.getHours())}:${pad2(date.getMinutes())}`;
}

/** A local field value as an ISO UTC text; null when it does not name a time. */
export function fromLocalInputValue(value: string): string | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/.exec(value);
  if (!match) return null;
  const [year, month, day, hour, minute] = match.slice(1).map(Number) as [number, number, number, number, number];
  const date = new Date(year, month - 1, day, hour, minute, 0, 0);
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return null;
  return date.toISOString();
}

/** The local date of an ISO instant, or null. */
export function eventDay(iso: string): Date | null {
  const time = Date.parse(iso);
  return Number.isFinite(time) ? new Date(time) : null;
}

/** Counts of characters as the host counts them (Unicode scalar values). */
export function characterCount(text: string): number {
  return [...text].length;
}

export function canSaveNote(form: { title: string; content: string; localDate: string }, saving: boolean): boolean {
  const title = form.title.trim();
  const content = form.content.trim();
  return (
    !saving &&
    title !== '' &&
    content !== '' &&
    characterCount(title) <= NOTE_TITLE_MAX &&
    characterCount(content) <= NOTE_CONTENT_MAX &&
    fromLocalInputValue(form.localDate) !== null
  );
}

/** A preset click: removes a chosen tag, else adds it while fewer than 12 are chosen. */
export function togglePresetTag(tags: readonly string[], tag: string): string[] {
  if (tags.includes(tag)) return tags.filter((item) => item !== tag);
  return tags.length < NOTE_TAG_MAX ? [...tags, tag] : [...tags];
}

/** A custom tag: trimmed, 1 to 32 characters, new, and room left; else unchanged. */
export function addCustomTag(tags: readonly string[], text: string): string[] {
  const tag = text.trim();
  const length = characterCount(tag);
  if (length < 1 || length > NOTE_TAG_LENGTH_MAX || tags.includes(tag) || tags.length >= NOTE_TAG_MAX) return [...tags];
  return [...tags, tag];
}

/** "HH:MM" of a note's moment in local time. */
export function noteTimeOfDay(iso: string): string {
  const date = eventDay(iso);
  return date ? `${pad2(date.getHours())}:${pad2(date.getMinutes())}` : '';
}
