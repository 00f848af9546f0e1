// Shensha (auxiliary stars) of one column of a chart.
import { lookupTable, voidBranchesOf } from './tables';

type ShenShaTable = Readonly<Record<string, string>>;

export interface ShenShaTables {
  tiandes: ShenShaTable;
  yuedes: ShenShaTable;
  tianyis: ShenShaTable;
  huagai: ShenShaTable;
  taiji: ShenShaTable;
  yima: ShenShaTable;
  wenchang: ShenShaTable;
  kuigang: readonly string[];
  guoyin: ShenShaTable;
  xuetang: ShenShaTable;
  ciguan: ShenShaTable;
  jiangxing: ShenShaTable;
  jinshen: readonly string[];
  yangren: ShenShaTable;
  tianluo: ShenShaTable;
  diwang: ShenShaTable;
  yinyang: readonly string[];
  sifei: ShenShaTable;
  jiesha: ShenShaTable;
  jinyu: ShenShaTable;
  wangsheng: ShenShaTable;
  taohua: ShenShaTable;
  fuxing: ShenShaTable;
  tianyi: ShenShaTable;
  sangmen: ShenShaTable;
  diaoke: ShenShaTable;
  pima: ShenShaTable;
  guchen: ShenShaTable;
  guashu: ShenShaTable;
  hongluan: ShenShaTable;
  tianxi: ShenShaTable;
  lushen: ShenShaTable;
}

