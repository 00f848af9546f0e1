import { describe, expect, it } from 'vitest';
import {
  applyChartSettings,
  auxiliaryPillars,
  calculationWallClock,
  chartAtWallClock,
  displayBirthDate,
  eightCharAt,
  lunarDayLabel,
  ownChartRecord,
  pillarCells,
  toChartRecord,
} from './chart';
import { desktopRecord, recordBornAt } from './testFixtures';
import type { ChartRecord } from './types';

const NORTH = { forceSouthHemisphere: false, lateZiSect: false };

describe('toChartRecord', () => {
  it('turns a stored record into a chart record', () => {
    const chart = toChartRecord(
      desktopRecord({
        bazi: '庚午 壬午 丙戌 乙未',
        birthLatitude: 39.9,
        birthLocation: ' 北京 ',
        birthLongitude: 116.4,
        // China kept daylight saving time in the summer of 1990 (UTC+9).
        birthTime: '1990-06-15T04:30:00Z',
        birthTimezone: '',
        category: 'family',
        gender: 'female',
        name: '  Ann ',
        tags: ['a'],
        updatedAt: '2024-05-01T00:00:00Z',
      }),
    );
    expect(chart).toEqual({
      id: 'r1',
      serverId: 1,
      isDefault: false,
      name: 'Ann',
      gender: '女',
      bazi: '庚午 壬午 丙戌 乙未',
      pillars: pillarCells('庚午壬午丙戌乙未', false),
      birthTime: '1990-06-15T04:30:00Z',
      birthTimezone: 'Asia/Shanghai',
      birthDate: '1990-06-15 13:30',
      birthPlace: '北京',
      birthLatitude: 39.9,
      birthLongitude: 116.4,
      isDST: false,
      isSolarTime: false,
      isSouth: false,
      isUnknownTime: false,
      solarTime: '1990-06-15T04:30:00Z',
      lunarDate: '—',
      category: 'family',
      relation: 'family',
      note: null,
      tags: ['a'],
      status: 'ready',
      updatedAt: '2024-05-01T00:00:00Z',
    });
  });

  it.each([
    ['female', '女'],
    ['女', '女'],
    ['male', '男'],
    ['', '男'],
    ['unknown', '男'],
  ])('reads gender %s as %s', (gender, expected) => {
    expect(toChartRecord(desktopRecord({ gender })).gender).toBe(expected);
  });

  it('fills the blanks of an almost empty record', () => {
    const chart = toChartRecord(desktopRecord({ name: ' ', category: '', bazi: '甲子乙丑丙寅', birthTime: null }));
    expect(chart).toMatchObject({
      name: '—',
      category: 'default',
      relation: 'default',
      birthDate: '—',
      birthPlace: '—',
      status: 'draft',
      solarTime: null,
      updatedAt: '1970-01-01T00:00:00.000Z',
    });
    expect(chart.pillars.map((cell) => cell.stem)).toEqual(['—', '—', '—', '—']);
  });

  it('dates an unsaved update by the birth time and calls the own record "self"', () => {
    const chart = toChartRecord(desktopRecord({ birthTime: '2000-01-01T00:00:00Z', isDefault: true, category: 'friend' }));
    expect(chart.updatedAt).toBe('2000-01-01T00:00:00Z');
    expect(chart.relation).toBe('self');
  });

  it.each([
    ['a stored solar time is kept', { isSolarTime: true, birthLongitude: 120, solarTime: '2024-01-01T11:50:00Z' }, '2024-01-01T11:50:00Z'],
    ['a solar-time record computes it', { isSolarTime: true, birthLongitude: 120 }, '2024-01-01T11:56:00.000Z'],
    ['a solar-time record without longitude uses the birth time', { isSolarTime: true }, '2024-01-01T12:00:00Z'],
    ['a standard-time record uses the birth time', { birthLongitude: 120 }, '2024-01-01T12:00:00Z'],
  ])('solar time: %s', (_name, overrides, solarTime) => {
    expect(toChartRecord(desktopRecord({ birthTime: '2024-01-01T12:00:00Z', ...overrides })).solarTime).toBe(solarTime);
  });

  it('counts a chart as ready only with exactly eight characters', () => {
    expect(toChartRecord(desktopRecord({ bazi: ' 甲子 乙丑\n丙寅 丁卯 ' })).status).toBe('ready');
    expect(toChartRecord(desktopRecord({ bazi: '甲子乙丑丙寅丁卯戊' })).status).toBe('draft');
  });
});

