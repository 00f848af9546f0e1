import { describe, expect, it } from 'vitest';
import { sampleChart as chart } from './editorFixtures';
import {
  adjustLunar,
  allowedHourPillars,
  allowedMonthPillars,
  buildRecordInput,
  choosePillar,
  initialForm,
  initialPillars,
  isDirty,
  isValidPillarChart,
  lunarOf,
  needsRecalculation,
  pillarCandidates,
  pillarsForSwitch,
  type EditorForm,
} from './recordEditorModel';


const record = chart();
const initial = initialForm(record);
const build = (change: Partial<EditorForm>, recalculate = false) => buildRecordInput({ ...initial, ...change }, 'rec-1', recalculate);
const inputOf = (built: ReturnType<typeof buildRecordInput>) => {
  if (!('input' in built)) throw new Error(`refused: ${built.refusal}`);
  return built.input;
};

describe('the editor form', () => {
  it('opens on the record, its birth time a wall clock of its zone', () => {
    expect(initial).toEqual({
      name: 'Lin',
      gender: 'female',
      category: 'case',
      birthLocal: '1995-03-08T08:30',
      birthTimezone: 'Asia/Shanghai',
      birthLocation: 'Hangzhou',
      birthLongitude: '120.1551',
      birthLatitude: '30.2741',
      isDST: false,
      isSolarTime: false,
      isUnknownTime: false,
      note: 'kept',
      bazi: '乙亥 己卯 戊戌 丙辰',
    });
  });

  it('starts a record without a birth time at the current time of its zone', () => {
    const form = initialForm(chart({ birthTime: null, birthTimezone: 'Asia/Tokyo', name: '', birthLocation: '' }), new Date('2030-01-02T03:04:00Z'));
    expect(form.birthLocal).toBe('2030-01-02T12:04');
    expect([form.name, form.birthLocation]).toEqual(['', '']);
  });

  it('starts a new record blank', () => {
    const form = initialForm(null, new Date('2030-01-02T03:04:00Z'));
    expect([form.name, form.gender, form.category, form.bazi, form.birthLongitude]).toEqual(['', 'male', 'default', '', '']);
    expect(form.birthLocal).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}$/);
  });

  it('is dirty after any change and recalculates only for birth data', () => {
    expect(isDirty(initial, initial)).toBe(false);
    expect(needsRecalculation('edit', initial, initial)).toBe(false);
    expect(needsRecalculation('create', initial, initial)).toBe(true);
    expect(isDirty({ ...initial, note: 'x' }, initial)).toBe(true);
    expect(needsRecalculation('edit', { ...initial, note: 'x', name: 'y', category: 'other' }, initial)).toBe(false);
    for (const change of [{ birthTimezone: 'Asia/Tokyo' }, { birthLatitude: '1' }, { isDST: true }, { isUnknownTime: true }, { birthLocal: '1995-03-08T08:31' }]) {
      expect(needsRecalculation('edit', { ...initial, ...change }, initial), JSON.stringify(change)).toBe(true);
    }
  });
});

