// Fixed tables of the rotating-plate qimen chart, shared by the chart engine
// and the palace analysis.

export type Palace = '1' | '2' | '3' | '4' | '5' | '6' | '7' | '8' | '9';
export type ElementKey = 'mu' | 'huo' | 'tu' | 'jin' | 'shui';
export type Dun = 'yang' | 'yin';
export type Verdict = 'ji' | 'xiong' | 'ping';

export const PALACES: readonly Palace[] = ['1', '2', '3', '4', '5', '6', '7', '8', '9'];

import { BRANCHES, STEMS } from '../casting/stemsBranches';

export { BRANCHES, STEMS };

export interface PalaceFacts {
  name: string;
  direction: string;
  element: ElementKey;
}

export const PALACE_FACTS: Readonly<Record<Palace, PalaceFacts>> = {
  '1': { name: '坎', direction: '正北', element: 'shui' },
  '2': { name: '坤', direction: '西南', element: 'tu' },
  '3': { name: '震', direction: '正东', element: 'mu' },
  '4': { name: '巽', direction: '东南', element: 'mu' },
  '5': { name: '中', direction: '中宫', element: 'tu' },
  '6': { name: '乾', direction: '西北', element: 'jin' },
  '7': { name: '兑', direction: '正西', element: 'jin' },
  '8': { name: '艮', direction: '东北', element: 'tu' },
  '9': { name: '离', direction: '正南', element: 'huo' },
};

/** Earth-plate order of the six instruments and three wonders. */
export const EARTH_ORDER = ['戊', '己', '庚', '辛', '壬', '癸', '丁', '丙', '乙'] as const;
/** The outer ring, clockwise. */
export const RING: readonly Palace[] = ['1', '8', '3', '4', '9', '2', '7', '6'];
/** The ring the gods follow in a yin chart. */
export const YIN_RING: readonly Palace[] = ['1', '6', '7', '2', '9', '4', '3', '8'];
export const GODS = ['值符', '腾蛇', '太阴', '六合', '白虎', '玄武', '九地', '九天'] as const;

export const HOME_STAR: Readonly<Record<Palace, string>> = {
  '1': '天蓬', '2': '天芮', '3': '天冲', '4': '天辅', '5': '天禽', '6': '天心', '7': '天柱', '8': '天任', '9': '天英',
};
/** The star of palace 2 carries the center's star with it. */
export const CARRIED_STAR = '禽芮';

export const HOME_DOOR: Readonly<Record<Palace, string>> = {
  '1': '休门', '2': '死门', '3': '伤门', '4': '杜门', '5': '', '6': '开门', '7': '惊门', '8': '生门', '9': '景门',
};

/** Hidden instrument of each decade head. */
export const DECADE_INSTRUMENT: Readonly<Record<string, string>> = {
  甲子: '戊', 甲戌: '己', 甲申: '庚', 甲午: '辛', 甲辰: '壬', 甲寅: '癸',
};
export const DECADE_VOID: Readonly<Record<string, readonly [string, string]>> = {
  甲子: ['戌', '亥'], 甲戌: ['申', '酉'], 甲申: ['午', '未'], 甲午: ['辰', '巳'], 甲辰: ['寅', '卯'], 甲寅: ['子', '丑'],
};
export const BRANCH_PALACE: Readonly<Record<string, Palace>> = {
  子: '1', 丑: '8', 寅: '8', 卯: '3', 辰: '4', 巳: '4', 午: '9', 未: '2', 申: '2', 酉: '7', 戌: '6', 亥: '6',
};
export const HORSE_BRANCH: Readonly<Record<string, string>> = {
  寅: '申', 午: '申', 戌: '申', 申: '寅', 子: '寅', 辰: '寅', 巳: '亥', 酉: '亥', 丑: '亥', 亥: '巳', 卯: '巳', 未: '巳',
};
export const YUAN_NAMES = ['上元', '中元', '下元'] as const;
export const FUTOU_YUAN: Readonly<Record<string, 0 | 1 | 2>> = {
  子: 0, 午: 0, 卯: 0, 酉: 0, 寅: 1, 申: 1, 巳: 1, 亥: 1, 辰: 2, 戌: 2, 丑: 2, 未: 2,
};

