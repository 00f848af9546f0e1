// The ziwei chart as the views read it: iztro's astrolabe and horoscope
// projected into plain records, plus the transformation and relationship-line
// geometry of the board. Pure: no state, no page, no host.
import { astro } from 'iztro';

export type ZiweiDayDivide = 'forward' | 'current';
export type ZiweiGender = '男' | '女';
export type ZiweiHua = '禄' | '权' | '科' | '忌';
export type ZiweiLineMode = 'flyStar' | 'sanhe' | 'sihua';

export const ZIWEI_LINE_MODES: readonly ZiweiLineMode[] = ['flyStar', 'sanhe', 'sihua'];

export interface ZiweiStar {
  readonly brightness?: string;
  readonly mutagen?: string;
  readonly name: string;
  readonly scope: string;
  readonly type: string;
}

export interface ZiweiDecadal {
  readonly earthlyBranch: string;
  readonly heavenlyStem: string;
  readonly max: number;
  readonly min: number;
}

export interface ZiweiPalace {
  readonly adjectiveStars: readonly ZiweiStar[];
  readonly ages: readonly number[];
  readonly boshi12: string;
  readonly changsheng12: string;
  readonly decadal: ZiweiDecadal;
  readonly earthlyBranch: string;
  readonly heavenlyStem: string;
  readonly index: number;
  readonly isBodyPalace: boolean;
  readonly isOriginalPalace: boolean;
  readonly jiangqian12: string;
  readonly majorStars: readonly ZiweiStar[];
  readonly minorStars: readonly ZiweiStar[];
  readonly name: string;
  readonly suiqian12: string;
}

export interface ZiweiPeriod {
  readonly earthlyBranch: string;
  readonly heavenlyStem: string;
  readonly index: number;
  readonly mutagen: readonly string[];
  readonly name: string;
  readonly palaceNames: readonly string[];
  readonly stars: readonly (readonly ZiweiStar[])[];
}

export interface ZiweiHoroscope {
  readonly decadal: ZiweiPeriod;
  readonly lunarDate: string;
  readonly monthly: ZiweiPeriod;
  readonly solarDate: string;
  readonly yearly: ZiweiPeriod;
}

export interface ZiweiChart {
  readonly body: string;
  readonly chineseDate: string;
  readonly earthlyBranchOfBodyPalace: string;
  readonly earthlyBranchOfSoulPalace: string;
  readonly fiveElementsClass: string;
  readonly gender: string;
  readonly horoscope: ZiweiHoroscope;
  readonly lunarDate: string;
  readonly palaces: readonly ZiweiPalace[];
  readonly sign: string;
  readonly solarDate: string;
  readonly soul: string;
  readonly time: string;
  readonly timeRange: string;
  readonly zodiac: string;
}

export interface RelationshipLine {
  readonly from: string;
  readonly to: string;
  readonly kind: 'trine' | 'opposite' | 'fly-star' | 'transformation' | 'self-transformation';
  readonly hua?: ZiweiHua;
  readonly x1: number;
  readonly y1: number;
  readonly x2: number;
  readonly y2: number;
  readonly labelX?: number;
  readonly labelY?: number;
}

export interface TransformationTarget {
  readonly branch: string;
  readonly transformation: ZiweiHua;
  readonly star: string;
}

export type ZiweiChartErrorCode =
  | 'INVALID_ZIWEI_BIRTH_DATE'
  | 'INVALID_ZIWEI_HOUR'
  | 'INVALID_ZIWEI_ANALYSIS_DATE';

/** A chart input the library must not see; `code` names which. */
export class ZiweiChartError extends Error {
  readonly code: ZiweiChartErrorCode;
  constructor(code: ZiweiChartErrorCode) {
    super(code);
    this.name = 'ZiweiChartError';
    this.code = code;
  }
}

export const HUA_ORDER: readonly ZiweiHua[] = ['禄', '权', '科', '忌'];

