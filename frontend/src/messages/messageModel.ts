// The message workspace's rules, free of React: categories, badges, the
// report-type table, joining pages, the local search, read marks and the
// wording of a failure.
import { matchesErrorCode } from '../host/invoke';
import type { DesktopNotification, DesktopNotificationUnreadCounts, NotificationCategory } from '../host/types';
import type { IconName } from '../shared/Icon';
import { dateTimeFormat } from '../shared/intlFormats';

export const MESSAGE_PAGE_SIZE = 24;

export type CategoryFilter = 'all' | NotificationCategory;

/** The category buttons in their order. */
export const CATEGORY_ORDER: readonly NotificationCategory[] = ['system', 'feedback', 'like', 'comment'];

export const CATEGORY_ICONS: Readonly<Record<NotificationCategory, IconName>> = {
  system: 'settings',
  feedback: 'messages',
  like: 'heart',
  comment: 'messages',
};

export interface UnreadCounts {
  byCategory: Record<NotificationCategory, number>;
  total: number;
}

export const emptyCounts = (): UnreadCounts => ({ byCategory: { system: 0, feedback: 0, like: 0, comment: 0 }, total: 0 });

const countOf = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? Math.floor(value) : 0);

/** The host's counts, read defensively: anything missing or odd counts 0. */
export function countsFromReply(reply: DesktopNotificationUnreadCounts | null | undefined): UnreadCounts {
  const counts = emptyCounts();
  const by = (reply?.byCategory ?? {}) as Partial<Record<NotificationCategory, unknown>>;
  for (const category of CATEGORY_ORDER) counts.byCategory[category] = countOf(by[category]);
  counts.total = countOf(reply?.total);
  return counts;
}

/** The unread number of the selected filter. */
export const selectedUnread = (counts: UnreadCounts, filter: CategoryFilter): number =>
  filter === 'all' ? counts.total : counts.byCategory[filter];

/** A badge's text: the number, 99+ above 99, nothing at 0. */
export function badgeText(count: number): string | null {
  if (!(count > 0)) return null;
  return count > 99 ? '99+' : String(count);
}

/** The report types a notification can open, as the host reads them. */
export const REPORT_TYPES: Readonly<Record<string, string>> = {
  palm: 'palmistry',
  palmistry: 'palmistry',
  facial: 'physiognomy',
  physiognomy: 'physiognomy',
  hehun: 'hehun',
  heyuan: 'hehun',
  hehuo: 'hehuo',
  haoma: 'haoma',
  kline: 'kline',
  jiemeng: 'jiemeng',
  qiming: 'qiming',
  taohua: 'taohua',
  liuyao: 'najia_liuyao',
  najia_liuyao: 'najia_liuyao',
  bazi_analysis: 'bazi_analysis',
  bazi_dayun: 'dayun_analysis',
  dayun_analysis: 'dayun_analysis',
  bazi_liunian: 'liunian_analysis',
  liunian_analysis: 'liunian_analysis',
  bazi_liuyue: 'liuyue_analysis',
  liuyue_analysis: 'liuyue_analysis',
  bazi_liuri: 'liuri_analysis',
  liuri_analysis: 'liuri_analysis',
  ziwei_analysis: 'ziwei_analysis',
  ziwei_dayun_analysis: 'ziwei_dayun_analysis',
  ziwei_liunian_analysis: 'ziwei_liunian_analysis',
  ziwei_liuyue_analysis: 'ziwei_liuyue_analysis',
};

/** The canonical report type, trimmed and lowered as the host does (A to Z only). */
export function canonicalReportType(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const key = value.trim().replace(/[A-Z]/g, (c) => c.toLowerCase());
  return Object.hasOwn(REPORT_TYPES, key) ? REPORT_TYPES[key]! : null;
}

export type NotificationTarget = { kind: 'report'; id: number; reportType: string } | { kind: 'feedback'; id: number };

