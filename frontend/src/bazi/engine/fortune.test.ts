import { afterEach, describe, expect, it } from 'vitest';
import { applyChartSettings, toChartRecord } from './chart';
import {
  buildFortuneModel,
  currentFortuneIndices,
  fortuneDays,
  fortuneHours,
  fortuneMonths,
  fortuneYears,
  isFortuneForward,
  mangPaiStartAge,
  movingPillarsForPeriods,
  SEXAGENARY_CYCLE,
} from './fortune';
import { CLASH_BRANCH, STEMS } from './tables';
import { desktopRecord, oracleDayPillar, recordBornAt } from './testFixtures';
import type { DesktopBaziRecord, FortuneModel } from './types';

const NORTH = { forceSouthHemisphere: false, lateZiSect: false };

function chartBornAt(wallClock: string, overrides: Partial<DesktopBaziRecord> = {}, south = false) {
  const record = toChartRecord(recordBornAt(wallClock, 'Asia/Shanghai', overrides));
  return applyChartSettings(record, { ...NORTH, forceSouthHemisphere: south });
}

function modelFor(wallClock: string, overrides: Partial<DesktopBaziRecord> = {}, options = {}, south = false): FortuneModel {
  const model = buildFortuneModel(chartBornAt(wallClock, overrides, south), 2024, options);
  if (!model) throw new Error(`no model for ${wallClock}`);
  return model;
}

function setTimeZone(zone: string | undefined): void {
  if (zone === undefined) delete process.env.TZ;
  else process.env.TZ = zone;
}

/** The pillar of Gregorian year y: 4 AD was 甲子. */
const yearPillar = (year: number) => SEXAGENARY_CYCLE[(((year - 4) % 60) + 60) % 60];

describe('direction', () => {
  it.each([
    ['甲', '男', true],
    ['甲', '女', false],
    ['乙', '男', false],
    ['乙', '女', true],
    ['癸', '女', true],
    ['壬', '男', true],
    ['—', '女', true],
    ['', '男', true],
  ])('year stem %s, %s: forward %s', (stem, gender, forward) => {
    expect(isFortuneForward(stem, gender)).toBe(forward);
  });
});

