// The calendar's almanac values, computed on this device from the lunar
// library: month grids in three calendar modes, a day's almanac and the
// thirteen double-hour slots. Free of React so the tables can test it.
import { addDays, dateKey, noonDate } from './dateKeys';
import { almanacLibrary, type AlmanacLunar } from './lunarAlmanac';

export type CalendarMode = 'ganzhi' | 'buddhist' | 'taoist';
export const CALENDAR_MODES: readonly CalendarMode[] = ['ganzhi', 'buddhist', 'taoist'];

export interface MonthCell {
  date: Date;
  dateKey: string;
  day: number;
  festival: string;
  isCurrentMonth: boolean;
  isToday: boolean;
  lunarDay: string;
  lunarDayNumber: number;
  secondary: string;
}

/** Trimmed, empties and repeats dropped, first occurrence kept. */
export function cleanList(values: readonly string[]): string[] {
  const out: string[] = [];
  for (const value of values) {
    const text = String(value ?? '').trim();
    if (text !== '' && !out.includes(text)) out.push(text);
  }
  return out;
}

function festivalList(date: Date): string[] {
  const solar = almanacLibrary.Solar.fromDate(date);
  const lunar = solar.getLunar();
  return cleanList([...solar.getFestivals(), ...lunar.getFestivals(), lunar.getJieQi(), ...solar.getOtherFestivals(), ...lunar.getOtherFestivals()]);
}

function secondaryText(lunar: AlmanacLunar, mode: CalendarMode): string {
  if (mode === 'ganzhi') return lunar.getDayInGanZhi();
  if (mode === 'buddhist') {
    const foto = almanacLibrary.Foto.fromLunar(lunar);
    return foto.getOtherFestivals()[0] ?? foto.getFestivals()[0]?.getName() ?? '';
  }
  return almanacLibrary.Tao.fromLunar(lunar).getFestivals()[0]?.getName() ?? '';
}

/** The 42 days of a month grid (month 1-12), from the Sunday on or before the first. */
export function buildMonthGrid(year: number, month: number, mode: CalendarMode, today: Date = new Date()): MonthCell[] {
  const first = noonDate(year, month - 1, 1);
  const start = addDays(first, -first.getDay());
  const todayKey = dateKey(today);
  const cells: MonthCell[] = [];
  for (let index = 0; index < 42; index += 1) {
    const date = addDays(start, index);
    const lunar = almanacLibrary.Lunar.fromDate(date);
    const key = dateKey(date);
    cells.push({
      date,
      dateKey: key,
      day: date.getDate(),
      festival: festivalList(date)[0] ?? '',
      isCurrentMonth: date.getFullYear() === first.getFullYear() && date.getMonth() === first.getMonth(),
      isToday: key === todayKey,
      lunarDay: lunar.getDayInChinese(),
      lunarDayNumber: lunar.getDay(),
      secondary: secondaryText(lunar, mode),
    });
  }
  return cells;
}

export interface DayAlmanac {
  yearGanZhi: string;
  monthGanZhi: string;
  dayGanZhi: string;
  lunarMonth: number;
  lunarMonthName: string;
  lunarDay: number;
  lunarDayName: string;
  festivals: string[];
  dayZodiac: string;
  dayTianShen: string;
  dayTianShenType: string;
  dayTianShenLuck: string;
  zhiXing: string;
  xiu: string;
  xiuLuck: string;
  xiuMeta: string;
  chong: string;
  sha: string;
  pengZu: string[];
  positions: { key: 'xi' | 'fu' | 'cai'; value: string }[];
  yi: string[];
  ji: string[];
  buddhistYear: number;
  buddhistObservances: string[];
  taoistYear: number;
  taoistObservances: string[];
  weekInYear: number;
}

export function dayAlmanac(date: Date): DayAlmanac {
  const lunar = almanacLibrary.Lunar.fromDate(date);
  const foto = almanacLibrary.Foto.fromLunar(lunar);
  const tao = almanacLibrary.Tao.fromLunar(lunar);
  const flagged = (pairs: readonly (readonly [boolean, string])[]) => pairs.filter(([on]) => on).map(([, name]) => name);
  return {
    yearGanZhi: lunar.getYearInGanZhi(),
    monthGanZhi: lunar.getMonthInGanZhi(),
    dayGanZhi: lunar.getDayInGanZhi(),
    lunarMonth: lunar.getMonth(),
    lunarMonthName: lunar.getMonthInChinese(),
    lunarDay: lunar.getDay(),
    lunarDayName: lunar.getDayInChinese(),
    festivals: festivalList(date),
    dayZodiac: lunar.getDayShengXiao(),
    dayTianShen: lunar.getDayTianShen(),
    dayTianShenType: lunar.getDayTianShenType(),
    dayTianShenLuck: lunar.getDayTianShenLuck(),
    zhiXing: lunar.getZhiXing(),
    xiu: lunar.getXiu(),
    xiuLuck: lunar.getXiuLuck(),
    xiuMeta: [`${lunar.getGong()}方`, lunar.getZheng(), lunar.getAnimal()].join(' · '),
    chong: lunar.getDayChongDesc(),
    sha: lunar.getDaySha(),
    pengZu: cleanList([lunar.getPengZuGan(), lunar.getPengZuZhi()]),
    positions: [
      { key: 'xi', value: lunar.getDayPositionXiDesc() },
      { key: 'fu', value: lunar.getDayPositionFuDesc() },
      { key: 'cai', value: lunar.getDayPositionCaiDesc() },
    ],
    yi: lunar.getDayYi(),
    ji: lunar.getDayJi(),
    buddhistYear: foto.getYear(),
    buddhistObservances: cleanList([
      ...foto.getOtherFestivals(),
      ...foto.getFestivals().map((festival) => festival.getName()),
      ...flagged([
        [foto.isMonthZhai(), '月斋'],
        [foto.isDayZhaiTen(), '十斋日'],
        [foto.isDayZhaiSix(), '六斋日'],
        [foto.isDayZhaiShuoWang(), '朔望斋'],
        [foto.isDayZhaiGuanYin(), '观音斋'],
        [foto.isDayYangGong(), '杨公忌'],
      ]),
    ]),
    taoistYear: tao.getYear(),
    taoistObservances: cleanList([
      ...tao.getFestivals().map((festival) => festival.getName()),
      ...flagged([
        [tao.isDaySanHui(), '三会日'],
        [tao.isDaySanYuan(), '三元日'],
        [tao.isDayBaJie(), '八节日'],
        [tao.isDayWuLa(), '五腊日'],
        [tao.isDayBaHui(), '八会日'],
        [tao.isDayWu(), '戊日'],
        [tao.isDayTianShe(), '天赦日'],
      ]),
    ]),
    weekInYear: almanacLibrary.SolarWeek.fromDate(date, 0).getIndexInYear(),
  };
}

