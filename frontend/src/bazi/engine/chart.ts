// Records become charts: birth data, the wall clock the pillars are read
// from, the pillars under the chosen settings. Nothing here throws.
import { eightCharOf, guarded, solarAt, SolarCalendar } from './calendar';
import type { EightChar } from './calendar';
import { CLASH_BRANCH, elementOf, tenGodOf } from './tables';
import {
  formatWallClock,
  instantToZonedWallClock,
  isRealDateTime,
  parseInstant,
  parseWallClock,
  shiftWallClock,
  trueSolarInstant,
  trueSolarWallClock,
  zonedWallClockToInstant,
} from './time';
import type {
  AccountBirthProfile,
  ChartRecord,
  ChartSettings,
  DesktopBaziRecord,
  PillarCell,
} from './types';

export const DEFAULT_TIME_ZONE = 'Asia/Shanghai';
export const NATAL_PILLAR_LABELS = ['年柱', '月柱', '日柱', '时柱'] as const;
const EPOCH_INSTANT = '1970-01-01T00:00:00.000Z';
/** What a chart record shows for a name, birth date or place it does not have. */
export const MISSING_TEXT = '—';

/** A record's shown text as data: trimmed, and empty where the record shows the missing mark. */
export function recordText(value: unknown): string {
  const text = typeof value === 'string' ? value.trim() : '';
  return text === MISSING_TEXT ? '' : text;
}

/** The characters of a chart text without any white space. */
export function chartCharacters(text: string | null | undefined): string[] {
  return Array.from(typeof text === 'string' ? text.replace(/\s+/gu, '') : '');
}

function nonBlank(text: string | null | undefined): text is string {
  return typeof text === 'string' && text.trim() !== '';
}

function finiteNumber(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value.trim());
    return Number.isFinite(parsed) ? parsed : null;
  }
  return null;
}

function blankCell(label: string): PillarCell {
  return { stem: '—', branch: '—', element: '木', label, tenGod: '—' };
}

/** Four natal cells from a chart text; the hour cell is blank when `hideHour`. */
export function pillarCells(baziText: string, hideHour: boolean): PillarCell[] {
  const characters = chartCharacters(baziText).slice(0, 8);
  if (characters.length < 8) return NATAL_PILLAR_LABELS.map(blankCell);
  const dayStem = characters[4] ?? '';
  return NATAL_PILLAR_LABELS.map((label, d) => {
    if (d === 3 && hideHour) return blankCell(label);
    const stem = characters[2 * d] ?? '—';
    return {
      stem,
      branch: characters[2 * d + 1] ?? '—',
      element: elementOf(stem),
      label,
      tenGod: d === 2 ? '日主' : tenGodOf(dayStem, stem),
    };
  });
}

/** The month branch (4th character) replaced by the branch six places away. */
function withSouthernMonth(characters: string[], south: boolean): string[] {
  if (!south) return characters;
  const swapped = [...characters];
  const monthBranch = swapped[3] ?? '';
  swapped[3] = CLASH_BRANCH[monthBranch] ?? monthBranch;
  return swapped;
}

export function toChartRecord(record: DesktopBaziRecord): ChartRecord {
  const zone = nonBlank(record.birthTimezone) ? record.birthTimezone.trim() : DEFAULT_TIME_ZONE;
  const birthTime = nonBlank(record.birthTime) ? record.birthTime : null;
  const wallClock = birthTime ? instantToZonedWallClock(birthTime, zone) : '';
  const latitude = finiteNumber(record.birthLatitude);
  const longitude = finiteNumber(record.birthLongitude);
  const gender = (record.gender ?? '').trim();
  const category = nonBlank(record.category) ? record.category.trim() : 'default';
  const computedSolar =
    record.isSolarTime && birthTime && longitude !== null ? trueSolarInstant(birthTime, zone, longitude) : null;
  return {
    id: record.id,
    serverId: record.serverId ?? null,
    isDefault: Boolean(record.isDefault),
    name: nonBlank(record.name) ? record.name.trim() : MISSING_TEXT,
    gender: gender === 'female' || gender === '女' ? '女' : '男',
    bazi: record.bazi ?? '',
    pillars: pillarCells(record.bazi ?? '', Boolean(record.isUnknownTime)),
    birthTime,
    birthTimezone: zone,
    birthDate: wallClock === '' ? MISSING_TEXT : wallClock.replace('T', ' '),
    birthPlace: nonBlank(record.birthLocation) ? record.birthLocation.trim() : MISSING_TEXT,
    birthLatitude: latitude,
    birthLongitude: longitude,
    isDST: Boolean(record.isDST),
    isSolarTime: Boolean(record.isSolarTime),
    isSouth: Boolean(record.isSouth),
    isUnknownTime: Boolean(record.isUnknownTime),
    solarTime: (nonBlank(record.solarTime) ? record.solarTime : null) ?? computedSolar ?? birthTime,
    lunarDate: MISSING_TEXT,
    category,
    relation: record.isDefault ? 'self' : category,
    note: record.note ?? null,
    tags: [...(record.tags ?? [])],
    status: chartCharacters(record.bazi).length === 8 ? 'ready' : 'draft',
    updatedAt: (nonBlank(record.updatedAt) ? record.updatedAt : null) ?? birthTime ?? EPOCH_INSTANT,
  };
}

