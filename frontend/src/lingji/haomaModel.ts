// The lucky-number tool's own rules: the number check, the save check and
// its reuse key, and the analysis read from a record for display.
import type { ChartRecord } from '../bazi/engine/types';
import type { ToolRecordBase } from './recordRules';
import { cleanText, isEightCharChart, stripWhiteSpace, toolPerson, type ToolPerson } from './toolPerson';

export const MAX_NUMBERS = 3;

export interface HaomaRecord extends ToolRecordBase {
  baziId?: number | null;
  baziInfo?: string | null;
  nickname?: string | null;
  phoneNumbers: string[];
}

export interface HaomaInput {
  phoneNumbers: string[];
  personInfo?: ToolPerson;
}

export type NumberError = 'maximum' | 'invalid' | 'duplicate' | 'empty' | 'invalidProfile';

/** At most 40 units, 7 to 15 ASCII digits, nothing but digits, white space, "+", "(", ")" and "-". */
export function isValidNumber(typed: string): boolean {
  const text = typed.trim();
  if (text.length > 40) return false;
  if (!/^[\d\s+()-]*$/u.test(text)) return false;
  const digits = text.replace(/[^0-9]/g, '').length;
  return digits >= 7 && digits <= 15;
}

/** Why a typed number cannot join the list, or null when it can; "" (nothing typed) gives "ignore". */
export function addNumberError(list: readonly string[], typed: string): Exclude<NumberError, 'empty' | 'invalidProfile'> | 'ignore' | null {
  const text = typed.trim();
  if (!text) return 'ignore';
  if (list.length >= MAX_NUMBERS) return 'maximum';
  if (!isValidNumber(text)) return 'invalid';
  if (list.includes(text)) return 'duplicate';
  return null;
}

/** Records that may serve as the person: service records that give one. */
export function eligibleProfiles(records: readonly ChartRecord[], source: string): ChartRecord[] {
  if (source !== 'server') return [];
  return records.filter((record) => typeof record.serverId === 'number' && record.serverId > 0 && toolPerson(record) != null);
}

export function checkHaomaSave(numbers: readonly string[], chosenId: string, eligible: readonly ChartRecord[]): { ok: true; input: HaomaInput } | { ok: false; error: NumberError } {
  let person: ToolPerson | null = null;
  if (chosenId) {
    const record = eligible.find((item) => item.id === chosenId);
    person = record ? toolPerson(record) : null;
    if (!person) return { ok: false, error: 'invalidProfile' };
  }
  const trimmed = numbers.map((number) => number.trim());
  if (trimmed.length === 0) return { ok: false, error: 'empty' };
  if (trimmed.length > MAX_NUMBERS) return { ok: false, error: 'maximum' };
  if (!trimmed.every(isValidNumber)) return { ok: false, error: 'invalid' };
  if (new Set(trimmed).size !== trimmed.length) return { ok: false, error: 'duplicate' };
  if (person) {
    const badId = person.baziId !== undefined && !(Number.isInteger(person.baziId) && person.baziId > 0);
    if (!cleanText(person.nickname, 80) || !isEightCharChart(stripWhiteSpace(person.bazi)) || Number.isNaN(Date.parse(person.birthTime)) || badId) {
      return { ok: false, error: 'invalidProfile' };
    }
    return { ok: true, input: { phoneNumbers: trimmed, personInfo: { ...person, bazi: stripWhiteSpace(person.bazi) } } };
  }
  return { ok: true, input: { phoneNumbers: trimmed } };
}

export function haomaKey(baziId: number | null | undefined, numbers: readonly string[]): string {
  return JSON.stringify({ baziId: baziId ?? null, phoneNumbers: numbers.map((n) => n.trim()) });
}

export const NUMBER_ERROR_KEYS: Readonly<Record<NumberError, string>> = {
  maximum: 'haoma:maxNumbersReached',
  duplicate: 'haoma:phoneDuplicate',
  invalidProfile: 'lingji.number.profileInvalid',
  empty: 'haoma:emptyPhoneNumber',
  invalid: 'haoma:phoneNumberInvalid',
};

