// The liuyao cast: six lines by coins, numbers or hand, the base and changed
// hexagrams, and the najia chart (stems and branches, six relatives, six
// spirits, world and response lines, hidden spirits) against the casting time.
import type { HexagramBook, HexagramView, TrigramView } from '../hexagramBook';
import { TRIGRAM_SHAPES } from '../hexagramTable';
import { castingTimeFacts, safeInteger, type CastingTimeFacts } from './castingTime';

export type LineKind = 'oldYang' | 'youngYang' | 'youngYin' | 'oldYin';
export const LINE_KINDS: readonly LineKind[] = ['youngYang', 'youngYin', 'oldYang', 'oldYin'];

export interface CastLine {
  kind: LineKind;
  moving: boolean;
  value: 0 | 1;
}

export interface LiuyaoCast {
  base: HexagramView;
  changed: HexagramView;
  upper: TrigramView;
  lower: TrigramView;
  /** 1-based positions, bottom = 1. */
  movingLines: number[];
  lines: CastLine[];
}

export function lineOfKind(kind: LineKind): CastLine {
  return { kind, moving: kind === 'oldYang' || kind === 'oldYin', value: kind === 'oldYang' || kind === 'youngYang' ? 1 : 0 };
}

export function isLineKind(value: unknown): value is LineKind {
  return value === 'oldYang' || value === 'youngYang' || value === 'youngYin' || value === 'oldYin';
}

const COUNT_KINDS: readonly LineKind[] = ['oldYin', 'youngYin', 'youngYang', 'oldYang'];

/** Three draws per line, bottom first; the count of draws at most 0.5 picks the kind. */
export function coinLines(random: () => number = Math.random): CastLine[] {
  const lines: CastLine[] = [];
  for (let line = 0; line < 6; line += 1) {
    let count = 0;
    for (let coin = 0; coin < 3; coin += 1) if (random() <= 0.5) count += 1;
    lines.push(lineOfKind(COUNT_KINDS[count]!));
  }
  return lines;
}

function trigramBinaryOf(number: number): string {
  return TRIGRAM_SHAPES[(number - 1) % 8]!.binary;
}

/** Lines from three numbers: lower and upper trigram, and the moving position. */
export function numberLines(lower: unknown, upper: unknown, moving: unknown): CastLine[] {
  if (!safeInteger(lower, 1)) throw new Error('Lower number');
  if (!safeInteger(upper, 1)) throw new Error('Upper number');
  if (!safeInteger(moving, 1)) throw new Error('Moving number');
  const binary = trigramBinaryOf(upper) + trigramBinaryOf(lower);
  const position = ((moving - 1) % 6) + 1;
  const lines: CastLine[] = [];
  for (let k = 1; k <= 6; k += 1) {
    const yang = binary[6 - k] === '1';
    lines.push(lineOfKind(k === position ? (yang ? 'oldYang' : 'oldYin') : yang ? 'youngYang' : 'youngYin'));
  }
  return lines;
}

export function baseBinary(lines: readonly CastLine[]): string {
  return lines.map((line) => String(line.value)).reverse().join('');
}

export function changedBinary(lines: readonly CastLine[]): string {
  return lines.map((line) => String(line.moving ? 1 - line.value : line.value)).reverse().join('');
}

export function buildCast(lines: readonly CastLine[], book: HexagramBook): LiuyaoCast {
  if (lines.length !== 6) throw new Error('A Liuyao cast requires six lines.');
  const own = lines.map((line) => lineOfKind(line.kind));
  const binary = baseBinary(own);
  const kun = book.trigram('kun');
  return {
    base: book.hexagramByBinary(binary),
    changed: book.hexagramByBinary(changedBinary(own)),
    upper: book.trigramByBinary(binary.slice(0, 3)) ?? kun,
    lower: book.trigramByBinary(binary.slice(3)) ?? kun,
    movingLines: own.flatMap((line, index) => (line.moving ? [index + 1] : [])),
    lines: own,
  };
}

// --- najia ---------------------------------------------------------------