/** Earthly branch → [column, row] of the 4 × 4 board (1-based, row 1 at the top). */
export const PALACE_GRID: Readonly<Record<string, readonly [column: number, row: number]>> = {
  巳: [1, 1],
  午: [2, 1],
  未: [3, 1],
  申: [4, 1],
  辰: [1, 2],
  酉: [4, 2],
  卯: [1, 3],
  戌: [4, 3],
  寅: [1, 4],
  丑: [2, 4],
  子: [3, 4],
  亥: [4, 4],
};

export const BRANCH_ORDER: readonly string[] = ['子', '丑', '寅', '卯', '辰', '巳', '午', '未', '申', '酉', '戌', '亥'];

export const TRINE_GROUPS: Readonly<Record<string, readonly string[]>> = {
  申: ['申', '子', '辰'],
  子: ['申', '子', '辰'],
  辰: ['申', '子', '辰'],
  巳: ['巳', '酉', '丑'],
  酉: ['巳', '酉', '丑'],
  丑: ['巳', '酉', '丑'],
  寅: ['寅', '午', '戌'],
  午: ['寅', '午', '戌'],
  戌: ['寅', '午', '戌'],
  亥: ['亥', '卯', '未'],
  卯: ['亥', '卯', '未'],
  未: ['亥', '卯', '未'],
};

/** Heavenly stem → the stars taking 禄, 权, 科 and 忌. */
export const STEM_HUA_STARS: Readonly<Record<string, readonly [string, string, string, string]>> = {
  甲: ['廉贞', '破军', '武曲', '太阳'],
  乙: ['天机', '天梁', '紫微', '太阴'],
  丙: ['天同', '天机', '文昌', '廉贞'],
  丁: ['太阴', '天同', '天机', '巨门'],
  戊: ['贪狼', '太阴', '右弼', '天机'],
  己: ['武曲', '贪狼', '天梁', '文曲'],
  庚: ['太阳', '武曲', '太阴', '天同'],
  辛: ['巨门', '太阳', '文曲', '文昌'],
  壬: ['天梁', '紫微', '左辅', '武曲'],
  癸: ['破军', '巨门', '太阴', '贪狼'],
};

export interface ZiweiBirthParts {
  readonly year: number;
  readonly month: number;
  readonly day: number;
  readonly hour: number;
}

const BIRTH_PATTERN = /^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.\d{1,3})?)?$/;
const DATE_KEY_PATTERN = /^(\d{4})-(\d{2})-(\d{2})$/;

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

