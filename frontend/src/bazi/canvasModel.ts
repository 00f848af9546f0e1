// What the chart canvas shows, worked out apart from React: its columns, the
// luck selection in force, the fortune context, the time explorer's dates and
// slots, and the inspection of a selected cell.
import type {
  ChartRecord,
  DecoratedPillarCell,
  FortuneCell,
  FortuneIndices,
  FortuneModel,
  PillarCell,
} from './engine';
import type {
  BaziChartTab,
  BaziSettings,
  CellInspection,
  CellInspectionKind,
  FortuneContext,
  FortunePeriod,
  RecordSource,
} from './canvasTypes';

/** Colours of the five elements: stems, branches, chips and legend. */
export const ELEMENT_COLORS = { 土: '#713E11', 木: '#23C55E', 水: '#3C81F6', 火: '#ED4443', 金: '#E9B309' } as const;
export type ElementName = keyof typeof ELEMENT_COLORS;
export const ELEMENT_ORDER: readonly ElementName[] = ['木', '火', '土', '金', '水'];

export function elementColor(element: string): string | undefined {
  return (ELEMENT_COLORS as Record<string, string>)[element];
}

/**
 * The `data-tint` of a glyph in `element`'s colour (the sheet's rules hold the
 * palette; an inline custom property would cost WebKitGTK memory per element).
 */
export function elementTint(element: string): ElementName | undefined {
  return element in ELEMENT_COLORS ? (element as ElementName) : undefined;
}

export interface ExploreHourSlot {
  branch: string;
  /** The hour the chart is computed at. */
  hour: number;
  range: string;
}

/** The explorer's hours: twelve branches and the late 子 hour. */
export const EXPLORE_HOUR_SLOTS: readonly ExploreHourSlot[] = [
  { branch: '子', hour: 0, range: '23–01' },
  { branch: '丑', hour: 1, range: '01–03' },
  { branch: '寅', hour: 3, range: '03–05' },
  { branch: '卯', hour: 5, range: '05–07' },
  { branch: '辰', hour: 7, range: '07–09' },
  { branch: '巳', hour: 9, range: '09–11' },
  { branch: '午', hour: 11, range: '11–13' },
  { branch: '未', hour: 13, range: '13–15' },
  { branch: '申', hour: 15, range: '15–17' },
  { branch: '酉', hour: 17, range: '17–19' },
  { branch: '戌', hour: 19, range: '19–21' },
  { branch: '亥', hour: 21, range: '21–23' },
  { branch: '子', hour: 23, range: '23–24' },
];
export const LATE_ZI_SLOT = EXPLORE_HOUR_SLOTS.length - 1;
export const EXPLORE_DAY_OFFSETS: readonly number[] = Array.from({ length: 21 }, (_, i) => i - 10);
export const EXPLORE_FALLBACK_DATE = '2000-01-01';

/** The functions of the lazily loaded luck module that the canvas calls. */
export interface FortuneApi {
  buildFortuneModel(chart: ChartRecord, currentYear: number, options: { isMangPai: boolean; lateZiSect: boolean }): FortuneModel | null;
  currentFortuneIndices(model: FortuneModel, now?: Date): FortuneIndices;
  fortuneYears(model: FortuneModel, decade: FortuneCell): FortuneCell[];
  fortuneMonths(dayStem: string, year: number): FortuneCell[];
  fortuneDays(dayStem: string, month: FortuneCell): FortuneCell[];
  fortuneHours(dayStem: string, day: FortuneCell): FortuneCell[];
  movingPillarsForPeriods(dayStem: string, cells: readonly FortuneCell[], baziText: string): DecoratedPillarCell[];
}

// ---------------------------------------------------------------------------
// Dates

const DATE_KEY = /^(\d{4})-(\d{2})-(\d{2})/;

/** The date key `days` days after `key` (calendar arithmetic, no zone). */
export function shiftDateKey(key: string, days: number): string {
  const match = DATE_KEY.exec(key);
  if (!match) return key;
  const date = new Date(Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]) + days));
  return date.toISOString().slice(0, 10);
}