export const HOUR_SLOTS = [
  { key: 'earlyZi', hour: 0, range: '00:00–00:59' },
  { key: 'chou', hour: 1, range: '01:00–02:59' },
  { key: 'yin', hour: 3, range: '03:00–04:59' },
  { key: 'mao', hour: 5, range: '05:00–06:59' },
  { key: 'chen', hour: 7, range: '07:00–08:59' },
  { key: 'si', hour: 9, range: '09:00–10:59' },
  { key: 'wu', hour: 11, range: '11:00–12:59' },
  { key: 'wei', hour: 13, range: '13:00–14:59' },
  { key: 'shen', hour: 15, range: '15:00–16:59' },
  { key: 'you', hour: 17, range: '17:00–18:59' },
  { key: 'xu', hour: 19, range: '19:00–20:59' },
  { key: 'hai', hour: 21, range: '21:00–22:59' },
  { key: 'lateZi', hour: 23, range: '23:00–23:59' },
] as const;

export type HourSlotKey = (typeof HOUR_SLOTS)[number]['key'];

/** The slot of a local hour of the day: 0 earlyZi, 23 lateZi, else ⌊(h+1)/2⌋. */
export function initialHourSlot(hour: number): HourSlotKey {
  if (hour >= 23) return 'lateZi';
  if (hour <= 0) return 'earlyZi';
  return HOUR_SLOTS[Math.floor((hour + 1) / 2)]?.key ?? 'wu';
}

export interface HourAlmanac {
  key: HourSlotKey;
  range: string;
  ganZhi: string;
  zodiac: string;
  chong: string;
  tianShen: string;
  tianShenType: string;
  tianShenLuck: string;
  yi: string[];
  ji: string[];
}

/** The almanac of each slot's hour on the given day. */
export function hourAlmanac(date: Date): HourAlmanac[] {
  return HOUR_SLOTS.map((slot) => {
    const lunar = almanacLibrary.Lunar.fromDate(new Date(date.getFullYear(), date.getMonth(), date.getDate(), slot.hour, 0, 0, 0));
    return {
      key: slot.key,
      range: slot.range,
      ganZhi: lunar.getTimeInGanZhi(),
      zodiac: lunar.getTimeShengXiao(),
      chong: lunar.getTimeChongDesc(),
      tianShen: lunar.getTimeTianShen(),
      tianShenType: lunar.getTimeTianShenType(),
      tianShenLuck: lunar.getTimeTianShenLuck(),
      yi: lunar.getTimeYi(),
      ji: lunar.getTimeJi(),
    };
  });
}

export type ScoreBand = 'excellent' | 'good' | 'better' | 'average' | 'worse' | 'poor' | 'terrible';

const SCORE_BANDS: readonly (readonly [number, ScoreBand, string])[] = [
  [90, 'excellent', '#258457'],
  [75, 'good', '#4b77a8'],
  [60, 'better', '#4a8f95'],
  [45, 'average', '#b28839'],
  [30, 'worse', '#bc6735'],
  [15, 'poor', '#b74747'],
];

export function scoreBand(score: number): ScoreBand {
  return SCORE_BANDS.find(([floor]) => score >= floor)?.[1] ?? 'terrible';
}

export function scoreColor(score: number): string {
  return SCORE_BANDS.find(([floor]) => score >= floor)?.[2] ?? '#77716c';
}

const CHINESE_LUNAR_LANGUAGES = new Set(['ja', 'ko', 'zh-Hans', 'zh-Hant']);

/** Whether the language reads lunar dates by their Chinese names. */
export function usesChineseLunarNames(language: string): boolean {
  return CHINESE_LUNAR_LANGUAGES.has(language);
}

/** The lunar date line: 正月初一 style, or "<lunar> 8/15" in the other languages. */
export function lunarDateLine(almanac: Pick<DayAlmanac, 'lunarMonth' | 'lunarMonthName' | 'lunarDay' | 'lunarDayName'>, language: string, monthSuffix: string, lunarWord: string): string {
  if (usesChineseLunarNames(language)) return `${almanac.lunarMonthName}${monthSuffix}${almanac.lunarDayName}`;
  return `${lunarWord} ${Math.abs(almanac.lunarMonth)}/${almanac.lunarDay}`;
}