export const SHEN_SHA_TABLES: ShenShaTables = {
  tiandes: lookupTable({ 子: '巳', 丑: '庚', 寅: '丁', 卯: '申', 辰: '壬', 巳: '辛', 午: '亥', 未: '甲', 申: '癸', 酉: '寅', 戌: '丙', 亥: '乙' }),
  yuedes: lookupTable({ 子: '壬', 丑: '庚', 寅: '丙', 卯: '甲', 辰: '壬', 巳: '庚', 午: '丙', 未: '甲', 申: '壬', 酉: '庚', 戌: '丙', 亥: '甲' }),
  tianyis: lookupTable({
    甲: '丑未', 乙: '申子', 丙: '酉亥', 丁: '酉亥', 戊: '丑未', 己: '申子', 庚: '丑未', 辛: '寅午', 壬: '巳卯', 癸: '巳卯',
  }),
  huagai: lookupTable({ 未: '亥卯未', 丑: '巳酉丑', 戌: '寅午戌', 辰: '申子辰' }),
  taiji: lookupTable({
    甲: '子午', 乙: '子午', 丙: '卯酉', 丁: '卯酉', 戊: '辰戌丑未', 己: '辰戌丑未', 庚: '寅亥', 辛: '寅亥', 壬: '巳申', 癸: '巳申',
  }),
  yima: lookupTable({ 寅: '申子辰', 亥: '巳酉丑', 巳: '亥卯未', 申: '寅午戌' }),
  wenchang: lookupTable({
    甲: '巳午', 乙: '巳午', 丙: '申', 丁: '酉', 戊: '申', 己: '酉', 庚: '亥', 辛: '子', 壬: '寅', 癸: '卯',
  }),
  kuigang: ['庚戌', '壬辰', '戊戌', '庚辰'],
  guoyin: lookupTable({ 甲: '戌', 乙: '亥', 丙: '丑', 丁: '寅', 戊: '丑', 己: '寅', 庚: '辰', 辛: '巳', 壬: '未', 癸: '申' }),
  xuetang: lookupTable({
    甲: '己亥', 乙: '壬午', 丙: '丙寅', 丁: '丁酉', 戊: '戊寅', 己: '己酉', 庚: '辛巳', 辛: '甲子', 壬: '甲申', 癸: '乙卯',
  }),
  ciguan: lookupTable({
    甲: '庚寅', 乙: '辛卯', 丙: '乙巳', 丁: '戊午', 戊: '丁巳', 己: '庚午', 庚: '壬申', 辛: '癸酉', 壬: '癸亥', 癸: '壬戌',
  }),
  jiangxing: lookupTable({ 午: '寅午戌', 酉: '巳酉丑', 子: '申子辰', 卯: '亥卯未' }),
  jinshen: ['乙丑', '己巳', '癸酉'],
  yangren: lookupTable({ 甲: '卯', 乙: '辰', 丙: '午', 丁: '未', 戊: '午', 己: '未', 庚: '酉', 辛: '戌', 壬: '子', 癸: '丑' }),
  tianluo: lookupTable({ 亥: '戌', 戌: '亥' }),
  diwang: lookupTable({ 辰: '巳', 巳: '辰' }),
  yinyang: ['丙子', '丙午', '丁丑', '丁未', '戊寅', '戊申', '辛卯', '辛酉', '壬辰', '壬戌', '癸巳', '癸亥'],
  sifei: lookupTable({
    壬子: '巳午未', 癸亥: '巳午未', 庚申: '寅卯辰', 辛酉: '寅卯辰', 甲寅: '申酉戌', 乙卯: '申酉戌', 丙午: '巳午未', 丁巳: '巳午未',
  }),
  jiesha: lookupTable({ 巳: '申子辰', 申: '亥卯未', 亥: '寅午戌', 寅: '巳酉丑' }),
  jinyu: lookupTable({ 甲: '辰', 乙: '巳', 丙: '未', 丁: '申', 戊: '未', 己: '申', 庚: '戌', 辛: '亥', 壬: '丑', 癸: '寅' }),
  wangsheng: lookupTable({ 巳: '寅午戌', 寅: '亥卯未', 申: '巳酉丑', 亥: '申子辰' }),
  taohua: lookupTable({ 酉: '申子辰', 卯: '寅午戌', 午: '巳酉丑', 子: '亥卯未' }),
  fuxing: lookupTable({ 甲: '寅', 乙: '丑', 丙: '子', 丁: '酉', 戊: '申', 己: '未', 庚: '午', 辛: '巳', 壬: '辰', 癸: '卯' }),
  // One place before the month branch.
  tianyi: lookupTable({ 寅: '丑', 卯: '寅', 辰: '卯', 巳: '辰', 午: '巳', 未: '午', 申: '未', 酉: '申', 戌: '酉', 亥: '戌', 子: '亥', 丑: '子' }),
  // Two places after.
  sangmen: lookupTable({ 子: '寅', 丑: '卯', 寅: '辰', 卯: '巳', 辰: '午', 巳: '未', 午: '申', 未: '酉', 申: '戌', 酉: '亥', 戌: '子', 亥: '丑' }),
  // Two places before.
  diaoke: lookupTable({ 子: '戌', 丑: '亥', 寅: '子', 卯: '丑', 辰: '寅', 巳: '卯', 午: '辰', 未: '巳', 申: '午', 酉: '未', 戌: '申', 亥: '酉' }),
  // Three places before.
  pima: lookupTable({ 子: '酉', 丑: '戌', 寅: '亥', 卯: '子', 辰: '丑', 巳: '寅', 午: '卯', 未: '辰', 申: '巳', 酉: '午', 戌: '未', 亥: '申' }),
  guchen: lookupTable({ 子: '寅', 丑: '寅', 寅: '巳', 卯: '巳', 辰: '巳', 巳: '申', 午: '申', 未: '申', 申: '亥', 酉: '亥', 戌: '亥', 亥: '寅' }),
  guashu: lookupTable({ 子: '戌', 丑: '戌', 寅: '丑', 卯: '丑', 辰: '丑', 巳: '辰', 午: '辰', 未: '辰', 申: '未', 酉: '未', 戌: '未', 亥: '戌' }),
  hongluan: lookupTable({ 子: '卯', 丑: '寅', 寅: '丑', 卯: '子', 辰: '亥', 巳: '戌', 午: '酉', 未: '申', 申: '未', 酉: '午', 戌: '巳', 亥: '辰' }),
  tianxi: lookupTable({ 子: '酉', 丑: '申', 寅: '未', 卯: '午', 辰: '巳', 巳: '辰', 午: '卯', 未: '寅', 申: '丑', 酉: '子', 戌: '亥', 亥: '戌' }),
  lushen: lookupTable({ 甲: '寅', 乙: '卯', 丙: '巳', 丁: '午', 戊: '巳', 己: '午', 庚: '申', 辛: '酉', 壬: '亥', 癸: '子' }),
};

/** The entry's text, only when it is a non-empty text. */
function textOf(table: ShenShaTable, key: string): string {
  const value = table[key];
  return typeof value === 'string' ? value : '';
}

