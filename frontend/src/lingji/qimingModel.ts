// The naming tool's own rules: the form check that builds the save input,
// the display names of a record and the name analyses read for display.
import type { ToolRecordBase } from './recordRules';
import { cleanText, isEightCharChart, type ToolPerson } from './toolPerson';

export type NamingType = 'personal' | 'company' | 'product';
export type NameType = 'single' | 'double' | 'triple';
export const NAMING_TYPES: readonly NamingType[] = ['personal', 'company', 'product'];
export const NAME_TYPES: readonly NameType[] = ['single', 'double', 'triple'];
export const NAME_DIMENSIONS = ['wuge', 'sancai', 'yinyun', 'ziyi', 'baziXiyong', 'shengxiao', 'shuli'] as const;
export type NameDimension = (typeof NAME_DIMENSIONS)[number];

export const LIMITS = { entries: 5, name: 40, avoid: 5, surname: 10, text: 100, person: 80 } as const;

export interface QimingRecord extends ToolRecordBase {
  avoidChars: string[];
  baziId?: number | null;
  baziInfo?: string | null;
  brandValues: string[];
  category?: string | null;
  industry?: string | null;
  nameType?: NameType | null;
  namingType: NamingType;
  nickname?: string | null;
  positioning: string[];
  recommendEnabled: boolean;
  selectedNames: string[];
  surname?: string | null;
  targetAudience?: string | null;
}

export interface QimingForm {
  namingType: NamingType;
  userNames: readonly string[];
  avoidChars: readonly string[];
  brandValues: readonly string[];
  positioning: readonly string[];
  surname: string;
  industry: string;
  category: string;
  audience: string;
  recommend: boolean;
  nameType: NameType | null;
}

export interface QimingInput {
  avoidChars: string[];
  brandValues: string[];
  companyIndustry?: string;
  nameType?: NameType;
  namingType: NamingType;
  needRecommendation: boolean;
  personInfo?: ToolPerson;
  positioning: string[];
  productCategory?: string;
  surname?: string;
  targetAudience?: string;
  userNames: string[];
}

export type QimingError =
  | 'namesRequired'
  | 'invalidCandidates'
  | 'invalidAvoidChars'
  | 'invalidKeywords'
  | 'nameTypeRequired'
  | 'invalidProfile'
  | 'surnameRequired'
  | 'industryRequired'
  | 'categoryRequired'
  | 'audienceRequired';

/** The view's text rule: line feed and tab are the only control characters allowed. */
export const namingText = (value: unknown, limit: number) => cleanText(value, limit, false);

/** The cleaned entries, or null when there are too many, one fails the text rule or two are equal. */
export function cleanList(entries: readonly string[], max: number, limit: number): string[] | null {
  if (entries.length > max) return null;
  const cleaned = entries.map((entry) => namingText(entry, limit));
  if (cleaned.some((entry) => !entry)) return null;
  return new Set(cleaned).size === cleaned.length ? cleaned : null;
}

export function checkQimingForm(form: QimingForm, person: ToolPerson | null): { ok: true; input: QimingInput } | { ok: false; error: QimingError } {
  if (form.userNames.length === 0) return { ok: false, error: 'namesRequired' };
  const userNames = cleanList(form.userNames, LIMITS.entries, LIMITS.name);
  if (!userNames) return { ok: false, error: 'invalidCandidates' };
  const avoid = cleanList(form.avoidChars, LIMITS.entries, LIMITS.avoid);
  if (!avoid) return { ok: false, error: 'invalidAvoidChars' };
  const brandValues = cleanList(form.brandValues, LIMITS.entries, LIMITS.name);
  const positioning = cleanList(form.positioning, LIMITS.entries, LIMITS.name);
  if (!brandValues || !positioning) return { ok: false, error: 'invalidKeywords' };
  const personal = form.namingType === 'personal';
  if (form.recommend && personal && !form.nameType) return { ok: false, error: 'nameTypeRequired' };
  const input: QimingInput = {
    avoidChars: form.recommend ? avoid : [],
    brandValues,
    namingType: form.namingType,
    needRecommendation: form.recommend,
    positioning,
    userNames,
  };
  if (form.recommend && personal && form.nameType) input.nameType = form.nameType;
  if (personal) {
    if (!person || !person.nickname || !isEightCharChart(person.bazi) || !person.birthTime) return { ok: false, error: 'invalidProfile' };
    const surname = namingText(form.surname, LIMITS.surname);
    if (!surname) return { ok: false, error: 'surnameRequired' };
    return { ok: true, input: sortedInput({ ...input, personInfo: person, surname }) };
  }
  if (form.namingType === 'company') {
    const industry = namingText(form.industry, LIMITS.text);
    if (!industry) return { ok: false, error: 'industryRequired' };
    return { ok: true, input: sortedInput({ ...input, companyIndustry: industry }) };
  }
  const category = namingText(form.category, LIMITS.text);
  if (!category) return { ok: false, error: 'categoryRequired' };
  const audience = namingText(form.audience, LIMITS.text);
  if (!audience) return { ok: false, error: 'audienceRequired' };
  return { ok: true, input: sortedInput({ ...input, productCategory: category, targetAudience: audience }) };
}

