// The peach-blossom and life K-line tools take an archive chart and send the
// person with the ten luck decades and every year's pillars. Built here so
// the views can tell which records are usable before anything is sent.
import type { ChartRecord } from '../bazi/engine/types';
import { calculationWallClock, recordText } from '../bazi/engine/chart';
import { zonedWallClockToInstant } from '../bazi/engine/time';
import { isFortuneForward, SEXAGENARY_CYCLE } from '../bazi/engine/fortune';
import { SolarCalendar } from '../bazi/engine/calendar';
import { isEightCharChart, stripWhiteSpace } from './toolPerson';

export const DECADE_COUNT = 10;
export const QUESTION_LIMIT = 200;
const NICKNAME_LIMIT = 80;
const DEFAULT_ZONE = 'Asia/Shanghai';
const STEMS = '甲乙丙丁戊己庚辛壬癸';
const BRANCHES = '子丑寅卯辰巳午未申酉戌亥';

export interface LiuNianEntry {
  ganZhi: string;
  xiaoYun: string;
  year: number;
}

export interface DecadeEntry {
  age: number;
  endYear: number;
  ganZhi: string;
  liuNianList: LiuNianEntry[];
  startYear: number;
  year: number;
}

export interface TenDecadePerson {
  bazi: string;
  baziId?: number;
  birthTime: string;
  gender: 'male' | 'female';
  isSolarTime: boolean;
  mingGong: string;
  nickname: string;
}

export interface TenDecadeInput {
  dayunList: DecadeEntry[];
  personInfo: TenDecadePerson;
  userMessage?: string;
}

export interface KlineSaveInput {
  dayunList: DecadeEntry[];
  personInfo: TenDecadePerson;
}

export type TenDecadeResult = { input: TenDecadeInput } | { error: 'invalidProfile' | 'messageTooLong' };
export type KlineBuildResult = { input: KlineSaveInput } | { error: 'invalidProfile' };

type BuilderRecord = Pick<
  ChartRecord,
  | 'name'
  | 'bazi'
  | 'gender'
  | 'birthDate'
  | 'birthTimezone'
  | 'isUnknownTime'
  | 'isSolarTime'
  | 'serverId'
  | 'birthTime'
  | 'birthLongitude'
  | 'solarTime'
  | 'isDST'
>;

const LOCAL_DATE_TIME = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2})(?::(\d{2}))?$/;

/** The wall clock as a local Date; null when the local zone cannot show it (a false date or a DST gap). */
export function localDateTime(text: string): Date | null {
  const match = LOCAL_DATE_TIME.exec(text);
  if (!match) return null;
  const [year, month, day, hour, minute] = match.slice(1, 6).map(Number) as [number, number, number, number, number];
  const second = match[6] === undefined ? 0 : Number(match[6]);
  const date = new Date(year, month - 1, day, hour, minute, second, 0);
  date.setFullYear(year);
  const same =
    date.getFullYear() === year &&
    date.getMonth() === month - 1 &&
    date.getDate() === day &&
    date.getHours() === hour &&
    date.getMinutes() === minute;
  return same ? date : null;
}

function isPillar(text: string): boolean {
  const chars = [...text];
  return chars.length === 2 && STEMS.includes(chars[0] ?? '') && BRANCHES.includes(chars[1] ?? '');
}

function modulo(value: number, base: number): number {
  return ((value % base) + base) % base;
}

/** The host's ten-decade rule: contiguous decades of at most ten years, every year listed. */
export function validDecadeList(decades: readonly DecadeEntry[]): boolean {
  if (decades.length !== DECADE_COUNT) return false;
  return decades.every((decade, i) => {
    const { startYear, endYear } = decade;
    if (startYear < 1800 || startYear > 2300 || endYear < startYear || endYear > 2300) return false;
    if (decade.year !== startYear || decade.age < 1 || decade.age > 120 || endYear - startYear > 9) return false;
    if (!(decade.ganZhi === '' ? i === 0 : isPillar(decade.ganZhi))) return false;
    if (decade.liuNianList.length !== endYear - startYear + 1) return false;
    const yearsOk = decade.liuNianList.every(
      (entry, j) => entry.year === startYear + j && isPillar(entry.ganZhi) && isPillar(entry.xiaoYun),
    );
    const previous = decades[i - 1];
    return yearsOk && (previous === undefined || startYear === previous.endYear + 1);
  });
}