/** Slot of an hour of the day: 23 is the late 子 hour, 0 the early one. */
export function exploreSlotForHour(hour: number): number {
  if (!Number.isInteger(hour) || hour < 0 || hour > 23) return 0;
  if (hour === 23) return LATE_ZI_SLOT;
  if (hour === 0) return 0;
  return Math.min(11, Math.floor((hour + 1) / 2));
}

/** The explorer's base date: the birth date, or a fixed day when there is none. */
export function exploreBaseDate(displayBirthDate: string): string {
  const match = DATE_KEY.exec(displayBirthDate);
  return match ? match[0] : EXPLORE_FALLBACK_DATE;
}

/** The slot of the record's own birth hour. */
export function birthHourSlot(record: Pick<ChartRecord, 'birthDate'>): number {
  const hour = /^\d{4}-\d{2}-\d{2}[ T](\d{2}):\d{2}/.exec(record.birthDate)?.[1];
  return hour === undefined ? 0 : exploreSlotForHour(Number(hour));
}

export function exploreWallClock(dateKey: string, slot: number): string {
  const hour = EXPLORE_HOUR_SLOTS[slot]?.hour ?? 0;
  return `${dateKey}T${String(hour).padStart(2, '0')}:00`;
}

// ---------------------------------------------------------------------------
// Columns

/** Translation keys of the pillar labels the engine produces. */
export const PILLAR_LABEL_KEYS: Readonly<Record<string, string>> = {
  大运: 'chart.pillar.decade',
  年柱: 'chart.pillar.year',
  月柱: 'chart.pillar.month',
  日柱: 'chart.pillar.day',
  时柱: 'chart.pillar.hour',
  流年: 'chart.pillar.annual',
  流月: 'chart.pillar.fortuneMonth',
  流日: 'chart.pillar.fortuneDay',
  流时: 'chart.pillar.fortuneHour',
  命宫: 'chart.pillar.lifePalace',
  胎元: 'chart.pillar.fetalOrigin',
  身宫: 'chart.pillar.bodyPalace',
};

export const NATAL_TIME_KEYS = ['chart.time.year', 'chart.time.month', 'chart.time.day', 'chart.time.hour'] as const;

export interface ChartColumn {
  pillar: DecoratedPillarCell;
  /** 0 to 3 natal, 4 + n for the n-th extra column. */
  pillarIndex: number;
  natal: boolean;
}

export type DecorateFn = (
  dayStem: string,
  cell: PillarCell,
  timeframe: string,
  context: { bazi: string; pillarIndex: number; selfSeatStem?: string },
) => DecoratedPillarCell;

export interface ColumnInputs {
  tab: BaziChartTab;
  settings: Pick<BaziSettings, 'reverseZhuOrder' | 'showTmsZhu' | 'showLiuShi'>;
  chart: Pick<ChartRecord, 'bazi' | 'pillars'>;
  referenceStem: string;
  /** The tai ji pivot, which also seats the day column. */
  taiJiPivot: string | null;
  natalTimeframes: readonly string[];
  decorate: DecorateFn;
  /** Body palace, life palace and fetal origin. */
  auxiliary: () => PillarCell[];
  /** The selected luck periods as decorated columns. */
  moving: () => DecoratedPillarCell[];
}

/** The columns of the pillar table, in display order. */
export function chartColumns(inputs: ColumnInputs): ChartColumn[] {
  const { chart, referenceStem, taiJiPivot, decorate } = inputs;
  const natal: ChartColumn[] = chart.pillars.slice(0, 4).map((cell, index) => ({
    pillar: decorate(referenceStem, cell, inputs.natalTimeframes[index] ?? '', {
      bazi: chart.bazi,
      pillarIndex: index + 1,
      ...(taiJiPivot && index === 2 ? { selfSeatStem: taiJiPivot } : {}),
    }),
    pillarIndex: index,
    natal: true,
  }));
  if (inputs.tab !== 'professional') return natal;

  const extraPillars = inputs.settings.showTmsZhu
    ? inputs.auxiliary().map((cell, n) => decorate(referenceStem, cell, '', { bazi: chart.bazi, pillarIndex: 5 + n }))
    : inputs.moving();
  const extra = extraPillars.map((pillar, n) => ({ pillar, pillarIndex: 4 + n, natal: false }));
  return inputs.settings.reverseZhuOrder ? [...extra, ...natal] : [...natal, ...extra];
}

