// The bone-weight reading: four weights read by the lunar birth moment, summed
// in whole qian so no rounding creeps in, and the verse of that total.
// Runs on the machine only; nothing here is sent anywhere.
import type { ChartRecord } from '../bazi/engine/types';
import { calculationWallClock } from '../bazi/engine/chart';
import { instantToZonedWallClock } from '../bazi/engine/time';
import { SEXAGENARY_CYCLE } from '../bazi/engine/fortune';
import { SolarCalendar } from '../bazi/engine/calendar';
import { CHENGGU_VERSES, CHENGGU_VERSE_KEYS, type ChengguEntry } from './chengguVerses';

export type ChengguGender = 'male' | 'female';
export type ChengguGrade = 'light' | 'medium' | 'good' | 'rich';

export interface LocalDateTime {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
}

export interface ChengguResult {
  bazi: string[];
  fortune: { title: string; verse: string; notes: string };
  gender: ChengguGender;
  grade: ChengguGrade;
  leapMonth: { isLeap: boolean; originalMonth: number; shiftedAfterFifteenth: boolean; weightedMonth: number };
  liang: number;
  qian: number;
  lunarText: string;
  parts: {
    yearGanZhi: string;
    yearQian: number;
    lunarMonth: string;
    monthQian: number;
    lunarDay: string;
    dayQian: number;
    timeZhi: string;
    hourQian: number;
  };
  totalQian: number;
  weightKey: string;
}

// Year weights in sexagenary order from 甲子.
const YEAR_QIAN = [
  12, 9, 6, 7, 12, 5, 9, 8, 7, 8, 15, 9, 16, 8, 8, 19, 12, 6, 8, 7, 5, 15, 6, 16, 15, 7, 9, 12, 10, 7, 15, 6, 5, 14, 14, 9, 7, 7, 9,
  12, 8, 7, 13, 5, 14, 5, 9, 17, 5, 7, 12, 8, 8, 6, 19, 6, 8, 16, 10, 6,
];
const MONTH_QIAN = [6, 7, 18, 9, 5, 16, 9, 15, 18, 8, 9, 5];
const DAY_QIAN = [5, 10, 8, 15, 16, 15, 8, 16, 8, 16, 9, 17, 8, 17, 10, 8, 9, 18, 5, 15, 10, 9, 8, 9, 15, 18, 7, 8, 16, 6];
const HOUR_QIAN: Readonly<Record<string, number>> = {
  子: 16,
  丑: 6,
  寅: 7,
  卯: 10,
  辰: 9,
  巳: 16,
  午: 10,
  未: 8,
  申: 8,
  酉: 9,
  戌: 6,
  亥: 6,
};
const NUMERALS = '零一二三四五六七八九';
const MIN_YEAR = 1800;
const MAX_YEAR = 2050;

export const YEAR_WEIGHTS: ReadonlyMap<string, number> = new Map(SEXAGENARY_CYCLE.map((pillar, i) => [pillar, YEAR_QIAN[i] ?? 0]));

/** "YYYY-MM-DDTHH:MM" (or with a space) naming a real local moment of 1800–2050, else null. */
export function readChengguDateTime(text: string): LocalDateTime | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/.exec(text.trim().replace(' ', 'T'));
  if (!match) return null;
  const [year, month, day, hour, minute] = match.slice(1).map(Number) as [number, number, number, number, number];
  if (year < MIN_YEAR || year > MAX_YEAR) return null;
  const date = new Date(year, month - 1, day, hour, minute, 0, 0);
  const same =
    date.getFullYear() === year &&
    date.getMonth() === month - 1 &&
    date.getDate() === day &&
    date.getHours() === hour &&
    date.getMinutes() === minute;
  return same ? { year, month, day, hour, minute } : null;
}

/** 35 → 三两五钱, 40 → 四两. */
export function weightKey(total: number): string {
  const tens = Math.floor(total / 10);
  const units = total % 10;
  return `${NUMERALS[tens] ?? ''}两${units === 0 ? '' : `${NUMERALS[units] ?? ''}钱`}`;
}

export function gradeOf(total: number): ChengguGrade {
  if (total < 30) return 'light';
  if (total < 45) return 'medium';
  if (total < 60) return 'good';
  return 'rich';
}

const KEY_FORM = /^([一二三四五六七八九])两(?:([一二三四五六七八九])钱)?$/u;

