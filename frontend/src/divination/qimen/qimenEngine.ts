// The hourly rotating-plate qimen chart of one moment: pillars, ju by the
// chaibu or zhirun method, the plates, stars, doors, gods and hidden stems,
// then the palace analysis.
import lunarJavascript, { type Lunar, type Solar } from 'lunar-javascript';
import { analyseQimen, type Geju, type PalaceAnalysis, type PurposeAnalysis } from './qimenAnalysis';
import {
  BRANCH_PALACE, BRANCHES, CARRIED_STAR, DECADE_INSTRUMENT, DECADE_VOID, decadeHead, EARTH_ORDER, FUTOU_YUAN, fuTouBranch, GODS,
  HOME_DOOR, HOME_STAR, HORSE_BRANCH, RING, sexagenaryIndex, stepPalace, TERM_JU, YIN_RING, YUAN_NAMES,
  type Dun, type Palace,
} from './qimenTables';

const { Lunar: LunarApi, Solar: SolarApi } = lunarJavascript;

export type DingJuMethod = 'chaibu' | 'zhirun';
export type PalaceMap = Record<Palace, string>;

export interface TrueSolar {
  cityName: string;
  longitude: number;
}

export interface QimenInput {
  date: Date;
  lateZiSect: 1 | 2;
  dingJuMethod?: DingJuMethod;
  trueSolar?: TrueSolar | null;
  purpose?: string;
  location?: string;
}

export interface JuShu {
  jieQiName: string;
  type: Dun;
  number: string;
  yuanIndex: 0 | 1 | 2;
  yuan: string;
  fuTouZhi: string;
  fullName: string;
  formatCode: string;
}

export interface QimenChart {
  basicInfo: {
    date: string;
    lunarDate: string;
    method: '时家';
    purpose: string;
    location: string;
    lateZiSect: 1 | 2;
    lateZiApplied: boolean;
    dingJuMethod: DingJuMethod;
    trueSolar: TrueSolar | null;
  };
  siZhu: { year: string; month: string; day: string; time: string };
  juShu: JuShu;
  xunShou: string;
  dayXunShou: string;
  luoGongGan: string;
  diPan: PalaceMap;
  tianPan: PalaceMap;
  jiuXing: PalaceMap;
  baMen: PalaceMap;
  baShen: PalaceMap;
  anGan: PalaceMap;
  zhiFuGong: string;
  zhiFuYuanGong: string;
  zhiFuXing: string;
  zhiShiGong: string;
  zhiShiGongRaw: string;
  zhiShiMen: string;
  kongWangZhi: string[];
  kongWangGong: string[];
  maStar: { zhi: string; gong: string };
  jiuGongAnalysis: Record<Palace, PalaceAnalysis>;
  geju: Geju[];
  analysis: PurposeAnalysis;
}

export interface TimeContext {
  moment: Date;
  solar: Solar;
  lunar: Lunar;
  siZhu: QimenChart['siZhu'];
  jieQiName: string;
  hourDecade: string;
  dayDecade: string;
  hourBranch: string;
  lateZiApplied: boolean;
}

const OUTER = RING;

function ringPos(palace: Palace, ring: readonly Palace[] = RING): number {
  return ring.indexOf(palace);
}

/** The moment moved to true solar time at a longitude. */
export function trueSolarMoment(date: Date, longitude: number): Date {
  const meridian = (-date.getTimezoneOffset() / 60) * 15;
  const start = new Date(date.getFullYear(), 0, 1);
  const today = new Date(date.getFullYear(), date.getMonth(), date.getDate());
  const n = Math.round((today.getTime() - start.getTime()) / 86_400_000) + 1;
  const b = ((2 * Math.PI) / 365) * (n - 81);
  const equation = 9.87 * Math.sin(2 * b) - 7.53 * Math.cos(b) - 1.5 * Math.sin(b);
  const minutes = 4 * (longitude - meridian) + equation;
  return new Date(date.getTime() + minutes * 60_000);
}