// --- the analysis -----------------------------------------------------------

export const DIMENSIONS = [
  { key: 'shuli', fields: ['summary'] },
  { key: 'wuxing', fields: ['balance', 'harmony'] },
  { key: 'baziMatch', fields: ['personalizedAnalysis', 'xiyongShenMatch'] },
  { key: 'harmonyMeaning', fields: ['culturalMeaning', 'homophone'] },
  { key: 'energyField', fields: ['intensity', 'type'] },
  { key: 'yijingHexagram', fields: ['interpretation', 'primaryHexagram'] },
  { key: 'overallFortune', fields: ['overallAnalysis'] },
] as const;

export type DimensionKey = (typeof DIMENSIONS)[number]['key'];
export const ELEMENTS = ['wood', 'fire', 'earth', 'metal', 'water'] as const;
export type Element = (typeof ELEMENTS)[number];
export const ELEMENT_COLOURS: Readonly<Record<Element, string>> = { earth: '#b8873d', fire: '#b64b3d', metal: '#8b8f91', water: '#4f7185', wood: '#668264' };
const FORTUNES = [
  ['careerScore', 'career'],
  ['wealthScore', 'wealth'],
  ['loveScore', 'love'],
  ['healthScore', 'health'],
  ['relationshipScore', 'relationship'],
] as const;
const LISTS = ['advantages', 'disadvantages', 'suggestions', 'suitableScenarios', 'unsuitableScenarios'] as const;

export interface NumberDimension {
  key: DimensionKey;
  score: number;
  rating: string;
  summary: string;
}

export interface AnalysedNumber {
  phoneNumber: string;
  totalScore: number;
  overallRating: string;
  dimensions: NumberDimension[];
  dominantElement: string;
  distribution: Partial<Record<Element, number>>;
  fortune: { key: string; score: number }[];
  positiveEffects: string[];
  negativeEffects: string[];
  advantages: string[];
  disadvantages: string[];
  suggestions: string[];
  suitableScenarios: string[];
  unsuitableScenarios: string[];
}

export interface NumberAnalysis {
  hasBaziInfo: boolean;
  comparison: {
    bestForBusiness: string;
    bestForPersonal: string;
    bestForWealth: string;
    rankings: { phoneNumber: string; rank: number; totalScore: number }[];
  } | null;
  numbers: AnalysedNumber[];
}

const MAX_JSON_UNITS = 500_000;
type Obj = Record<string, unknown>;

/** An object, or a JSON text of at most 500,000 units holding one. */
function objectOf(value: unknown): Obj | null {
  if (typeof value === 'string') {
    if (value.length > MAX_JSON_UNITS) return null;
    try {
      value = JSON.parse(value);
    } catch {
      return null;
    }
  }
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Obj) : null;
}

/** A value that converts to a finite number (null and "" as 0), or null. */
function numberOf(value: unknown): number | null {
  if (value === null) return 0;
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string') {
    const n = Number(value.trim());
    return Number.isFinite(n) ? n : null;
  }
  return null;
}

/** A score: rounded and held to 0..100; a missing key gives null. */
export function scoreOf(source: Obj, key: string): number | null {
  if (!(key in source)) return null;
  const n = numberOf(source[key]);
  return n == null ? null : Math.min(100, Math.max(0, Math.round(n)));
}

function textList(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value.map((item) => cleanText(item, 300)).filter(Boolean).slice(0, 8);
}