/** A text entry containing x. */
function entryContains(table: ShenShaTable, key: string, x: string): boolean {
  const value = textOf(table, key);
  return value !== '' && x !== '' && value.includes(x);
}

function entryEquals(table: ShenShaTable, key: string, x: string): boolean {
  const value = textOf(table, key);
  return value !== '' && value === x;
}

/** Text contains the table's entry (the pair holds the looked-up character). */
function containsEntry(text: string, table: ShenShaTable, key: string): boolean {
  const value = textOf(table, key);
  return value !== '' && text.includes(value);
}

function chars(text: string): string[] {
  return Array.from(text.replace(/\s+/gu, ''));
}

/** Star names of one column (`pair`) of the chart, in rule order, each once. */
export function shenShaFor(baziText: string, pair: string, pillarIndex = 5): string[] {
  const bazi = chars(baziText ?? '');
  const pairChars = Array.from(pair ?? '');
  if (bazi.length < 8 || pairChars.length !== 2) return [];
  const [Ys = '', Yb = '', , Mb = '', Ds = '', Db = ''] = bazi;
  const b = pairChars[1] ?? '';
  const t = SHEN_SHA_TABLES;
  const either = (table: ShenShaTable, first: string, second: string, test: typeof entryContains): boolean =>
    test(table, first, b) || test(table, second, b);
  const groupHolds = (table: ShenShaTable): boolean => entryContains(table, b, Yb) || entryContains(table, b, Db);
  const voids = `${voidBranchesOf(Ys, Yb)}${voidBranchesOf(Ds, Db)}`.replaceAll('—', '');

  const rules: ReadonlyArray<readonly [string, boolean]> = [
    ['天德贵人', containsEntry(pair, t.tiandes, Mb)],
    ['月德贵人', containsEntry(pair, t.yuedes, Mb)],
    ['天乙贵人', entryContains(t.tianyis, Ds, b)],
    // Looked up by the day branch, not by the column's branch.
    ['华盖', entryContains(t.huagai, Db, b)],
    ['太极贵人', entryContains(t.taiji, Ds, b)],
    ['驿马', groupHolds(t.yima)],
    ['文昌贵人', either(t.wenchang, Ys, Ds, entryContains)],
    ['魁罡', pillarIndex === 3 && t.kuigang.includes(pair)],
    ['国印贵人', either(t.guoyin, Ys, Ds, entryEquals)],
    ['学堂', entryEquals(t.xuetang, Ys, pair) || entryEquals(t.xuetang, Ds, pair)],
    ['词馆', entryEquals(t.ciguan, Ys, pair) || entryEquals(t.ciguan, Ds, pair)],
    ['将星', groupHolds(t.jiangxing)],
    ['金神', (pillarIndex === 3 || pillarIndex === 4) && t.jinshen.includes(pair)],
    ['羊刃', containsEntry(pair, t.yangren, Ds)],
    ['天罗', either(t.tianluo, Yb, Db, entryContains)],
    ['地网', either(t.diwang, Yb, Db, entryContains)],
    ['阴阳差错', pillarIndex === 3 && t.yinyang.includes(pair)],
    ['四废', pillarIndex === 3 && entryContains(t.sifei, pair, Mb)],
    ['劫煞', groupHolds(t.jiesha)],
    ['金舆', entryEquals(t.jinyu, Ds, b)],
    ['亡神', groupHolds(t.wangsheng)],
    ['桃花', groupHolds(t.taohua)],
    ['福星贵人', either(t.fuxing, Ys, Ds, entryEquals)],
    ['天医', entryEquals(t.tianyi, Mb, b)],
    ['丧门', either(t.sangmen, Yb, Db, entryEquals)],
    ['吊客', either(t.diaoke, Yb, Db, entryEquals)],
    ['披麻', either(t.pima, Yb, Db, entryEquals)],
    ['孤辰', entryEquals(t.guchen, Yb, b)],
    ['寡宿', entryEquals(t.guashu, Yb, b)],
    ['红鸾', entryEquals(t.hongluan, Yb, b)],
    ['天喜', entryEquals(t.tianxi, Yb, b)],
    ['禄神', entryEquals(t.lushen, Ds, b)],
    ['空亡', b !== '' && voids.includes(b)],
  ];
  return [...new Set(rules.filter(([, hit]) => hit).map(([name]) => name))];
}
