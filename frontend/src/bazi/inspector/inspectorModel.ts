// Pure parts of the bazi inspector: its tabs and width rules, the keys of the
// reference dictionary (the `bazi` namespace) and how its texts are read.
import type { SupportedLanguage } from '../../i18n/languages';
import { decoratePillar, type ChartRecord, type DecoratedPillarCell, type PillarCell } from '../engine';

export const INSPECTOR_TABS = ['analysis', 'reports', 'parameters', 'history'] as const;
export type InspectorTab = (typeof INSPECTOR_TABS)[number];

export const INSPECTOR_MIN_WIDTH = 260;
export const INSPECTOR_MAX_WIDTH = 520;
export const INSPECTOR_DEFAULT_WIDTH = 326;

/** The width held to its bounds; anything not a finite number reads as the default. */
export function clampInspectorWidth(width: number): number {
  if (!Number.isFinite(width)) return INSPECTOR_DEFAULT_WIDTH;
  return Math.min(INSPECTOR_MAX_WIDTH, Math.max(INSPECTOR_MIN_WIDTH, width));
}

/** The column sits on the right, so dragging its left edge leftwards widens it. */
export function draggedInspectorWidth(startWidth: number, startX: number, currentX: number): number {
  return clampInspectorWidth(startWidth + startX - currentX);
}

/** Stem colours of the inspector; its metal is darker than the canvas's for text on a pale card. */
export const INSPECTOR_ELEMENT_COLORS: Readonly<Record<string, string>> = {
  土: '#713E11',
  木: '#23C55E',
  水: '#3C81F6',
  火: '#ED4443',
  金: '#C18B06',
};

export const STEM_KEYS: Readonly<Record<string, string>> = {
  甲: 'jia',
  乙: 'yi',
  丙: 'bing',
  丁: 'ding',
  戊: 'wu',
  己: 'ji',
  庚: 'geng',
  辛: 'xin',
  壬: 'ren',
  癸: 'gui',
};

export const BRANCH_KEYS: Readonly<Record<string, string>> = {
  子: 'zi',
  丑: 'chou',
  寅: 'yin',
  卯: 'mao',
  辰: 'chen',
  巳: 'si',
  午: 'wu',
  未: 'wei',
  申: 'shen',
  酉: 'you',
  戌: 'xu',
  亥: 'hai',
};

const TEN_GOD_NAMES = ['七杀', '偏印', '偏财', '伤官', '劫财', '正印', '正官', '正财', '比肩', '食神'] as const;
export const TEN_GOD_DICTIONARY_KEYS = ['qi_sha', 'pian_yin', 'pian_cai', 'shang_guan', 'jie_cai', 'zheng_yin', 'zheng_guan', 'zheng_cai', 'bi_jian', 'shi_shen'] as const;
// The chart writes ten gods in full; the one-character forms of older charts map to the same keys.
const TEN_GOD_SHORT = ['杀', '枭', '才', '伤', '劫', '印', '官', '财', '比', '食'] as const;

export const TEN_GOD_KEYS: Readonly<Record<string, string>> = Object.fromEntries(
  TEN_GOD_DICTIONARY_KEYS.flatMap((key, i) => [
    [TEN_GOD_NAMES[i], key],
    [TEN_GOD_SHORT[i], key],
  ]),
);

/** Natal positions 0 to 3 as the palace keys (`time` for the hour) and as the pillar names. */
export const PALACE_KEYS = ['year', 'month', 'day', 'time'] as const;
export const PILLAR_NAMES = ['year', 'month', 'day', 'hour'] as const;
export const CONTEXT_MEMBERS = ['people', 'time', 'space', 'body', 'objects'] as const;
export type ContextMember = (typeof CONTEXT_MEMBERS)[number];

const capitalised = (name: string) => name.charAt(0).toUpperCase() + name.slice(1);

export const stemMeaningKey = (stem: string) => (STEM_KEYS[stem] ? `gan_xiang.${STEM_KEYS[stem]}_xiang` : '');
export const branchMeaningKey = (branch: string) => (BRANCH_KEYS[branch] ? `zhi_xiang.${BRANCH_KEYS[branch]}_xiang` : '');
export const tenGodMeaningKey = (tenGod: string) => (TEN_GOD_KEYS[tenGod] ? `shishen_xiang.${TEN_GOD_KEYS[tenGod]}` : '');

/** The ten god read in one natal palace; none outside positions 0 to 3. */
export function palaceMeaningKey(tenGod: string, position: number): string {
  const key = TEN_GOD_KEYS[tenGod];
  const palace = PALACE_KEYS[position];
  return key && palace ? `shishen_gongwei.${key}.${palace}` : '';
}

export interface PillarContextKeys {
  relation: (member: ContextMember) => string;
  category: (member: ContextMember) => string;
  body: string;
  stage: string;
}

/** The dictionary keys of the pillar context card of natal position 0 to 3, or null. */
export function pillarContextKeys(position: number): PillarContextKeys | null {
  const pillar = PILLAR_NAMES[position];
  if (!pillar) return null;
  const name = capitalised(pillar);
  return {
    relation: (member) => `siZhu.relation${name}V2.${member}`,
    category: (member) => `siZhu.category.${member}`,
    body: `siZhu.${pillar}BodyExplain`,
    stage: `siZhu.stage.${pillar}`,
  };
}

/** A relation list as written in the dictionary: ASCII or full-width commas, blanks around items. */
export function splitContextList(text: string): string[] {
  return text
    .split(/[,，]/u)
    .map((item) => item.trim())
    .filter((item) => item !== '');
}

type Translate = (key: string, options: { defaultValue: string }) => unknown;

/**
 * A dictionary text, or the empty text when the entry is missing, not a text,
 * or answered by its own key; a written "\n" becomes a line break.
 */
export function dictionaryText(t: Translate, key: string): string {
  if (!key) return '';
  const fullKey = `bazi:${key}`;
  const value = t(fullKey, { defaultValue: '' });
  if (typeof value !== 'string' || value === '' || value === fullKey || value === key) return '';
  return value.replace(/\\n/gu, '\n');
}

const LANGUAGE_MARKS: Partial<Record<SupportedLanguage, RegExp>> = {
  th: /[\u0E00-\u0E7F]/u,
  ko: /[\uAC00-\uD7AF]/u,
  ja: /[\u3040-\u30FF]/u,
  en: /[A-Za-z]{3}/u,
  es: /[A-Za-z]{3}/u,
};

/** Whether a dictionary text is written in the language (Chinese texts always pass). */
export function isTextInLanguage(text: string, language: SupportedLanguage): boolean {
  if (text === '') return true;
  const mark = LANGUAGE_MARKS[language];
  return mark ? mark.test(text) : true;
}

const PLACEHOLDER_PILLAR: PillarCell = { stem: '*', branch: '*', element: '土', label: '日柱', tenGod: '日主' };

/** What the analysis shows before a cell is chosen: the day pillar, read as the day column. */
export function defaultInspectorPillar(record: Pick<ChartRecord, 'bazi' | 'pillars'>): DecoratedPillarCell {
  const cell = record.pillars[2] ?? record.pillars[0] ?? PLACEHOLDER_PILLAR;
  return decoratePillar(record.pillars[2]?.stem ?? '', cell, '', { bazi: record.bazi, pillarIndex: 3 });
}
