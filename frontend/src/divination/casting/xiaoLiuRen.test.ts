import { describe, expect, it } from 'vitest';
import lunarJavascript from 'lunar-javascript';
import { HEART_NUMBER_ERROR, heartCast, heartDigits, leapAwareMonth, randomHeartNumber, restoreXiaoLiuRen, timeCast, timeCounts, xiaoLiuRenSaveInput } from './xiaoLiuRen';

// 2020 has a leap fourth month; its day 15 falls on 6 June and day 16 on 7 June.
const solarOf = (year: number, month: number, day: number) => lunarJavascript.Lunar.fromYmd(year, month, day).getSolar();

describe('xiao liu ren', () => {
  it('counts heart numbers', () => {
    expect(heartCast('123')).toEqual(['daan', 'liulian', 'chikou']);
    expect(heartCast('999')).toEqual(['suxi', 'xiaoji', 'daan']);
    for (const bad of ['12', '1234', '103', 'abc']) expect(() => heartCast(bad)).toThrow(HEART_NUMBER_ERROR);
  });

  it('counts the lunar month, day and hour', () => {
    const s = solarOf(2024, 3, 15);
    const noon = new Date(s.getYear(), s.getMonth() - 1, s.getDay(), 12, 0);
    expect(timeCounts(noon)).toEqual([3, 15, 7]);
    expect(timeCast(noon)).toEqual(['suxi', 'xiaoji', 'xiaoji']);
  });

  it('counts a leap month past day 15 as the next month', () => {
    expect([leapAwareMonth(-4, 15), leapAwareMonth(-4, 16), leapAwareMonth(4, 16)]).toEqual([4, 5, 4]);
    for (const [day, month] of [[15, 4], [16, 5]] as const) {
      const s = solarOf(2020, -4, day);
      expect(timeCounts(new Date(s.getYear(), s.getMonth() - 1, s.getDay(), 12, 0))[0]).toBe(month);
    }
  });

  it('keeps only digits 1 to 9 in the heart field', () => {
    expect(heartDigits('a0b1')).toBe('1');
    expect(heartDigits('98765')).toBe('987');
    const draws = [0, 0.5, 0.999];
    expect(randomHeartNumber(() => draws.shift()!)).toBe('159');
  });

  it('builds the save input and restores records', () => {
    const s = solarOf(2024, 3, 15);
    const time = new Date(s.getYear(), s.getMonth() - 1, s.getDay(), 12, 0);
    const heart = xiaoLiuRenSaveInput({ categoryKey: 'travel', matter: ' 出行 ', method: 1, time, heartNumber: '123' }, heartCast('123'));
    expect(heart).toEqual({ categoryKey: 'travel', heartNumber: 123, matter: '出行', method: 1, qikeTime: time.toISOString(), result: '大安 / 留连 / 赤口 午时' });
    expect(restoreXiaoLiuRen(heart)).toEqual(['daan', 'liulian', 'chikou']);
    expect(restoreXiaoLiuRen({ ...heart, heartNumber: null })).toBeNull();
    expect(restoreXiaoLiuRen({ method: 2, qikeTime: time.toISOString() })).toEqual(['suxi', 'xiaoji', 'xiaoji']);
    expect(restoreXiaoLiuRen({ method: 2, qikeTime: 'x' })).toBeNull();
  });
});
