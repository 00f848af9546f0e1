// The Chinese-calendar facts a casting reads from its time, in local time.
import lunarJavascript from 'lunar-javascript';
import { BRANCHES, STEMS } from './stemsBranches';

export { BRANCHES, STEMS };

export interface CastingTimeFacts {
  year: string;
  month: string;
  day: string;
  hour: string;
  /** The two void branches of the day's decade. */
  xunKong: string;
  /** 1 (子) … 12 (亥). */
  yearBranchNumber: number;
  hourBranchNumber: number;
  hourBranch: string;
  /** Negative in a leap month, as the calendar library reports it. */
  lunarMonth: number;
  lunarDay: number;
  lunarMonthText: string;
  lunarDayText: string;
}

/** The void branches of a stem-branch day: the two branches its decade leaves out. */
export function voidBranches(dayGanZhi: string): string {
  const stem = STEMS.indexOf(dayGanZhi[0] as (typeof STEMS)[number]);
  const branch = BRANCHES.indexOf(dayGanZhi[1] as (typeof BRANCHES)[number]);
  if (stem < 0 || branch < 0) return '';
  const start = (branch - stem + 12) % 12;
  return `${BRANCHES[(start + 10) % 12]}${BRANCHES[(start + 11) % 12]}`;
}

function branchNumber(branch: string | undefined): number {
  return BRANCHES.indexOf(branch as (typeof BRANCHES)[number]) + 1;
}

/** The facts of a time, or null when it is no time or the calendar cannot place it. */
export function castingTimeFacts(date: Date): CastingTimeFacts | null {
  if (!(date instanceof Date) || Number.isNaN(date.getTime())) return null;
  try {
    const lunar = lunarJavascript.Solar.fromDate(date).getLunar();
    const day = lunar.getDayInGanZhi();
    const hourBranch = lunar.getTimeZhi();
    const facts: CastingTimeFacts = {
      year: lunar.getYearInGanZhiExact(),
      month: lunar.getMonthInGanZhiExact(),
      day,
      hour: lunar.getTimeInGanZhi(),
      xunKong: voidBranches(day),
      yearBranchNumber: branchNumber(lunar.getYearInGanZhi()[1]),
      hourBranchNumber: branchNumber(hourBranch),
      hourBranch,
      lunarMonth: lunar.getMonth(),
      lunarDay: lunar.getDay(),
      lunarMonthText: lunar.getMonthInChinese(),
      lunarDayText: lunar.getDayInChinese(),
    };
    return facts.yearBranchNumber > 0 && facts.hourBranchNumber > 0 ? facts : null;
  } catch {
    return null;
  }
}

/** A whole number the safe-integer range holds and that is at least `min`. */
export function safeInteger(value: unknown, min: number): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value >= min;
}

/** The time as the host's record check wants it: UTC with milliseconds. */
export function isoCastingTime(date: Date): string {
  return date.toISOString();
}
