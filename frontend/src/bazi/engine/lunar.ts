// Solar ↔ lunar conversions for the record editor and the lunar birth text.
// Loaded on demand (see modules.ts).
import { guarded, LunarCalendar, LunarYearCalendar, SolarCalendar, solarAt, solarFields } from './calendar';
import { formatWallClock, parseWallClock } from './time';
import type { LunarWallClock } from './types';

export const LUNAR_YEAR_MIN = 1800;
export const LUNAR_YEAR_MAX = 2050;

function inRange(year: number): boolean {
  return Number.isInteger(year) && year >= LUNAR_YEAR_MIN && year <= LUNAR_YEAR_MAX;
}

/** Lunar date and time of a solar wall clock (YYYY-MM-DDTHH:MM), or null. */
export function solarWallClockToLunar(text: string): LunarWallClock | null {
  const fields = typeof text === 'string' && text.length === 16 ? parseWallClock(text) : null;
  if (!fields || !inRange(fields.year)) return null;
  return guarded(() => {
    const lunar = solarAt(fields)?.getLunar();
    if (!lunar || !inRange(lunar.getYear())) return null;
    return { year: lunar.getYear(), month: lunar.getMonth(), day: lunar.getDay(), hour: fields.hour, minute: fields.minute };
  });
}

/** [1 … 12] with −m right after m when the year has leap month m; [] out of range. */
export function lunarMonthsForYear(year: number): number[] {
  if (!inRange(year)) return [];
  const leap = guarded(() => LunarYearCalendar.fromYear(year).getLeapMonth());
  if (leap === null) return [];
  return Array.from({ length: 12 }, (_, index) => index + 1).flatMap((month) => (month === leap ? [month, -month] : [month]));
}

/** Days in a lunar month (29 or 30), or 0 when the year has no such month. */
export function lunarDayCount(year: number, month: number): number {
  if (!lunarMonthsForYear(year).includes(month)) return 0;
  return guarded(() => LunarYearCalendar.fromYear(year).getMonth(month)?.getDayCount()) ?? 0;
}

/** Solar wall clock (YYYY-MM-DDTHH:MM) of a lunar date and time, or null. */
export function lunarWallClockToSolar(value: LunarWallClock): string | null {
  if (!value) return null;
  const { year, month, day, hour, minute } = value;
  if (![year, month, day, hour, minute].every(Number.isInteger)) return null;
  const days = lunarDayCount(year, month);
  if (day < 1 || day > days || hour < 0 || hour > 23 || minute < 0 || minute > 59) return null;
  return guarded(() => {
    const solar = LunarCalendar.fromYmd(year, month, day).getSolar();
    const back = solar.getLunar();
    if (back.getYear() !== year || back.getMonth() !== month || back.getDay() !== day) return null;
    return formatWallClock({ year: solar.getYear(), month: solar.getMonth(), day: solar.getDay(), hour, minute, second: 0 });
  });
}

/** e.g. 一九八六年四月廿一 辰时, or 一九八六年四月廿一 未知 for an unknown hour; null on failure. */
export function formatLunarWallClock(text: string, unknownHour = false): string | null {
  const wallClock = typeof text === 'string' ? text.replace(' ', 'T') : '';
  const fields = parseWallClock(wallClock);
  if (!fields || !inRange(fields.year)) return null;
  return guarded(() => {
    const lunar = SolarCalendar.fromYmdHms(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second).getLunar();
    if (!inRange(lunar.getYear())) return null;
    return `${lunar.toString()} ${unknownHour ? '未知' : `${lunar.getTimeZhi()}时`}`;
  });
}

/** One solar time that carries a given set of four pillars. */
export interface PillarMatch {
  /** YYYY-MM-DDTHH:MM */
  wallClock: string;
  /** The library's lunar date, a blank and the hour pillar with 时. */
  lunarLabel: string;
}

export const PILLAR_SEARCH_FIRST_YEAR = 1801;

/**
 * Solar times whose pillars are the four given, the late zi hour kept on its
 * day, from 1801 up to `lastYear`, in the order the library finds them.
 * Any failure gives none.
 */
export function solarTimesOfPillars(pillars: readonly [string, string, string, string], lastYear: number): PillarMatch[] {
  const [year, month, day, hour] = pillars;
  const found = guarded(() => SolarCalendar.fromBaZi(year, month, day, hour, 2, PILLAR_SEARCH_FIRST_YEAR)) ?? [];
  const matches: PillarMatch[] = [];
  for (const solar of found) {
    const match = guarded(() => {
      const fields = solarFields(solar);
      if (fields.year > lastYear) return null;
      const lunar = solar.getLunar();
      return { wallClock: formatWallClock(fields), lunarLabel: `${lunar.toString()} ${lunar.getTimeInGanZhi()}时` };
    });
    if (match) matches.push(match);
  }
  return matches;
}