describe('buildFortuneModel', () => {
  // 毛泽东: 癸巳 year (yin), male, so the cycles run backward from the month 甲子.
  const mao = modelFor('1893-12-26T08:00');

  it('runs eleven decades backward from the month pillar', () => {
    expect(mao.shunPai).toBe(false);
    expect(mao.dayStem).toBe('丁');
    expect(mao.decades.map((cell) => cell.ganZhi).join(' ')).toBe('癸亥 壬戌 辛酉 庚申 己未 戊午 丁巳 丙辰 乙卯 甲寅 癸丑');
  });

  it('starts the first decade from the distance to the previous jie, three days a year', () => {
    // 大雪 fell on 7 December 1893, 19 days before the birth: a start after 6 years 4 months,
    // in lunar year 1900, so the first decade starts at age 1900 − 1893 + 1 = 8.
    expect(mao.qiYun.year).toBe(6);
    expect(mao.qiYun.month).toBe(4);
    expect(mao.decades[0]).toMatchObject({
      id: 'decade-1-1900',
      level: 'decade',
      label: '1900',
      pillarLabel: '大运',
      stem: '癸',
      branch: '亥',
      tenGod: '七杀',
      startAge: 8,
      startYear: 1900,
      endYear: 1909,
    });
  });

  it('lays the decades end to end, ten years and ten ages apart', () => {
    mao.decades.slice(1).forEach((cell, i) => {
      const previous = mao.decades[i];
      expect(cell.startYear).toBe((previous?.endYear ?? 0) + 1);
      expect(cell.startAge).toBe((previous?.startAge ?? 0) + 10);
      expect(cell.endYear).toBe((cell.startYear ?? 0) + 9);
    });
  });

  it.each([
    [1925, 2],
    [1900, 0],
    [1850, 0],
    [2009, 10],
    [2100, 10],
  ])('in %i the current decade is %i', (year, index) => {
    expect(buildFortuneModel(chartBornAt('1893-12-26T08:00'), year, {})?.currentDecadeIndex).toBe(index);
  });

  it('swaps the decade branches of a southern chart and keeps their stems', () => {
    const south = modelFor('1893-12-26T08:00', {}, {}, true);
    expect(south.decades.map((cell) => cell.stem)).toEqual(mao.decades.map((cell) => cell.stem));
    expect(south.decades.map((cell) => cell.branch)).toEqual(mao.decades.map((cell) => CLASH_BRANCH[cell.branch]));
    expect(south.decades[0]?.ganZhi).toBe('癸巳');
  });

  describe('mang-school start', () => {
    // 惊蛰 2024: 5 March 10:22 Beijing time; 立春 2024: 4 February 16:27.
    it.each([
      ['5 days before the next jie: age 2', '2024-02-29T08:00', 'male', 2],
      ['4 days before: age 1', '2024-03-01T00:00', 'male', 1],
      ['the same day: age 1', '2024-03-05T08:00', 'male', 1],
      ['5 days after the previous jie, backward: age 2', '2024-02-09T18:00', 'female', 2],
    ])('%s', (_name, wallClock, gender, age) => {
      const model = modelFor(wallClock, { gender }, { isMangPai: true });
      expect(model.decades[0]?.startAge).toBe(age);
      // Lunar year 2024 began on 10 February; a birth before it belongs to lunar 2023.
      const lunarYear = wallClock < '2024-02-10' ? 2023 : 2024;
      expect(model.decades[0]?.startYear).toBe(lunarYear + age - 1);
    });

    it.each([
      [0, 1],
      [2, 1],
      [3, 1],
      [4, 1],
      [5, 2],
      [6, 2],
      [8, 3],
      [30, 10],
    ])('%i whole days give age %i', (days, age) => {
      expect(mangPaiStartAge(days)).toBe(age);
    });
  });

  it('does not depend on the computer’s own time zone', () => {
    const saved = process.env.TZ;
    setTimeZone('Europe/Berlin');
    try {
      // 02:30 on 25 March 1990 does not exist in Berlin, but it is a fine Beijing birth time.
      expect(new Date(1990, 2, 25, 2, 30).getHours()).toBe(3);
      const model = buildFortuneModel(chartBornAt('1990-03-25T02:30'), 2024, { isMangPai: true });
      expect(model?.birthDate).toBe('1990-03-25T02:30:00');
      expect(model?.decades).toHaveLength(11);
    } finally {
      setTimeZone(saved);
    }
  });

  it.each([
    ['no birth date', toChartRecord(desktopRecord({ bazi: '甲子甲子甲子甲子' }))],
    ['no day stem', { ...chartBornAt('1893-12-26T08:00'), bazi: '', pillars: [] }],
    ['a day stem that is not a stem', { ...chartBornAt('1893-12-26T08:00'), bazi: '癸巳甲子子酉甲辰' }],
  ])('is null for %s', (_name, chart) => {
    expect(buildFortuneModel(chart, 2024, {})).toBeNull();
  });
});