export type PalaceName = '乾' | '坤' | '震' | '巽' | '坎' | '艮' | '离' | '兑';
export type Element = '金' | '木' | '水' | '火' | '土';
export type PalaceType = 'benGong' | 'first' | 'second' | 'third' | 'fourth' | 'fifth' | 'wanderingSoul' | 'returningSoul';
export const PALACE_TYPES: readonly PalaceType[] = ['benGong', 'first', 'second', 'third', 'fourth', 'fifth', 'wanderingSoul', 'returningSoul'];
export const PALACE_TYPE_NAMES: readonly string[] = ['本宫', '一世', '二世', '三世', '四世', '五世', '游魂', '归魂'];

export const PALACES: Readonly<Record<PalaceName, readonly string[]>> = {
  乾: ['111111', '111110', '111100', '111000', '110000', '100000', '101000', '101111'],
  坤: ['000000', '000001', '000011', '000111', '001111', '011111', '010111', '010000'],
  震: ['001001', '001000', '001010', '001110', '000110', '010110', '011110', '011001'],
  巽: ['110110', '110111', '110101', '110001', '111001', '101001', '100001', '100110'],
  坎: ['010010', '010011', '010001', '010101', '011101', '001101', '000101', '000010'],
  艮: ['100100', '100101', '100111', '100011', '101011', '111011', '110011', '110100'],
  离: ['101101', '101100', '101110', '101010', '100010', '110010', '111010', '111101'],
  兑: ['011011', '011010', '011000', '011100', '010100', '000100', '001100', '001011'],
};

export const TRIGRAM_NAME_BY_BINARY: Readonly<Record<string, PalaceName>> = {
  '000': '坤', '001': '震', '010': '坎', '011': '兑', '100': '艮', '101': '离', '110': '巽', '111': '乾',
};

const PALACE_ELEMENTS: Readonly<Record<PalaceName, Element>> = { 乾: '金', 兑: '金', 离: '火', 震: '木', 巽: '木', 坎: '水', 艮: '土', 坤: '土' };

const BRANCH_ELEMENTS: Readonly<Record<string, Element>> = {
  子: '水', 亥: '水', 寅: '木', 卯: '木', 巳: '火', 午: '火', 申: '金', 酉: '金', 丑: '土', 辰: '土', 未: '土', 戌: '土',
};

export const NAJIA: Readonly<Record<PalaceName, readonly string[]>> = {
  乾: ['甲子', '甲寅', '甲辰', '壬午', '壬申', '壬戌'],
  坤: ['乙未', '乙巳', '乙卯', '癸丑', '癸亥', '癸酉'],
  震: ['庚子', '庚寅', '庚辰', '庚午', '庚申', '庚戌'],
  巽: ['辛丑', '辛亥', '辛酉', '辛未', '辛巳', '辛卯'],
  坎: ['戊寅', '戊辰', '戊午', '戊申', '戊戌', '戊子'],
  离: ['己卯', '己丑', '己亥', '己酉', '己未', '己巳'],
  艮: ['丙辰', '丙午', '丙申', '丙戌', '丙子', '丙寅'],
  兑: ['丁巳', '丁卯', '丁丑', '丁亥', '丁酉', '丁未'],
};

export type Relative = 'fumu' | 'xiongdi' | 'zisun' | 'qicai' | 'guanGui';
export const RELATIVES: readonly Relative[] = ['fumu', 'xiongdi', 'zisun', 'qicai', 'guanGui'];

// Columns: 水 火 木 金 土.
const RELATIVE_COLUMNS: readonly Element[] = ['水', '火', '木', '金', '土'];
const RELATIVE_TABLE: Readonly<Record<Element, readonly Relative[]>> = {
  金: ['zisun', 'guanGui', 'qicai', 'xiongdi', 'fumu'],
  火: ['guanGui', 'xiongdi', 'fumu', 'qicai', 'zisun'],
  木: ['fumu', 'zisun', 'xiongdi', 'guanGui', 'qicai'],
  水: ['xiongdi', 'qicai', 'zisun', 'fumu', 'guanGui'],
  土: ['qicai', 'fumu', 'guanGui', 'zisun', 'xiongdi'],
};

