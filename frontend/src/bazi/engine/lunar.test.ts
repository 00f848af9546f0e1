import { describe, expect, it } from 'vitest';
import {
  formatLunarWallClock,
  LUNAR_YEAR_MAX,
  LUNAR_YEAR_MIN,
  lunarDayCount,
  lunarMonthsForYear,
  lunarWallClockToSolar,
  solarWallClockToLunar,
} from './lunar';

describe('lunar months', () => {
  it.each([
    [2020, [1, 2, 3, 4, -4, 5, 6, 7, 8, 9, 10, 11, 12]],
    [2023, [1, 2, -2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]],
    [2024, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]],
    [1799, []],
    [2051, []],
    [2020.5, []],
  ])('%s', (year, months) => {
    expect(lunarMonthsForYear(year)).toEqual(months);
  });

  it('keeps the range inclusive', () => {
    expect([LUNAR_YEAR_MIN, LUNAR_YEAR_MAX]).toEqual([1800, 2050]);
    for (const year of [LUNAR_YEAR_MIN, LUNAR_YEAR_MAX]) expect(lunarMonthsForYear(year).slice(0, 2), String(year)).toEqual([1, 2]);
  });

  it.each([
    ['the leap fourth month of 2020', 2020, -4, 29],
    ['a month the year does not have', 2024, -4, 0],
    ['month 13', 2024, 13, 0],
    ['out of range', 2051, 1, 0],
  ])('day count: %s', (_name, year, month, count) => {
    expect(lunarDayCount(year, month)).toBe(count);
  });

  it('counts 29 or 30 days in every month of a year, 354 to 385 in all', () => {
    const counts = lunarMonthsForYear(2023).map((month) => lunarDayCount(2023, month));
    for (const count of counts) expect([29, 30]).toContain(count);
    const total = counts.reduce((sum, count) => sum + count, 0);
    expect(total).toBeGreaterThanOrEqual(383);
    expect(total).toBeLessThanOrEqual(385);
  });
});

describe('solar ↔ lunar', () => {
  // New-year days of the Chinese calendar and the leap month of 2020, from published almanacs.
  it.each([
    ['1900-01-31T06:00', { year: 1900, month: 1, day: 1, hour: 6, minute: 0 }],
    ['1949-01-29T12:30', { year: 1949, month: 1, day: 1, hour: 12, minute: 30 }],
    ['2000-02-05T00:00', { year: 2000, month: 1, day: 1, hour: 0, minute: 0 }],
    ['2024-02-10T23:59', { year: 2024, month: 1, day: 1, hour: 23, minute: 59 }],
    ['2024-02-09T10:00', { year: 2023, month: 12, day: 30, hour: 10, minute: 0 }],
    ['2020-05-23T08:00', { year: 2020, month: -4, day: 1, hour: 8, minute: 0 }],
  ])('%s', (solar, lunar) => {
    expect(solarWallClockToLunar(solar)).toEqual(lunar);
    expect(lunarWallClockToSolar(lunar)).toBe(solar);
  });

  it.each([
    ['a solar date of 1799', '1799-06-01T00:00'],
    ['a solar date of 2051', '2051-06-01T00:00'],
    ['a solar date in range whose lunar year is 1799', '1800-01-10T00:00'],
    ['a date that does not exist', '2024-02-30T00:00'],
    ['seconds', '2024-02-10T00:00:00'],
    ['a blank for T', '2024-02-10 00:00'],
  ])('solar → lunar is null for %s', (_name, text) => {
    expect(solarWallClockToLunar(text)).toBeNull();
  });

  it.each([
    ['lunar 1799', { year: 1799, month: 6, day: 1, hour: 0, minute: 0 }],
    ['lunar 2051', { year: 2051, month: 6, day: 1, hour: 0, minute: 0 }],
    ['day 30 of a 29-day month', { year: 2020, month: -4, day: 30, hour: 0, minute: 0 }],
    ['a leap month the year does not have', { year: 2024, month: -4, day: 1, hour: 0, minute: 0 }],
    ['day 0', { year: 2024, month: 1, day: 0, hour: 0, minute: 0 }],
    ['hour 24', { year: 2024, month: 1, day: 1, hour: 24, minute: 0 }],
    ['minute 60', { year: 2024, month: 1, day: 1, hour: 0, minute: 60 }],
    ['a fractional day', { year: 2024, month: 1, day: 1.5, hour: 0, minute: 0 }],
  ])('lunar → solar is null for %s', (_name, value) => {
    expect(lunarWallClockToSolar(value)).toBeNull();
  });
});

describe('formatLunarWallClock', () => {
  it.each([
    ['1986-05-29 08:00', false, '一九八六年四月廿一 辰时'],
    ['1986-05-29T08:00', true, '一九八六年四月廿一 未知'],
    ['2020-05-23T23:30', false, '二〇二〇年闰四月初一 子时'],
    ['2024-02-10 00:30:15', false, '二〇二四年正月初一 子时'],
  ])('%s (unknown hour %s)', (text, unknownHour, formatted) => {
    expect(formatLunarWallClock(text, unknownHour)).toBe(formatted);
  });

  it.each(['2051-01-15 00:00', '1799-12-31 12:00', '—', ''])('is null for %s', (text) => {
    expect(formatLunarWallClock(text)).toBeNull();
  });
});