describe('fortuneYears', () => {
  it('gives each year its own pillar and the minor luck running from the hour pillar', () => {
    const mao = modelFor('1893-12-26T08:00');
    const years = fortuneYears(mao, mao.decades[0]);
    expect(years.map((cell) => cell.label)).toEqual(['1900', '1901', '1902', '1903', '1904', '1905', '1906', '1907', '1908', '1909']);
    expect(years[0]).toMatchObject({ id: 'year-1900', level: 'year', pillarLabel: '流年', ganZhi: '庚子', year: 1900, tenGod: '正财' });
    // Hour 甲辰 counts back one pair a year from age 1 (1893): 1900 is eight back, 丙申.
    expect(years.map((cell) => cell.detail).join(' ')).toBe('丙申 乙未 甲午 癸巳 壬辰 辛卯 庚寅 己丑 戊子 丁亥');
  });

  it.each([
    ['after the lunar new year, before 立春', '1990-01-28T12:00', 'male'],
    ['after 立春, before the lunar new year', '2024-02-05T12:00', 'female'],
    ['an ordinary summer birth', '1977-07-20T06:00', 'male'],
  ])('names every year by its own pillar for a birth %s', (_name, wallClock, gender) => {
    const model = modelFor(wallClock, { gender });
    for (const decade of model.decades) {
      for (const cell of fortuneYears(model, decade)) expect(cell.ganZhi, cell.label).toBe(yearPillar(cell.year ?? 0));
    }
  });

  it('runs the minor luck forward from the hour pillar for a forward chart', () => {
    const model = modelFor('2024-06-15T10:00', { gender: 'male' });
    const first = fortuneYears(model, model.decades[0]);
    // 甲辰 year, male: forward. Hour 辛巳; age 1 in 2024 → 壬午.
    expect(model.shunPai).toBe(true);
    expect(first[0]?.year).toBe(model.decades[0]?.startYear);
    const age1 = fortuneYears(model, { ...first[0]!, startYear: 2024, endYear: 2025 }).map((cell) => cell.detail);
    expect(age1).toEqual(['壬午', '癸未']);
  });

  it.each([
    ['no model', null],
    ['a decade without years', 'decade'],
  ])('is empty with %s', (_name, kind) => {
    const mao = modelFor('1893-12-26T08:00');
    const decade = kind === 'decade' ? { ...mao.decades[0]!, startYear: undefined } : mao.decades[0];
    expect(fortuneYears(kind === null ? null : mao, decade)).toEqual([]);
  });
});

describe('fortuneMonths', () => {
  it('lists 立春 … 大雪 of the year and then the 小寒 of its January', () => {
    const months = fortuneMonths('甲', 2024);
    expect(months.map((cell) => cell.label).join(' ')).toBe('立春 惊蛰 清明 立夏 芒种 小暑 立秋 白露 寒露 立冬 大雪 小寒');
    expect(months.map((cell) => cell.ganZhi).join(' ')).toBe('丙寅 丁卯 戊辰 己巳 庚午 辛未 壬申 癸酉 甲戌 乙亥 丙子 乙丑');
    expect(months[0]).toMatchObject({ level: 'month', pillarLabel: '流月', detail: '02/04', year: 2024, tenGod: '食神' });
    expect(months[0]?.dateTime).toMatch(/^2024-02-04 16:2\d:\d\d$/);
    expect(months[0]?.id).toBe(`month-${months[0]?.dateTime}`);
    expect(months[11]?.dateTime?.slice(0, 10)).toBe('2024-01-06');
    expect((months[11]?.dateTime ?? '') < (months[0]?.dateTime ?? '')).toBe(true);
  });

  it.each([1850, 1900, 1949, 2000, 2049])('in %i the months fall on their jie days with the 寅 month stem of the year', (year) => {
    const months = fortuneMonths('甲', year);
    expect(months).toHaveLength(12);
    // 甲/己 years start at 丙寅, 乙/庚 at 戊寅, 丙/辛 at 庚寅, 丁/壬 at 壬寅, 戊/癸 at 甲寅.
    const yearStem = STEMS.indexOf((yearPillar(year) ?? '')[0] as (typeof STEMS)[number]);
    expect(months[0]?.ganZhi).toBe(`${STEMS[((yearStem % 5) * 2 + 2) % 10]}寅`);
    const expectedMonths = ['02', '03', '04', '05', '06', '07', '08', '09', '10', '11', '12', '01'];
    months.forEach((cell, i) => {
      const [month, day] = (cell.detail ?? '').split('/');
      expect(month, cell.label).toBe(expectedMonths[i]);
      expect(Number(day), cell.label).toBeGreaterThanOrEqual(3);
      expect(Number(day), cell.label).toBeLessThanOrEqual(9);
    });
  });

  it('is empty for a year that is not an integer', () => {
    expect(fortuneMonths('甲', 2024.5)).toEqual([]);
  });
});