const WORLD_RESPONSE: readonly (readonly [number, number])[] = [[6, 3], [1, 4], [2, 5], [3, 6], [4, 1], [5, 2], [4, 1], [3, 6]];

export const SIX_SPIRITS = ['qinglong', 'zhuque', 'gouchen', 'tengshe', 'baihu', 'xuanwu'] as const;
export type SixSpirit = (typeof SIX_SPIRITS)[number];

export function spiritStart(dayStem: string): number {
  switch (dayStem) {
    case '甲': case '乙': return 0;
    case '丙': case '丁': return 1;
    case '戊': return 2;
    case '己': return 3;
    case '庚': case '辛': return 4;
    case '壬': case '癸': return 5;
    default: return 0;
  }
}

export interface PalaceInfo {
  palace: PalaceName;
  element: Element;
  typeIndex: number;
  type: PalaceType;
  world: number;
  response: number;
  pureBinary: string;
}

export function palaceOf(binary: string): PalaceInfo {
  for (const [palace, members] of Object.entries(PALACES) as [PalaceName, readonly string[]][]) {
    const typeIndex = members.indexOf(binary);
    if (typeIndex >= 0) {
      const [world, response] = WORLD_RESPONSE[typeIndex]!;
      return { palace, element: PALACE_ELEMENTS[palace], typeIndex, type: PALACE_TYPES[typeIndex]!, world, response, pureBinary: members[0]! };
    }
  }
  throw new Error(`Hexagram is in no palace: ${binary}`);
}

export function relativeOf(palaceElement: Element, branch: string | undefined): Relative {
  const element = (branch && BRANCH_ELEMENTS[branch]) || '土';
  return RELATIVE_TABLE[palaceElement][RELATIVE_COLUMNS.indexOf(element)]!;
}

/** Stem-branch of line k (1..6) of a hexagram binary. */
export function najiaOf(binary: string, k: number): string {
  const trigram = TRIGRAM_NAME_BY_BINARY[k <= 3 ? binary.slice(3) : binary.slice(0, 3)];
  return trigram ? NAJIA[trigram][k - 1]! : '';
}

export type ChartView = 'base' | 'changed' | 'palace';

export interface ChartLine {
  position: number;
  spirit: SixSpirit;
  ganZhi: string;
  relative: Relative;
  hidden: { relative: Relative; ganZhi: string } | null;
  value: 0 | 1;
  /** "○" or "×" in the base view. */
  movingMark: '' | '○' | '×';
  /** In the changed view, the lines that moved. */
  moved: boolean;
  mark: '' | 'world' | 'response';
}

export interface NajiaChart {
  view: ChartView;
  binary: string;
  palace: PalaceInfo;
  /** Sixth line first. */
  lines: ChartLine[];
}

export function najiaChart(cast: LiuyaoCast, view: ChartView, facts: CastingTimeFacts): NajiaChart {
  const palace = palaceOf(cast.base.binary);
  const binary = view === 'base' ? cast.base.binary : view === 'changed' ? cast.changed.binary : palace.pureBinary;
  const start = spiritStart(facts.day[0] ?? '');
  const relatives: Relative[] = [];
  for (let k = 1; k <= 6; k += 1) relatives.push(relativeOf(palace.element, najiaOf(binary, k)[1]));
  const missing = new Set(RELATIVES.filter((relative) => !relatives.includes(relative)));
  const lines: ChartLine[] = [];
  for (let k = 6; k >= 1; k -= 1) {
    const line = cast.lines[k - 1]!;
    let hidden: ChartLine['hidden'] = null;
    if (view === 'base' && missing.size > 0) {
      const pure = najiaOf(palace.pureBinary, k);
      const relative = relativeOf(palace.element, pure[1]);
      if (missing.has(relative)) hidden = { relative, ganZhi: pure };
    }
    lines.push({
      position: k,
      spirit: SIX_SPIRITS[(start + k - 1) % 6]!,
      ganZhi: najiaOf(binary, k),
      relative: relatives[k - 1]!,
      hidden,
      value: binary[6 - k] === '1' ? 1 : 0,
      movingMark: view === 'base' && line.moving ? (line.kind === 'oldYang' ? '○' : '×') : '',
      moved: view === 'changed' && line.moving,
      mark: k === palace.world ? 'world' : k === palace.response ? 'response' : '',
    });
  }
  return { view, binary, palace, lines };
}

