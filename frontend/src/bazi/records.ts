// The record library's rules, free of React: reading the host's replies,
// the sidebar's filters, merging pages and the card's update time.
import type { AccountBirthProfile, ChartRecord, DesktopBaziRecord } from './engine';
import { mergeById } from '../shared/mergeById';
import { dateTimeFormat, relativeTimeFormat } from '../shared/intlFormats';

export type LibrarySource = 'empty' | 'loading' | 'server';
export type RecordView = 'all' | 'recent' | 'pending';

export const RECORD_PAGE_SIZE = 20;
export const RECENT_WINDOW_MS = 30 * 86_400_000;

/** Category ids in the order of the category menu; "default" filters nothing. */
export const RECORD_CATEGORIES = [
  'default',
  'family',
  'relative',
  'friend',
  'lover',
  'classmate',
  'colleague',
  'customer',
  'acquaintance',
  'stranger',
  'celebrity',
  'case',
  'other',
] as const;

/** The text key of a category as the category menu names it; null for one the menu does not offer. */
export function recordCategoryKey(category: string): string | null {
  return (RECORD_CATEGORIES as readonly string[]).includes(category) ? `editor.category.${category}` : null;
}

export interface RecordLibrary {
  records: ChartRecord[];
  source: LibrarySource;
  selectedRecordId: string;
  page: number;
  totalPages: number;
  allRecordCount: number;
  isLoadingMore: boolean;
}

export function resetLibrary(source: LibrarySource = 'empty'): RecordLibrary {
  return { records: [], source, selectedRecordId: '', page: 1, totalPages: 1, allRecordCount: 0, isLoadingMore: false };
}

/** The record of that id, else the first record, else none. */
export function selectedRecordOf(records: readonly ChartRecord[], selectedRecordId: string): ChartRecord | null {
  return records.find((record) => record.id === selectedRecordId) ?? records[0] ?? null;
}

// ---- reading the host's replies --------------------------------------------

const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const textOrNull = (value: unknown): string | null => (typeof value === 'string' ? value : null);
const flag = (value: unknown): boolean => value === true;
const finiteOrNull = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);
const count = (value: unknown, fallback: number): number =>
  typeof value === 'number' && Number.isInteger(value) && value >= 0 ? value : fallback;

/** One listed record; anything of the wrong type reads as absent. */
export function readBaziRecord(value: unknown): DesktopBaziRecord | null {
  if (!isObject(value) || typeof value.id !== 'string') return null;
  return {
    bazi: text(value.bazi),
    birthLatitude: finiteOrNull(value.birthLatitude),
    birthLocation: text(value.birthLocation),
    birthLongitude: finiteOrNull(value.birthLongitude),
    birthTime: textOrNull(value.birthTime),
    birthTimezone: text(value.birthTimezone),
    category: text(value.category),
    gender: text(value.gender),
    id: value.id,
    isDefault: flag(value.isDefault),
    isDST: flag(value.isDST),
    isSolarTime: flag(value.isSolarTime),
    isSouth: flag(value.isSouth),
    isUnknownTime: flag(value.isUnknownTime),
    name: text(value.name),
    note: textOrNull(value.note),
    serverId: typeof value.serverId === 'number' && Number.isSafeInteger(value.serverId) ? value.serverId : null,
    solarTime: textOrNull(value.solarTime),
    tags: Array.isArray(value.tags) ? value.tags.filter((tag): tag is string => typeof tag === 'string') : [],
    updatedAt: textOrNull(value.updatedAt),
  };
}

export interface RecordPage {
  items: DesktopBaziRecord[];
  page: number;
  total: number;
  totalPages: number;
}

/** A `list_bazi_records` reply, or null when it is not one; items without an id are skipped. */
export function readRecordPage(reply: unknown): RecordPage | null {
  if (!isObject(reply) || !Array.isArray(reply.items)) return null;
  const items = reply.items.map(readBaziRecord).filter((item): item is DesktopBaziRecord => item !== null);
  return { items, page: Math.max(1, count(reply.page, 1)), total: count(reply.total, items.length), totalPages: count(reply.totalPages, 1) };
}

/** The profile fields the own chart is built from, or null for anything else. */
export function readAccountProfile(reply: unknown): AccountBirthProfile | null {
  if (!isObject(reply)) return null;
  const numberOrText = (value: unknown) => (typeof value === 'number' || typeof value === 'string' ? value : null);
  return {
    birthday: textOrNull(reply.birthday),
    birthTimezone: textOrNull(reply.birthTimezone),
    city: textOrNull(reply.city),
    country: textOrNull(reply.country),
    province: textOrNull(reply.province),
    district: textOrNull(reply.district),
    defaultBazi: textOrNull(reply.defaultBazi),
    gender: typeof reply.gender === 'number' ? reply.gender : null,
    isDST: typeof reply.isDST === 'boolean' ? reply.isDST : null,
    isTrueSun: typeof reply.isTrueSun === 'boolean' ? reply.isTrueSun : null,
    latitude: numberOrText(reply.latitude),
    longitude: numberOrText(reply.longitude),
    nickname: textOrNull(reply.nickname),
    updatedAt: textOrNull(reply.updatedAt),
  };
}

/** The unread total of a counts reply, or null when it carries none. */
export function readUnreadTotal(reply: unknown): number | null {
  const total = isObject(reply) ? finiteOrNull(reply.total) : null;
  return total === null ? null : Math.max(0, Math.trunc(total));
}

export interface ApiHealth {
  reachable: boolean;
  statusCode: number | null;
  latencyMs: number;
}