const PROFILE_BIRTHDAY = /^(\d{4}-\d{2}-\d{2}) (\d{2}:\d{2}(?::\d{2})?)$/;

/** The account's own chart, or null when the profile has no birthday. */
export function ownChartRecord(profile: AccountBirthProfile | null | undefined, selfName: string): ChartRecord | null {
  if (!profile || !nonBlank(profile.birthday)) return null;
  const birthday = profile.birthday.trim();
  // The profile keeps its birthday as a UTC wall clock.
  const utc = PROFILE_BIRTHDAY.exec(birthday);
  const birthTime = utc ? `${utc[1]}T${utc[2]}Z` : birthday;
  const parts = nonBlank(profile.country) ? [profile.country, profile.city] : [profile.province, profile.city, profile.district];
  const location = parts
    .map((part) => (typeof part === 'string' ? part.trim() : ''))
    .filter((part) => part !== '')
    .join(' · ');
  const latitude = finiteNumber(profile.latitude);
  return toChartRecord({
    bazi: profile.defaultBazi ?? '',
    birthLatitude: latitude,
    birthLocation: location,
    birthLongitude: finiteNumber(profile.longitude),
    birthTime,
    birthTimezone: nonBlank(profile.birthTimezone) ? profile.birthTimezone : DEFAULT_TIME_ZONE,
    category: 'default',
    gender: profile.gender === 1 ? 'female' : 'male',
    id: 'default',
    isDefault: true,
    isDST: Boolean(profile.isDST),
    isSolarTime: Boolean(profile.isTrueSun),
    isSouth: latitude !== null && latitude < 0,
    isUnknownTime: false,
    name: nonBlank(profile.nickname) ? profile.nickname.trim() : selfName,
    note: null,
    serverId: null,
    solarTime: null,
    tags: [],
    updatedAt: nonBlank(profile.updatedAt) ? profile.updatedAt : birthTime,
  });
}

const CALCULATION_WALL_CLOCK = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}$/;

/** The wall clock (YYYY-MM-DDTHH:MM) the pillars are computed from, or "". */
export function calculationWallClock(record: ChartRecord): string {
  const birth = typeof record.birthDate === 'string' ? record.birthDate.replace(' ', 'T') : '';
  if (!CALCULATION_WALL_CLOCK.test(birth)) return '';
  const fields = parseWallClock(birth);
  if (!fields) return '';
  const zone = nonBlank(record.birthTimezone) ? record.birthTimezone : DEFAULT_TIME_ZONE;
  const longitude = finiteNumber(record.birthLongitude);
  if (record.isSolarTime && longitude !== null) {
    const instant = parseInstant(record.birthTime) !== null ? record.birthTime : zonedWallClockToInstant(birth, zone);
    return instant ? (trueSolarWallClock(instant, longitude) ?? '') : '';
  }
  if (record.isSolarTime && nonBlank(record.solarTime)) return instantToZonedWallClock(record.solarTime, zone);
  if (record.isDST) return formatWallClock(shiftWallClock(fields, -60));
  return birth;
}

/** The library's eight characters at a wall clock (YYYY-MM-DDTHH:MM[:SS]), or null. */
export function eightCharAt(wallClock: string, lateZiSect: boolean): EightChar | null {
  const fields = parseWallClock(wallClock);
  if (!fields) return null;
  return guarded(() => {
    const solar = solarAt(fields);
    return solar ? eightCharOf(solar.getLunar(), lateZiSect) : null;
  });
}