/** Dun and the ju numbers of the upper, middle and lower yuan of each solar term. */
export const TERM_JU: Readonly<Record<string, { dun: Dun; ju: readonly [number, number, number] }>> = {
  冬至: { dun: 'yang', ju: [1, 7, 4] }, 惊蛰: { dun: 'yang', ju: [1, 7, 4] },
  小寒: { dun: 'yang', ju: [2, 8, 5] }, 大寒: { dun: 'yang', ju: [3, 9, 6] },
  春分: { dun: 'yang', ju: [3, 9, 6] }, 雨水: { dun: 'yang', ju: [9, 6, 3] },
  清明: { dun: 'yang', ju: [4, 1, 7] }, 立夏: { dun: 'yang', ju: [4, 1, 7] },
  立春: { dun: 'yang', ju: [8, 5, 2] }, 谷雨: { dun: 'yang', ju: [5, 2, 8] },
  小满: { dun: 'yang', ju: [5, 2, 8] }, 芒种: { dun: 'yang', ju: [6, 3, 9] },
  夏至: { dun: 'yin', ju: [9, 3, 6] }, 白露: { dun: 'yin', ju: [9, 3, 6] },
  小暑: { dun: 'yin', ju: [8, 2, 5] }, 大暑: { dun: 'yin', ju: [7, 1, 4] },
  秋分: { dun: 'yin', ju: [7, 1, 4] }, 立秋: { dun: 'yin', ju: [2, 5, 8] },
  寒露: { dun: 'yin', ju: [6, 9, 3] }, 立冬: { dun: 'yin', ju: [6, 9, 3] },
  处暑: { dun: 'yin', ju: [1, 4, 7] }, 霜降: { dun: 'yin', ju: [5, 8, 2] },
  小雪: { dun: 'yin', ju: [5, 8, 2] }, 大雪: { dun: 'yin', ju: [4, 7, 1] },
};

/** Index 0..59 of a stem-branch pair, −1 for an invalid pair. */
export function sexagenaryIndex(pair: string): number {
  const s = STEMS.indexOf(pair[0] as (typeof STEMS)[number]);
  const b = BRANCHES.indexOf(pair[1] as (typeof BRANCHES)[number]);
  if (s < 0 || b < 0 || pair.length !== 2) return -1;
  for (let n = s; n < 60; n += 10) if (n % 12 === b) return n;
  return -1;
}

export function pairOf(index: number): string {
  return `${STEMS[index % 10]!}${BRANCHES[index % 12]!}`;
}

export function decadeHead(pair: string): string {
  const n = sexagenaryIndex(pair);
  return n < 0 ? '甲子' : pairOf(n - (n % 10));
}

export function fuTouBranch(pair: string): string {
  const n = sexagenaryIndex(pair);
  return n < 0 ? (pair[1] ?? '') : BRANCHES[(n - (n % 5)) % 12]!;
}

/** One step along the Lo Shu numbers: forward for yang, backward for yin. */
export function stepPalace(palace: Palace, dun: Dun, steps = 1): Palace {
  const n = Number(palace) - 1;
  const moved = dun === 'yang' ? (n + steps) % 9 : (((n - steps) % 9) + 9) % 9;
  return String(moved + 1) as Palace;
}

// ---- Palace analysis tables ----

export const ELEMENT_NAMES: Readonly<Record<ElementKey, string>> = { mu: '木', huo: '火', tu: '土', jin: '金', shui: '水' };
export const GENERATES: Readonly<Record<ElementKey, ElementKey>> = { mu: 'huo', huo: 'tu', tu: 'jin', jin: 'shui', shui: 'mu' };
export const CONTROLS: Readonly<Record<ElementKey, ElementKey>> = { mu: 'tu', tu: 'shui', shui: 'huo', huo: 'jin', jin: 'mu' };
export const STEM_ELEMENT: Readonly<Record<string, ElementKey>> = {
  甲: 'mu', 乙: 'mu', 丙: 'huo', 丁: 'huo', 戊: 'tu', 己: 'tu', 庚: 'jin', 辛: 'jin', 壬: 'shui', 癸: 'shui',
};
export const YANG_STEMS: ReadonlySet<string> = new Set(['甲', '丙', '戊', '庚', '壬']);

