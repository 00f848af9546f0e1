// Plum-blossom numbers: a hexagram from the time, two numbers or two chosen
// trigrams with a moving line, its derived hexagrams and the body-use relation.
import type { HexagramBook, HexagramView, TrigramView } from '../hexagramBook';
import { TRIGRAM_KEYS, TRIGRAM_SHAPES, type TrigramElement, type TrigramKey } from '../hexagramTable';
import { castingTimeFacts, safeInteger } from './castingTime';

export type PairRelation = 'peer' | 'generates' | 'generatedBy' | 'controls' | 'controlledBy';
export type BodyUseRelation = 'bodyGeneratesUse' | 'useGeneratesBody' | 'bodyControlsUse' | 'useControlsBody' | 'peer';

export interface MeihuaResult {
  base: HexagramView;
  upper: TrigramView;
  lower: TrigramView;
  movingLine: number;
  bodyPosition: 'upper' | 'lower';
  body: TrigramView;
  use: TrigramView;
  changed: HexagramView;
  mutual: HexagramView;
  inverse: HexagramView;
  complement: HexagramView;
  relation: BodyUseRelation;
}

const GENERATES: Readonly<Record<TrigramElement, TrigramElement>> = { Earth: 'Metal', Metal: 'Water', Water: 'Wood', Wood: 'Fire', Fire: 'Earth' };
const CONTROLS: Readonly<Record<TrigramElement, TrigramElement>> = { Earth: 'Water', Fire: 'Metal', Metal: 'Wood', Water: 'Fire', Wood: 'Earth' };

export function pairRelation(a: TrigramElement, b: TrigramElement): PairRelation {
  if (a === b) return 'peer';
  if (GENERATES[a] === b) return 'generates';
  if (GENERATES[b] === a) return 'generatedBy';
  if (CONTROLS[a] === b) return 'controls';
  return 'controlledBy';
}

const BODY_USE: Readonly<Record<PairRelation, BodyUseRelation>> = {
  peer: 'peer',
  generates: 'bodyGeneratesUse',
  generatedBy: 'useGeneratesBody',
  controls: 'bodyControlsUse',
  controlledBy: 'useControlsBody',
};

export function isTrigramKey(value: unknown): value is TrigramKey {
  return typeof value === 'string' && (TRIGRAM_KEYS as readonly string[]).includes(value);
}

function trigramKeyOf(number: number): TrigramKey {
  return TRIGRAM_SHAPES[(number - 1) % 8]!.key;
}

const flip = (bit: string) => (bit === '1' ? '0' : '1');

export function buildMeihua(upperKey: TrigramKey, lowerKey: TrigramKey, movingLine: number, book: HexagramBook): MeihuaResult {
  const upper = book.trigram(upperKey);
  const lower = book.trigram(lowerKey);
  const u = upper.binary + lower.binary;
  const at = 6 - movingLine;
  const changed = u.slice(0, at) + flip(u[at]!) + u.slice(at + 1);
  const bodyPosition = movingLine <= 3 ? 'upper' : 'lower';
  const body = bodyPosition === 'upper' ? upper : lower;
  const use = bodyPosition === 'upper' ? lower : upper;
  return {
    base: book.hexagramByBinary(u),
    upper,
    lower,
    movingLine,
    bodyPosition,
    body,
    use,
    changed: book.hexagramByBinary(changed),
    mutual: book.hexagramByBinary(u.slice(1, 4) + u.slice(2, 5)),
    inverse: book.hexagramByBinary([...u].reverse().join('')),
    complement: book.hexagramByBinary([...u].map(flip).join('')),
    relation: BODY_USE[pairRelation(body.element, use.element)],
  };
}

export function meihuaTimeCast(date: Date, book: HexagramBook): MeihuaResult {
  const facts = castingTimeFacts(date);
  if (!facts) throw new Error('Invalid casting time.');
  const n = facts.yearBranchNumber + Math.abs(facts.lunarMonth) + facts.lunarDay;
  const h = facts.hourBranchNumber;
  return buildMeihua(trigramKeyOf(n), trigramKeyOf(n + h), ((n + h - 1) % 6) + 1, book);
}

