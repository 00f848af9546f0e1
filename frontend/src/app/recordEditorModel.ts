// The record editor's rules, free of React: the form and its first values,
// the lunar and four-pillar inputs, and the save input built from the form.
// Lunar dates and pillars only ever fill the solar wall clock; the service
// receives the birth moment, never the way it was entered.
import {
  BRANCHES,
  eightCharAt,
  instantToZonedWallClock,
  isValidTimeZone,
  recordText,
  SEXAGENARY_CYCLE,
  STEMS,
  trueSolarInstant,
  zonedWallClockToInstant,
  type ChartRecord,
  type LunarWallClock,
} from '../bazi/engine';
import { lunarDayCount, lunarMonthsForYear, solarTimesOfPillars, solarWallClockToLunar } from '../bazi/engine/lunar';
import type { BaziRecordMutationInput } from '../host/types';

export type EditorMode = 'create' | 'edit';
export type InputMode = 'solar' | 'lunar' | 'bazi';

export interface EditorForm {
  name: string;
  gender: 'male' | 'female';
  category: string;
  birthLocal: string;
  birthTimezone: string;
  birthLocation: string;
  birthLongitude: string;
  birthLatitude: string;
  isDST: boolean;
  isSolarTime: boolean;
  isUnknownTime: boolean;
  note: string;
  bazi: string;
}

export const NAME_MAX = 50;
export const LOCATION_MAX = 200;
export const CATEGORY_MAX = 64;
export const NOTE_MAX = 2000;
const FALLBACK_ZONE = 'Asia/Shanghai';
// The smallest step of a double near 1: a longitude below it counts as none.
const LONGITUDE_EPSILON = 2 ** -52;
const WALL_CLOCK = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}$/;

export const codePoints = (text: string): number => Array.from(text).length;

/** The system's IANA zone, else Asia/Shanghai. */
export function systemTimeZone(): string {
  try {
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    return zone && isValidTimeZone(zone) ? zone : FALLBACK_ZONE;
  } catch {
    return FALLBACK_ZONE;
  }
}

const coordinate = (value: number | null | undefined) => (typeof value === 'number' && Number.isFinite(value) ? String(value) : '');

/** The form as it opens: the record's values, or a blank record at the current time. */
export function initialForm(record: ChartRecord | null | undefined, now: Date = new Date()): EditorForm {
  const zone = record?.birthTimezone || systemTimeZone();
  const recorded = record ? record.birthDate.replace(' ', 'T') : '';
  return {
    name: recordText(record?.name),
    gender: record?.gender === '女' ? 'female' : 'male',
    category: record?.category || 'default',
    birthLocal: WALL_CLOCK.test(recorded) ? recorded : instantToZonedWallClock(now.toISOString(), zone),
    birthTimezone: zone,
    birthLocation: recordText(record?.birthPlace),
    birthLongitude: coordinate(record?.birthLongitude),
    birthLatitude: coordinate(record?.birthLatitude),
    isDST: record?.isDST ?? false,
    isSolarTime: record?.isSolarTime ?? false,
    isUnknownTime: record?.isUnknownTime ?? false,
    note: record?.note ?? '',
    bazi: record?.bazi ?? '',
  };
}

export function isDirty(form: EditorForm, initial: EditorForm): boolean {
  return (Object.keys(form) as (keyof EditorForm)[]).some((key) => form[key] !== initial[key]);
}

const BIRTH_FIELDS = ['birthLocal', 'birthTimezone', 'birthLongitude', 'birthLatitude', 'isDST', 'isSolarTime', 'isUnknownTime'] as const;

/** Whether the service must chart the record again (its chart text is then not sent). */
export function needsRecalculation(mode: EditorMode, form: EditorForm, initial: EditorForm): boolean {
  return mode === 'create' || BIRTH_FIELDS.some((key) => form[key] !== initial[key]);
}

export type RecordInputBuild = { input: BaziRecordMutationInput } | { refusal: string };