/** The same input with its keys in one order, so equal inputs give equal reuse keys. */
function sortedInput(input: QimingInput): QimingInput {
  return Object.fromEntries(Object.entries(input).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) as unknown as QimingInput;
}

const ERROR_KEYS: Partial<Record<QimingError, string>> = {
  namesRequired: 'qiming:atLeastOneName',
  nameTypeRequired: 'qiming:selectNameType',
  surnameRequired: 'qiming:emptySurname',
  industryRequired: 'qiming:emptyIndustry',
  categoryRequired: 'qiming:emptyProductCategory',
  audienceRequired: 'qiming:emptyTargetAudience',
};

export function qimingErrorKey(error: QimingError): string {
  return ERROR_KEYS[error] ?? `lingji.naming.validation.${error}`;
}

/** The record's names as shown: in personal naming the surname goes in front of a name that lacks it. */
export function displayNames(record: Pick<QimingRecord, 'selectedNames' | 'namingType' | 'surname'>): string[] {
  const surname = (record.surname ?? '').trim();
  return (record.selectedNames ?? []).map((name) => {
    const trimmed = name.trim();
    return record.namingType === 'personal' && surname && !trimmed.startsWith(surname) ? `${surname}${trimmed}` : trimmed;
  });
}

export function recordSubtitle(record: Pick<QimingRecord, 'namingType' | 'industry' | 'category' | 'nickname' | 'surname'>): string {
  if (record.namingType === 'company') return record.industry ?? '';
  if (record.namingType === 'product') return record.category ?? '';
  return [record.nickname ?? '', record.surname ?? ''].filter((part) => part.trim()).join(' · ');
}

// --- the analysis -----------------------------------------------------------

export interface NameAnalysis {
  fullName: string;
  totalScore: number;
  overallRating: string;
  summary: string;
  advantages: string[];
  dimensions: { key: NameDimension; score: number }[];
}

const MAX_JSON_CHARS = 500_000;
type Obj = Record<string, unknown>;

function objectOf(value: unknown): Obj | null {
  if (typeof value === 'string') {
    if (value.length > MAX_JSON_CHARS) return null;
    try {
      value = JSON.parse(value);
    } catch {
      return null;
    }
  }
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Obj) : null;
}

const cut = (text: string, max: number) => [...text].slice(0, max).join('');
const textCut = (value: unknown, max: number) => (typeof value === 'string' ? cut(value, max) : '');

function scoreOf(value: unknown): number | null {
  let n: number;
  if (value === null) n = 0;
  else if (typeof value === 'number') n = value;
  else if (typeof value === 'string' && value.trim()) n = Number(value.trim());
  else return null;
  return Number.isFinite(n) ? Math.min(100, Math.max(0, Math.round(n))) : null;
}

function readName(value: unknown): NameAnalysis | null {
  const source = objectOf(value);
  if (!source || typeof source.fullName !== 'string' || !source.fullName.trim()) return null;
  if (!('totalScore' in source)) return null;
  const totalScore = scoreOf(source.totalScore);
  if (totalScore == null) return null;
  const dimensions = NAME_DIMENSIONS.flatMap((key) => {
    const item = objectOf(source[key]);
    const score = item && 'score' in item ? scoreOf(item.score) : null;
    return score == null ? [] : [{ key, score }];
  });
  const advantages = (Array.isArray(source.advantages) ? source.advantages : [])
    .filter((item): item is string => typeof item === 'string')
    .slice(0, 5)
    .map((item) => cut(item, 300));
  return {
    fullName: cut(source.fullName.trim(), 80),
    totalScore,
    overallRating: textCut(source.overallRating, 80),
    summary: textCut(source.summary, 1000),
    advantages,
    dimensions,
  };
}

const readList = (value: unknown) =>
  (Array.isArray(value) ? value : [])
    .slice(0, 20)
    .map(readName)
    .filter((item): item is NameAnalysis => item != null);

export function readNameAnalyses(value: unknown): { user: NameAnalysis[]; recommended: NameAnalysis[] } {
  const source = objectOf(value);
  if (!source) return { user: [], recommended: [] };
  return { user: readList(source.userNamesScores), recommended: readList(source.recommendedNames) };
}