export const STAR_FACTS: Readonly<Record<string, { element: ElementKey; alias: string; feature: string }>> = {
  天蓬: { element: 'shui', alias: '贪狼', feature: '主智慧、口才、机变' },
  天芮: { element: 'tu', alias: '巨门', feature: '主稳重、忠厚、坚韧，亦主疾病' },
  天冲: { element: 'mu', alias: '禄存', feature: '主冲击、变化、快速' },
  天辅: { element: 'mu', alias: '文曲', feature: '主扶助、文书、辅佐' },
  天禽: { element: 'tu', alias: '廉贞', feature: '中宫之星，主枢纽、核心' },
  天心: { element: 'jin', alias: '武曲', feature: '主决断、医药、果决' },
  天柱: { element: 'jin', alias: '破军', feature: '主坚固、口舌、破耗' },
  天任: { element: 'tu', alias: '左辅', feature: '主责任、稳实、田产' },
  天英: { element: 'huo', alias: '右弼', feature: '主才华、显贵，亦主血光' },
};

export const DOOR_FACTS: Readonly<Record<string, { element: ElementKey; type: Verdict; feature: string }>> = {
  休门: { element: 'shui', type: 'ji', feature: '吉门，主休养安宁，宜休息谒贵' },
  生门: { element: 'tu', type: 'ji', feature: '吉门，主生发财喜，宜求财开张' },
  伤门: { element: 'mu', type: 'xiong', feature: '凶门，主伤损疾病，宜捕猎索债' },
  杜门: { element: 'mu', type: 'xiong', feature: '凶门，主阻塞隐避，宜躲藏防守' },
  景门: { element: 'huo', type: 'ping', feature: '中平之门(不入开休生三吉)，主文书光明，宜考试献策' },
  死门: { element: 'tu', type: 'xiong', feature: '凶门，主死丧停滞，宜吊丧断事' },
  惊门: { element: 'jin', type: 'xiong', feature: '凶门，主惊恐口舌，宜诉讼擒拿' },
  开门: { element: 'jin', type: 'ji', feature: '吉门，主通达开拓，宜开业出行' },
};

export const GOD_FACTS: Readonly<Record<string, { type: Verdict; feature: string }>> = {
  值符: { type: 'ji', feature: '贵神，主贵人福庆' },
  腾蛇: { type: 'xiong', feature: '凶神，主虚惊怪异、口舌' },
  太阴: { type: 'ji', feature: '吉神，主暗助阴贵、谋密' },
  六合: { type: 'ji', feature: '吉神，主和合婚姻、中介' },
  白虎: { type: 'xiong', feature: '凶神，主凶伤道路、争斗' },
  玄武: { type: 'xiong', feature: '凶神，主盗贼欺诈、暗昧' },
  九地: { type: 'ji', feature: '吉神，主柔顺稳固、藏纳' },
  九天: { type: 'ji', feature: '吉神，主高远扬名、出行' },
};

export const PALACE_DESCRIPTIONS: Readonly<Record<Palace, string>> = {
  '1': '坎宫主水，关乎事业、财源、流动、隐秘。',
  '2': '坤宫主土，关乎婚姻、母亲、田宅、众人。',
  '3': '震宫主木，关乎创业、动作、长男、惊扰。',
  '4': '巽宫主木，关乎文书、女子、风评、出行。',
  '5': '中宫为枢，统领八方，关乎自身、核心。',
  '6': '乾宫主金，关乎父亲、权威、官贵、远行。',
  '7': '兑宫主金，关乎口舌、沟通、少女、毁折。',
  '8': '艮宫主土，关乎阻隔、变化、少男、田产。',
  '9': '离宫主火，关乎名声、文书、眼目、光明。',
};