interface Decades {
  dayunList: DecadeEntry[];
  mingGong: string;
}

function tenDecades(local: Date, gender: string, firstChar: string): Decades | null {
  try {
    const lunar = SolarCalendar.fromDate(local).getLunar();
    const eightChar = lunar.getEightChar();
    const yun = eightChar.getYun(gender === '男' ? 1 : 0);
    const birthYear = lunar.getYear();
    const startAge = yun.getStartSolar().getLunar().getYear() - birthYear + 1;
    const directed = isFortuneForward(firstChar, gender) ? [...SEXAGENARY_CYCLE] : [...SEXAGENARY_CYCLE].reverse();
    const p = SEXAGENARY_CYCLE.indexOf(lunar.getYearInGanZhi());
    const q = directed.indexOf(lunar.getTimeInGanZhi());
    if (p < 0 || q < 0 || startAge < 1 || startAge > 20) return null;
    const pillars = yun.getDaYun().slice(0, DECADE_COUNT);
    if (pillars.length < DECADE_COUNT) return null;
    const dayunList = pillars.map((pillar, x): DecadeEntry => {
      const startYear = x === 0 ? birthYear : birthYear + (x - 1) * 10 + startAge - 1;
      const endYear = x === 0 ? Math.max(birthYear, birthYear + startAge - 2) : birthYear + x * 10 + startAge - 2;
      const liuNianList: LiuNianEntry[] = [];
      for (let y = startYear; y <= endYear; y += 1) {
        liuNianList.push({
          ganZhi: SEXAGENARY_CYCLE[modulo(p + y - birthYear, 60)] ?? '',
          xiaoYun: directed[modulo(q + y + 1 - birthYear, 60)] ?? '',
          year: y,
        });
      }
      return {
        age: x === 0 ? 1 : (x - 1) * 10 + startAge,
        endYear,
        ganZhi: pillar.getGanZhi(),
        liuNianList,
        startYear,
        year: startYear,
      };
    });
    return { dayunList, mingGong: eightChar.getMingGong() };
  } catch {
    return null;
  }
}

/** The peach-blossom save input of an archive record and an optional question, or why there is none. */
export function buildTenDecadeInput(record: BuilderRecord, question = ''): TenDecadeResult {
  const nickname = recordText(record.name);
  const chart = stripWhiteSpace(typeof record.bazi === 'string' ? record.bazi : '');
  const wallClock = calculationWallClock(record as ChartRecord);
  const local = localDateTime(wallClock);
  const zone = typeof record.birthTimezone === 'string' && record.birthTimezone.trim() ? record.birthTimezone.trim() : DEFAULT_ZONE;
  const birthTime = wallClock ? zonedWallClockToInstant(wallClock.replace(' ', 'T'), zone) : null;
  const message = (typeof question === 'string' ? question : '').trim();
  if (message.length > QUESTION_LIMIT) return { error: 'messageTooLong' };
  if (record.isUnknownTime || !nickname || nickname.length > NICKNAME_LIMIT) return { error: 'invalidProfile' };
  if (!isEightCharChart(chart) || !local || !birthTime) return { error: 'invalidProfile' };
  // The luck direction reads the cleaned chart: a stray leading blank must not flip it.
  const decades = tenDecades(local, record.gender, [...chart][0] ?? '');
  if (!decades || !isPillar(decades.mingGong) || !validDecadeList(decades.dayunList)) return { error: 'invalidProfile' };
  const serverId = typeof record.serverId === 'number' && record.serverId > 0 ? record.serverId : null;
  const personInfo: TenDecadePerson = {
    bazi: chart,
    ...(serverId === null ? {} : { baziId: serverId }),
    birthTime,
    gender: record.gender === '女' ? 'female' : 'male',
    isSolarTime: Boolean(record.isSolarTime),
    mingGong: decades.mingGong,
    nickname,
  };
  const input: TenDecadeInput = { dayunList: decades.dayunList, personInfo };
  if (message) input.userMessage = message;
  return { input };
}

/** The life K-line save input: the same person and decades without a question. */
export function buildKlineSaveInput(record: BuilderRecord): KlineBuildResult {
  const built = buildTenDecadeInput(record);
  if ('error' in built) return { error: 'invalidProfile' };
  return { input: { dayunList: built.input.dayunList, personInfo: built.input.personInfo } };
}