describe('ownChartRecord', () => {
  const profile = {
    birthday: '1990-06-15 04:30',
    birthTimezone: 'Asia/Shanghai',
    city: ' Beijing ',
    country: '',
    province: 'Beijing',
    district: ' ',
    defaultBazi: '',
    gender: 1,
    isDST: true,
    isTrueSun: false,
    latitude: 39.9,
    longitude: '116.4',
    nickname: ' Mei ',
    updatedAt: null,
  };

  it('builds the account chart from the profile', () => {
    const chart = ownChartRecord(profile, 'Me');
    expect(chart).toMatchObject({
      id: 'default',
      isDefault: true,
      serverId: null,
      name: 'Mei',
      gender: '女',
      category: 'default',
      relation: 'self',
      birthTime: '1990-06-15T04:30Z',
      birthDate: '1990-06-15 13:30',
      birthPlace: 'Beijing · Beijing',
      birthLatitude: 39.9,
      birthLongitude: 116.4,
      isDST: true,
      isSolarTime: false,
      isSouth: false,
      isUnknownTime: false,
      note: null,
      tags: [],
      updatedAt: '1990-06-15T04:30Z',
    });
  });

  it.each([
    ['a country takes country and city', { country: 'Australia', city: 'Sydney', province: 'NSW' }, 'Australia · Sydney'],
    ['no country takes province, city and district', { country: null, province: '广东', city: '深圳', district: '南山' }, '广东 · 深圳 · 南山'],
    ['nothing at all', { country: '', province: '', city: '', district: '' }, '—'],
  ])('place: %s', (_name, place, expected) => {
    expect(ownChartRecord({ ...profile, ...place }, 'Me')?.birthPlace).toBe(expected);
  });

  it.each([
    ['a southern latitude', { latitude: '-33.87' }, { isSouth: true }],
    ['a male profile', { gender: 0 }, { gender: '男' }],
    ['no nickname', { nickname: '  ' }, { name: 'Me' }],
    ['a true-sun profile', { isTrueSun: true }, { isSolarTime: true }],
    ['an instant birthday', { birthday: '1990-06-15T04:30:00Z' }, { birthTime: '1990-06-15T04:30:00Z' }],
    ['a stored update time', { updatedAt: '2024-01-01T00:00:00Z' }, { updatedAt: '2024-01-01T00:00:00Z' }],
    ['no zone', { birthTimezone: '' }, { birthTimezone: 'Asia/Shanghai' }],
  ])('%s', (_name, change, expected) => {
    expect(ownChartRecord({ ...profile, ...change }, 'Me')).toMatchObject(expected);
  });

  it.each([
    ['no profile', null],
    ['no birthday', { ...profile, birthday: null }],
    ['a blank birthday', { ...profile, birthday: '  ' }],
  ])('is null for %s', (_name, value) => {
    expect(ownChartRecord(value, 'Me')).toBeNull();
  });
});

describe('calculationWallClock', () => {
  const at = (overrides: Partial<ChartRecord>) => ({ ...toChartRecord(desktopRecord()), ...overrides });

  it.each([
    ['a standard-time record', { birthDate: '2024-01-01 20:00' }, '2024-01-01T20:00'],
    [
      'a solar-time record with a longitude uses the true solar time of the birth instant',
      { birthDate: '2024-01-01 20:00', birthTime: '2024-01-01T12:00:00Z', isSolarTime: true, birthLongitude: 120 },
      '2024-01-01T19:56',
    ],
    [
      'without a birth time it reads the birth date in the birth zone',
      { birthDate: '2024-01-01 20:00', birthTime: null, isSolarTime: true, birthLongitude: 120 },
      '2024-01-01T19:56',
    ],
    [
      'a solar-time record without a longitude shows its stored solar time in the birth zone',
      { birthDate: '2024-01-01 20:00', isSolarTime: true, solarTime: '2024-01-01T11:56:00.000Z' },
      '2024-01-01T19:56',
    ],
    ['a daylight-saving record goes back an hour', { birthDate: '1988-07-01 10:30', isDST: true }, '1988-07-01T09:30'],
    ['across midnight', { birthDate: '1988-07-01 00:20', isDST: true }, '1988-06-30T23:20'],
    ['an unknown birth date', { birthDate: '—' }, ''],
    ['a birth date with seconds', { birthDate: '2024-01-01 20:00:00' }, ''],
    ['a birth date that does not exist', { birthDate: '2024-02-30 20:00' }, ''],
  ])('%s', (_name, overrides, wallClock) => {
    expect(calculationWallClock(at(overrides))).toBe(wallClock);
  });
});