const VERDICT_OF: Readonly<Record<string, Verdict>> = { 吉: 'ji', 凶: 'xiong', 平: 'ping' };
const COMBINATION_EARTH = ['乙', '丙', '丁', '戊', '己', '庚', '辛', '壬', '癸'] as const;
// Rows by heaven stem, columns by earth stem in the order of COMBINATION_EARTH.
const COMBINATION_ROWS: Readonly<Record<string, string>> = {
  乙: '日奇伏吟 凶|奇仪顺遂 吉|奇仪相佐 吉|利阴害阳 凶|日奇入墓 凶|日奇被刑 凶|青龙逃走 凶|日奇天罗 凶|日奇地网 凶',
  丙: '日月并行 吉|月奇悖师 凶|星奇朱雀 吉|飞鸟跌穴 吉|火悖入刑 平|荧入太白 凶|月奇相合 吉|火入天网 凶|月奇地网 凶',
  丁: '玉女生奇 吉|星随月转 平|星奇伏吟 吉|青龙转光 吉|火入勾陈 凶|星奇受阻 平|朱雀入狱 凶|奇仪相合 吉|朱雀投江 凶',
  戊: '青龙合会 平|青龙返首 吉|青龙耀明 吉|青龙伏吟 凶|贵人入狱 平|值符飞宫 凶|青龙折足 平|青龙天牢 凶|青龙华盖 平',
  己: '地户逢星 凶|火悖地户 凶|朱雀入墓 平|犬遇青龙 平|地户逢鬼 凶|刑格反名 凶|游魂入墓 凶|地网高张 凶|地刑玄武 凶',
  庚: '太白蓬星 凶|太白入荧 平|金屋藏娇 平|值符伏宫 凶|官府刑格 凶|太白同宫 凶|白虎干格 凶|小格 凶|反吟大格 凶',
  辛: '白虎猖狂 凶|干合悖师 平|狱神得奇 吉|困龙被伤 凶|入狱自刑 凶|白虎出力 凶|伏吟天庭 凶|凶蛇入狱 凶|天牢华盖 凶',
  壬: '小蛇得势 吉|水蛇入火 凶|干合蛇刑 平|小蛇化龙 吉|反吟蛇刑 凶|太白擒蛇 平|腾蛇相缠 凶|天狱自刑 凶|幼女奸淫 凶',
  癸: '华盖逢星 平|华盖悖师 凶|腾蛇夭矫 凶|天乙合会 吉|华盖地户 凶|太白入网 凶|网盖天牢 凶|复见腾蛇 凶|天网四张 凶',
};
const COMBINATION_EXPLAIN_ROWS: Readonly<Record<string, string>> = {
  乙: '乙乙 宜静宜守，不利谒贵；乙丙 升迁吉利，唯防离别；乙丁 文书事吉，利于合作；乙戊 破财伤人，不利公开；乙己 被土暗昧，门凶事凶；乙庚 争讼财产，夫妻怀私；乙辛 奴仆拐带，女人弃婚；乙壬 尊卑悖乱，官灾是非；乙癸 遁迹隐形，躲灾避难',
  丙: '丙乙 阴阳得位，谋为皆吉；丙丙 文书逼迫，破耗遗失；丙丁 文书吉利，宜静守；丙戊 木火相生，百事洞彻；丙己 囚人刑杖，吉凶看门；丙庚 门户破财，盗耗遗失；丙辛 凶象被合，谋事成就；丙壬 为客不利，是非颇多；丙癸 暗昧不明，阴人害事',
  丁: '丁乙 加官进禄，婚姻财喜；丁丙 小人得志，贵人高升；丁丁 文书即至，万事如意；丁戊 官人升迁，利婚求学；丁己 奸私仇冤，事因女人；丁庚 文书阻隔，行人必归；丁辛 罪人释囚，牢狱之灾；丁壬 凡事能成，贵人辅助；丁癸 文书口舌，官府词讼',
  戊: '戊乙 有贵人助，吉凶看门；戊丙 大吉大利，唯无吉门则吉事成凶；戊丁 谒贵求名皆遂；戊戊 凡事闭塞，静守为吉；戊己 公私不利，方有转机；戊庚 吉事不吉，移换逃迁；戊辛 吉门可谋，否则足疾折伤；戊壬 诸事不利，测病主凶；戊癸 为利而合，吉凶看门',
  己: '己乙 墓神不明，前途渺茫；己丙 男被冤害，感情出轨；己丁 文书词讼，终可拨云见日；己戊 门吉可谋，吉凶看门；己己 病者必死，不可谋为；己庚 谋为徒劳，谨防谋害；己辛 人鬼相侵，凡事谨慎；己壬 奸情伤杀，事多变动；己癸 疾病垂危，囚狱词讼',
  庚: '庚乙 流连牵绊，夫妻不和；庚丙 占贼必来，为主破财；庚丁 婚外有情，门吉有救；庚戊 破财伤人，百事皆凶；庚己 私欲伤害，主客不利；庚庚 官灾横祸，变动争财；庚辛 远行不利，诸事灾殃；庚壬 远行迷失，多主变动；庚癸 行人不至，官司破财',
  辛: '辛乙 家破人亡，男人弃婚；辛丙 合中有乱，吉凶看门；辛丁 经商倍利，意外收获；辛戊 屈抑守分，官司破财；辛己 奴仆背主，自错破财；辛庚 主客相残，退避尚可；辛辛 公废私就，自罹罪名；辛壬 两男争女，先动失理；辛癸 日月失明，动辄乖张',
  壬: '壬乙 女子温柔，占孕生子；壬丙 官灾刑禁，两败俱伤；壬丁 文书牵连，男吉女凶；壬戊 升迁得势，女产婴童；壬己 官司败诉，顺守可吉；壬庚 难以发展，刑狱公平；壬辛 琐事缠绕，被人欺瞒；壬壬 求谋无成，诸事破败；壬癸 奸私隐情，测婚不正',
  癸: '癸乙 贵人禄位，吉凶看门；癸丙 贵贱不利，反复无常；癸丁 口舌是非，火焚难逃；癸戊 婚姻财喜，合作投资吉；癸己 阴阳不和，躲避为吉；癸庚 吉事成空，自罹罪责；癸辛 官司败诉，测病大凶；癸壬 嫁娶重婚，不保年华；癸癸 行人失伴，不可谋为',
};