export function resolveTimeContext(date: Date, lateZiSect: 1 | 2, trueSolar?: TrueSolar | null): TimeContext {
  const moment = trueSolar && Number.isFinite(trueSolar.longitude) ? trueSolarMoment(date, trueSolar.longitude) : date;
  const solar = SolarApi.fromYmdHms(moment.getFullYear(), moment.getMonth() + 1, moment.getDate(), moment.getHours(), moment.getMinutes(), 0);
  const lunar = solar.getLunar();
  const eight = lunar.getEightChar();
  eight.setSect(lateZiSect);
  const siZhu = { year: eight.getYear(), month: eight.getMonth(), day: eight.getDay(), time: eight.getTime() };
  return {
    moment,
    solar,
    lunar,
    siZhu,
    jieQiName: lunar.getPrevJieQi(false)?.getName() ?? '',
    hourDecade: decadeHead(siZhu.time),
    dayDecade: decadeHead(siZhu.day),
    hourBranch: siZhu.time[1] ?? '',
    lateZiApplied: moment.getHours() === 23 && lateZiSect === 1,
  };
}

function juShuOf(term: string, yuanIndex: 0 | 1 | 2, fuTouZhi: string, leap: boolean): JuShu {
  const entry = TERM_JU[term];
  if (!entry) throw new Error(`[qimen] 未知节气「${term}」，无法定局`);
  const number = String(entry.ju[yuanIndex]);
  const yuan = YUAN_NAMES[yuanIndex];
  return {
    jieQiName: term,
    type: entry.dun,
    number,
    yuanIndex,
    yuan,
    fuTouZhi,
    fullName: `${entry.dun === 'yang' ? '阳遁' : '阴遁'}${number}局 (${yuan}${leap ? '·闰奇' : ''})`,
    formatCode: `${entry.dun}-${number}`,
  };
}

/** Ju by the chaibu method: the yuan follows the day's fu-tou branch. */
export function calculateJuShu(term: string, dayPillar: string): JuShu {
  const fuTou = fuTouBranch(dayPillar);
  const yuan = FUTOU_YUAN[fuTou] ?? 2;
  return juShuOf(term, yuan, fuTou, false);
}

const TABLE_KEYS: Readonly<Record<string, string>> = {
  DONG_ZHI: '冬至', XIAO_HAN: '小寒', DA_HAN: '大寒', LI_CHUN: '立春', YU_SHUI: '雨水', JING_ZHE: '惊蛰', DA_XUE: '大雪',
};

function noonDay(year: number, month: number, day: number): number {
  return Math.round(SolarApi.fromYmdHms(year, month, day, 12, 0, 0).getJulianDay());
}

/** Sexagenary index of the day pillar of a Julian day number. */
function dayIndexOf(jd: number): number {
  return (((jd + 49) % 60) + 60) % 60;
}

interface Block {
  start: number;
  term: string;
  leap: boolean;
}

/** Ju by the zhirun method, or null when no anchor, term or block is found. */
export function calculateZhirunJuShu(date: Date): JuShu | null {
  const d = noonDay(date.getFullYear(), date.getMonth() + 1, date.getDate());
  let anchor = -1;
  for (let day = d - 800; day <= d - 786; day += 1) {
    if (dayIndexOf(day) % 15 === 0) {
      anchor = day;
      break;
    }
  }
  if (anchor < 0) return null;
  const anchorPillar = SolarApi.fromJulianDay(anchor).getLunar().getDayInGanZhi();
  if (sexagenaryIndex(anchorPillar) % 15 !== 0) {
    throw new Error(`[qimen] 置闰锚点 jd=${anchor}(${anchorPillar})不是上元符头 —— 坐标换算有误`);
  }

  const seen = new Set<string>();
  const terms: { name: string; day: number }[] = [];
  for (let year = date.getFullYear() - 3; year <= date.getFullYear() + 2; year += 1) {
    const table = LunarApi.fromYmd(year, 1, 1).getJieQiTable();
    for (const [key, solar] of Object.entries(table)) {
      const name = TABLE_KEYS[key] ?? key;
      if (!TERM_JU[name]) continue;
      const day = noonDay(solar.getYear(), solar.getMonth(), solar.getDay());
      const id = `${name}@${day}`;
      if (day < anchor || day > d + 30 || seen.has(id)) continue;
      seen.add(id);
      terms.push({ name, day });
    }
  }
  terms.sort((a, b) => a.day - b.day);

  const blocks: Block[] = [];
  let s = anchor;
  for (const term of terms) {
    while (term.day - s >= 15) s += 15;
    const lead = term.day - s;
    blocks.push({ start: s, term: term.name, leap: false });
    s += 15;
    if ((term.name === '芒种' || term.name === '大雪') && lead >= 9) {
      blocks.push({ start: s, term: term.name, leap: true });
      s += 15;
    }
  }
  let found: Block | null = null;
  for (const block of blocks) if (block.start <= d && d < block.start + 15) found = block;
  if (!found) return null;
  const yuanIndex = Math.floor((d - found.start) / 5) as 0 | 1 | 2;
  return juShuOf(found.term, yuanIndex, BRANCHES[dayIndexOf(found.start) % 12]!, found.leap);
}