describe('eightCharAt', () => {
  it.each([
    ['sect off keeps the calendar day', false, '戊辰 甲寅 庚子 戊子'],
    ['sect on moves the day pillar to the next day', true, '戊辰 甲寅 辛丑 戊子'],
  ])('23:30: %s, the hour pillar is the same', (_name, lateZiSect, printed) => {
    expect(eightCharAt('1988-02-15T23:30', lateZiSect)?.toString()).toBe(printed);
  });

  it.each(['1988-02-15 23:30', '1988-02-30T10:00', '1988-02-15T23', 'now'])('is null for %s', (text) => {
    expect(eightCharAt(text, false)).toBeNull();
  });

  it('accepts seconds', () => {
    expect(eightCharAt('2024-02-04T16:29:30', false)?.getYear()).toBe('甲辰');
  });
});

describe('pillarCells', () => {
  it('labels, elements and ten gods relative to the day stem', () => {
    expect(pillarCells('癸巳 甲子 丁酉 甲辰', false)).toEqual([
      { stem: '癸', branch: '巳', element: '水', label: '年柱', tenGod: '七杀' },
      { stem: '甲', branch: '子', element: '木', label: '月柱', tenGod: '正印' },
      { stem: '丁', branch: '酉', element: '火', label: '日柱', tenGod: '日主' },
      { stem: '甲', branch: '辰', element: '木', label: '时柱', tenGod: '正印' },
    ]);
  });

  it('blanks the hour when asked', () => {
    expect(pillarCells('癸巳甲子丁酉甲辰', true)[3]).toEqual({ stem: '—', branch: '—', element: '木', label: '时柱', tenGod: '—' });
  });

  it('gives four blank cells for a short text', () => {
    expect(pillarCells('癸巳甲子丁', false).map((cell) => [cell.label, cell.stem, cell.element, cell.tenGod].join())).toEqual([
      '年柱,—,木,—',
      '月柱,—,木,—',
      '日柱,—,木,—',
      '时柱,—,木,—',
    ]);
  });
});

describe('applyChartSettings', () => {
  const born2330 = toChartRecord(recordBornAt('1988-02-15T23:30', 'Asia/Shanghai', { bazi: '甲子甲子甲子甲子' }));

  it('computes a known hour from the calculation wall clock, never from the stored text', () => {
    expect(applyChartSettings(born2330, NORTH).bazi).toBe('戊辰甲寅庚子戊子');
  });

  it('follows the late-zi sect at 23:30', () => {
    const chart = applyChartSettings(born2330, { forceSouthHemisphere: false, lateZiSect: true });
    expect(chart.bazi).toBe('戊辰甲寅辛丑戊子');
    expect(chart.pillars[2]).toMatchObject({ stem: '辛', branch: '丑', tenGod: '日主' });
    expect(chart.pillars[0]?.tenGod).toBe('正印');
  });

  it('swaps only the month branch in the south: a 寅 month becomes 申', () => {
    const chart = applyChartSettings(born2330, { forceSouthHemisphere: true, lateZiSect: false });
    expect(chart.bazi).toBe('戊辰甲申庚子戊子');
    expect(chart.isSouth).toBe(true);
    expect(born2330.bazi).toBe('甲子甲子甲子甲子');
  });

  it('clears the southern flag when the setting is off', () => {
    expect(applyChartSettings({ ...born2330, isSouth: true }, NORTH).isSouth).toBe(false);
  });

  describe('unknown hour', () => {
    const unknown = toChartRecord(
      recordBornAt('1988-02-15T23:30', 'Asia/Shanghai', { bazi: '戊辰 甲寅 庚子 丙子', isUnknownTime: true }),
    );

    it.each([false, true])('shows the stored chart with a blank hour (late zi %s)', (lateZiSect) => {
      const chart = applyChartSettings(unknown, { forceSouthHemisphere: false, lateZiSect });
      expect(chart.bazi).toBe('戊辰甲寅庚子丙子');
      expect(chart.pillars.map((cell) => cell.stem + cell.branch)).toEqual(['戊辰', '甲寅', '庚子', '——']);
    });

    it('still swaps the month branch in the south', () => {
      expect(applyChartSettings(unknown, { forceSouthHemisphere: true, lateZiSect: false }).bazi).toBe('戊辰甲申庚子丙子');
    });

    it('keeps a stored text shorter than eight characters as a blank draft', () => {
      const draft = toChartRecord(desktopRecord({ bazi: '戊辰 甲寅', isUnknownTime: true, birthTime: '1988-02-15T15:30:00Z' }));
      const chart = applyChartSettings(draft, { forceSouthHemisphere: true, lateZiSect: false });
      expect(chart).toEqual({ ...draft, isSouth: true });
      expect(chart.status).toBe('draft');
      expect(chart.pillars.every((cell) => cell.stem === '—')).toBe(true);
    });
  });

  it('leaves a record without a usable birth date as it was, with only the southern flag', () => {
    const record = toChartRecord(desktopRecord({ bazi: '甲子甲子甲子甲子' }));
    expect(applyChartSettings(record, { forceSouthHemisphere: true, lateZiSect: false })).toEqual({ ...record, isSouth: true });
  });
});

