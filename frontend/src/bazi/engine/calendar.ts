// The Chinese-calendar library, reached through one place so that every
// call is guarded: the library throws on dates it cannot handle.
import lunarJavascript from 'lunar-javascript';
import type { EightChar, Lunar, Solar } from 'lunar-javascript';
import type { WallClockFields } from './time';

export type { EightChar, Lunar, Solar };

export const { Solar: SolarCalendar, Lunar: LunarCalendar, LunarYear: LunarYearCalendar, LunarMonth: LunarMonthCalendar } =
  lunarJavascript;

/** Runs a library call; any exception or missing value gives null. */
export function guarded<T>(call: () => T | null | undefined): T | null {
  try {
    return call() ?? null;
  } catch {
    return null;
  }
}

export function solarAt(fields: WallClockFields): Solar | null {
  return guarded(() =>
    SolarCalendar.fromYmdHms(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second),
  );
}

/** The library's eight characters with sect 1 (late zi is the next day) or 2. */
export function eightCharOf(lunar: Lunar, lateZiSect: boolean): EightChar {
  const eightChar = lunar.getEightChar();
  eightChar.setSect(lateZiSect ? 1 : 2);
  return eightChar;
}

/** YYYY-MM-DD HH:MM:SS → calendar fields. */
export function solarFields(solar: Solar): WallClockFields {
  return {
    year: solar.getYear(),
    month: solar.getMonth(),
    day: solar.getDay(),
    hour: solar.getHour(),
    minute: solar.getMinute(),
    second: solar.getSecond(),
  };
}