export interface Combination {
  name: string;
  verdict: Verdict;
  explain: string;
}

/** Heaven stem + earth stem → combination, for the 81 pairs of the nine plate stems. */
export const COMBINATIONS: ReadonlyMap<string, Combination> = (() => {
  const map = new Map<string, Combination>();
  for (const [heaven, row] of Object.entries(COMBINATION_ROWS)) {
    row.split('|').forEach((cell, i) => {
      const [name = '', verdict = ''] = cell.split(' ');
      map.set(`${heaven}${COMBINATION_EARTH[i]!}`, { name, verdict: VERDICT_OF[verdict] ?? 'ping', explain: '' });
    });
  }
  for (const row of Object.values(COMBINATION_EXPLAIN_ROWS)) {
    for (const item of row.split('；')) {
      const [pair = '', explain = ''] = item.split(' ');
      map.get(pair)!.explain = explain;
    }
  }
  return map;
})();

export const NOTABLE_COMBINATIONS: ReadonlySet<string> = new Set([
  '青龙返首', '飞鸟跌穴', '荧入太白', '太白入荧', '青龙伏吟', '日奇伏吟', '星奇伏吟', '伏吟天庭', '天狱自刑', '天网四张',
  '太白同宫', '反吟大格', '小蛇化龙', '日月并行', '玉女生奇', '青龙逃走', '白虎猖狂', '地户逢鬼', '青龙耀明', '天乙合会',
]);

