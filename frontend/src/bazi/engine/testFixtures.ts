// Test helpers: record builders and an arithmetic pillar oracle that shares
// nothing with the calendar library (only for tests).
import type { DesktopBaziRecord } from './types';
import { zonedWallClockToInstant } from './time';

export function desktopRecord(overrides: Partial<DesktopBaziRecord> = {}): DesktopBaziRecord {
  return {
    bazi: '',
    birthLatitude: null,
    birthLocation: '',
    birthLongitude: null,
    birthTime: null,
    birthTimezone: 'Asia/Shanghai',
    category: '',
    gender: 'male',
    id: 'r1',
    isDefault: false,
    isDST: false,
    isSolarTime: false,
    isSouth: false,
    isUnknownTime: false,
    name: 'Test',
    note: null,
    serverId: 1,
    solarTime: null,
    tags: [],
    updatedAt: null,
    ...overrides,
  };
}

/** A record born at a wall clock (YYYY-MM-DDTHH:MM) of a zone. */
export function recordBornAt(
  wallClock: string,
  zone: string,
  overrides: Partial<DesktopBaziRecord> = {},
): DesktopBaziRecord {
  const birthTime = zonedWallClockToInstant(wallClock, zone);
  if (!birthTime) throw new Error(`no instant for ${wallClock} in ${zone}`);
  return desktopRecord({ birthTime, birthTimezone: zone, ...overrides });
}

const STEMS = '甲乙丙丁戊己庚辛壬癸';
const BRANCHES = '子丑寅卯辰巳午未申酉戌亥';

function pair(index: number): string {
  const i = ((index % 60) + 60) % 60;
  return `${STEMS[i % 10]}${BRANCHES[i % 12]}`;
}

/** Day pillar of a date key: 1949-10-01 was a 甲子 day. */
export function oracleDayPillar(dateKey: string): string {
  const [year = 0, month = 0, day = 0] = dateKey.split('-').map(Number);
  return pair((Date.UTC(year, month - 1, day) - Date.UTC(1949, 9, 1)) / 86_400_000);
}

/**
 * Pillars by plain arithmetic, valid only from the 15th to the 25th of a
 * month (far from every jie): 1949-10-01 was a 甲子 day, the solar year
 * turns at 立春 (early February), the month stem follows the year stem.
 */
export function oraclePillars(wallClock: string, lateZiSect = false): string {
  const [date = '', time = ''] = wallClock.split('T');
  const [year = 0, month = 0, day = 0] = date.split('-').map(Number);
  const [hour = 0] = time.split(':').map(Number);
  if (day < 15 || day > 25) throw new Error('the oracle only knows mid-month dates');
  const solarYear = month === 1 ? year - 1 : year;
  const yearIndex = solarYear - 4;
  // Months counted from 寅 (February) = 0.
  const monthOffset = (month + 10) % 12;
  const monthStem = (((yearIndex % 5) + 5) % 5) * 2 + 2 + monthOffset;
  const monthBranch = (monthOffset + 2) % 12;
  const days = (Date.UTC(year, month - 1, day) - Date.UTC(1949, 9, 1)) / 86_400_000;
  const dayIndex = days + (hour === 23 && lateZiSect ? 1 : 0);
  const hourBranch = Math.floor((hour + 1) / 2) % 12;
  const hourDayStem = ((days + (hour === 23 ? 1 : 0)) % 10 + 10) % 10;
  const hourStem = (hourDayStem % 5) * 2 + hourBranch;
  return [
    pair(yearIndex),
    `${STEMS[monthStem % 10]}${BRANCHES[monthBranch]}`,
    pair(dayIndex),
    `${STEMS[hourStem % 10]}${BRANCHES[hourBranch]}`,
  ].join('');
}
