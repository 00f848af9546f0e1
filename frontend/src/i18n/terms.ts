// Chart terms that the frontend computes itself (in Simplified Chinese) put
// into the interface language. Korean readers expect hangul readings; Traditional
// Chinese readers the traditional characters; the other languages keep the
// Chinese terms, which is how these terms are written in their literature.
import type { SupportedLanguage } from './languages';

type TermTable = ReadonlyMap<string, string>;

// Entries are written "source replacement" pairs, separated by commas.
function table(entries: string): TermTable {
  return new Map(
    entries.split(',').map((entry) => {
      const [source = '', target = ''] = entry.trim().split(/\s+/);
      return [source, target] as const;
    }),
  );
}

export const GAN_ZHI_KO = table(
  '甲 갑, 乙 을, 丙 병, 丁 정, 戊 무, 己 기, 庚 경, 辛 신, 壬 임, 癸 계, 子 자, 丑 축, 寅 인, 卯 묘, 辰 진, 巳 사, 午 오, 未 미, 申 신, 酉 유, 戌 술, 亥 해',
);
export const TEN_GOD_ABBREVIATIONS = table('比 比肩, 劫 劫财, 食 食神, 伤 伤官, 才 偏财, 财 正财, 杀 七杀, 官 正官, 枭 偏印, 印 正印');
export const TEN_GOD_KO = table(
  '比肩 비견, 劫财 겁재, 食神 식신, 伤官 상관, 偏财 편재, 正财 정재, 七杀 칠살, 正官 정관, 偏印 편인, 正印 정인, 日主 일간',
);
export const GROWTH_PHASE_KO = table(
  '长生 장생, 沐浴 목욕, 冠带 관대, 临官 임관, 帝旺 제왕, 衰 쇠, 病 병, 死 사, 墓 묘, 绝 절, 胎 태, 养 양',
);
export const SHEN_SHA_KO = table(
  '天德贵人 천덕귀인, 月德贵人 월덕귀인, 天乙贵人 천을귀인, 华盖 화개, 太极贵人 태극귀인, 驿马 역마, 文昌贵人 문창귀인, ' +
    '魁罡 괴강, 国印贵人 국인귀인, 学堂 학당, 词馆 사관, 将星 장성, 金神 금신, 羊刃 양인, 天罗 천라, 地网 지망, ' +
    '阴阳差错 음양차착, 四废 사폐, 劫煞 겁살, 金舆 금여, 亡神 망신, 桃花 도화, 福星贵人 복성귀인, 天医 천의, 丧门 상문, ' +
    '吊客 조객, 披麻 피마, 孤辰 고진, 寡宿 과숙, 红鸾 홍란, 天喜 천희, 禄神 록신, 空亡 공망',
);
export const SOUND_ELEMENT_KO = table(
  '海中金 해중금, 炉中火 노중화, 大林木 대림목, 路旁土 노방토, 剑锋金 검봉금, 山头火 산두화, 涧下水 간하수, 城头土 성두토, ' +
    '白蜡金 백랍금, 杨柳木 양류목, 泉中水 천중수, 屋上土 옥상토, 霹雳火 벽력화, 松柏木 송백목, 长流水 장류수, 沙中金 사중금, ' +
    '山下火 산하화, 平地木 평지목, 壁上土 벽상토, 金箔金 금박금, 佛灯火 복등화, 天河水 천하수, 大驿土 대역토, 钗钏金 채천금, ' +
    '桑柘木 상자목, 大溪水 대계수, 沙中土 사중토, 天上火 천상화, 石榴木 석류목, 大海水 대해수',
);
export const ELEMENT_KO = table('金 금, 木 목, 水 수, 火 화, 土 토');
export const SEASON_STRENGTH_KO = table('旺 왕, 相 상, 休 휴, 囚 수, 死 사');
export const SOLAR_TERM_KO = table(
  '立春 입춘, 雨水 우수, 惊蛰 경칩, 春分 춘분, 清明 청명, 谷雨 곡우, 立夏 입하, 小满 소만, 芒种 망종, 夏至 하지, 小暑 소서, 大暑 대서, ' +
    '立秋 입추, 处暑 처서, 白露 백로, 秋分 추분, 寒露 한로, 霜降 상강, 立冬 입동, 小雪 소설, 大雪 대설, 冬至 동지, 小寒 소한, 大寒 대한',
);
export const SIMPLIFIED_TO_TRADITIONAL = table(
  '长 長, 临 臨, 绝 絕, 养 養, 财 財, 伤 傷, 杀 殺, 华 華, 盖 蓋, 冲 沖, 国 國, 学 學, 将 將, 驿 驛, 马 馬, 罗 羅, 舆 輿, 禄 祿, ' +
    '剑 劍, 贵 貴, 极 極, 阴 陰, 阳 陽, 错 錯, 废 廢, 医 醫, 鸾 鸞, 门 門, 网 網, 馆 館, 锋 鋒, 炉 爐, 涧 澗, 杨 楊, 雳 靂, 灯 燈, 钗 釵, 钏 釧',
);

type RelationLanguage = 'en' | 'es' | 'ko' | 'th';

