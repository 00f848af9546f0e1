import { beforeAll, describe, expect, it } from 'vitest';
import {
  cellInspection,
  chartColumns,
  chooseLuck,
  EXPLORE_HOUR_SLOTS,
  exploreBaseDate,
  exploreSlotForHour,
  exploreWallClock,
  fortuneContextFor,
  resolveLuck,
  shiftDateKey,
  solarMonthEnd,
  sourceLabelKey,
  timeStandardKey,
  type ColumnInputs,
  type LuckLevels,
} from './canvasModel';
import { demoChartRecord } from './demoRecord';
import { applyChartSettings, decoratePillar, loadFortuneModule, type FortuneCell, type FortuneModule } from './engine';

let fortune: FortuneModule;
beforeAll(async () => {
  fortune = await loadFortuneModule();
});

const record = applyChartSettings(demoChartRecord(), { forceSouthHemisphere: false, lateZiSect: false });

describe('time explorer', () => {
  it.each([
    [23, 12],
    [0, 0],
    [1, 1],
    [2, 1],
    [3, 2],
    [12, 6],
    [21, 11],
    [22, 11],
  ])('puts hour %i in slot %i', (hour, slot) => {
    expect(exploreSlotForHour(hour)).toBe(slot);
  });

  it('computes each slot at its own hour, the late 子 hour at 23:00', () => {
    expect(EXPLORE_HOUR_SLOTS.map((_, slot) => exploreWallClock('2024-02-29', slot).slice(11))).toEqual([
      '00:00', '01:00', '03:00', '05:00', '07:00', '09:00', '11:00', '13:00', '15:00', '17:00', '19:00', '21:00', '23:00',
    ]);
  });

  it.each([
    ['a birth date and time', '1995-03-08 08:30', '1995-03-08'],
    ['an unknown hour', '1995-03-08 --:--', '1995-03-08'],
    ['no birth date', '—', '2000-01-01'],
  ])('starts from %s', (_case, shown, base) => {
    expect(exploreBaseDate(shown)).toBe(base);
  });

  it.each([
    ['2024-02-28', 1, '2024-02-29'],
    ['2023-02-28', 1, '2023-03-01'],
    ['2023-12-31', 1, '2024-01-01'],
    ['2024-01-05', -10, '2023-12-26'],
  ])('moves %s by %i days to %s', (key, days, expected) => {
    expect(shiftDateKey(key, days)).toBe(expected);
  });
});

describe('pillar table columns', () => {
  const periods = () => {
    const model = fortune.buildFortuneModel(record, 2024, { isMangPai: false, lateZiSect: false });
    if (!model) throw new Error('no model for the demo record');
    return resolveLuck(fortune, model, '戊', null, record.id, fortune.currentFortuneIndices(model, new Date(2024, 5, 15, 10)));
  };
  const inputs = (overrides: Partial<ColumnInputs> & { showLiuShi?: boolean; showTmsZhu?: boolean; reverseZhuOrder?: boolean }): ColumnInputs => {
    const settings = { reverseZhuOrder: false, showTmsZhu: false, showLiuShi: false, ...overrides };
    const levels = periods();
    const cells = [levels.decades, levels.years, levels.months, levels.days, settings.showLiuShi ? levels.hours : []].map(
      (list, level) => list[Object.values(levels.indices)[level] ?? 0],
    );
    return {
      tab: 'professional',
      settings,
      chart: record,
      referenceStem: '戊',
      taiJiPivot: null,
      natalTimeframes: ['y', 'm', 'd', 'h'],
      decorate: decoratePillar,
      auxiliary: () => [
        { stem: '甲', branch: '子', element: '木', label: '身宫', tenGod: '七杀' },
        { stem: '乙', branch: '丑', element: '木', label: '命宫', tenGod: '正官' },
        { stem: '丙', branch: '寅', element: '火', label: '胎元', tenGod: '偏印' },
      ],
      moving: () => fortune.movingPillarsForPeriods('戊', cells, record.bazi),
      ...overrides,
    };
  };
  const labels = (columnInputs: ColumnInputs) => chartColumns(columnInputs).map((column) => [column.pillar.label, column.pillarIndex]);

  it.each<[string, Partial<ColumnInputs> & { showLiuShi?: boolean; showTmsZhu?: boolean; reverseZhuOrder?: boolean }, (string | number)[][]]>([
    ['basic: the natal pillars only', { tab: 'basic', showLiuShi: true }, [['年柱', 0], ['月柱', 1], ['日柱', 2], ['时柱', 3]]],
    [
      'professional: decade, year, month and day after them',
      {},
      [['年柱', 0], ['月柱', 1], ['日柱', 2], ['时柱', 3], ['大运', 4], ['流年', 5], ['流月', 6], ['流日', 7]],
    ],
    [
      'professional with hours: the hour as a fifth extra column',
      { showLiuShi: true },
      [['年柱', 0], ['月柱', 1], ['日柱', 2], ['时柱', 3], ['大运', 4], ['流年', 5], ['流月', 6], ['流日', 7], ['流时', 8]],
    ],
    [
      'palaces instead of the luck periods',
      { showTmsZhu: true, showLiuShi: true },
      [['年柱', 0], ['月柱', 1], ['日柱', 2], ['时柱', 3], ['身宫', 4], ['命宫', 5], ['胎元', 6]],
    ],
    [
      'reversed: the extra columns first',
      { showTmsZhu: true, reverseZhuOrder: true },
      [['身宫', 4], ['命宫', 5], ['胎元', 6], ['年柱', 0], ['月柱', 1], ['日柱', 2], ['时柱', 3]],
    ],
  ])('%s', (_case, overrides, expected) => {
    expect(labels(inputs(overrides))).toEqual(expected);
  });

  it('decorates natal columns at positions 1 to 4 and the palaces at 5 to 7', () => {
    const seen: number[] = [];
    chartColumns(
      inputs({
        showTmsZhu: true,
        decorate: (stem, cell, timeframe, context) => {
          seen.push(context.pillarIndex);
          return decoratePillar(stem, cell, timeframe, context);
        },
      }),
    );
    expect(seen).toEqual([1, 2, 3, 4, 5, 6, 7]);
  });

  it('seats the day column on the tai ji pivot and reads growth from the reference stem', () => {
    const columns = chartColumns(inputs({ tab: 'basic', referenceStem: '甲', taiJiPivot: '甲' }));
    const day = columns[2]?.pillar;
    // The day pillar 戊戌: 甲 on 戌 is 养, while 戊 on 戌 would be 墓.
    expect([day?.selfSeat, day?.growth]).toEqual(['养', '养']);
    // Other columns keep their own stem's seat: 乙 on 亥 is 死.
    expect(columns[0]?.pillar.selfSeat).toBe('死');
    expect(chartColumns(inputs({ tab: 'basic' }))[2]?.pillar.selfSeat).toBe('墓');
  });
});