describe('fortuneDays', () => {
  const months2024 = fortuneMonths('甲', 2024);
  const byLabel = (label: string) => months2024.find((cell) => cell.label === label);

  it('lists the days from the jie to the day before the next jie’s time of day', () => {
    const days = fortuneDays('甲', byLabel('立春'));
    expect(days).toHaveLength(30);
    expect(days[0]).toMatchObject({ id: 'day-2024-02-04', label: '2/4', detail: '2/4', level: 'day', pillarLabel: '流日', year: 2024 });
    expect(days[0]?.dateTime).toBe(byLabel('立春')?.dateTime);
    expect(days.at(-1)?.id).toBe('day-2024-03-04');
    for (const cell of days) expect(cell.ganZhi, cell.id).toBe(oracleDayPillar(cell.id.slice(4)));
  });

  it('runs 大雪 into January of the next year and 小寒 into February', () => {
    expect(fortuneDays('甲', byLabel('大雪')).at(-1)?.id).toBe('day-2025-01-04');
    // 小寒 2024 began at 04:49; 立春 came at 16:27 on 4 February, later in the day.
    expect(fortuneDays('甲', byLabel('小寒')).at(-1)?.id).toBe('day-2024-02-04');
  });

  it('gives ten gods relative to the given day stem', () => {
    const [first] = fortuneDays('庚', byLabel('立春'));
    expect(first?.ganZhi).toBe('戊戌');
    expect(first?.tenGod).toBe('偏印');
  });

  it.each([
    ['no month', null],
    ['a month without a date', { ...months2024[0]!, dateTime: undefined }],
    ['an unreadable date', { ...months2024[0]!, dateTime: '2024-02-30 00:00:00' }],
  ])('is empty for %s', (_name, month) => {
    expect(fortuneDays('甲', month)).toEqual([]);
  });
});

describe('fortuneHours', () => {
  const day = (stem: string) => ({ ...fortuneDays('甲', fortuneMonths('甲', 2024)[0])[0]!, stem });

  it.each([
    ['甲', '甲子', '丙子'],
    ['己', '甲子', '丙子'],
    ['乙', '丙子', '戊子'],
    ['庚', '丙子', '戊子'],
    ['丙', '戊子', '庚子'],
    ['辛', '戊子', '庚子'],
    ['丁', '庚子', '壬子'],
    ['壬', '庚子', '壬子'],
    ['戊', '壬子', '甲子'],
    ['癸', '壬子', '甲子'],
  ])('a %s day starts at %s and its late 子 hour is the next day’s %s', (stem, first, late) => {
    const hours = fortuneHours('甲', day(stem));
    expect(hours).toHaveLength(13);
    expect(hours[0]?.ganZhi).toBe(first);
    expect(hours[12]?.ganZhi).toBe(late);
  });

  it('labels the two-hour slots and marks the late 子 hour', () => {
    const d = day('甲');
    const hours = fortuneHours('庚', d);
    expect(hours.map((cell) => cell.label).join(' ')).toBe(
      '00:00 01:00 03:00 05:00 07:00 09:00 11:00 13:00 15:00 17:00 19:00 21:00 23:00',
    );
    expect(hours.map((cell) => cell.branch).join('')).toBe('子丑寅卯辰巳午未申酉戌亥子');
    expect(hours.filter((cell) => cell.detail !== undefined).map((cell) => cell.detail)).toEqual(['晚子时']);
    expect(hours[3]).toMatchObject({ id: `hour-${d.id}-3`, level: 'hour', pillarLabel: '流时', ganZhi: '丁卯', tenGod: '正官' });
  });

  it('is empty for a day without a stem', () => {
    expect(fortuneHours('甲', { ...day('甲'), stem: '—' })).toEqual([]);
    expect(fortuneHours('甲', null)).toEqual([]);
  });
});