/** What the detail pane's action button opens, if anything. */
export function notificationTarget(item: DesktopNotification): NotificationTarget | null {
  if (item.actionRefId === null || item.actionRefId === undefined) return null;
  if (item.actionKind === 'report') {
    const reportType = canonicalReportType(item.actionRefType);
    return reportType ? { kind: 'report', id: item.actionRefId, reportType } : null;
  }
  if (item.actionKind === 'feedback') return { kind: 'feedback', id: item.actionRefId };
  return null;
}

/** Loaded and new items joined by uuid (the new copy wins), newest first. */
export function mergeLoadedItems(loaded: readonly DesktopNotification[], incoming: readonly DesktopNotification[]): DesktopNotification[] {
  const byUuid = new Map<string, DesktopNotification>();
  for (const item of loaded) byUuid.set(item.uuid, item);
  for (const item of incoming) byUuid.set(item.uuid, item);
  return [...byUuid.values()].sort((a, b) => b.createdAt.localeCompare(a.createdAt) || Number(b.id) - Number(a.id));
}

/** The loaded items whose title, body or event key holds the search text. */
export function searchItems(items: readonly DesktopNotification[], search: string, language: string): DesktopNotification[] {
  const needle = search.trim().toLocaleLowerCase(language);
  if (!needle) return [...items];
  return items.filter((item) =>
    [item.title, item.content, item.eventKey].some((text) => text.toLocaleLowerCase(language).includes(needle)),
  );
}

/** One item read: gone from an unread-only list, else marked with the time. */
export function markItemRead(items: readonly DesktopNotification[], uuid: string, unreadOnly: boolean, now: string): DesktopNotification[] {
  if (unreadOnly) return items.filter((item) => item.uuid !== uuid);
  return items.map((item) => (item.uuid === uuid ? { ...item, isRead: true, readAt: now } : item));
}

/** Every loaded unread item of the filter marked read. */
export function markFilterRead(items: readonly DesktopNotification[], filter: CategoryFilter, now: string): DesktopNotification[] {
  return items.map((item) =>
    !item.isRead && (filter === 'all' || item.category === filter) ? { ...item, isRead: true, readAt: now } : item,
  );
}

/** One fewer unread in a category and in the total, never below 0. */
export function countOneRead(counts: UnreadCounts, category: NotificationCategory): UnreadCounts {
  return {
    byCategory: { ...counts.byCategory, [category]: Math.max(0, counts.byCategory[category] - 1) },
    total: Math.max(0, counts.total - 1),
  };
}

/** The counts after the filter was marked read. */
export function countFilterRead(counts: UnreadCounts, filter: CategoryFilter): UnreadCounts {
  if (filter === 'all') return emptyCounts();
  return {
    byCategory: { ...counts.byCategory, [filter]: 0 },
    total: Math.max(0, counts.total - counts.byCategory[filter]),
  };
}

export interface FailureTexts {
  sessionExpired: string;
  sessionChanged: string;
}

const ERROR_CODE = /^[A-Z][A-Z0-9_]*$/;
const MAX_SHOWN_ERROR = 240;

/**
 * What a failure shows. A lost session is the frame's to handle; a host code
 * is never shown, only the action's fallback; a sentence is shown as it came.
 */
export function failureText(failure: unknown, fallback: string, texts: FailureTexts, onSessionExpired: () => void): string {
  if (matchesErrorCode(failure, 'AUTH_EXPIRED') || matchesErrorCode(failure, 'AUTH_REQUIRED')) {
    onSessionExpired();
    return texts.sessionExpired;
  }
  if (matchesErrorCode(failure, 'AUTH_SESSION_CHANGED')) return texts.sessionChanged;
  const message = failure instanceof Error ? failure.message : String(failure);
  if (!message || message === '[object Object]' || message.length > MAX_SHOWN_ERROR || ERROR_CODE.test(message)) return fallback;
  return message;
}

/** Medium date and short time in the interface language, or the text as it came. */
export function formatMessageTime(value: string | null, language: string): string {
  if (!value) return '';
  const time = Date.parse(value);
  if (Number.isNaN(time)) return value;
  try {
    return dateTimeFormat(language, { dateStyle: 'medium', timeStyle: 'short' }).format(time);
  } catch {
    return value;
  }
}
