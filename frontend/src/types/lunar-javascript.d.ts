// The parts of lunar-javascript 1.7.7 that the page uses; the package ships no types.
declare module 'lunar-javascript' {
  export interface Solar {
    getYear(): number;
    getMonth(): number;
    getDay(): number;
    getHour(): number;
    getMinute(): number;
    getSecond(): number;
    /** YYYY-MM-DD */
    toYmd(): string;
    /** YYYY-MM-DD HH:MM:SS */
    toYmdHms(): string;
    /** Calendar days; the time of day is kept. */
    next(days: number): Solar;
    nextHour(hours: number): Solar;
    /** Whole calendar days from `other` to this date. */
    subtract(other: Solar): number;
    /** Minutes from `other` to this time (seconds ignored). */
    subtractMinute(other: Solar): number;
    isBefore(other: Solar): boolean;
    isAfter(other: Solar): boolean;
    getLunar(): Lunar;
    /** Astronomical Julian day; a whole number at noon. */
    getJulianDay(): number;
    /** 一 … 日 */
    getWeekInChinese(): string;
  }

  export interface JieQi {
    getName(): string;
    getSolar(): Solar;
    isJie(): boolean;
  }

  export interface Lunar {
    /** Lunar year, month (negative for a leap month) and day. */
    getYear(): number;
    getMonth(): number;
    getDay(): number;
    getHour(): number;
    getMinute(): number;
    getSolar(): Solar;
    getYearInGanZhi(): string;
    getYearInGanZhiExact(): string;
    getMonthInGanZhiExact(): string;
    getDayInGanZhi(): string;
    getTimeInGanZhi(): string;
    getTimeZhi(): string;
    getMonthInChinese(): string;
    getDayInChinese(): string;
    /** e.g. 一九八四 */
    getYearInChinese(): string;
    getEightChar(): EightChar;
    /** Solar terms of the table year, keyed by name; next year's early terms use upper-case keys. */
    getJieQiTable(): Record<string, Solar>;
    getNextJie(wholeDay?: boolean): JieQi | null;
    getPrevJie(wholeDay?: boolean): JieQi | null;
    /** The last of the 24 solar terms at or before this time. */
    getPrevJieQi(wholeDay?: boolean): JieQi | null;
    /** e.g. 一九八六年四月廿一 */
    toString(): string;
  }

  export interface DaYun {
    getIndex(): number;
    getStartYear(): number;
    getEndYear(): number;
    getStartAge(): number;
    /** Empty for index 0 (before the first cycle). */
    getGanZhi(): string;
  }

  export interface Yun {
    getStartYear(): number;
    getStartMonth(): number;
    getStartDay(): number;
    getStartHour(): number;
    isForward(): boolean;
    getStartSolar(): Solar;
    getDaYun(count?: number): DaYun[];
  }

  export interface EightChar {
    /** 1: 23:00–23:59 already count as the next day; 2: the day stays. */
    setSect(sect: 1 | 2): void;
    getSect(): number;
    getYear(): string;
    getMonth(): string;
    getDay(): string;
    getTime(): string;
    getTaiYuan(): string;
    getMingGong(): string;
    getShenGong(): string;
    getLunar(): Lunar;
    /** gender 1 male, 0 female; sect 1 counts three days as one year. */
    getYun(gender: 0 | 1, sect?: 1 | 2): Yun;
    /** YEAR MONTH DAY HOUR pairs separated by blanks. */
    toString(): string;
  }

  export interface LunarMonth {
    getYear(): number;
    getMonth(): number;
    getDayCount(): number;
  }

  export interface LunarYear {
    getYear(): number;
    /** The leap month's number, 0 when none. */
    getLeapMonth(): number;
    getMonth(lunarMonth: number): LunarMonth | null;
  }

  interface SolarStatic {
    fromYmd(year: number, month: number, day: number): Solar;
    fromYmdHms(year: number, month: number, day: number, hour: number, minute: number, second: number): Solar;
    fromDate(date: Date): Solar;
    fromJulianDay(julianDay: number): Solar;
    /** Solar times carrying the four pillars, from `baseYear` to the current year. */
    fromBaZi(year: string, month: string, day: string, time: string, sect?: 1 | 2, baseYear?: number): Solar[];
  }

  interface LunarStatic {
    fromYmd(year: number, month: number, day: number): Lunar;
    fromYmdHms(year: number, month: number, day: number, hour: number, minute: number, second: number): Lunar;
    fromSolar(solar: Solar): Lunar;
  }

  interface LunarYearStatic {
    fromYear(year: number): LunarYear;
  }

  interface LunarMonthStatic {
    fromYm(year: number, month: number): LunarMonth | null;
  }

  interface LunarJavascript {
    Solar: SolarStatic;
    Lunar: LunarStatic;
    LunarYear: LunarYearStatic;
    LunarMonth: LunarMonthStatic;
  }

  const lunarJavascript: LunarJavascript;
  export default lunarJavascript;
}