/** The save input, or the key (under editor.validation.) of the first refused field. */
export function buildRecordInput(form: EditorForm, id: string, recalculate: boolean): RecordInputBuild {
  const name = form.name.trim();
  if (name === '') return { refusal: 'nameRequired' };
  if (codePoints(name) > NAME_MAX) return { refusal: 'nameTooLong' };
  const birthLocation = form.birthLocation.trim();
  if (codePoints(birthLocation) > LOCATION_MAX) return { refusal: 'locationTooLong' };
  const category = form.category.trim() || 'default';
  if (codePoints(category) > CATEGORY_MAX) return { refusal: 'categoryTooLong' };
  const note = form.note.trim();
  if (codePoints(note) > NOTE_MAX) return { refusal: 'noteTooLong' };
  const zone = form.birthTimezone.trim();
  if (!isValidTimeZone(zone)) return { refusal: 'timezoneInvalid' };
  const birthTime = zonedWallClockToInstant(form.birthLocal, zone);
  if (!birthTime) return { refusal: 'birthInvalid' };
  const longitudeText = form.birthLongitude.trim();
  const longitude = longitudeText === '' ? 0 : Number(longitudeText);
  const latitudeText = form.birthLatitude.trim();
  const latitude = latitudeText === '' ? 0 : Number(latitudeText);
  if (!Number.isFinite(longitude) || !Number.isFinite(latitude) || Math.abs(longitude) > 180 || Math.abs(latitude) > 90) {
    return { refusal: 'coordinatesInvalid' };
  }
  if (form.isSolarTime && (longitudeText === '' || Math.abs(longitude) < LONGITUDE_EPSILON)) return { refusal: 'longitudeRequired' };
  const solarTime = form.isSolarTime ? trueSolarInstant(birthTime, zone, longitude) : birthTime;
  if (!solarTime) return { refusal: 'birthInvalid' };
  return {
    input: {
      bazi: (recalculate ? '' : form.bazi).replace(/\s+/gu, ''),
      birthLatitude: latitude,
      birthLocation,
      birthLongitude: longitude,
      birthTime,
      birthTimezone: zone,
      category,
      gender: form.gender,
      id,
      isDST: form.isSolarTime ? false : form.isDST,
      isSolarTime: form.isSolarTime,
      isSouth: latitude < 0,
      isUnknownTime: form.isUnknownTime,
      location: birthLocation,
      name,
      note,
      solarTime,
    },
  };
}

// ---- lunar input ---------------------------------------------------------------

export const DEFAULT_LUNAR: Readonly<LunarWallClock> = Object.freeze({ year: 2000, month: 1, day: 1, hour: 0, minute: 0 });

/** The lunar form of a wall clock, or the fallback date. */
export function lunarOf(birthLocal: string): LunarWallClock {
  return solarWallClockToLunar(birthLocal) ?? { ...DEFAULT_LUNAR };
}

/** A lunar date made possible: a missing (leap) month falls back, the day is clamped. */
export function adjustLunar(value: LunarWallClock): LunarWallClock {
  const months = lunarMonthsForYear(value.year);
  let month = value.month;
  if (!months.includes(month)) {
    if (months.includes(Math.abs(month))) month = Math.abs(month);
    else month = months[0] ?? 1;
  }
  const days = lunarDayCount(value.year, month);
  const day = days === 0 ? 1 : Math.min(Math.max(1, value.day), days);
  return { ...value, month, day };
}

// ---- four-pillar input -----------------------------------------------------------

export interface PillarChoice {
  year: string;
  month: string;
  day: string;
  hour: string;
}

export const EMPTY_PILLARS: Readonly<PillarChoice> = Object.freeze({ year: '', month: '', day: '', hour: '' });

const stemIndex = (pair: string) => STEMS.indexOf((Array.from(pair)[0] ?? '') as (typeof STEMS)[number]);

/** Twelve pairs from `firstStem` on, their branches from `firstBranch` on. */
function twelvePairs(firstStem: number, firstBranch: number): string[] {
  return Array.from({ length: 12 }, (_, k) => `${STEMS[(firstStem + k) % 10]}${BRANCHES[(firstBranch + k) % 12]}`);
}

