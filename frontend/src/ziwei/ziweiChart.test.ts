import { describe, expect, it } from 'vitest';
import {
  BRANCH_ORDER,
  PALACE_GRID,
  buildZiweiChart,
  normalizedPalaceName,
  parseAnalysisDate,
  parseZiweiBirthDate,
  relationshipBranches,
  relationshipLines,
  starTransformation,
  todayDateKey,
  transformationTargets,
  ziweiTimeIndex,
  type ZiweiChart,
} from './ziweiChart';

// 1990-05-17 11:30, male: born in a 庚 year; the 辰 palace has stem 庚 and holds 武曲 (庚 → 武曲 权).
const NOON = parseAnalysisDate('2026-02-15');
const CHART = buildZiweiChart(NOON, '1990-05-17 11:30', 'forward', '男');

function codeOf(run: () => unknown): string | undefined {
  try {
    run();
  } catch (error) {
    return (error as { code?: string }).code;
  }
  return undefined;
}

function branchOf(chart: ZiweiChart, star: string): string {
  const palace = chart.palaces.find((item) => [...item.majorStars, ...item.minorStars].some((entry) => entry.name === star));
  return palace?.earthlyBranch ?? '';
}

describe('birth texts and time indexes', () => {
  it.each([
    ['2000-02-29 12:30', { year: 2000, month: 2, day: 29, hour: 12 }],
    ['2000-02-29T12:30:15.250', { year: 2000, month: 2, day: 29, hour: 12 }],
    ['  1900-01-01 00:00  ', { year: 1900, month: 1, day: 1, hour: 0 }],
  ])('accepts %s', (text, parts) => expect(parseZiweiBirthDate(text)).toEqual(parts));

  it.each(['2023-02-29 12:30', '1899-12-31 10:00', '2100-01-01 00:00', '2000-01-01 24:00', '2000-04-31 10:00', '2000-01-01 10:60', '2000-1-1 10:00', '', '2000-01-01'])(
    'refuses %j',
    (text) => expect(codeOf(() => parseZiweiBirthDate(text))).toBe('INVALID_ZIWEI_BIRTH_DATE'),
  );

  it.each([
    [0, 0],
    [1, 1],
    [2, 1],
    [3, 2],
    [12, 6],
    [22, 11],
    [23, 12],
  ])('hour %i is time index %i', (hour, index) => expect(ziweiTimeIndex(hour)).toBe(index));

  it.each([-1, 24, 1.5, Number.NaN])('hour %s is refused', (hour) => expect(codeOf(() => ziweiTimeIndex(hour))).toBe('INVALID_ZIWEI_HOUR'));
});

describe('analysis dates', () => {
  it('reads a day at local noon and writes it back as a key', () => {
    const date = parseAnalysisDate('2024-02-29');
    expect([date.getFullYear(), date.getMonth(), date.getDate(), date.getHours()]).toEqual([2024, 1, 29, 12]);
    expect(todayDateKey(date)).toBe('2024-02-29');
    expect(todayDateKey(new Date(2026, 0, 5, 23, 59))).toBe('2026-01-05');
  });

  it.each(['', '2023-02-29', '2024-13-01', '2024-1-01', 'today'])('refuses %j', (text) =>
    expect(codeOf(() => parseAnalysisDate(text))).toBe('INVALID_ZIWEI_ANALYSIS_DATE'),
  );

  it('a chart refuses an invalid analysis date and an invalid birth', () => {
    expect(codeOf(() => buildZiweiChart(new Date(Number.NaN), '1990-05-17 11:30', 'forward', '男'))).toBe('INVALID_ZIWEI_ANALYSIS_DATE');
    expect(codeOf(() => buildZiweiChart(NOON, '1899-12-31 10:00', 'forward', '男'))).toBe('INVALID_ZIWEI_BIRTH_DATE');
  });
});

describe('the chart model', () => {
  it('projects the astrolabe in Simplified Chinese', () => {
    expect(CHART).toMatchObject({ chineseDate: '庚午 辛巳 壬午 丙午', gender: '男', time: '午时', fiveElementsClass: '土五局', soul: '巨门' });
    expect(CHART.palaces).toHaveLength(12);
    expect(CHART.palaces.map((palace) => palace.index)).toEqual([...Array(12).keys()]);
    const first = CHART.palaces[0]!;
    expect(first).toMatchObject({ earthlyBranch: '寅', heavenlyStem: '戊', decadal: { min: 35, max: 44 } });
    expect(first.majorStars[0]).toEqual({ brightness: '庙', name: '七杀', scope: 'origin', type: 'major' });
  });

  it('never names the friends palace 仆役', () => {
    expect(normalizedPalaceName('仆役')).toBe('交友');
    expect(normalizedPalaceName('命宫')).toBe('命宫');
    const names = [
      ...CHART.palaces.map((palace) => palace.name),
      ...[CHART.horoscope.decadal, CHART.horoscope.yearly, CHART.horoscope.monthly].flatMap((period) => period.palaceNames),
    ];
    expect(names).not.toContain('仆役');
    expect(CHART.palaces.filter((palace) => palace.name === '交友')).toHaveLength(1);
  });

  it('holds the three periods of the analysis date', () => {
    const { decadal, yearly, monthly } = CHART.horoscope;
    expect(yearly).toMatchObject({ heavenlyStem: '乙', earthlyBranch: '巳', mutagen: ['天机', '天梁', '紫微', '太阴'] });
    for (const period of [decadal, yearly, monthly]) {
      expect(period.palaceNames).toHaveLength(12);
      expect(period.stars).toHaveLength(12);
    }
  });

  it('late Zi: hour 23 belongs to the next day only under the forward rule', () => {
    const forward = buildZiweiChart(NOON, '1990-05-17 23:30', 'forward', '男');
    const current = buildZiweiChart(NOON, '1990-05-17 23:30', 'current', '男');
    expect(forward.chineseDate.split(/\s+/)[2]).toBe('癸未');
    expect(current.chineseDate.split(/\s+/)[2]).toBe('壬午');
    // The setting is global in the library: a later forward chart is not left on "current".
    expect(buildZiweiChart(NOON, '1990-05-17 23:30', 'forward', '男').chineseDate).toBe(forward.chineseDate);
  });
});

