// The almanac methods of lunar-javascript that the calendar reads. The
// package ships no types; these describe the calls made here.
import lunarJavascript from 'lunar-javascript';

export interface AlmanacSolar {
  getFestivals(): string[];
  getOtherFestivals(): string[];
  getWeek(): number;
  getLunar(): AlmanacLunar;
}

export interface AlmanacLunar {
  getFestivals(): string[];
  getOtherFestivals(): string[];
  getJieQi(): string;
  getYearInGanZhi(): string;
  getMonthInGanZhi(): string;
  getDayInGanZhi(): string;
  getMonth(): number;
  getMonthInChinese(): string;
  getDay(): number;
  getDayInChinese(): string;
  getDayTianShen(): string;
  getDayTianShenType(): string;
  getDayTianShenLuck(): string;
  getDayShengXiao(): string;
  getZhiXing(): string;
  getXiu(): string;
  getXiuLuck(): string;
  getGong(): string;
  getZheng(): string;
  getAnimal(): string;
  getDayChongDesc(): string;
  getDaySha(): string;
  getPengZuGan(): string;
  getPengZuZhi(): string;
  getDayPositionXiDesc(): string;
  getDayPositionFuDesc(): string;
  getDayPositionCaiDesc(): string;
  getDayYi(): string[];
  getDayJi(): string[];
  getTimeInGanZhi(): string;
  getTimeShengXiao(): string;
  getTimeChongDesc(): string;
  getTimeTianShen(): string;
  getTimeTianShenType(): string;
  getTimeTianShenLuck(): string;
  getTimeYi(): string[];
  getTimeJi(): string[];
}

interface NamedFestival {
  getName(): string;
}

export interface AlmanacFoto {
  getYear(): number;
  getFestivals(): NamedFestival[];
  getOtherFestivals(): string[];
  isMonthZhai(): boolean;
  isDayZhaiTen(): boolean;
  isDayZhaiSix(): boolean;
  isDayZhaiShuoWang(): boolean;
  isDayZhaiGuanYin(): boolean;
  isDayYangGong(): boolean;
}

export interface AlmanacTao {
  getYear(): number;
  getFestivals(): NamedFestival[];
  isDaySanHui(): boolean;
  isDaySanYuan(): boolean;
  isDayBaJie(): boolean;
  isDayWuLa(): boolean;
  isDayBaHui(): boolean;
  isDayWu(): boolean;
  isDayTianShe(): boolean;
}

interface AlmanacLibrary {
  Solar: { fromDate(date: Date): AlmanacSolar };
  Lunar: { fromDate(date: Date): AlmanacLunar };
  Foto: { fromLunar(lunar: AlmanacLunar): AlmanacFoto };
  Tao: { fromLunar(lunar: AlmanacLunar): AlmanacTao };
  SolarWeek: { fromDate(date: Date, start: number): { getIndexInYear(): number } };
  I18n: { getLanguage(): string; setLanguage(language: string): void };
}

export const almanacLibrary = lunarJavascript as unknown as AlmanacLibrary;
