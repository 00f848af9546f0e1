// A tool's person from an archive record (lucky numbers, naming): the chart,
// the birth instant, the server id and a clean nickname.
import type { ChartRecord } from '../bazi/engine/types';
import { recordText } from '../bazi/engine/chart';
import { zonedWallClockToInstant } from '../bazi/engine/time';

const STEMS = '甲乙丙丁戊己庚辛壬癸';
const BRANCHES = '子丑寅卯辰巳午未申酉戌亥';

export interface ToolPerson {
  bazi: string;
  baziId?: number;
  birthTime: string;
  gender: 'male' | 'female';
  nickname: string;
}

/** Trimmed text, or "" when it is no text, empty, too long or holds a control character other than LF, CR and TAB. */
export function cleanText(value: unknown, limit: number, allowCarriageReturn = true): string {
  if (typeof value !== 'string') return '';
  const text = value.trim();
  if (!text || text.length > limit) return '';
  for (let i = 0; i < text.length; i += 1) {
    const unit = text.charCodeAt(i);
    if (unit < 0x20 && unit !== 0x0a && unit !== 0x09 && !(allowCarriageReturn && unit === 0x0d)) return '';
  }
  return text;
}

export function stripWhiteSpace(text: string): string {
  return text.replace(/\s+/gu, '');
}

/** Four stem-branch pairs, exactly eight characters. */
export function isEightCharChart(chart: string): boolean {
  const chars = [...chart];
  if (chars.length !== 8) return false;
  return chars.every((char, i) => (i % 2 === 0 ? STEMS : BRANCHES).includes(char));
}

/** The record's birth wall clock in its zone (Asia/Shanghai when none) as a UTC instant. */
export function recordBirthInstant(record: Pick<ChartRecord, 'birthDate' | 'birthTimezone'>): string | null {
  const wall = (record.birthDate ?? '').trim().replace(' ', 'T');
  return zonedWallClockToInstant(wall, (record.birthTimezone ?? '').trim() || 'Asia/Shanghai');
}

/** The person a record gives, or null when it cannot serve. */
export function toolPerson(record: ChartRecord, gender?: 'male' | 'female'): ToolPerson | null {
  if (record.isUnknownTime) return null;
  const bazi = stripWhiteSpace(record.bazi ?? '');
  if (!isEightCharChart(bazi)) return null;
  const birthTime = recordBirthInstant(record);
  if (!birthTime) return null;
  const person: ToolPerson = {
    bazi,
    birthTime,
    gender: gender ?? (record.gender === '女' ? 'female' : 'male'),
    nickname: cleanText(recordText(record.name), 80),
  };
  if (typeof record.serverId === 'number' && record.serverId > 0) person.baziId = record.serverId;
  return person;
}

/** Column i of a chart shows characters 2i and 2i + 1, "—" where one is missing. */
export function chartPillars(chart: string | readonly string[] | null | undefined): [string, string][] {
  const chars = typeof chart === 'string' ? [...chart] : [...(chart ?? [])];
  return [0, 1, 2, 3].map((i) => [chars[2 * i] || '—', chars[2 * i + 1] || '—']);
}
