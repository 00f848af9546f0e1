// Stems, branches and the tables read from them. Every text is simplified
// Chinese; the views put them into the interface language through i18n/terms.

export type Element = '木' | '火' | '土' | '金' | '水';

/** A lookup table without a prototype, so that "constructor" and the like find nothing. */
export function lookupTable<T>(entries: Readonly<Record<string, T>>): Readonly<Record<string, T>> {
  return Object.freeze(Object.assign(Object.create(null) as Record<string, T>, entries));
}

/** The ten heavenly stems in cycle order. */
export const STEMS = ['甲', '乙', '丙', '丁', '戊', '己', '庚', '辛', '壬', '癸'] as const;
/** The twelve earthly branches in cycle order (子 = 0 … 亥 = 11). */
export const BRANCHES = ['子', '丑', '寅', '卯', '辰', '巳', '午', '未', '申', '酉', '戌', '亥'] as const;

export const STEM_ELEMENTS: Readonly<Record<string, Element>> = lookupTable({
  甲: '木', 乙: '木', 丙: '火', 丁: '火', 戊: '土', 己: '土', 庚: '金', 辛: '金', 壬: '水', 癸: '水',
});

export const STEM_POLARITY: Readonly<Record<string, 'yang' | 'yin'>> = lookupTable({
  甲: 'yang', 乙: 'yin', 丙: 'yang', 丁: 'yin', 戊: 'yang', 己: 'yin', 庚: 'yang', 辛: 'yin', 壬: 'yang', 癸: 'yin',
});

export const BRANCH_ELEMENTS: Readonly<Record<string, Element>> = lookupTable({
  子: '水', 丑: '土', 寅: '木', 卯: '木', 辰: '土', 巳: '火', 午: '火', 未: '土', 申: '金', 酉: '金', 戌: '土', 亥: '水',
});

/** Hidden stems of each branch, in this order. */
export const HIDDEN_STEMS: Readonly<Record<string, readonly string[]>> = lookupTable({
  子: ['癸'],
  丑: ['己', '癸', '辛'],
  寅: ['甲', '丙', '戊'],
  卯: ['乙'],
  辰: ['戊', '乙', '癸'],
  巳: ['丙', '戊', '庚'],
  午: ['丁', '己'],
  未: ['己', '丁', '乙'],
  申: ['庚', '壬', '戊'],
  酉: ['辛'],
  戌: ['戊', '辛', '丁'],
  亥: ['壬', '甲'],
});

/** Generation cycle: each element generates the next. */
export const GENERATES: Readonly<Record<Element, Element>> = { 木: '火', 火: '土', 土: '金', 金: '水', 水: '木' };
/** Control cycle. */
export const CONTROLS: Readonly<Record<Element, Element>> = { 木: '土', 火: '金', 土: '水', 金: '木', 水: '火' };

export const GROWTH_STAGES = ['长生', '沐浴', '冠带', '临官', '帝旺', '衰', '病', '死', '墓', '绝', '胎', '养'] as const;

/** Branch index of each stem's 长生. */
export const GROWTH_START_BRANCH: Readonly<Record<string, number>> = lookupTable({
  甲: 11, 乙: 6, 丙: 2, 丁: 9, 戊: 2, 己: 9, 庚: 5, 辛: 0, 壬: 8, 癸: 3,
});

/** The sixty stem-branch pairs, 甲子 first. */
export const SEXAGENARY_CYCLE: readonly string[] = Array.from(
  { length: 60 },
  (_, index) => `${STEMS[index % 10]}${BRANCHES[index % 12]}`,
);

/** Na yin: two consecutive pairs of the cycle share one name. */
export const NA_YIN_TABLE: ReadonlyArray<readonly [first: string, second: string, name: string]> = [
  ['甲子', '乙丑', '海中金'], ['丙寅', '丁卯', '炉中火'], ['戊辰', '己巳', '大林木'], ['庚午', '辛未', '路旁土'],
  ['壬申', '癸酉', '剑锋金'], ['甲戌', '乙亥', '山头火'], ['丙子', '丁丑', '涧下水'], ['戊寅', '己卯', '城头土'],
  ['庚辰', '辛巳', '白蜡金'], ['壬午', '癸未', '杨柳木'], ['甲申', '乙酉', '泉中水'], ['丙戌', '丁亥', '屋上土'],
  ['戊子', '己丑', '霹雳火'], ['庚寅', '辛卯', '松柏木'], ['壬辰', '癸巳', '长流水'], ['甲午', '乙未', '沙中金'],
  ['丙申', '丁酉', '山下火'], ['戊戌', '己亥', '平地木'], ['庚子', '辛丑', '壁上土'], ['壬寅', '癸卯', '金箔金'],
  ['甲辰', '乙巳', '佛灯火'], ['丙午', '丁未', '天河水'], ['戊申', '己酉', '大驿土'], ['庚戌', '辛亥', '钗钏金'],
  ['壬子', '癸丑', '桑柘木'], ['甲寅', '乙卯', '大溪水'], ['丙辰', '丁巳', '沙中土'], ['戊午', '己未', '天上火'],
  ['庚申', '辛酉', '石榴木'], ['壬戌', '癸亥', '大海水'],
];