describe('luck selection', () => {
  const model = () => {
    const built = fortune.buildFortuneModel(record, 2024, { isMangPai: false, lateZiSect: false });
    if (!built) throw new Error('no model');
    return built;
  };
  const today = { decade: 2, year: 3, month: 4, day: 5, hour: 6 };

  it('follows today unless a selection of this record is stored', () => {
    const m = model();
    const stored = { decade: 1, year: 2, month: 0, day: 0, hour: 0, recordId: record.id };
    expect(resolveLuck(fortune, m, '戊', stored, record.id, today).indices).toEqual({ decade: 1, year: 2, month: 0, day: 0, hour: 0 });
    expect(resolveLuck(fortune, m, '戊', { ...stored, recordId: 'other' }, record.id, today).indices).toEqual(today);
  });

  it('uses the first entry for an index outside its list', () => {
    const levels = resolveLuck(fortune, model(), '戊', { decade: 99, year: -1, month: 12, day: 400, hour: 13, recordId: record.id }, record.id, today);
    expect(levels.indices).toEqual({ decade: 0, year: 0, month: 0, day: 0, hour: 0 });
    expect([levels.decades.length, levels.years.length, levels.months.length, levels.hours.length]).toEqual([11, 10, 12, 13]);
  });

  it.each([
    ['decade', { decade: 4, year: 0, month: 0, day: 0, hour: 0 }],
    ['year', { decade: 2, year: 4, month: 0, day: 0, hour: 0 }],
    ['month', { decade: 2, year: 3, month: 4, day: 0, hour: 0 }],
    ['day', { decade: 2, year: 3, month: 4, day: 4, hour: 0 }],
    ['hour', { decade: 2, year: 3, month: 4, day: 5, hour: 4 }],
  ] as const)('choosing a %s starts every lower level at its first entry', (level, expected) => {
    expect(chooseLuck(today, level, 4, 'r1')).toEqual({ ...expected, recordId: 'r1' });
  });

  it('reads months, days and hours from the reference stem, decades and years from the chart', () => {
    const m = model();
    const natal = resolveLuck(fortune, m, '戊', null, record.id, today);
    const pivoted = resolveLuck(fortune, m, '甲', null, record.id, today);
    expect(pivoted.decades).toEqual(natal.decades);
    expect(pivoted.years).toEqual(natal.years);
    expect(pivoted.months.map((cell) => cell.ganZhi)).toEqual(natal.months.map((cell) => cell.ganZhi));
    expect(pivoted.months.map((cell) => cell.tenGod)).not.toEqual(natal.months.map((cell) => cell.tenGod));
  });
});