export function getDiPan(dun: Dun, number: number): PalaceMap {
  const plate = {} as PalaceMap;
  let palace = String(number) as Palace;
  for (const stem of EARTH_ORDER) {
    plate[palace] = stem;
    palace = stepPalace(palace, dun);
  }
  return plate;
}

function outerPalaceOf(diPan: PalaceMap, stem: string): Palace | null {
  if (diPan['5'] === stem) return '2';
  return OUTER.find((p) => diPan[p] === stem) ?? null;
}

/** Every outer palace's value moved r steps clockwise along the ring. */
function rotate(source: (p: Palace) => string, r: number): Partial<PalaceMap> {
  const out: Partial<PalaceMap> = {};
  OUTER.forEach((palace, i) => {
    out[palace] = source(OUTER[(i - r + 8) % 8]!);
  });
  return out;
}

export function distributeTianPan(diPan: PalaceMap, r: number): PalaceMap {
  return { ...rotate((p) => diPan[p], r), '5': diPan['5'] } as PalaceMap;
}

export function distributeJiuXing(r: number): PalaceMap {
  return { ...rotate((p) => (p === '2' ? CARRIED_STAR : HOME_STAR[p]), r), '5': '' } as PalaceMap;
}

export function distributeBaMen(zhiFuYuanGong: Palace, hourPillar: string, dun: Dun) {
  const index = sexagenaryIndex(hourPillar);
  const raw = stepPalace(zhiFuYuanGong, dun, index < 0 ? 0 : index % 10);
  const gong: Palace = raw === '5' ? '2' : raw;
  const r = (ringPos(gong) - ringPos(zhiFuYuanGong) + 8) % 8;
  const baMen = { ...rotate((p) => HOME_DOOR[p], r), '5': '' } as PalaceMap;
  return { baMen, zhiShiGong: gong, zhiShiGongRaw: raw, zhiShiMen: HOME_DOOR[zhiFuYuanGong] };
}

export function distributeBaShen(landing: Palace, dun: Dun): PalaceMap {
  const ring = dun === 'yang' ? RING : YIN_RING;
  const start = ringPos(landing === '5' ? '2' : landing, ring);
  const gods = { '5': '' } as PalaceMap;
  GODS.forEach((god, i) => {
    gods[ring[(start + i) % 8]!] = god;
  });
  return gods;
}

export function calculateAnGan(hourPillar: string, zhiShiGongRaw: Palace, dun: Dun): PalaceMap {
  const hourStem = hourPillar[0] ?? '';
  const jia = hourStem === '甲';
  const first = jia ? xunShouYiOf(hourPillar) : hourStem;
  let palace: Palace = jia ? '5' : zhiShiGongRaw;
  const offset = Math.max(0, (EARTH_ORDER as readonly string[]).indexOf(first));
  const out = {} as PalaceMap;
  for (let i = 0; i < 9; i += 1) {
    out[palace] = EARTH_ORDER[(offset + i) % 9]!;
    palace = stepPalace(palace, dun);
  }
  return out;
}

export function getKongWangZhi(pair: string): string[] {
  return [...(DECADE_VOID[decadeHead(pair)] ?? [])];
}

export function getKongWangGong(branches: readonly string[]): string[] {
  return branches.map((b) => BRANCH_PALACE[b] ?? '');
}

