// The life K-line report as the service writes it, read into a bounded model:
// every field is optional or oddly typed in the wild, so each has a default
// and a length cap, and the candle chart's geometry is computed here.
export interface Candle {
  open: number;
  high: number;
  low: number;
  close: number;
}

export interface YearCandle extends Candle {
  year: number;
  age: number;
  ganZhi: string;
  summary: string;
  xiaoYun: string;
}

export interface DecadeCandle extends Candle {
  startYear: number;
  endYear: number;
  startAge: number;
  endAge: number;
  ganZhi: string;
  summary: string;
  liunianList: YearCandle[];
}

export interface KlinePeriod {
  dayun: string;
  description: string;
  period: string;
  score: number;
}

export interface KlinePhase {
  description: string;
  period: string;
  score: number;
}

export interface KlineReportModel {
  dayunList: DecadeCandle[];
  generatedAt: string;
  keyInsights?: { strengths: string[]; challenges: string[]; advice: string[] };
  lifeIndex: { change: number; changeDirection: 'up' | 'down' | 'flat'; code: string; value: number };
  lifePhaseSummary?: Record<string, KlinePhase>;
  overallSummary: string;
  peakPeriod?: KlinePeriod;
  troughPeriod?: KlinePeriod;
}

type Plain = Record<string, unknown>;

const TEXT_LIMIT = 2000;
const MAX_DECADES = 10;
const MAX_YEARS = 10;

function isPlain(value: unknown): value is Plain {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function text(value: unknown, limit = TEXT_LIMIT): string {
  return typeof value === 'string' ? value.trim().slice(0, limit) : '';
}

/** The platform's Number() when finite; an absent value takes the default. */
function num(value: unknown, fallback = 0): number {
  if (value === undefined) return fallback;
  const converted = Number(value);
  return Number.isFinite(converted) ? converted : fallback;
}

/** The first key, or the second when the first is absent or null. */
function either(item: Plain, first: string, second: string): unknown {
  const value = item[first];
  return value === undefined || value === null ? item[second] : value;
}

function clampScore(value: number): number {
  return Math.min(100, Math.max(0, value));
}

function oneDecimal(value: number): number {
  return Math.round(value * 10) / 10;
}

function candleValues(entry: Plain): Candle {
  const kline = isPlain(entry.kline) ? entry.kline : {};
  const pick = (key: keyof Candle, fallback: number): number => num(kline[key] ?? entry[key], fallback);
  const open = pick('open', 50);
  const close = pick('close', 50);
  const high = pick('high', Math.max(open, close));
  const low = pick('low', Math.min(open, close));
  return { open, close, high: Math.max(high, open, close), low: Math.min(low, open, close) };
}

function yearCandle(raw: unknown): YearCandle | null {
  if (!isPlain(raw)) return null;
  const year = Math.trunc(num(raw.year));
  const ganZhi = text(either(raw, 'ganZhi', 'gan_zhi'), 8);
  if (year < 1800 || year > 2300 || !ganZhi) return null;
  return {
    ...candleValues(raw),
    year,
    age: Math.max(0, Math.trunc(num(raw.age))),
    ganZhi,
    summary: text(raw.summary, 1000),
    xiaoYun: text(either(raw, 'xiaoYun', 'xiao_yun'), 8),
  };
}

function decadeCandle(raw: unknown, baseYear: number): DecadeCandle | null {
  if (!isPlain(raw)) return null;
  const startYear = Math.trunc(num(either(raw, 'startYear', 'start_year')));
  const endYear = Math.trunc(num(either(raw, 'endYear', 'end_year')));
  const ganZhi = text(either(raw, 'ganZhi', 'gan_zhi'), 8);
  if (startYear < 1800 || endYear < startYear || endYear > 2300 || !ganZhi) return null;
  const rawYears = Array.isArray(raw.liunianKlines) ? raw.liunianKlines : Array.isArray(raw.liunianList) ? raw.liunianList : [];
  return {
    ...candleValues(raw),
    startYear,
    endYear,
    startAge: Math.max(0, Math.trunc(num(raw.startAge, startYear - baseYear + 1))),
    endAge: Math.max(0, Math.trunc(num(raw.endAge, endYear - baseYear + 1))),
    ganZhi,
    summary: text(raw.summary, 1000),
    liunianList: rawYears
      .map(yearCandle)
      .filter((year): year is YearCandle => year !== null)
      .slice(0, MAX_YEARS),
  };
}

function textList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value
    .map((entry) => text(entry, 500))
    .filter(Boolean)
    .slice(0, 12);
}

function period(value: unknown): KlinePeriod | undefined {
  if (!isPlain(value)) return undefined;
  const name = text(value.period, 80);
  if (!name) return undefined;
  return {
    dayun: text(value.dayun, 16),
    description: text(value.description, 1000),
    period: name,
    score: clampScore(num(value.score)),
  };
}

function phases(value: unknown): Record<string, KlinePhase> | undefined {
  if (!isPlain(value)) return undefined;
  const out: Record<string, KlinePhase> = {};
  for (const [name, phase] of Object.entries(value).slice(0, 12)) {
    if (!isPlain(phase)) continue;
    out[name.slice(0, 80)] = {
      description: text(phase.description, 1000),
      period: text(phase.period, 80),
      score: clampScore(num(phase.score)),
    };
  }
  return out;
}

function contentObject(content: unknown): Plain | null {
  if (typeof content === 'string') {
    try {
      const parsed: unknown = JSON.parse(content);
      return isPlain(parsed) ? parsed : null;
    } catch {
      return null;
    }
  }
  return isPlain(content) ? content : null;
}