/** The month pillars a year pillar allows, from its 寅 month on; none for no pillar. */
export function allowedMonthPillars(yearPillar: string): string[] {
  if (!SEXAGENARY_CYCLE.includes(yearPillar)) return [];
  return twelvePairs(((stemIndex(yearPillar) % 5) * 2 + 2) % 10, 2);
}

/** The hour pillars a day pillar allows, from its 子 hour on; none for no pillar. */
export function allowedHourPillars(dayPillar: string): string[] {
  if (!SEXAGENARY_CYCLE.includes(dayPillar)) return [];
  return twelvePairs(((stemIndex(dayPillar) % 5) * 2) % 10, 0);
}

/** Four pillars from a chart text when it is a possible chart, else null. */
export function parsePillarChart(text: string): PillarChoice | null {
  const characters = Array.from(text.replace(/\s+/gu, ''));
  if (characters.length !== 8) return null;
  const [year, month, day, hour] = [0, 2, 4, 6].map((at) => `${characters[at]}${characters[at + 1]}`) as [string, string, string, string];
  if (!SEXAGENARY_CYCLE.includes(year) || !SEXAGENARY_CYCLE.includes(day)) return null;
  if (!allowedMonthPillars(year).includes(month) || !allowedHourPillars(day).includes(hour)) return null;
  return { year, month, day, hour };
}

export function isValidPillarChart(text: string): boolean {
  return parsePillarChart(text) !== null;
}

/** The pillars of a solar wall clock (the day stays until midnight), else null. */
export function pillarsAt(birthLocal: string): PillarChoice | null {
  const eightChar = eightCharAt(birthLocal, false);
  if (!eightChar) return null;
  try {
    return { year: eightChar.getYear(), month: eightChar.getMonth(), day: eightChar.getDay(), hour: eightChar.getTime() };
  } catch {
    return null;
  }
}

/** The pillars the editor opens with: the chart text's, else the birth time's, else none. */
export function initialPillars(form: EditorForm): PillarChoice {
  return parsePillarChart(form.bazi) ?? pillarsAt(form.birthLocal) ?? { ...EMPTY_PILLARS };
}

/** The pillars on switching to four-pillar input. */
export function pillarsForSwitch(form: EditorForm, initial: EditorForm): PillarChoice {
  if (form.birthLocal === initial.birthLocal) return parsePillarChart(form.bazi) ?? pillarsAt(form.birthLocal) ?? { ...EMPTY_PILLARS };
  return pillarsAt(form.birthLocal) ?? { ...EMPTY_PILLARS };
}

/** A new pillar choice: a year or day pillar drops the month or hour it no longer allows. */
export function choosePillar(current: PillarChoice, slot: keyof PillarChoice, value: string): PillarChoice {
  const next = { ...current, [slot]: value };
  if (slot === 'year' && !allowedMonthPillars(value).includes(next.month)) next.month = '';
  if (slot === 'day' && !allowedHourPillars(value).includes(next.hour)) next.hour = '';
  return next;
}

export interface PillarCandidate {
  bazi: string;
  /** YYYY-MM-DD HH:MM */
  solarLabel: string;
  lunarLabel: string;
  /** YYYY-MM-DDTHH:MM */
  wallClock: string;
}

/** The birth times that carry the chosen pillars, up to `lastYear`; none until all four make a chart. */
export function pillarCandidates(pillars: PillarChoice, lastYear: number): PillarCandidate[] {
  const bazi = `${pillars.year}${pillars.month}${pillars.day}${pillars.hour}`;
  if (!isValidPillarChart(bazi)) return [];
  return solarTimesOfPillars([pillars.year, pillars.month, pillars.day, pillars.hour], lastYear).map((match) => ({
    bazi,
    solarLabel: match.wallClock.replace('T', ' '),
    lunarLabel: match.lunarLabel,
    wallClock: match.wallClock,
  }));
}