describe('the save input', () => {
  it('carries all seventeen keys; a name change keeps the chart text', () => {
    expect(inputOf(build({ name: '  Lin Qing  ' }))).toEqual({
      bazi: '乙亥己卯戊戌丙辰',
      birthLatitude: 30.2741,
      birthLocation: 'Hangzhou',
      birthLongitude: 120.1551,
      birthTime: '1995-03-08T00:30:00.000Z',
      birthTimezone: 'Asia/Shanghai',
      category: 'case',
      gender: 'female',
      id: 'rec-1',
      isDST: false,
      isSolarTime: false,
      isSouth: false,
      isUnknownTime: false,
      location: 'Hangzhou',
      name: 'Lin Qing',
      note: 'kept',
      solarTime: '1995-03-08T00:30:00.000Z',
    });
  });

  it('leaves the chart to the service when it recalculates', () => {
    const input = inputOf(build({ birthTimezone: 'Asia/Tokyo' }, true));
    expect(input.bazi).toBe('');
    expect(input.birthTime).toBe('1995-03-07T23:30:00.000Z');
  });

  it.each([
    ['a blank name', { name: '   ' }, 'nameRequired'],
    ['a name of 51 CJK characters', { name: '林'.repeat(51) }, 'nameTooLong'],
    ['a birthplace of 201 characters', { birthLocation: 'x'.repeat(201) }, 'locationTooLong'],
    ['a category of 65 characters', { category: 'c'.repeat(65) }, 'categoryTooLong'],
    ['a note of 2001 characters', { note: '注'.repeat(2001) }, 'noteTooLong'],
    ['an unknown zone', { birthTimezone: 'Mars/Base' }, 'timezoneInvalid'],
    ['a day that does not exist', { birthLocal: '1995-02-30T10:00' }, 'birthInvalid'],
    ['a spring-forward hour', { birthTimezone: 'America/New_York', birthLocal: '2021-03-14T02:30' }, 'birthInvalid'],
    ['a longitude of 181', { birthLongitude: '181' }, 'coordinatesInvalid'],
    ['a latitude of -90.5', { birthLatitude: '-90.5' }, 'coordinatesInvalid'],
    ['a longitude that is no number', { birthLongitude: 'east' }, 'coordinatesInvalid'],
    ['true solar time without a longitude', { isSolarTime: true, birthLongitude: '' }, 'longitudeRequired'],
    ['true solar time at longitude 0', { isSolarTime: true, birthLongitude: '0' }, 'longitudeRequired'],
  ])('refuses %s', (_case, change, refusal) => {
    expect(build(change)).toEqual({ refusal });
  });

  it('takes names of 50 characters, an empty category as default and empty coordinates as 0', () => {
    const input = inputOf(build({ name: '林'.repeat(50), category: ' ', birthLongitude: '', birthLatitude: ' ' }));
    expect([input.name.length, input.category, input.birthLongitude, input.birthLatitude]).toEqual([50, 'default', 0, 0]);
  });

  it('sends true solar time with isDST off and the shifted instant', () => {
    const input = inputOf(build({ isSolarTime: true, isDST: true, birthLongitude: '120.1551' }, true));
    expect(input.isDST).toBe(false);
    expect(input.isSolarTime).toBe(true);
    // 120.1551° E is 0.7 minutes ahead of the zone's meridian; the equation of time takes about 11 minutes in March.
    expect(input.solarTime).not.toBe(input.birthTime);
    expect(Date.parse(input.solarTime) - Date.parse(input.birthTime)).toBeLessThan(0);
  });

  it('marks a southern latitude', () => {
    expect(inputOf(build({ birthLatitude: '-33.9' })).isSouth).toBe(true);
    expect(inputOf(build({ birthLatitude: '0' })).isSouth).toBe(false);
  });
});

describe('lunar input', () => {
  it('reads the birth time as a lunar date, or falls back to 2000-1-1', () => {
    expect(lunarOf('2020-06-01T08:15')).toEqual({ year: 2020, month: -4, day: 10, hour: 8, minute: 15 });
    expect(lunarOf('1799-06-01T08:15')).toEqual({ year: 2000, month: 1, day: 1, hour: 0, minute: 0 });
  });

  it.each([
    ['a leap month in a year without one', { year: 2024, month: -4, day: 3 }, { month: 4, day: 3 }],
    ['a kept leap month', { year: 2020, month: -4, day: 3 }, { month: -4, day: 3 }],
    ['day 30 of a 29-day month', { year: 2020, month: -4, day: 30 }, { month: -4, day: 29 }],
    ['a month of no year', { year: 2024, month: 13, day: 1 }, { month: 1, day: 1 }],
  ])('adjusts %s', (_case, value, expected) => {
    expect(adjustLunar({ hour: 0, minute: 0, ...value })).toEqual({ year: value.year, hour: 0, minute: 0, ...expected });
  });
});