describe('chartAtWallClock', () => {
  const record = toChartRecord(
    recordBornAt('1893-12-26T08:00', 'Asia/Shanghai', { isDST: true, isSolarTime: true, birthLongitude: 112.5 }),
  );

  it('re-reads the chart at another wall clock as plain standard time', () => {
    const chart = chartAtWallClock(record, '2000-01-01 00:00', NORTH);
    expect(chart).toMatchObject({
      bazi: '己卯丙子戊午壬子',
      birthDate: '2000-01-01 00:00',
      isDST: false,
      isSolarTime: false,
      isSouth: false,
      solarTime: null,
      birthTime: record.birthTime,
    });
    expect(calculationWallClock(chart)).toBe('2000-01-01T00:00');
  });

  it('takes the first sixteen characters and applies sect and southern rule', () => {
    const chart = chartAtWallClock(record, '1988-02-15T23:30:59.000Z', { forceSouthHemisphere: true, lateZiSect: true });
    expect(chart.bazi).toBe('戊辰甲申辛丑戊子');
    expect(chart.isSouth).toBe(true);
  });

  it('keeps an unknown hour hidden', () => {
    const chart = chartAtWallClock({ ...record, isUnknownTime: true }, '2000-01-01T12:00', NORTH);
    expect(chart.pillars[3]?.stem).toBe('—');
    expect(chart.bazi.slice(6)).toBe('戊午');
  });

  it('returns the record unchanged on failure', () => {
    expect(chartAtWallClock(record, 'not a time', { forceSouthHemisphere: true, lateZiSect: false })).toBe(record);
  });
});

describe('auxiliaryPillars', () => {
  it('gives body palace, life palace and fetal origin with ten gods of the chart', () => {
    const chart = applyChartSettings(toChartRecord(recordBornAt('1893-12-26T08:00', 'Asia/Shanghai')), NORTH);
    const cells = auxiliaryPillars(chart, false);
    expect(cells.map((cell) => cell.label)).toEqual(['身宫', '命宫', '胎元']);
    // The fetal origin is the month pillar with the stem one and the branch three places on: 甲子 → 乙卯.
    expect(cells[2]).toEqual({ stem: '乙', branch: '卯', element: '木', label: '胎元', tenGod: '偏印' });
  });

  it('is empty without a usable birth date', () => {
    expect(auxiliaryPillars(toChartRecord(desktopRecord()), false)).toEqual([]);
  });
});

describe('display helpers', () => {
  const base = toChartRecord(desktopRecord());

  it.each([
    ['a known hour', { birthDate: '2024-01-01 20:00' }, '2024-01-01 20:00'],
    ['an unknown hour', { birthDate: '2024-01-01 20:00', isUnknownTime: true }, '2024-01-01 --:--'],
    ['no birth date', { birthDate: '—', isUnknownTime: true }, '—'],
  ])('displayBirthDate: %s', (_name, overrides, text) => {
    expect(displayBirthDate({ ...base, ...overrides })).toBe(text);
  });

  it.each([
    ['2024-02-10', '正月初一'],
    ['2023-04-01', '闰二月十一'],
    ['2000-02-05', '正月初一'],
    ['2024-02-30', ''],
    ['2024-2-1', ''],
  ])('lunarDayLabel(%s) = %s', (dateKey, label) => {
    expect(lunarDayLabel(dateKey)).toBe(label);
  });
});
