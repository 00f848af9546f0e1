// How the daily draw's time is written on the result bar.
import lunarJavascript from 'lunar-javascript';
import { dateTimeFormat } from '../shared/intlFormats';

/** The time as written in the sexagenary calendar ("甲辰年 丙寅月 …时"), in local time. */
export function sexagenaryText(date: Date, language: string): string | null {
  let lunar;
  try {
    lunar = lunarJavascript.Solar.fromDate(date).getLunar();
  } catch {
    // The calendar library refuses dates it cannot place.
    return null;
  }
  const hourMark = language === 'zh-Hant' ? '時' : '时';
  // Stems, branches and 年月日 are written alike in both scripts; only the hour mark differs.
  return `${lunar.getYearInGanZhiExact()}年 ${lunar.getMonthInGanZhiExact()}月 ${lunar.getDayInGanZhi()}日 ${lunar.getTimeInGanZhi()}${hourMark}`;
}

/** The draw time, or null when the stored text is no time. */
export function drawDate(startTime: string): Date | null {
  const at = new Date(startTime);
  return Number.isNaN(at.getTime()) ? null : at;
}

export function formatDrawTime(date: Date, language: string): string {
  return dateTimeFormat(language, { dateStyle: 'full', timeStyle: 'short' }).format(date);
}

export function formatFullDate(date: Date, language: string): string {
  return dateTimeFormat(language, { dateStyle: 'full' }).format(date);
}