/** Relation names by language; the order breaks ties between terms of equal length. */
export const RELATION_NAMES: ReadonlyArray<readonly [term: string, names: Readonly<Record<RelationLanguage, string>>]> = [
  ['三刑', { en: 'Triple punishment', es: 'Triple castigo', ko: '삼형', th: 'สามโทษ' }],
  ['三会', { en: 'Triple meeting', es: 'Triple reunión', ko: '삼회', th: 'สามพบ' }],
  ['三合', { en: 'Triple combination', es: 'Triple combinación', ko: '삼합', th: 'สามรวม' }],
  ['半合', { en: 'Half combination', es: 'Media combinación', ko: '반합', th: 'ครึ่งรวม' }],
  ['拱合', { en: 'Arched combination', es: 'Combinación arqueada', ko: '공합', th: 'โค้งรวม' }],
  ['拱会', { en: 'Arched meeting', es: 'Reunión arqueada', ko: '공회', th: 'โค้งพบ' }],
  ['暗合', { en: 'Hidden combination', es: 'Combinación oculta', ko: '암합', th: 'ซ่อนรวม' }],
  ['自刑', { en: 'Self-punishment', es: 'Autocastigo', ko: '자형', th: 'โทษตนเอง' }],
  ['害(穿)', { en: 'Harm', es: 'Daño', ko: '해(천)', th: 'ทำร้าย' }],
  ['相冲', { en: 'Clash', es: 'Choque', ko: '상충', th: 'ปะทะ' }],
  ['相合', { en: 'Combination', es: 'Combinación', ko: '상합', th: 'รวม' }],
  ['刑', { en: 'Punishment', es: 'Castigo', ko: '형', th: 'โทษ' }],
  ['合', { en: 'Combination', es: 'Combinación', ko: '합', th: 'รวม' }],
  ['破', { en: 'Break', es: 'Ruptura', ko: '파', th: 'ทำลาย' }],
];

// Longest terms first so that "三刑" is not read as "三" plus "刑"; the sort is stable.
const RELATIONS_LONGEST_FIRST = [...RELATION_NAMES].sort(([a], [b]) => b.length - a.length);

function isRelationLanguage(language: SupportedLanguage): language is RelationLanguage {
  return language === 'en' || language === 'es' || language === 'ko' || language === 'th';
}

/** Replaces every character that has a traditional form. */
export function toTraditionalChars(text: string): string {
  let out = '';
  for (const char of text) out += SIMPLIFIED_TO_TRADITIONAL.get(char) ?? char;
  return out;
}

/** The shared rule: Korean reading from the table, traditional characters, or the term as it is. */
export function localizeTerm(term: string, language: SupportedLanguage, koreanTable: TermTable): string {
  if (language === 'ko') return koreanTable.get(term) ?? term;
  if (language === 'zh-Hant') return toTraditionalChars(term);
  return term;
}

export function localizeGanZhi(text: string, language: SupportedLanguage): string {
  if (language !== 'ko') return text;
  let out = '';
  for (const char of text) out += GAN_ZHI_KO.get(char) ?? char;
  return out;
}

export function localizeTenGod(term: string, language: SupportedLanguage): string {
  return localizeTerm(TEN_GOD_ABBREVIATIONS.get(term) ?? term, language, TEN_GOD_KO);
}

export function localizeGrowthPhase(term: string, language: SupportedLanguage): string {
  // "建" (short for 建禄) is another name of 临官.
  return localizeTerm(term === '建' ? '临官' : term, language, GROWTH_PHASE_KO);
}

export function localizeShenSha(term: string, language: SupportedLanguage): string {
  return localizeTerm(term, language, SHEN_SHA_KO);
}

export function localizeSoundElement(term: string, language: SupportedLanguage): string {
  return localizeTerm(term, language, SOUND_ELEMENT_KO);
}

export function localizeElement(term: string, language: SupportedLanguage): string {
  return language === 'ko' ? (ELEMENT_KO.get(term) ?? term) : term;
}

export function localizeSolarTerm(term: string, language: SupportedLanguage): string {
  return localizeTerm(term, language, SOLAR_TERM_KO);
}

export function localizeSeasonStrength(term: string, language: SupportedLanguage): string {
  return localizeTerm(term, language, SEASON_STRENGTH_KO);
}

const CJK = '\u3400-\u9FFF';
const SEPARATOR_BEFORE_LATIN = new RegExp(`([${CJK}])(?=[A-Za-zÁÉÍÓÚáéíóú])`);
const SEPARATOR_BEFORE_THAI = new RegExp(`([${CJK}])(?=[\u0E00-\u0E7F])`);

/** A relation text such as "子午相冲": its stems and branches and its relation name localised. */
export function localizeRelation(text: string, language: SupportedLanguage): string {
  let out = localizeGanZhi(text, language);
  if (isRelationLanguage(language)) {
    for (const [term, names] of RELATIONS_LONGEST_FIRST) out = out.replaceAll(term, names[language]);
  }
  // Without a separator the Chinese pair would run straight into the translated name.
  if (language === 'en' || language === 'es') out = out.replace(SEPARATOR_BEFORE_LATIN, '$1 · ');
  if (language === 'th') out = out.replace(SEPARATOR_BEFORE_THAI, '$1 · ');
  if (language === 'zh-Hant') out = toTraditionalChars(out);
  return out;
}