// ---------------------------------------------------------------------------
// Luck selection

export interface LuckSelection extends FortuneIndices {
  recordId: string;
}

export interface LuckLevels {
  decades: FortuneCell[];
  years: FortuneCell[];
  months: FortuneCell[];
  days: FortuneCell[];
  hours: FortuneCell[];
  /** The indexes in force, each inside its list (or 0 for an empty list). */
  indices: FortuneIndices;
}

export type LuckLevel = keyof FortuneIndices;
export const LUCK_LEVELS: readonly LuckLevel[] = ['decade', 'year', 'month', 'day', 'hour'];

const within = (index: number, list: readonly unknown[]) => (Number.isInteger(index) && index >= 0 && index < list.length ? index : 0);

/** The lists of every level and the selection in force: the stored one for this record, else today's. */
export function resolveLuck(
  api: FortuneApi,
  model: FortuneModel,
  referenceStem: string,
  stored: LuckSelection | null,
  recordId: string,
  today: FortuneIndices,
): LuckLevels {
  const wanted = stored && stored.recordId === recordId ? stored : today;
  const decades = model.decades;
  const decade = within(wanted.decade, decades);
  const decadeCell = decades[decade];
  const years = decadeCell ? api.fortuneYears(model, decadeCell) : [];
  const year = within(wanted.year, years);
  const yearNumber = years[year]?.year;
  const months = yearNumber === undefined ? [] : api.fortuneMonths(referenceStem, yearNumber);
  const month = within(wanted.month, months);
  const monthCell = months[month];
  const days = monthCell ? api.fortuneDays(referenceStem, monthCell) : [];
  const day = within(wanted.day, days);
  const dayCell = days[day];
  const hours = dayCell ? api.fortuneHours(referenceStem, dayCell) : [];
  const hour = within(wanted.hour, hours);
  return { decades, years, months, days, hours, indices: { decade, year, month, day, hour } };
}

/** Choosing an entry of one level keeps the levels above and starts the ones below at their first entry. */
export function chooseLuck(current: FortuneIndices, level: LuckLevel, index: number, recordId: string): LuckSelection {
  const next: LuckSelection = { ...current, recordId };
  const depth = LUCK_LEVELS.indexOf(level);
  LUCK_LEVELS.forEach((name, i) => {
    if (i === depth) next[name] = index;
    else if (i > depth) next[name] = 0;
  });
  return next;
}

/** The selected cells from the decade down, the hour only when shown. */
export function selectedLuckCells(levels: LuckLevels, showLiuShi: boolean): FortuneCell[] {
  const { indices } = levels;
  const cells = [
    levels.decades[indices.decade],
    levels.years[indices.year],
    levels.months[indices.month],
    levels.days[indices.day],
    showLiuShi ? levels.hours[indices.hour] : undefined,
  ];
  return cells.filter((cell): cell is FortuneCell => cell !== undefined);
}

// ---------------------------------------------------------------------------
// Fortune context

const dateOf = (dateTime: string) => dateTime.slice(0, 10);

/**
 * The last day of a solar month: the day before the next jie after it. The
 * months of one year run 立春 … 大雪 and then that January's 小寒, so the
 * 大雪 month ends before the following year's 小寒.
 */
export function solarMonthEnd(month: FortuneCell, monthsOfYear: (year: number) => FortuneCell[]): string {
  const start = month.dateTime ?? '';
  const year = month.year ?? Number(start.slice(0, 4));
  const candidates = [...monthsOfYear(year), ...monthsOfYear(year + 1)]
    .map((cell) => cell.dateTime ?? '')
    .filter((dateTime) => dateTime > start)
    .sort();
  const next = candidates[0];
  return next ? shiftDateKey(dateOf(next), -1) : dateOf(start);
}