describe('currentFortuneIndices', () => {
  const model = modelFor('2000-03-10T08:00', { gender: 'female' });
  const saved = process.env.TZ;
  afterEach(() => setTimeZone(saved));

  it('finds today in every level', () => {
    const now = new Date(2024, 5, 15, 10, 30);
    const indices = currentFortuneIndices(model, now);
    const decade = model.decades[indices.decade];
    expect(decade?.startYear).toBeLessThanOrEqual(2024);
    expect(decade?.endYear).toBeGreaterThanOrEqual(2024);
    const years = fortuneYears(model, decade);
    expect(years[indices.year]?.year).toBe(2024);
    const months = fortuneMonths(model.dayStem, 2024);
    expect(months[indices.month]?.label).toBe('芒种');
    expect(fortuneDays(model.dayStem, months[indices.month])[indices.day]?.id).toBe('day-2024-06-15');
    expect(indices.hour).toBe(5);
  });

  it('uses the computer’s own calendar day', () => {
    setTimeZone('America/New_York');
    const indices = currentFortuneIndices(model, new Date('2024-06-16T02:00:00Z'));
    const months = fortuneMonths(model.dayStem, 2024);
    expect(fortuneDays(model.dayStem, months[indices.month])[indices.day]?.id).toBe('day-2024-06-15');
    expect(indices.hour).toBe(11);
  });

  it.each([
    [0, 0],
    [1, 1],
    [2, 1],
    [3, 2],
    [12, 6],
    [21, 11],
    [22, 11],
    [23, 12],
  ])('at %i:00 the hour index is %i', (hour, index) => {
    expect(currentFortuneIndices(model, new Date(2024, 5, 15, hour, 0)).hour).toBe(index);
  });

  it('falls back to the first entries without a model', () => {
    expect(currentFortuneIndices(null, new Date(2024, 5, 15, 0, 0))).toEqual({ decade: 0, year: 0, month: 0, day: 0, hour: 0 });
  });
});

describe('movingPillarsForPeriods', () => {
  it('decorates the selected periods as extra columns with their time frames', () => {
    const model = modelFor('2000-03-10T08:00', { gender: 'female' });
    const chart = chartBornAt('2000-03-10T08:00', { gender: 'female' });
    const decade = model.decades[2]!;
    const year = fortuneYears(model, decade)[0]!;
    const month = fortuneMonths(model.dayStem, year.year ?? 0)[0]!;
    const day = fortuneDays(model.dayStem, month)[0]!;
    const hour = fortuneHours(model.dayStem, day)[12]!;
    const cells = movingPillarsForPeriods(model.dayStem, [decade, year, null, month, day, hour], chart.bazi);
    expect(cells.map((cell) => cell.label)).toEqual(['大运', '流年', '流月', '流日', '流时']);
    expect(cells.map((cell) => cell.timeframe)).toEqual([
      `${decade.startYear}—${decade.endYear}`,
      String(year.year),
      (month.dateTime ?? '').slice(0, 16),
      (day.dateTime ?? '').slice(0, 16),
      '23:00',
    ]);
    expect(cells[0]).toMatchObject({ stem: decade.stem, branch: decade.branch, tenGod: decade.tenGod });
    expect(cells[0]?.hiddenStems.length).toBeGreaterThan(0);
  });

  it('reads shensha as a luck column, never as the day', () => {
    const [cell] = movingPillarsForPeriods(
      '庚',
      [{ id: 'x', level: 'decade', label: '2000', pillarLabel: '大运', ganZhi: '庚辰', stem: '庚', branch: '辰', tenGod: '比肩' }],
      '甲子丙寅庚辰丁亥',
    );
    expect(cell?.shenSha).not.toContain('魁罡');
    expect(cell?.timeframe).toBe('2000');
  });
});
