import { describe, expect, it } from 'vitest';
import { buildMonthGrid, dayAlmanac, hourAlmanac, initialHourSlot, lunarDateLine, scoreBand, scoreColor } from './almanac';
import { dateKey, dayRange, defaultEndDateKey, noonDate, parseDateKey, shiftMonth } from './dateKeys';

describe('date keys', () => {
  it.each([
    ['2026-02-17', '2026-02-17'],
    ['2024-02-29', '2024-02-29'],
  ])('parses %s at noon', (key, expected) => {
    const date = parseDateKey(key);
    expect(dateKey(date)).toBe(expected);
    expect(date.getHours()).toBe(12);
  });

  it.each([
    ['2026-2-17', 'Date must use YYYY-MM-DD.'],
    ['', 'Date must use YYYY-MM-DD.'],
    ['2026-02-17 ', 'Date must use YYYY-MM-DD.'],
    ['2026-13-01', 'Date is outside the calendar.'],
    ['2026-04-31', 'Date is outside the calendar.'],
    ['2025-02-29', 'Date is outside the calendar.'],
  ])('refuses %j', (key, message) => {
    expect(() => parseDateKey(key)).toThrow(message);
  });

  it.each([
    ['2025-11-30', '2026-03-02'],
    ['2023-11-30', '2024-03-01'],
    ['2026-01-15', '2026-04-15'],
  ])('default end date of %s is %s', (reference, end) => {
    expect(defaultEndDateKey(reference)).toBe(end);
  });

  it.each([
    ['2026-01-31', 1, '2026-02-28'],
    ['2024-01-31', 1, '2024-02-29'],
    ['2024-03-31', -1, '2024-02-29'],
    ['2026-12-15', 1, '2027-01-15'],
  ])('month step from %s by %i selects %s', (from, delta, expected) => {
    const date = parseDateKey(from);
    expect(dateKey(shiftMonth(date, date.getDate(), delta))).toBe(expected);
  });

  it('sends a day as its local start and end in UTC', () => {
    const { startAt, endAt } = dayRange(noonDate(2026, 1, 17));
    expect(startAt).toBe(new Date(2026, 1, 17, 0, 0, 0, 0).toISOString());
    expect(endAt).toBe(new Date(2026, 1, 17, 23, 59, 59, 999).toISOString());
    expect(startAt).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/);
  });
});

describe('month grid', () => {
  it('fills February 2026 with four rows of its own days and two of March', () => {
    const cells = buildMonthGrid(2026, 2, 'ganzhi', noonDate(2026, 1, 17));
    expect(cells).toHaveLength(42);
    expect(cells[0]?.dateKey).toBe('2026-02-01');
    expect(cells.slice(0, 28).every((cell) => cell.isCurrentMonth)).toBe(true);
    expect(cells.slice(28).every((cell) => !cell.isCurrentMonth && cell.date.getMonth() === 2)).toBe(true);
    expect(cells.filter((cell) => cell.isToday).map((cell) => cell.dateKey)).toEqual(['2026-02-17']);
    // 17 February 2026 is the lunar new year.
    expect(cells[16]).toMatchObject({ festival: '春节', lunarDay: '初一', lunarDayNumber: 1 });
  });

  it('starts a month on the Sunday before its first day', () => {
    const cells = buildMonthGrid(2026, 1, 'ganzhi');
    expect(cells[0]?.dateKey).toBe('2025-12-28');
    expect(cells[4]?.dateKey).toBe('2026-01-01');
  });

  it.each([
    ['ganzhi', 16, '壬戌'],
    ['buddhist', 16, '弥勒菩萨圣诞'],
  ] as const)('shows the %s text below the day', (mode, index, text) => {
    const cells = buildMonthGrid(2026, 2, mode);
    expect(cells[index]?.secondary).toBe(text);
  });
});

describe('day and hour almanac', () => {
  it('reads the day of the lunar new year 2026', () => {
    const day = dayAlmanac(noonDate(2026, 1, 17));
    expect(day).toMatchObject({ dayGanZhi: '壬戌', lunarMonth: 1, lunarMonthName: '正', lunarDay: 1, lunarDayName: '初一', zhiXing: '成', xiu: '室' });
    expect(day.festivals[0]).toBe('春节');
    expect(day.positions.map((position) => position.key)).toEqual(['xi', 'fu', 'cai']);
    expect(day.buddhistObservances).toContain('弥勒菩萨圣诞');
    expect(day.xiuMeta.split(' · ')).toHaveLength(3);
    expect(day.weekInYear).toBeGreaterThan(0);
  });

  it('gives thirteen slots in order with the late zi hour on the next day pillar', () => {
    const hours = hourAlmanac(noonDate(2026, 1, 17));
    expect(hours.map((hour) => hour.key)).toEqual(['earlyZi', 'chou', 'yin', 'mao', 'chen', 'si', 'wu', 'wei', 'shen', 'you', 'xu', 'hai', 'lateZi']);
    expect(hours[0]?.range).toBe('00:00–00:59');
    expect(hours[12]?.ganZhi).toBe('壬子');
  });

  it.each([
    [23, 'lateZi'],
    [0, 'earlyZi'],
    [12, 'wu'],
    [11, 'wu'],
    [1, 'chou'],
    [2, 'chou'],
    [22, 'hai'],
  ])('hour %i starts on slot %s', (hour, slot) => {
    expect(initialHourSlot(hour)).toBe(slot);
  });

  it.each([
    ['en', '(lunar) 8/15'],
    ['th', '(lunar) 8/15'],
    ['zh-Hans', '八月十五'],
    ['ja', '八月十五'],
  ])('lunar line in %s', (language, line) => {
    expect(lunarDateLine({ lunarMonth: 8, lunarMonthName: '八', lunarDay: 15, lunarDayName: '十五' }, language, '月', '(lunar)')).toBe(line);
  });

  it('drops the minus of a leap month', () => {
    expect(lunarDateLine({ lunarMonth: -6, lunarMonthName: '闰六', lunarDay: 3, lunarDayName: '初三' }, 'es', '月', 'Lunar')).toBe('Lunar 6/3');
  });
});

describe('score bands', () => {
  it.each([
    [100, 'excellent', '#258457'],
    [90, 'excellent', '#258457'],
    [89, 'good', '#4b77a8'],
    [75, 'good', '#4b77a8'],
    [60, 'better', '#4a8f95'],
    [45, 'average', '#b28839'],
    [30, 'worse', '#bc6735'],
    [15, 'poor', '#b74747'],
    [14, 'terrible', '#77716c'],
    [0, 'terrible', '#77716c'],
  ])('%i is %s', (score, band, color) => {
    expect(scoreBand(score)).toBe(band);
    expect(scoreColor(score)).toBe(color);
  });
});