export function meihuaNumberCast(first: unknown, second: unknown, book: HexagramBook, time: unknown = 0): MeihuaResult {
  if (!safeInteger(first, 1)) throw new Error('Upper number');
  if (!safeInteger(second, 1)) throw new Error('Lower number');
  if (!safeInteger(time, 0)) throw new Error('Time number');
  return buildMeihua(trigramKeyOf(first), trigramKeyOf(second), ((first + second + time - 1) % 6) + 1, book);
}

export function meihuaManualCast(upper: TrigramKey, lower: TrigramKey, moving: unknown, book: HexagramBook): MeihuaResult {
  if (!safeInteger(moving, 1)) throw new Error('Moving line');
  return buildMeihua(upper, lower, ((moving - 1) % 6) + 1, book);
}

export type MeihuaMethod = 1 | 2 | 3;

export interface MeihuaForm {
  categoryKey: string;
  matter: string;
  method: MeihuaMethod;
  time: Date;
  numbers: [number, number];
  useTimeForYao: boolean;
  upperGua: TrigramKey;
  lowerGua: TrigramKey;
  movingYao: number;
}

export function meihuaCast(form: MeihuaForm, book: HexagramBook): MeihuaResult {
  if (form.method === 1) return meihuaTimeCast(form.time, book);
  if (form.method === 2) {
    const facts = form.useTimeForYao ? castingTimeFacts(form.time) : null;
    if (form.useTimeForYao && !facts) throw new Error('Invalid casting time.');
    return meihuaNumberCast(form.numbers[0], form.numbers[1], book, facts ? facts.hourBranchNumber : 0);
  }
  return meihuaManualCast(form.upperGua, form.lowerGua, form.movingYao, book);
}

export function meihuaSaveInput(form: MeihuaForm, result: MeihuaResult): Record<string, unknown> {
  return {
    categoryKey: form.categoryKey,
    lowerGua: form.method === 3 ? form.lowerGua : null,
    matter: form.matter.trim(),
    method: form.method,
    movingYao: form.method === 3 ? form.movingYao : null,
    number1: form.method === 2 ? form.numbers[0] : null,
    number2: form.method === 2 ? form.numbers[1] : null,
    qikeTime: form.time.toISOString(),
    result: `${result.base.name} → ${result.changed.name}`,
    upperGua: form.method === 3 ? form.upperGua : null,
    useTimeForYao: form.method === 2 && form.useTimeForYao,
  };
}

export interface MeihuaRecordLike {
  method?: unknown;
  qikeTime?: unknown;
  number1?: unknown;
  number2?: unknown;
  useTimeForYao?: unknown;
  upperGua?: unknown;
  lowerGua?: unknown;
  movingYao?: unknown;
}

/** The chart of a saved record, or null when the record cannot give one. */
export function restoreMeihua(record: MeihuaRecordLike, book: HexagramBook): MeihuaResult | null {
  const time = typeof record.qikeTime === 'string' ? new Date(record.qikeTime) : null;
  if (!time || Number.isNaN(time.getTime())) return null;
  try {
    if (record.method === 1) return meihuaTimeCast(time, book);
    if (record.method === 2) {
      if (record.number1 == null || record.number2 == null) return null;
      const facts = record.useTimeForYao === true ? castingTimeFacts(time) : null;
      if (record.useTimeForYao === true && !facts) return null;
      return meihuaNumberCast(record.number1, record.number2, book, facts ? facts.hourBranchNumber : 0);
    }
    if (record.method === 3) {
      if (!isTrigramKey(record.upperGua) || !isTrigramKey(record.lowerGua) || record.movingYao == null) return null;
      return meihuaManualCast(record.upperGua, record.lowerGua, record.movingYao, book);
    }
  } catch {
    return null;
  }
  return null;
}
