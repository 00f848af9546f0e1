// The date finder's logic: searching a date range for an activity, the
// grouped glossary listing, the default activity and the favourite checks.
import type { DesktopAlmanacState } from '../host/types';
import type { ActivityEntry, ActivityTable } from './activities/activityTable';
import { addDays, calendarDaysBetween, dateKey, parseDateKey } from './dateKeys';
import { almanacLibrary } from './lunarAlmanac';

export type AlmanacType = 0 | 1;

export interface FoundDate {
  date: Date;
  dateKey: string;
  dayGanZhi: string;
  dayTianShen: string;
  dayTianShenLuck: string;
  daysFromToday: number;
  lunarDayName: string;
  lunarMonthName: string;
  /** Lunar month (negative for a leap month) and day numbers, for the languages that write them as figures. */
  lunarMonth: number;
  lunarDay: number;
  xiu: string;
  xiuLuck: string;
  zhiXing: string;
}

/** The longest span in days from start to end: one year and a leap day. */
export const MAX_SEARCH_SPAN = 366;

/**
 * The days from start to end (inclusive) whose suitable (type 0) or
 * unsuitable (type 1) list holds the activity. Throws an Error whose message
 * is a failure code or the date parser's sentence.
 */
export function findAlmanacDates(activityKey: string, startKey: string, endKey: string, type: AlmanacType, weekendOnly: boolean, today: Date): FoundDate[] {
  const start = parseDateKey(startKey);
  const end = parseDateKey(endKey);
  const span = calendarDaysBetween(start, end);
  if (span < 0) throw new Error('INVALID_ALMANAC_DATE_RANGE');
  if (span > MAX_SEARCH_SPAN) throw new Error('ALMANAC_DATE_RANGE_TOO_LARGE');
  const trimmed = activityKey.trim();
  if (trimmed === '' || [...trimmed].length > 32) throw new Error('INVALID_ALMANAC_ACTIVITY');

  const { I18n, Solar } = almanacLibrary;
  const previous = I18n.getLanguage();
  I18n.setLanguage('chs');
  try {
    const found: FoundDate[] = [];
    for (let offset = 0; offset <= span; offset += 1) {
      const date = addDays(start, offset);
      const solar = Solar.fromDate(date);
      const week = solar.getWeek();
      if (weekendOnly && week !== 0 && week !== 6) continue;
      const lunar = solar.getLunar();
      const list = type === 0 ? lunar.getDayYi() : lunar.getDayJi();
      if (!list.includes(activityKey)) continue;
      found.push({
        date,
        dateKey: dateKey(date),
        dayGanZhi: lunar.getDayInGanZhi(),
        dayTianShen: lunar.getDayTianShen(),
        dayTianShenLuck: lunar.getDayTianShenLuck(),
        daysFromToday: calendarDaysBetween(today, date),
        lunarDayName: lunar.getDayInChinese(),
        lunarMonthName: lunar.getMonthInChinese(),
        lunarMonth: lunar.getMonth(),
        lunarDay: lunar.getDay(),
        xiu: lunar.getXiu(),
        xiuLuck: lunar.getXiuLuck(),
        zhiXing: lunar.getZhiXing(),
      });
    }
    return found;
  } finally {
    I18n.setLanguage(previous);
  }
}

export interface ActivityGroup {
  category: string;
  entries: ActivityEntry[];
}

/** Entries whose key, label, note or category holds the search text, grouped by category. */
export function groupActivities(table: ActivityTable, language: string, search: string): ActivityGroup[] {
  const needle = search.trim().toLocaleLowerCase(language);
  const groups: ActivityGroup[] = [];
  for (const entry of table) {
    if (needle !== '') {
      const hit = [entry.key, entry.label, entry.note, entry.category].some((text) => text.toLocaleLowerCase(language).includes(needle));
      if (!hit) continue;
    }
    let group = groups.find((candidate) => candidate.category === entry.category);
    if (!group) {
      group = { category: entry.category, entries: [] };
      groups.push(group);
    }
    group.entries.push(entry);
  }
  return groups;
}

interface StoredQuery {
  activityKey: string;
  type: number;
}

interface StoredFavorite extends StoredQuery {
  dateKey: string;
  timestamp?: number;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The state's favourites that have the stored shape, in stored order. */
export function almanacFavorites(state: DesktopAlmanacState): StoredFavorite[] {
  return state.favorites.filter(
    (item): item is StoredFavorite => isRecord(item) && typeof item.activityKey === 'string' && typeof item.dateKey === 'string' && typeof item.type === 'number',
  );
}

/** The recent queries of one type mapped to their entries, newest first; unknown keys left out. */
export function recentEntries(state: DesktopAlmanacState, type: AlmanacType, lookup: (key: string) => ActivityEntry | undefined): ActivityEntry[] {
  const out: ActivityEntry[] = [];
  for (const item of state.recentQueries) {
    if (!isRecord(item) || item.type !== type || typeof item.activityKey !== 'string') continue;
    const entry = lookup(item.activityKey);
    if (entry) out.push(entry);
  }
  return out;
}

/** The selection when the current key has no entry: newest recent query, first featured, first entry. */
export function defaultActivityKey(
  currentKey: string,
  table: ActivityTable,
  state: DesktopAlmanacState,
  type: AlmanacType,
): string {
  if (currentKey !== '' && table.some((entry) => entry.key === currentKey)) return currentKey;
  const lookup = (key: string) => table.find((entry) => entry.key === key);
  return recentEntries(state, type, lookup)[0]?.key ?? table.find((entry) => entry.feature)?.key ?? table[0]?.key ?? '';
}

export function isFavorited(state: DesktopAlmanacState, dateKeyValue: string, activityKey: string, type: AlmanacType): boolean {
  return almanacFavorites(state).some((item) => item.dateKey === dateKeyValue && item.activityKey === activityKey && item.type === type);
}

/** The pending mark of a favourite toggle. */
export function favoriteToggleId(dateKeyValue: string, activityKey: string, type: AlmanacType): string {
  return `${dateKeyValue}:${activityKey}:${type}`;
}

/** The relative-day label's key and count. */
export function relativeDay(daysFromToday: number): { key: 'common:date.today' | 'common:date.daysLater' | 'common:date.daysAgo'; days: number } {
  if (daysFromToday === 0) return { key: 'common:date.today', days: 0 };
  return { key: daysFromToday > 0 ? 'common:date.daysLater' : 'common:date.daysAgo', days: Math.abs(daysFromToday) };
}