// --- saving --------------------------------------------------------------

export type LiuyaoMethod = 1 | 2 | 3;

export interface LiuyaoSaveForm {
  categoryKey: string;
  categoryName: string;
  matter: string;
  method: LiuyaoMethod;
  numbers: [number, number, number] | null;
  time: Date;
}

const POSITION_NAMES = ['初爻', '二爻', '三爻', '四爻', '五爻', '上爻'];
const KIND_TEXT: Readonly<Record<LineKind, string>> = { oldYang: '老阳（动）', oldYin: '老阴（动）', youngYang: '少阳（静）', youngYin: '少阴（静）' };
const METHOD_TEXT: Readonly<Record<LiuyaoMethod, string>> = { 1: '自动起卦', 2: '数字起卦', 3: '手工起卦' };

/** The Chinese Markdown summary the service's report writer reads. */
export function liuyaoSummary(cast: LiuyaoCast, form: LiuyaoSaveForm, qikeTime: string, facts: CastingTimeFacts): string {
  const moving = cast.movingLines.length > 0 ? `${cast.movingLines.join('、')}爻` : '无动爻';
  const lines = [
    '# 六爻占卜信息',
    '',
    '## 基本信息',
    `- **起卦时间**：${qikeTime}`,
    `- **起卦方式**：${METHOD_TEXT[form.method]}`,
    `- **占卜分类**：${form.categoryName}`,
    `- **占卜事项**：${form.matter.trim()}`,
    `- **年干支**：${facts.year}`,
    `- **月干支**：${facts.month}`,
    `- **日干支**：${facts.day}`,
    `- **时干支**：${facts.hour}`,
    `- **日旬空**：${facts.xunKong}`,
    '',
    '## 卦象信息',
    `- **本卦**：${cast.base.name}（第 ${cast.base.number} 卦）`,
    `- **变卦**：${cast.changed.name}（第 ${cast.changed.number} 卦）`,
    `- **动爻**：${moving}`,
    `- **上卦**：${cast.upper.name}`,
    `- **下卦**：${cast.lower.name}`,
    '',
    '## 六爻',
  ];
  for (let k = 6; k >= 1; k -= 1) lines.push(`- **${POSITION_NAMES[k - 1]}**：${KIND_TEXT[cast.lines[k - 1]!.kind]}`);
  return lines.join('\n');
}

/** The input of the liuyao save command; `chinese` must be the zh-Hans book. */
export function liuyaoSaveInput(lines: readonly CastLine[], form: LiuyaoSaveForm, chinese: HexagramBook): Record<string, unknown> {
  const facts = castingTimeFacts(form.time);
  if (!facts) throw new Error('Invalid Liuyao cast time.');
  const cast = buildCast(lines, chinese);
  const qikeTime = form.time.toISOString();
  return {
    baseBinary: cast.base.binary,
    baseName: cast.base.name,
    baseNumber: cast.base.number,
    categoryKey: form.categoryKey,
    categoryName: form.categoryName,
    changedBinary: cast.changed.binary,
    changedName: cast.changed.name,
    changedNumber: cast.changed.number,
    lines: cast.lines.map((line) => ({ kind: line.kind, moving: line.moving, value: line.value })),
    lowerName: cast.lower.name,
    matter: form.matter.trim(),
    method: form.method,
    numbers: form.method === 2 ? form.numbers : null,
    qikeTime,
    upperName: cast.upper.name,
    userMessage: liuyaoSummary(cast, form, qikeTime, facts),
  };
}

/** The lines of a saved record, or null when it has no six readable lines. */
export function recordLines(lines: unknown): CastLine[] | null {
  if (!Array.isArray(lines) || lines.length !== 6) return null;
  const out: CastLine[] = [];
  for (const line of lines) {
    const kind = (line as { kind?: unknown } | null)?.kind;
    if (!isLineKind(kind)) return null;
    out.push(lineOfKind(kind));
  }
  return out;
}