/** Wonder-meets-messenger pairs (heaven then earth) and the flawed ones among them. */
export const DESHI_PAIRS: ReadonlySet<string> = new Set(['乙己', '乙辛', '丙戊', '丙庚', '丁壬', '丁癸']);
export const FLAWED_PAIRS: ReadonlySet<string> = new Set(['乙辛', '丙庚', '丁癸']);
export const PUNISHMENT_PALACE: Readonly<Record<string, Palace>> = { 戊: '3', 己: '2', 庚: '8', 辛: '9', 壬: '4', 癸: '4' };
export const TOMB_PALACE: Readonly<Record<string, Palace>> = { 乙: '2', 丙: '6', 丁: '6' };
export const OPPOSITE: Readonly<Record<Palace, Palace>> = {
  '1': '9', '9': '1', '2': '8', '8': '2', '3': '7', '7': '3', '4': '6', '6': '4', '5': '5',
};

export type LevelKey = 'da_ji' | 'xiao_ji' | 'ping' | 'xiao_xiong' | 'da_xiong';
export const LEVEL_TEXT: Readonly<Record<LevelKey, string>> = { da_ji: '大吉', xiao_ji: '小吉', ping: '平', xiao_xiong: '小凶', da_xiong: '大凶' };
export const VERDICT_TEXT: Readonly<Record<Verdict, string>> = { ji: '吉', xiong: '凶', ping: '平' };

export const PURPOSES = ['事业', '财运', '婚姻', '健康', '学业', '出行', '失物', '综合'] as const;
export type Purpose = (typeof PURPOSES)[number];

export type UsefulGod = { kind: 'door' | 'god' | 'star' | 'stem'; name: string } | { kind: 'horse'; name: '驿马' };

export const USEFUL_GODS: Readonly<Partial<Record<Purpose, { gods: readonly UsefulGod[]; tip: string }>>> = {
  事业: { gods: [{ kind: 'door', name: '开门' }, { kind: 'god', name: '值符' }], tip: '事业看开门、值符所临之宫；宫吉门旺则升迁顺遂。' },
  财运: { gods: [{ kind: 'door', name: '生门' }, { kind: 'stem', name: '戊' }], tip: '求财看生门、戊(财星)所临之宫；逢生旺、忌空亡入墓。' },
  婚姻: { gods: [{ kind: 'god', name: '六合' }, { kind: 'stem', name: '乙' }], tip: '婚姻看六合、乙(婚星)所临之宫；逢吉门相生为成。' },
  健康: { gods: [{ kind: 'star', name: '天心' }, { kind: 'door', name: '生门' }], tip: '疾病看天心(医)、生门(生气)所临之宫；忌天芮、死门。' },
  学业: { gods: [{ kind: 'star', name: '天辅' }, { kind: 'door', name: '景门' }], tip: '考学看天辅(文)、景门(文书)所临之宫；逢吉则名扬。' },
  出行: { gods: [{ kind: 'door', name: '开门' }, { kind: 'horse', name: '驿马' }], tip: '出行看开门、驿马所临之宫；忌伤门、杜门。' },
  失物: { gods: [{ kind: 'god', name: '玄武' }], tip: '失物盗贼看玄武所临之宫；其方位为线索所在。' },
};

export const LEVEL_ADVICE: Readonly<Record<LevelKey, string>> = {
  da_ji: '可借此宫之势主动进取。',
  xiao_ji: '此宫可稳步借力。',
  ping: '此宫平平，按部就班即可。',
  xiao_xiong: '此宫多阻，宜守不宜进。',
  da_xiong: '此宫险阻，宜避其方、避其事。',
};

export const LEVEL_SENTENCE: Readonly<Record<LevelKey, string>> = {
  da_ji: '综断此宫大吉，可主动进取。',
  xiao_ji: '综断此宫小吉，稳步推进为宜。',
  ping: '综断此宫平平，按部就班、谨慎行事。',
  xiao_xiong: '综断此宫小凶，多有阻碍，宜守不宜进。',
  da_xiong: '综断此宫大凶，险阻重重，宜避其方、避其事。',
};