/** A `check_api_health` reply, or null when it is not one. */
export function readApiHealth(reply: unknown): ApiHealth | null {
  if (!isObject(reply) || typeof reply.reachable !== 'boolean') return null;
  return {
    reachable: reply.reachable,
    statusCode: typeof reply.statusCode === 'number' && Number.isInteger(reply.statusCode) ? reply.statusCode : null,
    latencyMs: Math.max(0, Math.round(finiteOrNull(reply.latencyMs) ?? 0)),
  };
}

// ---- filters -----------------------------------------------------------------

const lower = (value: string) => value.toLocaleLowerCase('zh-CN');

/** The search needle: trimmed, lower-cased, each run of white space one blank. */
export function searchNeedle(query: string): string {
  return lower(query.trim()).replace(/\s+/gu, ' ');
}

export function filterRecordsByQuery(records: readonly ChartRecord[], query: string): ChartRecord[] {
  const needle = searchNeedle(query);
  if (needle === '') return [...records];
  return records.filter((record) =>
    lower(
      [record.name, record.gender, record.relation, record.birthDate, record.birthPlace, record.lunarDate, ...record.tags].join(' '),
    ).includes(needle),
  );
}

export function filterRecordsByView(records: readonly ChartRecord[], view: RecordView, now: number): ChartRecord[] {
  if (view === 'all') return [...records];
  if (view === 'pending') return records.filter((record) => record.status !== 'ready');
  return records.filter((record) => {
    const time = Date.parse(record.updatedAt);
    return Number.isFinite(time) && time >= now - RECENT_WINDOW_MS;
  });
}

/** What the sidebar lists: category, then search, then view. */
export function visibleRecords(
  records: readonly ChartRecord[],
  filters: { category: string; query: string; view: RecordView },
  now: number,
): ChartRecord[] {
  const inCategory = filters.category === 'default' ? records : records.filter((record) => record.category === filters.category);
  return filterRecordsByView(filterRecordsByQuery(inCategory, filters.query), filters.view, now);
}

// ---- loading pages -------------------------------------------------------------

/** Replaces known ids in place and adds the others at the end, in the answer's order. */
export function mergeRecordsById(current: readonly ChartRecord[], incoming: readonly ChartRecord[]): ChartRecord[] {
  return mergeById(current, incoming, (record) => record.id);
}

/** The page's records with the own record first when it belongs there. */
export function pageRecords(items: readonly ChartRecord[], own: ChartRecord | null, query: string): { list: ChartRecord[]; ownPlaced: boolean } {
  const ownPlaced = own !== null && !items.some((record) => record.isDefault) && filterRecordsByQuery([own], query).length === 1;
  return { list: ownPlaced && own ? [own, ...items] : [...items], ownPlaced };
}

export interface LoadedPage {
  list: ChartRecord[];
  ownPlaced: boolean;
  page: number;
  total: number;
  totalPages: number;
}

/** The library after a page answered; `pageRequested` is the page asked for. */
export function applyLoadedPage(
  library: RecordLibrary,
  loaded: LoadedPage,
  options: { append: boolean; pageRequested: number; preferredRecordId?: string },
): RecordLibrary {
  const counters = { page: loaded.page, totalPages: loaded.totalPages, source: 'server' as const };
  if (loaded.list.length === 0) {
    const first = options.pageRequested === 1;
    return {
      ...library,
      ...counters,
      records: first ? [] : library.records,
      selectedRecordId: first ? '' : library.selectedRecordId,
      allRecordCount: options.append ? Math.max(library.allRecordCount, loaded.total) : loaded.total,
    };
  }
  if (options.append) {
    return {
      ...library,
      ...counters,
      records: mergeRecordsById(library.records, loaded.list),
      allRecordCount: Math.max(library.allRecordCount, loaded.total),
    };
  }
  const has = (id: string | undefined) => id !== undefined && loaded.list.some((record) => record.id === id);
  const selectedRecordId = has(options.preferredRecordId)
    ? (options.preferredRecordId as string)
    : has(library.selectedRecordId)
      ? library.selectedRecordId
      : (loaded.list[0]?.id ?? '');
  return {
    ...library,
    ...counters,
    records: loaded.list,
    selectedRecordId,
    allRecordCount: loaded.total + (loaded.ownPlaced ? 1 : 0),
  };
}

// ---- the card's update time -----------------------------------------------------

const DAY_MS = 86_400_000;

/** Days between the local calendar dates of two instants (later minus earlier). */
function calendarDayDifference(then: Date, now: Date): number {
  const day = (date: Date) => Date.UTC(date.getFullYear(), date.getMonth(), date.getDate());
  return Math.round((day(then) - day(now)) / DAY_MS);
}

/**
 * Minutes when under an hour away; today, yesterday or tomorrow by the local
 * calendar date; else day and short month. An unreadable time shows as written.
 */
export function formatRecordUpdated(updatedAt: string, language: string, now: number): string {
  const time = Date.parse(updatedAt);
  if (!Number.isFinite(time)) return updatedAt;
  const minutes = Math.round((time - now) / 60_000);
  if (Math.abs(minutes) < 60) return relativeTimeFormat(language, { numeric: 'auto' }).format(minutes, 'minute');
  const days = calendarDayDifference(new Date(time), new Date(now));
  if (Math.abs(days) <= 1) return relativeTimeFormat(language, { numeric: 'auto' }).format(days, 'day');
  return dateTimeFormat(language, { day: 'numeric', month: 'short' }).format(new Date(time));
}
