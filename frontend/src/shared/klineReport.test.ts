import { describe, expect, it } from 'vitest';
import { candleChartGeometry, candleColours, parseKlineReport } from './klineReport';

function decade(startYear: number, kline: Record<string, unknown> = {}, extra: Record<string, unknown> = {}) {
  return { startYear, endYear: startYear + 9, ganZhi: '甲子', kline, ...extra };
}

describe('parseKlineReport', () => {
  it('reads JSON text like the object and refuses what holds no decade', () => {
    const content = { dayunList: [decade(1990, { open: 40, close: 60 })] };
    expect(parseKlineReport(JSON.stringify(content))).toEqual(parseKlineReport(content));
    for (const bad of ['not json', 42, {}, [], null, '[1]', { dayunList: [{ ganZhi: '', startYear: 1990, endYear: 1999 }] }]) {
      expect(parseKlineReport(bad)).toBeNull();
    }
  });

  it.each([
    ['a fraction of one', 0.72, 72],
    ['a value above 100', 130, 100],
    ['a missing value', undefined, 50],
    ['a decimal text in the object', { value: '64.26' }, 64.3],
    ['a bare text', '64.26', 50],
  ] as [string, unknown, number][])('holds the life index for %s', (_name, lifeIndex, value) => {
    const model = parseKlineReport({ lifeIndex, dayunList: [decade(1990)] });
    expect(model?.lifeIndex.value).toBe(value);
  });

  it('takes the index from the object or the summary too', () => {
    expect(parseKlineReport({ lifeIndex: { value: 0.5, code: 'ABC' }, dayunList: [decade(1990)] })?.lifeIndex).toMatchObject({
      value: 50,
      code: 'ABC',
    });
    expect(parseKlineReport({ summary: { lifeIndex: 81 }, dayunList: [decade(1990)] })?.lifeIndex.value).toBe(81);
    // An index object without a value (only its change or code) leaves the figure to the summary.
    const cases: [unknown, number][] = [
      [{ code: 'ABC', change: 3 }, 81],
      [{ value: null }, 81],
      [{ value: 64 }, 64],
      [76, 76],
    ];
    for (const [lifeIndex, value] of cases) {
      expect(parseKlineReport({ lifeIndex, summary: { lifeIndex: 81 }, dayunList: [decade(1990)] })?.lifeIndex.value, JSON.stringify(lifeIndex)).toBe(value);
    }
  });

  it('fills candle defaults, drops broken decades and keeps the first ten', () => {
    const raw = Array.from({ length: 11 }, (_, i) => decade(1990 + i * 10, { open: i, close: i + 1 }));
    raw.splice(1, 0, { startYear: 2000, endYear: 1999, ganZhi: '乙丑' } as never);
    const model = parseKlineReport({ dayunList: [decade(1980), ...raw] });
    expect(model?.dayunList).toHaveLength(10);
    expect(model?.dayunList[0]).toMatchObject({ open: 50, close: 50, high: 50, low: 50, startAge: 1, endAge: 10 });
    expect(model?.dayunList[1]).toMatchObject({ startYear: 1990, startAge: 11 });
  });

  it('reads the second spelling and the nested decade list', () => {
    const model = parseKlineReport({
      klineData: {
        dayunKlines: [
          {
            start_year: 2001,
            end_year: 2010,
            gan_zhi: '丙寅',
            open: 30,
            close: 20,
            high: 10,
            liunianKlines: [{ year: 2001, gan_zhi: '辛巳', xiao_yun: '丁卯', age: -3 }, { year: 1700, ganZhi: '甲子' }],
          },
        ],
      },
    });
    expect(model?.dayunList[0]).toMatchObject({ ganZhi: '丙寅', high: 30, low: 20, startAge: 1 });
    expect(model?.dayunList[0]?.liunianList).toEqual([
      { open: 50, close: 50, high: 50, low: 50, year: 2001, age: 0, ganZhi: '辛巳', summary: '', xiaoYun: '丁卯' },
    ]);
  });

  it.each([
    ['a rise', 40, 60, 'up', 50],
    ['a fall', 80, 20, 'down', 75],
    ['a first close of 0', 0, 5, 'up', 500],
    ['no change', 50, 50, 'flat', 0],
  ])('derives the change for %s', (_name, first, last, direction, change) => {
    const model = parseKlineReport({ dayunList: [decade(1990, { close: first }), decade(2000, { close: last })] });
    expect(model?.lifeIndex).toMatchObject({ changeDirection: direction, change });
  });

  it('reads the text sections with their bounds', () => {
    const model = parseKlineReport({
      dayunList: [decade(1990)],
      summary: { coreMessage: ' 核心 ', peakPeriod: { period: '2030-2039', dayun: '甲子', score: 130 } },
      troughPeriod: { period: '' },
      keyInsights: { strengths: ['a', '', 3, 'b'], challenges: 'x' },
      lifePhaseSummary: { 青年: { score: -5, period: '20-30' }, bad: 'x' },
      created_at: '2025-01-01T00:00:00Z',
    });
    expect(model).toMatchObject({
      overallSummary: '核心',
      peakPeriod: { period: '2030-2039', dayun: '甲子', score: 100, description: '' },
      keyInsights: { strengths: ['a', 'b'], challenges: [], advice: [] },
      lifePhaseSummary: { 青年: { score: 0, period: '20-30', description: '' } },
      generatedAt: '2025-01-01T00:00:00Z',
    });
    expect(model?.troughPeriod).toBeUndefined();
  });
});

describe('candle chart', () => {
  it('gives one candle a 720-wide chart with one slot of 656', () => {
    const geometry = candleChartGeometry([{ open: 40, close: 60, high: 70, low: 30 }]);
    expect(geometry.width).toBe(720);
    expect(geometry.slot).toBe(656);
    expect(geometry.candles[0]?.centre).toBe(46 + 328);
    expect(geometry.right).toBe(702);
  });

  it('widens with the candles and places values in the plot', () => {
    const candles = Array.from({ length: 12 }, (_, i) => ({ open: 50, close: 50 + i, high: 60 + i, low: 40 }));
    const geometry = candleChartGeometry(candles);
    expect(geometry.width).toBe(76 + 64 * 12);
    // lo 40, hi 71, padding 3.72: the grid runs from the plot's bottom (226) to its top (20).
    expect(geometry.grid[0]?.y).toBeCloseTo(226);
    expect(geometry.grid[4]?.y).toBeCloseTo(20);
    expect(geometry.grid[0]?.label).toBe('36');
    expect(geometry.candles[0]?.bodyHeight).toBe(3);
    expect(geometry.candles[11]?.rangeHeight).toBe(22);
  });

  it('uses 0 to 100 with no candle', () => {
    const geometry = candleChartGeometry([]);
    expect(geometry.grid.map((g) => g.label)).toEqual(['-12', '19', '50', '81', '112']);
  });

  it.each([
    ['en', '#24955d'],
    ['th', '#24955d'],
    ['zh-Hans', '#c44738'],
    ['ja', '#c44738'],
  ])('colours rising candles for %s', (language, rise) => {
    expect(candleColours(language).rise).toBe(rise);
  });
});
