import { describe, expect, it } from 'vitest';
import { pinTimeZone } from './testZone';
import { LunarCalendar } from '../bazi/engine/calendar';
import { SEXAGENARY_CYCLE } from '../bazi/engine/fortune';
import { chengguReading, chengguRecordReading, gradeOf, readChengguDateTime, weightKey, YEAR_WEIGHTS } from './chenggu';
import { CHENGGU_VERSE_KEYS, CHENGGU_VERSES } from './chengguVerses';

pinTimeZone('Asia/Shanghai');

/** The Gregorian wall clock of a lunar date (month negative for a leap month) at a time. */
function lunarWallClock(year: number, month: number, day: number, time: string): string {
  return `${LunarCalendar.fromYmd(year, month, day).getSolar().toYmd()}T${time}`;
}

describe('chengguReading', () => {
  it.each([
    ['甲子 year, month 1, day 1, hour 子', lunarWallClock(1984, 1, 1, '00:30'), 39, '三两九钱', 'medium', [12, 6, 5, 16]],
    ['己卯 year, month 3, day 18, hour 子', lunarWallClock(1999, 3, 18, '00:10'), 71, '七两一钱', 'rich', [19, 18, 18, 16]],
    ['甲申 year, month 5, day 1, hour 丑', lunarWallClock(2004, 5, 1, '01:30'), 21, '二两一钱', 'light', [5, 5, 5, 6]],
  ])('weighs %s', (_name, wallClock, total, key, grade, weights) => {
    const reading = chengguReading(wallClock, 'male');
    expect(reading).not.toBeNull();
    const { parts } = reading!;
    expect([parts.yearQian, parts.monthQian, parts.dayQian, parts.hourQian]).toEqual(weights);
    expect(reading).toMatchObject({ totalQian: total, weightKey: key, grade, liang: Math.floor(total / 10), qian: total % 10 });
  });

  it('shifts a leap month after its fifteenth day', () => {
    const kept = chengguReading(lunarWallClock(2020, -4, 15, '12:00'), 'male');
    const shifted = chengguReading(lunarWallClock(2020, -4, 16, '12:00'), 'male');
    expect(kept?.leapMonth).toEqual({ isLeap: true, originalMonth: 4, shiftedAfterFifteenth: false, weightedMonth: 4 });
    expect(kept?.parts.monthQian).toBe(9);
    expect(shifted?.leapMonth).toEqual({ isLeap: true, originalMonth: 4, shiftedAfterFifteenth: true, weightedMonth: 5 });
    expect(shifted?.parts.monthQian).toBe(5);
  });

  it('reads 23:30 as hour 子 of the same lunar day, and noon as 午', () => {
    const late = chengguReading(lunarWallClock(1984, 1, 1, '23:30'), 'male');
    expect(late?.parts).toMatchObject({ timeZhi: '子时', hourQian: 16, lunarDay: '初一', dayQian: 5 });
    expect(late?.lunarText).toBe('一九八四年正月初一 · 子时');
    expect(chengguReading('1990-06-18T12:00', 'male')?.parts.timeZhi).toBe('午时');
  });

  it('gives the woman her own texts, with the classic gaps', () => {
    const male = chengguReading(lunarWallClock(1984, 1, 1, '00:30'), 'male');
    const female = chengguReading(lunarWallClock(1984, 1, 1, '00:30'), 'female');
    expect(male?.fortune.verse).toBe(CHENGGU_VERSES.get('三两九钱')?.man);
    expect(female?.fortune.verse).toBe(CHENGGU_VERSES.get('三两九钱')?.woman);
    expect(female?.gender).toBe('female');
    expect(male?.bazi).toHaveLength(8);
  });

  it.each(['1799-12-31T12:00', '2051-01-01T12:00', '2023-02-29T12:00', '2023-01-01T24:00', '2023-01-01T12:00:00', 'soon', ''])(
    'refuses %s',
    (text) => {
      expect(chengguReading(text, 'male')).toBeNull();
    },
  );

  it('accepts the ends of the range and a space separator', () => {
    expect(readChengguDateTime(' 1800-01-01 00:00 ')).toEqual({ year: 1800, month: 1, day: 1, hour: 0, minute: 0 });
    expect(chengguReading('2050-12-31T23:59', 'female')).not.toBeNull();
  });
});