/** The selected periods handed to the notes and reports panels; none without a decade and a year. */
export function fortuneContextFor(
  levels: LuckLevels,
  recordId: string,
  monthsOfYear: (year: number) => FortuneCell[],
): FortuneContext | null {
  const { indices } = levels;
  const decade = levels.decades[indices.decade];
  const year = levels.years[indices.year];
  if (!decade || !year || decade.startYear === undefined || decade.endYear === undefined || year.year === undefined) return null;

  const periods: FortunePeriod[] = [
    {
      level: 'dayun',
      ganZhi: decade.ganZhi,
      label: decade.label,
      startDate: `${decade.startYear}-01-01`,
      endDate: `${decade.endYear}-12-31`,
      dateTime: `${decade.startYear}-01-01 00:00:00`,
    },
    {
      level: 'liunian',
      ganZhi: year.ganZhi,
      label: year.label,
      startDate: `${year.year}-01-01`,
      endDate: `${year.year}-12-31`,
      dateTime: `${year.year}-01-01 00:00:00`,
    },
  ];
  const month = levels.months[indices.month];
  if (month?.dateTime) {
    periods.push({
      level: 'liuyue',
      ganZhi: month.ganZhi,
      label: month.label,
      startDate: dateOf(month.dateTime),
      endDate: solarMonthEnd(month, monthsOfYear),
      dateTime: month.dateTime,
    });
  }
  const day = levels.days[indices.day];
  if (day?.dateTime) {
    periods.push({
      level: 'liuri',
      ganZhi: day.ganZhi,
      label: day.label,
      startDate: dateOf(day.dateTime),
      endDate: dateOf(day.dateTime),
      dateTime: day.dateTime,
    });
  }
  return { periods, recordId };
}

/** Equal contexts are not sent twice. */
export function sameFortuneContext(a: FortuneContext | null, b: FortuneContext | null): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

// ---------------------------------------------------------------------------
// Selection and labels

export type ChartRowName = 'tenGod' | 'stem' | 'branch' | 'hidden' | 'growth' | 'selfSeat' | 'melodicElement' | 'void' | 'shensha';

const ROW_KINDS: Readonly<Record<Exclude<ChartRowName, 'void'>, CellInspectionKind>> = {
  tenGod: 'tenGod',
  stem: 'stem',
  branch: 'branch',
  hidden: 'hidden',
  growth: 'growth',
  selfSeat: 'selfSeat',
  melodicElement: 'melodicElement',
  shensha: 'shenSha',
};

export function inspectionKindOf(row: Exclude<ChartRowName, 'void'>): CellInspectionKind {
  return ROW_KINDS[row];
}

/** Identifies a cell across renders: row and column, whatever the display order. */
export function cellKey(row: ChartRowName, pillarIndex: number): string {
  return `${row}-${pillarIndex}`;
}

export interface CellSelection {
  row: Exclude<ChartRowName, 'void'>;
  column: ChartColumn;
  recordId: string;
  /** The cell's value as stored (Chinese). */
  value: string;
  /** Translated texts for the label. */
  columnLabel: string;
  rowLabel: string;
  displayValue: string;
}

/** The inspection of a selected cell; the ten-god row names the ten god alone. */
export function cellInspection(selection: CellSelection): CellInspection {
  const { row, column } = selection;
  const detail = row === 'tenGod' ? selection.displayValue : `${selection.rowLabel} ${selection.displayValue}`;
  return {
    key: cellKey(row, column.pillarIndex),
    kind: inspectionKindOf(row),
    label: `${selection.columnLabel} · ${detail}`,
    pillar: column.pillar,
    pillarIndex: column.pillarIndex,
    recordId: selection.recordId,
    value: selection.value,
  };
}

export function sourceLabelKey(source: RecordSource): string {
  if (source === 'server') return 'canvas.serverData';
  if (source === 'loading') return 'canvas.syncing';
  return 'canvas.demoData';
}

export function timeStandardKey(record: Pick<ChartRecord, 'isSolarTime' | 'isDST'>): string {
  if (record.isSolarTime) return 'canvas.trueSolarTime';
  return record.isDST ? 'canvas.dstAdjusted' : 'canvas.standardTime';
}

export function dayChangeKey(lateZiSect: boolean): string {
  return lateZiSect ? 'canvas.dayChangeLateZi' : 'canvas.dayChangeMidnight';
}

/** Whether a chart change is a new record for the canvas: id, chart text or birth date. */
export function recordIdentity(record: Pick<ChartRecord, 'id' | 'bazi' | 'birthDate'>): string {
  return `${record.id}\u0000${record.bazi}\u0000${record.birthDate}`;
}