function readNumber(value: unknown): AnalysedNumber | null {
  const source = objectOf(value);
  if (!source) return null;
  const phoneNumber = cleanText(source.phoneNumber, 40);
  const totalScore = scoreOf(source, 'totalScore');
  if (!phoneNumber || totalScore == null) return null;
  const dimensions: NumberDimension[] = [];
  for (const { key, fields } of DIMENSIONS) {
    const item = objectOf(source[key]);
    const score = item ? scoreOf(item, 'score') : null;
    if (!item || score == null) continue;
    const summary = fields.map((field) => cleanText(item[field], 1000)).filter(Boolean).join(' · ');
    dimensions.push({ key, score, rating: cleanText(item.rating, 80), summary });
  }
  const wuxing = objectOf(source.wuxing);
  const distributionSource = wuxing ? objectOf(wuxing.distribution) : null;
  const distribution: Partial<Record<Element, number>> = {};
  for (const element of ELEMENTS) {
    if (!distributionSource || !(element in distributionSource)) continue;
    const n = numberOf(distributionSource[element]);
    if (n != null && n >= 0) distribution[element] = Math.min(1000, n);
  }
  const overall = objectOf(source.overallFortune);
  const fortune = overall ? FORTUNES.flatMap(([field, key]) => {
    const score = scoreOf(overall, field);
    return score == null ? [] : [{ key, score }];
  }) : [];
  const energy = objectOf(source.energyField);
  const lists = Object.fromEntries(LISTS.map((key) => [key, textList(source[key])])) as Record<(typeof LISTS)[number], string[]>;
  return {
    phoneNumber,
    totalScore,
    overallRating: cleanText(source.overallRating, 80),
    dimensions,
    dominantElement: wuxing ? cleanText(wuxing.dominantElement, 40) : '',
    distribution,
    fortune,
    positiveEffects: energy ? textList(energy.positiveEffects) : [],
    negativeEffects: energy ? textList(energy.negativeEffects) : [],
    ...lists,
  };
}

export function readNumberAnalysis(value: unknown): NumberAnalysis {
  const source = objectOf(value);
  if (!source) return { hasBaziInfo: false, comparison: null, numbers: [] };
  const comparisonSource = objectOf(source.comparison);
  let comparison: NumberAnalysis['comparison'] = null;
  if (comparisonSource) {
    const rankings = (Array.isArray(comparisonSource.rankings) ? comparisonSource.rankings : []).slice(0, 3).flatMap((entry: unknown) => {
      const item = objectOf(entry);
      if (!item) return [];
      const phoneNumber = cleanText(item.phoneNumber, 40);
      const rank = numberOf(item.rank);
      const totalScore = scoreOf(item, 'totalScore');
      if (!phoneNumber || rank == null || !Number.isInteger(rank) || rank <= 0 || totalScore == null) return [];
      return [{ phoneNumber, rank: Math.min(3, rank), totalScore }];
    });
    comparison = {
      bestForBusiness: cleanText(comparisonSource.bestForBusiness, 40),
      bestForPersonal: cleanText(comparisonSource.bestForPersonal, 40),
      bestForWealth: cleanText(comparisonSource.bestForWealth, 40),
      rankings,
    };
  }
  const numbers = (Array.isArray(source.phoneNumbersAnalysis) ? source.phoneNumbersAnalysis : [])
    .slice(0, 3)
    .map(readNumber)
    .filter((item): item is AnalysedNumber => item != null);
  return { hasBaziInfo: source.hasBaziInfo === true, comparison, numbers };
}

// --- the radar --------------------------------------------------------------

export const RADAR = { size: 250, centre: 125, radius: 76 } as const;

export interface RadarPoint {
  x: number;
  y: number;
}

export function radarAngle(index: number): number {
  return ((-90 + (index * 360) / DIMENSIONS.length) * Math.PI) / 180;
}

export function radarPoint(index: number, fraction: number): RadarPoint {
  const angle = radarAngle(index);
  return { x: RADAR.centre + Math.cos(angle) * RADAR.radius * fraction, y: RADAR.centre + Math.sin(angle) * RADAR.radius * fraction };
}

/** The value polygon: each dimension at score ÷ 100 of the radius, a missing one at the centre. */
export function radarPolygon(dimensions: readonly NumberDimension[]): RadarPoint[] {
  return DIMENSIONS.map(({ key }, i) => radarPoint(i, (dimensions.find((d) => d.key === key)?.score ?? 0) / 100));
}

export function radarLabel(index: number): RadarPoint & { anchor: 'start' | 'middle' | 'end' } {
  const point = radarPoint(index, 1.24);
  const anchor = point.x < RADAR.centre - 10 ? 'end' : point.x > RADAR.centre + 10 ? 'start' : 'middle';
  return { x: point.x, y: point.y + 3, anchor };
}