describe('transformations', () => {
  it('甲 lists its four stars in order with their palaces', () => {
    expect(transformationTargets(CHART, '甲')).toEqual([
      { branch: branchOf(CHART, '廉贞'), transformation: '禄', star: '廉贞' },
      { branch: branchOf(CHART, '破军'), transformation: '权', star: '破军' },
      { branch: branchOf(CHART, '武曲'), transformation: '科', star: '武曲' },
      { branch: branchOf(CHART, '太阳'), transformation: '忌', star: '太阳' },
    ]);
    expect(transformationTargets(CHART, '子')).toEqual([]);
  });

  it('a year shows its own transformation over the natal one', () => {
    // Born 1999 (己: 武曲 禄); 2024 is a 甲 year, whose 科 is 武曲.
    const chart = buildZiweiChart(parseAnalysisDate('2024-06-15'), '1999-03-10 08:00', 'forward', '男');
    const wuqu = chart.palaces.flatMap((palace) => palace.majorStars).find((star) => star.name === '武曲')!;
    expect(wuqu.mutagen).toBe('禄');
    expect(starTransformation(wuqu)).toBe('禄');
    expect(starTransformation(wuqu, chart.horoscope.yearly)).toBe('科');
    expect(starTransformation({ name: '天府', scope: 'origin', type: 'major' }, chart.horoscope.yearly)).toBeUndefined();
  });
});

describe('relationship lines', () => {
  it('sanhe for 子 joins the trine and the opposite palace', () => {
    const lines = relationshipLines('庚', CHART, 'sanhe', '子');
    expect(lines.map((line) => [line.from, line.to, line.kind])).toEqual([
      ['子', '申', 'trine'],
      ['子', '辰', 'trine'],
      ['申', '辰', 'trine'],
      ['子', '午', 'opposite'],
    ]);
    expect(lines[0]).toEqual({ from: '子', to: '申', kind: 'trine', x1: 62.5, y1: 87.5, x2: 87.5, y2: 12.5 });
    expect([...relationshipBranches('庚', CHART, 'sanhe', '子')].sort()).toEqual(['午', '子', '申', '辰'].sort());
    expect(relationshipLines('庚', CHART, 'sanhe', '')).toEqual([]);
    expect(relationshipBranches('庚', CHART, 'sanhe', '')).toEqual(new Set());
  });

  it('flyStar marks a palace that transforms its own star and draws lines for the rest', () => {
    const lines = relationshipLines('庚', CHART, 'flyStar', '辰');
    const self = lines.filter((line) => line.kind === 'self-transformation');
    expect(self).toEqual([{ from: '辰', to: '辰', kind: 'self-transformation', hua: '权', x1: 12.5, y1: 37.5, x2: 12.5, y2: 37.5, labelX: 12.5, labelY: 30.5 }]);
    const others = lines.filter((line) => line.kind === 'fly-star');
    expect(others.map((line) => line.hua)).toEqual(['禄', '科', '忌']);
    for (const line of others) {
      expect(line.from).toBe('辰');
      // The label sits 16 % of the way back from the target.
      expect(line.labelX).toBeCloseTo(line.x2 + (line.x1 - line.x2) * 0.16);
      expect(line.labelY).toBeCloseTo(line.y2 + (line.y1 - line.y2) * 0.16);
    }
    expect(relationshipBranches('庚', CHART, 'flyStar', '辰')).toEqual(new Set(['辰', ...others.map((line) => line.to)]));
  });

  it('sihua shifts 权 and 科 2.6 units to either side of the centre line', () => {
    const lines = relationshipLines('庚', CHART, 'sihua', '');
    expect(lines.map((line) => line.hua)).toEqual(['禄', '权', '科', '忌']);
    for (const line of lines) {
      const [c1, r1] = PALACE_GRID[line.from]!;
      const [c2, r2] = PALACE_GRID[line.to]!;
      const a = { x: (c1 - 0.5) * 25, y: (r1 - 0.5) * 25 };
      const b = { x: (c2 - 0.5) * 25, y: (r2 - 0.5) * 25 };
      const length = Math.hypot(b.x - a.x, b.y - a.y);
      // Signed distance of the drawn start from the centre line, along the normal (−Δy, Δx).
      const offset = ((line.x1 - a.x) * -(b.y - a.y) + (line.y1 - a.y) * (b.x - a.x)) / length;
      expect(offset).toBeCloseTo({ 禄: 0, 权: 2.6, 科: -2.6, 忌: 0 }[line.hua!]);
      expect(line.to).toBe(BRANCH_ORDER[(BRANCH_ORDER.indexOf(line.from) + 6) % 12]);
      expect(line.labelX).toBeCloseTo(line.x1 + (line.x2 - line.x1) * 0.16);
    }
    expect(relationshipBranches('庚', CHART, 'sihua', '')).toEqual(new Set(lines.map((line) => line.from)));
  });
});