describe('four-pillar input', () => {
  it('offers the month pillars of the year stem and the hour pillars of the day stem', () => {
    expect(allowedMonthPillars('甲子')).toEqual(['丙寅', '丁卯', '戊辰', '己巳', '庚午', '辛未', '壬申', '癸酉', '甲戌', '乙亥', '丙子', '丁丑']);
    expect(allowedMonthPillars('乙丑').slice(0, 1).concat(allowedMonthPillars('乙丑').slice(-1))).toEqual(['戊寅', '己丑']);
    expect(allowedHourPillars('甲子')).toEqual(['甲子', '乙丑', '丙寅', '丁卯', '戊辰', '己巳', '庚午', '辛未', '壬申', '癸酉', '甲戌', '乙亥']);
    expect(allowedHourPillars('癸亥')[0]).toBe('壬子');
    expect(allowedMonthPillars('甲丑')).toEqual([]);
  });

  it('drops a month or hour pillar that a new year or day pillar does not allow', () => {
    const chosen = { year: '甲子', month: '丙寅', day: '甲子', hour: '乙丑' };
    expect(choosePillar(chosen, 'year', '乙丑')).toEqual({ ...chosen, year: '乙丑', month: '' });
    expect(choosePillar(chosen, 'year', '己巳')).toEqual({ ...chosen, year: '己巳' });
    expect(choosePillar(chosen, 'day', '乙丑')).toEqual({ ...chosen, day: '乙丑', hour: '' });
  });

  it.each([
    ['乙亥 己卯 戊戌 丙辰', true],
    ['乙亥己卯戊戌丙辰', true],
    ['乙亥己卯戊戌丙', false],
    ['乙亥丙寅戊戌丙辰', false],
    ['乙亥己卯戊戌甲子', false],
    ['甲丑己卯戊戌丙辰', false],
  ])('%s is a possible chart: %s', (text, valid) => {
    expect(isValidPillarChart(text)).toBe(valid);
  });

  it('finds the birth times of four pillars, each with its chart and labels', () => {
    const pillars = { year: '乙亥', month: '己卯', day: '戊戌', hour: '丙辰' };
    const candidates = pillarCandidates(pillars, 2030);
    expect(candidates.map((c) => c.wallClock)).toContain('1995-03-08T08:00');
    const found = candidates.find((c) => c.wallClock === '1995-03-08T08:00');
    expect(found).toEqual({ bazi: '乙亥己卯戊戌丙辰', solarLabel: '1995-03-08 08:00', lunarLabel: '一九九五年二月初八 丙辰时', wallClock: '1995-03-08T08:00' });
    expect(candidates.every((c) => Number(c.wallClock.slice(0, 4)) <= 2030)).toBe(true);
    expect(pillarCandidates(pillars, 1990)).toEqual(candidates.filter((c) => Number(c.wallClock.slice(0, 4)) <= 1990));
  });

  it('finds nothing for incomplete or impossible pillars', () => {
    expect(pillarCandidates({ year: '乙亥', month: '己卯', day: '戊戌', hour: '' }, 2030)).toEqual([]);
    expect(pillarCandidates({ year: '乙亥', month: '丙寅', day: '戊戌', hour: '丙辰' }, 2030)).toEqual([]);
  });

  it('opens on the chart text, and on the new birth time once it changed', () => {
    expect(initialPillars(initial)).toEqual({ year: '乙亥', month: '己卯', day: '戊戌', hour: '丙辰' });
    expect(initialPillars({ ...initial, bazi: '' })).toEqual({ year: '乙亥', month: '己卯', day: '戊戌', hour: '丙辰' });
    expect(pillarsForSwitch({ ...initial, birthLocal: '2000-01-01T00:30' }, initial)).toEqual({ year: '己卯', month: '丙子', day: '戊午', hour: '壬子' });
    expect(pillarsForSwitch({ ...initial, birthLocal: 'nonsense' }, initial)).toEqual({ year: '', month: '', day: '', hour: '' });
  });
});
