// The daily hexagram's rules: one draw per local calendar day, kept in the
// host's daily state, with the service's analysis stored once per day and
// language.
import type { DailyHexagramLine, DesktopDailyHexagramAnalysis, DesktopDailyHexagramState } from '../host/types';
import type { HexagramBook, HexagramWithTrigrams } from './hexagramBook';

export const DRAW_DELAY_MS = 920;

const LINES_REQUIRED = 'A daily hexagram requires six Yin/Yang lines.';

const pad = (value: number, width = 2) => String(value).padStart(width, '0');

/** The computer's local date as YYYY-MM-DD. */
export function todayDateKey(now: Date = new Date()): string {
  return `${pad(now.getFullYear(), 4)}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

function isLineList(lines: unknown): lines is DailyHexagramLine[] {
  return Array.isArray(lines) && lines.length === 6 && lines.every((line) => line === 'yin' || line === 'yang');
}

const optionalText = (value: unknown): string | null => (typeof value === 'string' ? value : null);

/** The stored state when it belongs to today and holds six lines; anything else is no state. */
export function todayState(reply: unknown, now: Date = new Date()): DesktopDailyHexagramState | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const state = reply as Record<string, unknown>;
  if (state.dateKey !== todayDateKey(now) || !isLineList(state.lines) || typeof state.startTime !== 'string') return null;
  return {
    accountAnalysis: optionalText(state.accountAnalysis),
    accountInterpretation: optionalText(state.accountInterpretation),
    accountLocale: optionalText(state.accountLocale),
    accountName: optionalText(state.accountName),
    dateKey: state.dateKey,
    lines: [...state.lines],
    startTime: state.startTime,
    version: typeof state.version === 'number' ? state.version : 1,
  };
}

export function isTodayState(state: unknown, now: Date = new Date()): boolean {
  return todayState(state, now) !== null;
}

/** Bottom line first, "1" for yang. */
export function toYinYangString(lines: readonly string[]): string {
  if (!isLineList(lines)) throw new Error(LINES_REQUIRED);
  return lines.map((line) => (line === 'yang' ? '1' : '0')).join('');
}

/** The day's hexagram: the lines read top first give the binary the table is keyed by. */
export function dailyHexagramOf(lines: readonly string[], book: HexagramBook): HexagramWithTrigrams {
  if (!isLineList(lines)) throw new Error(LINES_REQUIRED);
  const binary = [...lines]
    .reverse()
    .map((line) => (line === 'yang' ? '1' : '0'))
    .join('');
  return book.withTrigrams(book.hexagramByBinary(binary));
}

type RandomSource = (values: Uint32Array) => Uint32Array;

const cryptoRandom: RandomSource = (values) => crypto.getRandomValues(values);

/** Six lines from the platform's cryptographic source: odd is yang, even is yin, bottom first. */
export function drawDailyLines(random: RandomSource = cryptoRandom): DailyHexagramLine[] {
  const values = random(new Uint32Array(6));
  return Array.from(values, (value) => (value % 2 === 1 ? 'yang' : 'yin'));
}

export function newDailyState(lines: DailyHexagramLine[], now: Date = new Date()): DesktopDailyHexagramState {
  return {
    accountAnalysis: null,
    accountInterpretation: null,
    accountLocale: null,
    accountName: null,
    dateKey: todayDateKey(now),
    lines,
    startTime: now.toISOString(),
    version: 1,
  };
}

/** The key of one analysis request, or null when no request is due. */
export function analysisKey(
  state: DesktopDailyHexagramState | null,
  hasHexagram: boolean,
  language: string,
  signedIn: boolean,
): string | null {
  if (!signedIn || !state || !hasHexagram) return null;
  if (state.accountInterpretation && state.accountLocale === language) return null;
  return `${state.dateKey}:${language}`;
}

/** The analysis reply as the view uses it; null when it is not one. */
export function readAnalysis(reply: unknown): DesktopDailyHexagramAnalysis | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const value = reply as Record<string, unknown>;
  const number = value.hexagramNumber;
  if (typeof number !== 'number' || !Number.isInteger(number) || number < 1 || number > 64) return null;
  const textOf = (member: unknown) => (typeof member === 'string' ? member : '');
  return {
    analysis: textOf(value.analysis),
    answerContent: textOf(value.answerContent),
    fullName: textOf(value.fullName),
    hexagramNumber: number,
    id: textOf(value.id),
  };
}

/** The state with the analysis stored for the language. */
export function withAnalysis(
  state: DesktopDailyHexagramState,
  analysis: DesktopDailyHexagramAnalysis,
  language: string,
): DesktopDailyHexagramState {
  return {
    ...state,
    accountAnalysis: analysis.analysis || null,
    accountInterpretation: analysis.answerContent || null,
    accountName: analysis.fullName || null,
    accountLocale: language,
  };
}

/** True when the stored account reading belongs to the interface language. */
export function hasAccountReading(state: DesktopDailyHexagramState | null, language: string): boolean {
  return Boolean(state?.accountInterpretation) && state?.accountLocale === language;
}