describe('weights and verses', () => {
  it.each([
    [29, 'light'],
    [30, 'medium'],
    [44, 'medium'],
    [45, 'good'],
    [59, 'good'],
    [60, 'rich'],
  ])('grades %i qian as %s', (total, grade) => {
    expect(gradeOf(total)).toBe(grade);
  });

  it('keys totals in liang and qian', () => {
    expect(weightKey(35)).toBe('三两五钱');
    expect(weightKey(40)).toBe('四两');
    expect(weightKey(73)).toBe('七两三钱');
  });

  it('transcribes the year table in cycle order', () => {
    expect(YEAR_WEIGHTS.size).toBe(60);
    expect(SEXAGENARY_CYCLE.map((p) => YEAR_WEIGHTS.get(p)).slice(0, 10)).toEqual([12, 9, 6, 7, 12, 5, 9, 8, 7, 8]);
    expect(YEAR_WEIGHTS.get('癸亥')).toBe(6);
    expect(YEAR_WEIGHTS.get('己卯')).toBe(19);
  });

  it('lists one entry per total from 20 to 73, empty exactly where the classics are silent', () => {
    expect(CHENGGU_VERSE_KEYS).toEqual(Array.from({ length: 54 }, (_, i) => weightKey(20 + i)));
    const emptyWhere = (field: 'typesMan' | 'man' | 'notesMan' | 'typesWoman' | 'woman' | 'notesWoman') =>
      CHENGGU_VERSE_KEYS.filter((key) => CHENGGU_VERSES.get(key)?.[field] === '');
    const all = new Set(CHENGGU_VERSE_KEYS);
    expect(emptyWhere('typesMan')).toEqual(['三两八钱', '四两', '六两五钱', '七两二钱', '七两三钱']);
    expect(emptyWhere('man')).toEqual([]);
    expect(emptyWhere('notesMan')).toEqual(['二两三钱', '二两四钱', '二两五钱', '六两五钱', '七两一钱']);
    expect(CHENGGU_VERSE_KEYS.filter((key) => !emptyWhere('typesWoman').includes(key))).toEqual(['二两', '二两四钱']);
    expect(emptyWhere('woman')).toEqual(['七两二钱', '七两三钱']);
    expect(emptyWhere('notesWoman')).toEqual(['二两一钱', '二两二钱', '二两三钱', '二两四钱', '二两五钱', '七两二钱', '七两三钱']);
    expect(all.size).toBe(54);
    expect(CHENGGU_VERSES.get('二两')).toMatchObject({ typesMan: '一生劳碌奔波之命', typesWoman: '一生奔波劳碌之命' });
    for (const entry of CHENGGU_VERSES.values()) {
      for (const verse of [entry.man, entry.woman].filter(Boolean)) {
        expect(verse).toMatch(/^[^，\n]{7}，[^，\n]{7}\n[^，\n]{7}，[^，\n]{7}$/u);
      }
    }
  });

  it('shows the classic title and verse gaps for a woman at 七两二钱', () => {
    const entry = CHENGGU_VERSES.get('七两二钱');
    expect([entry?.typesWoman, entry?.woman, entry?.notesWoman]).toEqual(['', '', '']);
  });
});

describe('chengguRecordReading', () => {
  const base = {
    birthDate: '1984-02-02 00:30',
    birthTimezone: 'Asia/Shanghai',
    birthTime: null,
    birthLongitude: null,
    gender: '男' as const,
    isDST: false,
    isSolarTime: false,
    isUnknownTime: false,
    solarTime: null,
  };

  it('reads the effective wall clock and the stored gender', () => {
    expect(chengguRecordReading(base)).toMatchObject({ totalQian: 39, gender: 'male' });
    expect(chengguRecordReading({ ...base, gender: '女' })?.gender).toBe('female');
  });

  it.each([
    ['an unknown hour', { isUnknownTime: true }],
    ['no birth time', { birthDate: '—' }],
    ['a year before 1800', { birthDate: '1700-02-02 00:30' }],
  ])('gives nothing for %s', (_name, overrides) => {
    expect(chengguRecordReading({ ...base, ...overrides })).toBeNull();
  });

  it('uses the stored solar time in the birth zone', () => {
    const reading = chengguRecordReading({ ...base, isSolarTime: true, solarTime: '1984-02-02T05:30:00.000Z' });
    expect(reading?.parts.timeZhi).toBe('未时');
  });
});