/** The table entry of a total, or the nearest listed weight (the lighter on a tie). */
function entryFor(total: number): ChengguEntry {
  const exact = CHENGGU_VERSES.get(weightKey(total));
  if (exact) return exact;
  let best: { entry: ChengguEntry; distance: number } | null = null;
  for (const key of CHENGGU_VERSE_KEYS) {
    const match = KEY_FORM.exec(key);
    const entry = CHENGGU_VERSES.get(key);
    if (!match || !entry) continue;
    const value = NUMERALS.indexOf(match[1] ?? '') * 10 + (match[2] ? NUMERALS.indexOf(match[2]) : 0);
    const distance = Math.abs(value - total);
    if (!best || distance < best.distance) best = { entry, distance };
  }
  const fallback = best?.entry ?? CHENGGU_VERSES.get('二两一钱');
  if (!fallback) throw new Error('No Chenggu source entry is available.');
  return fallback;
}

/** The reading of a local birth moment; throws on an impossible date. */
export function computeChenggu(moment: LocalDateTime, gender: ChengguGender): ChengguResult {
  const date = new Date(moment.year, moment.month - 1, moment.day, moment.hour, moment.minute, 0, 0);
  if (Number.isNaN(date.getTime())) throw new Error('Invalid Chenggu birth date.');
  const lunar = SolarCalendar.fromDate(date).getLunar();
  const yearGanZhi = lunar.getYearInGanZhi();
  const signedMonth = lunar.getMonth();
  const originalMonth = Math.abs(signedMonth);
  const isLeap = signedMonth < 0;
  const day = lunar.getDay();
  const shifted = isLeap && day > 15;
  const weightedMonth = Math.min(12, shifted ? originalMonth + 1 : originalMonth);
  const timeZhi = lunar.getTimeZhi();
  const yearQian = YEAR_WEIGHTS.get(yearGanZhi);
  const monthQian = MONTH_QIAN[weightedMonth - 1];
  const dayQian = DAY_QIAN[day - 1];
  const hourQian = HOUR_QIAN[timeZhi];
  if (yearQian === undefined || monthQian === undefined || dayQian === undefined || hourQian === undefined) {
    throw new Error('Unsupported Chenggu lunar date.');
  }
  const total = yearQian + monthQian + dayQian + hourQian;
  const entry = entryFor(total);
  const female = gender === 'female';
  const eightChar = lunar.getEightChar();
  const bazi = [eightChar.getYear(), eightChar.getMonth(), eightChar.getDay(), eightChar.getTime()].flatMap((pillar) => [...pillar]);
  const monthName = `${lunar.getMonthInChinese()}月`;
  return {
    bazi,
    fortune: female
      ? { title: entry.typesWoman, verse: entry.woman, notes: entry.notesWoman }
      : { title: entry.typesMan, verse: entry.man, notes: entry.notesMan },
    gender: female ? 'female' : 'male',
    grade: gradeOf(total),
    leapMonth: { isLeap, originalMonth, shiftedAfterFifteenth: shifted, weightedMonth },
    liang: Math.floor(total / 10),
    qian: total % 10,
    lunarText: `${lunar.getYearInChinese()}年${monthName}${lunar.getDayInChinese()} · ${timeZhi}时`,
    parts: {
      yearGanZhi,
      yearQian,
      lunarMonth: monthName,
      monthQian,
      lunarDay: lunar.getDayInChinese(),
      dayQian,
      timeZhi: `${timeZhi}时`,
      hourQian,
    },
    totalQian: total,
    weightKey: weightKey(total),
  };
}

/** The reading of a typed birth moment, or null when the text does not read. */
export function chengguReading(wallClock: string, gender: ChengguGender): ChengguResult | null {
  const moment = readChengguDateTime(wallClock);
  if (!moment) return null;
  try {
    return computeChenggu(moment, gender);
  } catch {
    return null;
  }
}

type ReadingRecord = Pick<
  ChartRecord,
  'birthDate' | 'birthTimezone' | 'birthTime' | 'birthLongitude' | 'gender' | 'isDST' | 'isSolarTime' | 'isUnknownTime' | 'solarTime'
>;

/** The reading of an archive record at its effective birth wall clock, or null. */
export function chengguRecordReading(record: ReadingRecord): ChengguResult | null {
  if (record.isUnknownTime) return null;
  let wallClock = calculationWallClock(record as ChartRecord);
  if (!wallClock) return null;
  if (record.isSolarTime && typeof record.solarTime === 'string' && record.solarTime) {
    const zone = record.birthTimezone?.trim() || 'Asia/Shanghai';
    wallClock = instantToZonedWallClock(record.solarTime, zone);
  }
  return chengguReading(wallClock, record.gender === '女' ? 'female' : 'male');
}