describe('fortune context', () => {
  const monthsOf = (year: number) => fortune.fortuneMonths('戊', year);
  const monthNamed = (year: number, label: string) => monthsOf(year).find((cell) => cell.label === label) as FortuneCell;

  it.each([
    ['大雪 ends the day before the following January’s 小寒', 2024, '大雪', '2025-01-04'],
    ['the January 小寒 ends the day before 立春', 2024, '小寒', '2024-02-03'],
    ['立春 ends the day before 惊蛰', 2025, '立春', '2025-03-04'],
  ])('%s', (_case, year, label, end) => {
    expect(solarMonthEnd(monthNamed(year, label), monthsOf)).toBe(end);
  });

  const levelsWith = (overrides: Partial<LuckLevels>): LuckLevels => ({
    decades: [{ id: 'd', level: 'decade', label: '2020', pillarLabel: '大运', ganZhi: '甲子', stem: '甲', branch: '子', tenGod: '七杀', startYear: 2020, endYear: 2029 }],
    years: [{ id: 'y', level: 'year', label: '2024', pillarLabel: '流年', ganZhi: '甲辰', stem: '甲', branch: '辰', tenGod: '七杀', year: 2024 }],
    months: [monthNamed(2024, '大雪')],
    days: [{ id: 'x', level: 'day', label: '12/8', pillarLabel: '流日', ganZhi: '乙丑', stem: '乙', branch: '丑', tenGod: '正官', dateTime: '2024-12-08 00:00:00', year: 2024 }],
    hours: [],
    indices: { decade: 0, year: 0, month: 0, day: 0, hour: 0 },
    ...overrides,
  });

  it('lists decade, year, month and day with their date ranges', () => {
    expect(fortuneContextFor(levelsWith({}), 'r1', monthsOf)).toEqual({
      recordId: 'r1',
      periods: [
        { level: 'dayun', ganZhi: '甲子', label: '2020', startDate: '2020-01-01', endDate: '2029-12-31', dateTime: '2020-01-01 00:00:00' },
        { level: 'liunian', ganZhi: '甲辰', label: '2024', startDate: '2024-01-01', endDate: '2024-12-31', dateTime: '2024-01-01 00:00:00' },
        { level: 'liuyue', ganZhi: '丙子', label: '大雪', startDate: '2024-12-06', endDate: '2025-01-04', dateTime: '2024-12-06 23:17:03' },
        { level: 'liuri', ganZhi: '乙丑', label: '12/8', startDate: '2024-12-08', endDate: '2024-12-08', dateTime: '2024-12-08 00:00:00' },
      ],
    });
  });

  it.each([
    ['no decade', { decades: [] }, null],
    ['no year', { years: [] }, null],
    ['no month or day', { months: [], days: [] }, ['dayun', 'liunian']],
  ])('with %s', (_case, overrides, levels) => {
    const context = fortuneContextFor(levelsWith(overrides), 'r1', monthsOf);
    expect(context?.periods.map((period) => period.level) ?? null).toEqual(levels);
  });
});

describe('selection and labels', () => {
  const column = { pillar: decoratePillar('戊', record.pillars[0]!, '', null), pillarIndex: 0, natal: true };
  const selection = { column, recordId: 'r1', columnLabel: 'Year pillar', rowLabel: 'Stem', value: '乙', displayValue: '乙' };

  it.each([
    ['the ten god alone', 'tenGod', '正官', 'Year pillar · 正官', 'tenGod', 'tenGod-0'],
    ['the row and the value', 'stem', '乙', 'Year pillar · Stem 乙', 'stem', 'stem-0'],
    ['the shensha row with its kind', 'shensha', '天乙贵人', 'Year pillar · Stem 天乙贵人', 'shenSha', 'shensha-0'],
  ] as const)('labels a cell with %s', (_case, row, displayValue, label, kind, key) => {
    expect(cellInspection({ ...selection, row, displayValue })).toMatchObject({ label, kind, key, pillarIndex: 0, recordId: 'r1' });
  });

  it.each([
    ['server', 'canvas.serverData'],
    ['loading', 'canvas.syncing'],
    ['demo', 'canvas.demoData'],
    ['empty', 'canvas.demoData'],
  ])('names the source %s', (source, key) => {
    expect(sourceLabelKey(source)).toBe(key);
  });

  it.each([
    [{ isSolarTime: true, isDST: true }, 'canvas.trueSolarTime'],
    [{ isSolarTime: false, isDST: true }, 'canvas.dstAdjusted'],
    [{ isSolarTime: false, isDST: false }, 'canvas.standardTime'],
  ])('badges %o as %s', (flags, key) => {
    expect(timeStandardKey(flags)).toBe(key);
  });
});