function isCalendarDay(year: number, month: number, day: number): boolean {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

/** Year, month, day and hour of a wall-clock birth text ("YYYY-MM-DD HH:MM[:SS[.mmm]]", space or T). */
export function parseZiweiBirthDate(text: string): ZiweiBirthParts {
  const match = BIRTH_PATTERN.exec(typeof text === 'string' ? text.trim() : '');
  if (!match) throw new ZiweiChartError('INVALID_ZIWEI_BIRTH_DATE');
  const [year, month, day, hour, minute] = match.slice(1, 6).map(Number) as [number, number, number, number, number];
  const second = match[6] === undefined ? 0 : Number(match[6]);
  const valid =
    year >= 1900 && year <= 2099 && isCalendarDay(year, month, day) && hour <= 23 && minute <= 59 && second <= 59;
  if (!valid) throw new ZiweiChartError('INVALID_ZIWEI_BIRTH_DATE');
  return { year, month, day, hour };
}

/** The library's time index: 0 early Zi, 1 to 11 the two-hour blocks, 12 late Zi. */
export function ziweiTimeIndex(hour: number): number {
  if (!Number.isInteger(hour) || hour < 0 || hour > 23) throw new ZiweiChartError('INVALID_ZIWEI_HOUR');
  if (hour === 0) return 0;
  if (hour === 23) return 12;
  return Math.floor((hour + 1) / 2);
}

/** The day of a YYYY-MM-DD key at 12:00 local time. */
export function parseAnalysisDate(text: string): Date {
  const match = DATE_KEY_PATTERN.exec(typeof text === 'string' ? text : '');
  if (!match) throw new ZiweiChartError('INVALID_ZIWEI_ANALYSIS_DATE');
  const [year, month, day] = match.slice(1, 4).map(Number) as [number, number, number];
  if (year < 1 || !isCalendarDay(year, month, day)) throw new ZiweiChartError('INVALID_ZIWEI_ANALYSIS_DATE');
  const date = new Date(2000, 0, 1, 12, 0, 0, 0);
  date.setFullYear(year, month - 1, day);
  return date;
}

/** A date's local day as YYYY-MM-DD. */
export function todayDateKey(date: Date = new Date()): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${String(date.getFullYear()).padStart(4, '0')}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** The friends palace is always 交友 in this app. */
export function normalizedPalaceName(name: string): string {
  return name === '仆役' ? '交友' : name;
}

// ---- projection of the library's result ----

type Loose = Record<string, unknown> | null | undefined;

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

function numberOr0(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

function projectStar(raw: unknown): ZiweiStar {
  const star = (raw ?? {}) as Record<string, unknown>;
  const brightness = text(star.brightness);
  const mutagen = text(star.mutagen);
  return {
    ...(brightness ? { brightness } : {}),
    ...(mutagen ? { mutagen } : {}),
    name: text(star.name),
    scope: text(star.scope) || 'origin',
    type: text(star.type) || 'adjective',
  };
}

function projectStars(raw: unknown): ZiweiStar[] {
  return Array.isArray(raw) ? raw.map(projectStar) : [];
}

function projectPalace(raw: Loose, fallbackIndex: number): ZiweiPalace {
  const palace = (raw ?? {}) as Record<string, unknown>;
  const decadal = (palace.decadal ?? {}) as Record<string, unknown>;
  const range = Array.isArray(decadal.range) ? decadal.range : [];
  return {
    adjectiveStars: projectStars(palace.adjectiveStars),
    ages: Array.isArray(palace.ages) ? palace.ages.filter((age): age is number => typeof age === 'number') : [],
    boshi12: text(palace.boshi12),
    changsheng12: text(palace.changsheng12),
    decadal: {
      earthlyBranch: text(decadal.earthlyBranch),
      heavenlyStem: text(decadal.heavenlyStem),
      max: numberOr0(range[1]),
      min: numberOr0(range[0]),
    },
    earthlyBranch: text(palace.earthlyBranch),
    heavenlyStem: text(palace.heavenlyStem),
    index: typeof palace.index === 'number' ? palace.index : fallbackIndex,
    isBodyPalace: palace.isBodyPalace === true,
    isOriginalPalace: palace.isOriginalPalace === true,
    jiangqian12: text(palace.jiangqian12),
    majorStars: projectStars(palace.majorStars),
    minorStars: projectStars(palace.minorStars),
    name: normalizedPalaceName(text(palace.name)),
    suiqian12: text(palace.suiqian12),
  };
}

function projectPeriod(raw: unknown): ZiweiPeriod {
  const item = (raw ?? {}) as Record<string, unknown>;
  const stars = Array.isArray(item.stars) ? item.stars : [];
  return {
    earthlyBranch: text(item.earthlyBranch),
    heavenlyStem: text(item.heavenlyStem),
    index: numberOr0(item.index),
    mutagen: Array.isArray(item.mutagen) ? item.mutagen.map(text) : [],
    name: text(item.name),
    palaceNames: Array.isArray(item.palaceNames) ? item.palaceNames.map((name) => normalizedPalaceName(text(name))) : [],
    stars: Array.from({ length: 12 }, (_, index) => projectStars(stars[index])),
  };
}

/** Computes the chart of a wall-clock birth moment, with its periods for the analysis date. */
export function buildZiweiChart(
  analysisDate: Date,
  birth: string,
  dayDivide: ZiweiDayDivide = 'forward',
  gender: ZiweiGender,
): ZiweiChart {
  const parts = parseZiweiBirthDate(birth);
  if (!(analysisDate instanceof Date) || Number.isNaN(analysisDate.getTime())) {
    throw new ZiweiChartError('INVALID_ZIWEI_ANALYSIS_DATE');
  }
  const timeIndex = ziweiTimeIndex(parts.hour);
  // The day divide is a global setting of the library: set it for every chart.
  astro.config({ dayDivide: dayDivide === 'current' ? 'current' : 'forward' });
  const astrolabe = astro.bySolar(`${parts.year}-${parts.month}-${parts.day}`, timeIndex, gender, true, 'zh-CN');
  const horoscope = astrolabe.horoscope(analysisDate) as unknown as Record<string, unknown>;
  return {
    body: text(astrolabe.body),
    chineseDate: text(astrolabe.chineseDate),
    earthlyBranchOfBodyPalace: text(astrolabe.earthlyBranchOfBodyPalace),
    earthlyBranchOfSoulPalace: text(astrolabe.earthlyBranchOfSoulPalace),
    fiveElementsClass: text(astrolabe.fiveElementsClass),
    gender: text(astrolabe.gender),
    horoscope: {
      decadal: projectPeriod(horoscope.decadal),
      yearly: projectPeriod(horoscope.yearly),
      monthly: projectPeriod(horoscope.monthly),
      lunarDate: text(horoscope.lunarDate),
      solarDate: text(horoscope.solarDate),
    },
    lunarDate: text(astrolabe.lunarDate),
    palaces: astrolabe.palaces.map((palace, index) => projectPalace(palace as unknown as Loose, index)),
    sign: text(astrolabe.sign),
    solarDate: text(astrolabe.solarDate),
    soul: text(astrolabe.soul),
    time: text(astrolabe.time),
    timeRange: text(astrolabe.timeRange),
    zodiac: text(astrolabe.zodiac),
  };
}

// ---- transformations and relationship lines ----

/** Where the stem's four transformed stars sit, in 禄 权 科 忌 order; stars found nowhere are skipped. */
export function transformationTargets(chart: ZiweiChart, stem: string): TransformationTarget[] {
  const stars = STEM_HUA_STARS[stem];
  if (!stars) return [];
  const out: TransformationTarget[] = [];
  HUA_ORDER.forEach((transformation, position) => {
    const star = stars[position] as string;
    const palace = chart.palaces.find(
      (candidate) => candidate.majorStars.some((item) => item.name === star) || candidate.minorStars.some((item) => item.name === star),
    );
    if (palace) out.push({ branch: palace.earthlyBranch, transformation, star });
  });
  return out;
}

function opposite(branch: string): string {
  const index = BRANCH_ORDER.indexOf(branch);
  return index < 0 ? '' : (BRANCH_ORDER[(index + 6) % 12] as string);
}

function centre(branch: string): { x: number; y: number } | undefined {
  const cell = PALACE_GRID[branch];
  return cell ? { x: (cell[0] - 0.5) * 25, y: (cell[1] - 0.5) * 25 } : undefined;
}

const LABEL_FRACTION = 0.16;
const SELF_LABEL_RISE = 7;
const HUA_SHIFT: Readonly<Record<ZiweiHua, number>> = { 禄: 0, 权: 2.6, 科: -2.6, 忌: 0 };

function plainLine(from: string, to: string, kind: 'trine' | 'opposite'): RelationshipLine | undefined {
  const a = centre(from);
  const b = centre(to);
  return a && b ? { from, to, kind, x1: a.x, y1: a.y, x2: b.x, y2: b.y } : undefined;
}

function labelledLine(
  from: string,
  to: string,
  kind: 'fly-star' | 'transformation',
  hua: ZiweiHua,
  shift: number,
): RelationshipLine | undefined {
  const a = centre(from);
  const b = centre(to);
  if (!a || !b) return undefined;
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const length = Math.hypot(dx, dy) || 1;
  const nx = (-dy / length) * shift;
  const ny = (dx / length) * shift;
  const x1 = a.x + nx;
  const y1 = a.y + ny;
  const x2 = b.x + nx;
  const y2 = b.y + ny;
  // Transformation labels sit near the star's palace, fly-star labels near the target.
  const [sx, sy, ex, ey] = kind === 'transformation' ? [x1, y1, x2, y2] : [x2, y2, x1, y1];
  return { from, to, kind, hua, x1, y1, x2, y2, labelX: sx + (ex - sx) * LABEL_FRACTION, labelY: sy + (ey - sy) * LABEL_FRACTION };
}

function present<T>(items: readonly (T | undefined)[]): T[] {
  return items.filter((item): item is T => item !== undefined);
}

function flyStarTargets(chart: ZiweiChart, selected: string): TransformationTarget[] {
  const palace = chart.palaces.find((item) => item.earthlyBranch === selected);
  return palace?.heavenlyStem ? transformationTargets(chart, palace.heavenlyStem) : [];
}

/** The overlay's lines for a line mode and the selected palace's branch. */
export function relationshipLines(
  activeStem: string,
  chart: ZiweiChart,
  mode: ZiweiLineMode,
  selected: string,
): RelationshipLine[] {
  if (mode === 'sanhe') {
    if (!centre(selected)) return [];
    const [a, b] = (TRINE_GROUPS[selected] ?? []).filter((branch) => branch !== selected) as [string, string];
    return present([
      plainLine(selected, a, 'trine'),
      plainLine(selected, b, 'trine'),
      plainLine(a, b, 'trine'),
      plainLine(selected, opposite(selected), 'opposite'),
    ]);
  }
  if (mode === 'flyStar') {
    const here = centre(selected);
    if (!here) return [];
    return present(
      flyStarTargets(chart, selected).map((target) =>
        target.branch === selected
          ? {
              from: selected,
              to: selected,
              kind: 'self-transformation' as const,
              hua: target.transformation,
              x1: here.x,
              y1: here.y,
              x2: here.x,
              y2: here.y,
              labelX: here.x,
              labelY: here.y - SELF_LABEL_RISE,
            }
          : labelledLine(selected, target.branch, 'fly-star', target.transformation, 0),
      ),
    );
  }
  return present(
    transformationTargets(chart, activeStem).map((target) =>
      labelledLine(target.branch, opposite(target.branch), 'transformation', target.transformation, HUA_SHIFT[target.transformation]),
    ),
  );
}

/** The palaces highlighted while relationship focus is on. */
export function relationshipBranches(
  activeStem: string,
  chart: ZiweiChart,
  mode: ZiweiLineMode,
  selected: string,
): Set<string> {
  if (mode === 'sanhe') {
    if (!BRANCH_ORDER.includes(selected)) return new Set();
    return new Set([...(TRINE_GROUPS[selected] ?? []), opposite(selected)]);
  }
  if (mode === 'flyStar') {
    if (!centre(selected)) return new Set();
    return new Set([selected, ...flyStarTargets(chart, selected).map((target) => target.branch)]);
  }
  return new Set(transformationTargets(chart, activeStem).map((target) => target.branch));
}

/** The transformation shown beside a star: its natal one, or the shown period's. */
export function starTransformation(star: ZiweiStar, period?: ZiweiPeriod | null): string | undefined {
  if (!period) return star.mutagen || undefined;
  const position = period.mutagen.indexOf(star.name);
  return position >= 0 ? HUA_ORDER[position] : undefined;
}

/** The radius of the self-transformation mark on the overlay. */
export const SELF_TRANSFORMATION_RADIUS = 4.2;