/** Eight characters (no blanks) at a wall clock, month branch swapped for the south; null on failure. */
function chartTextAt(wallClock: string, settings: ChartSettings): string | null {
  const eightChar = eightCharAt(wallClock, Boolean(settings.lateZiSect));
  const printed = eightChar ? guarded(() => eightChar.toString()) : null;
  const characters = chartCharacters(printed);
  if (characters.length < 8) return null;
  return withSouthernMonth(characters, Boolean(settings.forceSouthHemisphere)).slice(0, 8).join('');
}

/** The record as shown under the chart settings. */
export function applyChartSettings(record: ChartRecord, settings: ChartSettings): ChartRecord {
  const south = Boolean(settings?.forceSouthHemisphere);
  const base: ChartRecord = { ...record, isSouth: south };
  if (record.isUnknownTime) {
    const stored = chartCharacters(record.bazi).slice(0, 8);
    if (stored.length < 8) return base;
    const bazi = withSouthernMonth(stored, south).join('');
    return { ...base, bazi, pillars: pillarCells(bazi, true) };
  }
  const bazi = chartTextAt(calculationWallClock(record), { forceSouthHemisphere: south, lateZiSect: Boolean(settings?.lateZiSect) });
  if (bazi === null) return base;
  return { ...base, bazi, pillars: pillarCells(bazi, record.isUnknownTime) };
}

/** The record re-read at another wall clock (the time explorer). */
export function chartAtWallClock(record: ChartRecord, wallClock: string, settings: ChartSettings): ChartRecord {
  const calculation = typeof wallClock === 'string' ? wallClock.replace(' ', 'T').slice(0, 16) : '';
  const bazi = chartTextAt(calculation, {
    forceSouthHemisphere: Boolean(settings?.forceSouthHemisphere),
    lateZiSect: Boolean(settings?.lateZiSect),
  });
  if (bazi === null) return record;
  return {
    ...record,
    bazi,
    birthDate: calculation.replace('T', ' '),
    isDST: false,
    isSolarTime: false,
    isSouth: Boolean(settings?.forceSouthHemisphere),
    pillars: pillarCells(bazi, record.isUnknownTime),
    solarTime: null,
  };
}

/** Body palace, life palace and fetal origin at the calculation wall clock. */
export function auxiliaryPillars(record: ChartRecord, lateZiSect: boolean): PillarCell[] {
  const eightChar = eightCharAt(calculationWallClock(record), lateZiSect);
  if (!eightChar) return [];
  const dayStem = chartCharacters(record.bazi)[4] ?? record.pillars[2]?.stem ?? '';
  const pairs = guarded(() => [
    ['身宫', eightChar.getShenGong()],
    ['命宫', eightChar.getMingGong()],
    ['胎元', eightChar.getTaiYuan()],
  ]);
  if (!pairs) return [];
  return pairs.flatMap(([label = '', pair = '']) => {
    const characters = Array.from(pair);
    if (characters.length < 2) return [];
    const [stem = '', branch = ''] = characters;
    return [{ stem, branch, element: elementOf(stem), label, tenGod: tenGodOf(dayStem, stem) }];
  });
}

export function displayBirthDate(record: ChartRecord): string {
  if (record.isUnknownTime && record.birthDate !== MISSING_TEXT) return `${record.birthDate.slice(0, 10)} --:--`;
  return record.birthDate;
}

const DATE_KEY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** Lunar month and day of a solar date key (e.g. 四月廿一), or "". */
export function lunarDayLabel(dateKey: string): string {
  const match = typeof dateKey === 'string' ? DATE_KEY.exec(dateKey) : null;
  if (!match) return '';
  const fields = { year: Number(match[1]), month: Number(match[2]), day: Number(match[3]), hour: 0, minute: 0, second: 0 };
  if (!isRealDateTime(fields)) return '';
  return (
    guarded(() => {
      const lunar = SolarCalendar.fromYmd(fields.year, fields.month, fields.day).getLunar();
      return `${lunar.getMonthInChinese()}月${lunar.getDayInChinese()}`;
    }) ?? ''
  );
}