export function getMaStar(hourBranch: string): { zhi: string; gong: string } {
  const zhi = HORSE_BRANCH[hourBranch] ?? '';
  return { zhi, gong: BRANCH_PALACE[zhi] ?? '' };
}

/** The hidden instrument of a pair's decade. */
export function xunShouYiOf(pair: string): string {
  return DECADE_INSTRUMENT[decadeHead(pair)] ?? '戊';
}

/** The plates, stars, doors, gods, hidden stems, void and horse of a ju at an hour pillar. */
export function qimenPlates(dun: Dun, number: number, hour: string) {
  const hourStem = hour[0] ?? '';
  const xunShou = xunShouYiOf(hour);
  const diPan = getDiPan(dun, number);
  const home = outerPalaceOf(diPan, xunShou) ?? '2';
  // A 甲 hour hides under its instrument: the duty star stays home.
  const landing = hourStem === '甲' ? home : (outerPalaceOf(diPan, hourStem) ?? home);
  const r = (ringPos(landing) - ringPos(home) + 8) % 8;
  const doors = distributeBaMen(home, hour, dun);
  const kongWangZhi = getKongWangZhi(hour);
  return {
    xunShou,
    luoGongGan: hourStem,
    diPan,
    tianPan: distributeTianPan(diPan, r),
    jiuXing: distributeJiuXing(r),
    baMen: doors.baMen,
    baShen: distributeBaShen(landing, dun),
    anGan: calculateAnGan(hour, doors.zhiShiGongRaw, dun),
    zhiFuGong: landing as string,
    zhiFuYuanGong: home as string,
    zhiFuXing: HOME_STAR[home],
    zhiShiGong: doors.zhiShiGong as string,
    zhiShiGongRaw: doors.zhiShiGongRaw as string,
    zhiShiMen: doors.zhiShiMen,
    kongWangZhi,
    kongWangGong: getKongWangGong(kongWangZhi),
    maStar: getMaStar(hour[1] ?? ''),
  };
}

export function calculateQimen(input: QimenInput): QimenChart {
  const lateZiSect = input.lateZiSect;
  const purpose = input.purpose || '综合';
  const trueSolar = input.trueSolar ?? null;
  const context = resolveTimeContext(input.date, lateZiSect, trueSolar);
  let method: DingJuMethod = 'chaibu';
  let juShu: JuShu | null = null;
  if (input.dingJuMethod === 'zhirun') {
    juShu = calculateZhirunJuShu(input.date);
    if (juShu) method = 'zhirun';
  }
  juShu ??= calculateJuShu(context.jieQiName, context.siZhu.day);

  const plates = qimenPlates(juShu.type, Number(juShu.number), context.siZhu.time);

  const solar = context.solar;
  const base = {
    basicInfo: {
      date: `${solar.toYmdHms()} 星期${solar.getWeekInChinese()}`,
      lunarDate: context.lunar.toString(),
      method: '时家' as const,
      purpose,
      location: input.location ?? '',
      lateZiSect,
      lateZiApplied: context.lateZiApplied,
      dingJuMethod: method,
      trueSolar,
    },
    siZhu: context.siZhu,
    juShu,
    xunShou: plates.xunShou,
    dayXunShou: xunShouYiOf(context.siZhu.day),
    luoGongGan: plates.luoGongGan,
    diPan: plates.diPan,
    tianPan: plates.tianPan,
    jiuXing: plates.jiuXing,
    baMen: plates.baMen,
    baShen: plates.baShen,
    anGan: plates.anGan,
    zhiFuGong: plates.zhiFuGong,
    zhiFuYuanGong: plates.zhiFuYuanGong,
    zhiFuXing: plates.zhiFuXing,
    zhiShiGong: plates.zhiShiGong,
    zhiShiGongRaw: plates.zhiShiGongRaw,
    zhiShiMen: plates.zhiShiMen,
    kongWangZhi: plates.kongWangZhi,
    kongWangGong: plates.kongWangGong,
    maStar: plates.maStar,
  };
  return { ...base, ...analyseQimen(base, purpose) };
}

