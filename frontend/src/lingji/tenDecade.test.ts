import { describe, expect, it } from 'vitest';
import { pinTimeZone } from './testZone';
import type { ChartRecord } from '../bazi/engine/types';
import { buildKlineSaveInput, buildTenDecadeInput, validDecadeList, type DecadeEntry } from './tenDecade';

pinTimeZone('Asia/Shanghai');

function chart(overrides: Partial<ChartRecord> = {}): ChartRecord {
  return {
    id: 'r1',
    serverId: 42,
    isDefault: false,
    name: '  林月  ',
    gender: '女',
    bazi: '庚午 壬午 甲寅 己巳',
    pillars: [],
    birthTime: null,
    birthTimezone: 'Asia/Shanghai',
    birthDate: '1990-06-18 10:00',
    birthPlace: '—',
    birthLatitude: null,
    birthLongitude: null,
    isDST: false,
    isSolarTime: false,
    isSouth: false,
    isUnknownTime: false,
    solarTime: null,
    lunarDate: '—',
    category: 'default',
    relation: 'default',
    note: null,
    tags: [],
    status: 'ready',
    updatedAt: '2024-01-01T00:00:00.000Z',
    ...overrides,
  };
}

function decadesOf(record: ChartRecord): DecadeEntry[] {
  const built = buildTenDecadeInput(record);
  if (!('input' in built)) throw new Error(`refused: ${built.error}`);
  return built.input.dayunList;
}

describe('buildTenDecadeInput', () => {
  it('takes the mark a nameless record shows for no name', () => {
    expect(buildTenDecadeInput(chart({ name: '—' }))).toEqual({ error: 'invalidProfile' });
  });

  it('builds the person and ten decades of a luck start at nominal age 5', () => {
    const built = buildTenDecadeInput(chart(), '  何时遇见稳定的伴侣？ ');
    expect('input' in built).toBe(true);
    if (!('input' in built)) return;
    const { personInfo, dayunList, userMessage } = built.input;
    expect(Object.keys(personInfo)).toEqual(['bazi', 'baziId', 'birthTime', 'gender', 'isSolarTime', 'mingGong', 'nickname']);
    expect(personInfo).toMatchObject({
      bazi: '庚午壬午甲寅己巳',
      baziId: 42,
      // China kept summer time in 1990: 10:00 was UTC+9.
      birthTime: '1990-06-18T01:00:00.000Z',
      gender: 'female',
      isSolarTime: false,
      nickname: '林月',
    });
    expect(personInfo.mingGong).toMatch(/^[甲乙丙丁戊己庚辛壬癸][子丑寅卯辰巳午未申酉戌亥]$/);
    expect(userMessage).toBe('何时遇见稳定的伴侣？');
    expect(dayunList.map((d) => [d.startYear, d.endYear, d.age])).toEqual([
      [1990, 1993, 1],
      [1994, 2003, 5],
      [2004, 2013, 15],
      [2014, 2023, 25],
      [2024, 2033, 35],
      [2034, 2043, 45],
      [2044, 2053, 55],
      [2054, 2063, 65],
      [2064, 2073, 75],
      [2074, 2083, 85],
    ]);
    expect(dayunList[0]?.ganZhi).toBe('');
    // A woman with a yang year stem runs backwards from the month pillar 壬午.
    expect(dayunList.slice(1, 4).map((d) => d.ganZhi)).toEqual(['辛巳', '庚辰', '己卯']);
    const first = dayunList[0]!;
    expect(first.liuNianList.map((y) => y.year)).toEqual([1990, 1991, 1992, 1993]);
    expect(first.liuNianList.map((y) => y.ganZhi)).toEqual(['庚午', '辛未', '壬申', '癸酉']);
    // Minor luck starts one step past the hour pillar 己巳, backwards: 戊辰 at birth.
    expect(first.liuNianList[0]?.xiaoYun).toBe('戊辰');
    expect(first.liuNianList[1]?.xiaoYun).toBe('丁卯');
    for (const decade of dayunList) {
      expect(decade.year).toBe(decade.startYear);
      expect(decade.liuNianList).toHaveLength(decade.endYear - decade.startYear + 1);
    }
  });

  it.each([
    ['an unknown hour', { isUnknownTime: true }],
    ['an empty name', { name: '   ' }],
    ['a name of 81 characters', { name: 'a'.repeat(81) }],
    ['a chart of seven characters', { bazi: '庚午壬午甲寅己' }],
    ['a birth date without a time', { birthDate: '1990-06-18' }],
    ['a false date', { birthDate: '1990-02-30 10:00' }],
    ['a luck start at nominal age 1', { birthDate: '1990-06-05 10:00', bazi: '庚午辛巳辛丑癸巳', gender: '男' }],
  ] as const)('refuses %s as invalidProfile', (_name, overrides) => {
    expect(buildTenDecadeInput(chart(overrides as Partial<ChartRecord>))).toEqual({ error: 'invalidProfile' });
  });

  it('answers messageTooLong before any other check, and drops a blank question', () => {
    const long = 'x'.repeat(201);
    expect(buildTenDecadeInput(chart({ isUnknownTime: true }), long)).toEqual({ error: 'messageTooLong' });
    const fits = buildTenDecadeInput(chart(), `${'x'.repeat(200)} `);
    expect('input' in fits && fits.input.userMessage?.length).toBe(200);
    const blank = buildTenDecadeInput(chart(), '   ');
    expect('input' in blank && 'userMessage' in blank.input).toBe(false);
  });

  it.each([0, null])('leaves baziId out for server id %s', (serverId) => {
    const built = buildTenDecadeInput(chart({ serverId }));
    expect('input' in built && 'baziId' in built.input.personInfo).toBe(false);
  });

  it('holds the decades to the contiguous ten-year rule', () => {
    const good = decadesOf(chart());
    expect(validDecadeList(good)).toBe(true);
    // A luck start above nominal age 11 stretches the first decade past ten years.
    const first = good[0]!;
    const stretched = { ...first, endYear: first.startYear + 10 };
    stretched.liuNianList = Array.from({ length: 11 }, (_, j) => ({ ganZhi: '甲子', xiaoYun: '乙丑', year: first.startYear + j }));
    const gapped = good.map((d, i) => (i === 1 ? { ...d, startYear: d.startYear + 1, year: d.startYear + 1 } : d));
    expect(validDecadeList([stretched, ...good.slice(1)])).toBe(false);
    expect(validDecadeList(gapped)).toBe(false);
    expect(validDecadeList(good.slice(0, 9))).toBe(false);
  });

  it('reads the luck direction from the cleaned chart', () => {
    expect(decadesOf(chart({ bazi: ' 庚午壬午甲寅己巳' }))).toEqual(decadesOf(chart()));
  });
});

describe('buildKlineSaveInput', () => {
  it('gives the same person and decades without a question', () => {
    const taohua = buildTenDecadeInput(chart(), '问题');
    const kline = buildKlineSaveInput(chart());
    if (!('input' in taohua) || !('input' in kline)) throw new Error('refused');
    expect(Object.keys(kline.input)).toEqual(['dayunList', 'personInfo']);
    expect(kline.input.dayunList).toEqual(taohua.input.dayunList);
    expect(kline.input.personInfo).toEqual(taohua.input.personInfo);
    expect(buildKlineSaveInput(chart({ isUnknownTime: true }))).toEqual({ error: 'invalidProfile' });
  });
});