/** The report model of a record's content, or null when it holds no decade. */
export function parseKlineReport(content: unknown): KlineReportModel | null {
  const root = contentObject(content);
  if (!root) return null;
  const summary = isPlain(root.summary) ? root.summary : {};
  const klineData = isPlain(root.klineData) ? root.klineData : {};
  const rawDecades = Array.isArray(root.dayunList)
    ? root.dayunList
    : Array.isArray(klineData.dayunKlines)
      ? klineData.dayunKlines
      : [];
  const firstRaw: unknown = rawDecades[0];
  const baseYear = isPlain(firstRaw) ? Math.trunc(num(either(firstRaw, 'startYear', 'start_year'))) : 0;
  const dayunList = rawDecades
    .map((raw) => decadeCandle(raw, baseYear))
    .filter((decade): decade is DecadeCandle => decade !== null)
    .slice(0, MAX_DECADES);
  const first = dayunList[0];
  const last = dayunList[dayunList.length - 1];
  if (!first || !last) return null;

  const indexObject = isPlain(root.lifeIndex) ? root.lifeIndex : {};
  // The index as a number, else its object's value, else the summary's figure (an object without a value falls through).
  const objectValue = indexObject.value;
  const rawValue =
    typeof root.lifeIndex === 'number' ? root.lifeIndex : objectValue !== undefined && objectValue !== null ? objectValue : summary.lifeIndex;
  let value = num(rawValue, 50);
  if (value > 0 && value <= 1) value *= 100;
  const firstClose = first.close;
  const lastClose = last.close;
  const change = num(indexObject.change, Math.abs(((lastClose - firstClose) / Math.max(Math.abs(firstClose), 1)) * 100));
  const direction = indexObject.changeDirection;
  const changeDirection =
    direction === 'up' || direction === 'down' || direction === 'flat'
      ? direction
      : lastClose > firstClose
        ? 'up'
        : lastClose < firstClose
          ? 'down'
          : 'flat';

  const model: KlineReportModel = {
    dayunList,
    generatedAt: text(either(root, 'generatedAt', 'created_at'), 128),
    lifeIndex: {
      change: oneDecimal(change),
      changeDirection,
      code: text(indexObject.code, 16) || 'LIFE',
      value: oneDecimal(clampScore(value)),
    },
    overallSummary: text(summary.coreMessage ?? root.overallSummary, 8000),
  };
  if (isPlain(root.keyInsights)) {
    model.keyInsights = {
      strengths: textList(root.keyInsights.strengths),
      challenges: textList(root.keyInsights.challenges),
      advice: textList(root.keyInsights.advice),
    };
  }
  const phaseSummary = phases(root.lifePhaseSummary);
  if (phaseSummary) model.lifePhaseSummary = phaseSummary;
  const peak = period(summary.peakPeriod ?? root.peakPeriod);
  if (peak) model.peakPeriod = peak;
  const trough = period(summary.troughPeriod ?? root.troughPeriod);
  if (trough) model.troughPeriod = trough;
  return model;
}

/** Rising and falling candle colours: red rises in the Chinese-reading languages. */
export function candleColours(language: string): { rise: string; fall: string } {
  const green = '#24955d';
  const red = '#c44738';
  return ['en', 'es', 'th'].includes(language) ? { rise: green, fall: red } : { rise: red, fall: green };
}

export const CHART_HEIGHT = 300;
const PLOT_TOP = 20;
const PLOT_BOTTOM = 226;
const PLOT_HEIGHT = PLOT_BOTTOM - PLOT_TOP;
const LEFT = 46;
const RIGHT = 18;

export interface CandleGeometry {
  centre: number;
  rising: boolean;
  wickTop: number;
  wickBottom: number;
  bodyTop: number;
  bodyHeight: number;
  rangeHeight: number;
}

export interface ChartGeometry {
  width: number;
  slot: number;
  left: number;
  right: number;
  grid: { y: number; label: string }[];
  candles: CandleGeometry[];
  y: (value: number) => number;
}

/** Where every part of the candle chart goes, from the candles alone. */
export function candleChartGeometry(candles: readonly Candle[]): ChartGeometry {
  const count = candles.length;
  const width = Math.max(720, 76 + 64 * count);
  const values = candles.flatMap((c) => [c.high, c.low]).filter(Number.isFinite);
  const lo = values.length ? Math.min(...values) : 0;
  const hi = values.length ? Math.max(...values) : 100;
  const padding = Math.max(2, (hi - lo) * 0.12);
  const bottom = lo - padding;
  const span = Math.max(1, hi + padding - bottom);
  const y = (value: number): number => PLOT_BOTTOM - ((value - bottom) / span) * PLOT_HEIGHT;
  const slot = (width - 64) / Math.max(count, 1);
  const largestRange = Math.max(0, ...candles.map((c) => c.high - c.low));
  const grid = [0, 1, 2, 3, 4].map((k) => {
    const value = bottom + (span * k) / 4;
    return { y: y(value), label: String(Math.round(value)) };
  });
  return {
    width,
    slot,
    left: LEFT,
    right: width - RIGHT,
    grid,
    y,
    candles: candles.map((c, i) => {
      const top = y(Math.max(c.open, c.close));
      const base = y(Math.min(c.open, c.close));
      return {
        centre: LEFT + slot * i + slot / 2,
        rising: c.close >= c.open,
        wickTop: y(c.high),
        wickBottom: y(c.low),
        bodyTop: top,
        bodyHeight: Math.max(3, base - top),
        rangeHeight: Math.max(2, largestRange > 0 ? ((c.high - c.low) / largestRange) * 22 : 0),
      };
    }),
  };
}