const NA_YIN: ReadonlyMap<string, string> = new Map(
  NA_YIN_TABLE.flatMap(([first, second, name]) => [
    [first, name],
    [second, name],
  ]),
);

export type SeasonLabel = '旺' | '相' | '休' | '囚' | '死';
export const SEASON_LABELS: readonly SeasonLabel[] = ['旺', '相', '休', '囚', '死'];

/** Month element → the elements receiving 旺, 相, 休, 囚, 死 in that order. */
export const SEASON_STRENGTH_TABLE: Readonly<Record<Element, readonly Element[]>> = {
  木: ['木', '火', '水', '金', '土'],
  火: ['火', '土', '木', '水', '金'],
  土: ['土', '金', '火', '木', '水'],
  金: ['金', '水', '土', '火', '木'],
  水: ['水', '木', '金', '土', '火'],
};

/** The branch six places away. */
export const CLASH_BRANCH: Readonly<Record<string, string>> = lookupTable({
  子: '午', 午: '子', 丑: '未', 未: '丑', 寅: '申', 申: '寅', 卯: '酉', 酉: '卯', 辰: '戌', 戌: '辰', 巳: '亥', 亥: '巳',
});

export function stemIndex(stem: string): number {
  return (STEMS as readonly string[]).indexOf(stem);
}

export function branchIndex(branch: string): number {
  return (BRANCHES as readonly string[]).indexOf(branch);
}

export function isStem(text: string): boolean {
  return stemIndex(text) >= 0;
}

export function isBranch(text: string): boolean {
  return branchIndex(text) >= 0;
}

/** Element of a stem or branch; 土 for anything else. */
export function elementOf(character: string): Element {
  return STEM_ELEMENTS[character] ?? BRANCH_ELEMENTS[character] ?? '土';
}

export function tenGodOf(dayStem: string, stem: string): string {
  const own = STEM_ELEMENTS[dayStem];
  const other = STEM_ELEMENTS[stem];
  if (!own || !other) return '—';
  const alike = STEM_POLARITY[dayStem] === STEM_POLARITY[stem];
  if (own === other) return alike ? '比肩' : '劫财';
  if (GENERATES[own] === other) return alike ? '食神' : '伤官';
  if (CONTROLS[own] === other) return alike ? '偏财' : '正财';
  if (CONTROLS[other] === own) return alike ? '七杀' : '正官';
  return alike ? '偏印' : '正印';
}

export function growthStageOf(stem: string, branch: string): string {
  const start = GROWTH_START_BRANCH[stem];
  const position = branchIndex(branch);
  if (start === undefined || position < 0) return '—';
  const stage = STEM_POLARITY[stem] === 'yang' ? (position - start + 12) % 12 : (start - position + 12) % 12;
  return GROWTH_STAGES[stage] ?? '—';
}

/** The two void branches of the ten-pair decade the pair belongs to. */
export function voidBranchesOf(stem: string, branch: string): string {
  const s = stemIndex(stem);
  const b = branchIndex(branch);
  if (s < 0 || b < 0) return '—';
  const c = (b - s + 12) % 12;
  return `${BRANCHES[(c + 10) % 12]}${BRANCHES[(c + 11) % 12]}`;
}

/** Na yin of a stem-branch pair, or "—". */
export function naYinOf(pair: string): string {
  return NA_YIN.get(pair) ?? '—';
}

export interface SeasonStrength {
  element: Element;
  label: SeasonLabel;
}

/** Strength of the five elements in the chart's month (second pillar). */
export function seasonStrength(chart: { pillars: ReadonlyArray<{ branch: string }> }): SeasonStrength[] {
  const monthElement = elementOf(chart.pillars[1]?.branch ?? '');
  const row = SEASON_STRENGTH_TABLE[monthElement];
  return row.map((element, index) => ({ element, label: SEASON_LABELS[index] ?? '死' }));
}
