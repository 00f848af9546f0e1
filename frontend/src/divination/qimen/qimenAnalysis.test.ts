import { describe, expect, it } from 'vitest';
import { analyseQimen, isFiveNotMeet, keYingOf, levelOf, relationOf, type AnalysisInput } from './qimenAnalysis';
import { COMBINATIONS, PALACES, type Palace } from './qimenTables';

const each = (value: string): Record<Palace, string> => Object.fromEntries(PALACES.map((p) => [p, value])) as Record<Palace, string>;

/** A quiet chart: no doors, gods or stars, the same stems everywhere unless set. */
function chart(overrides: Partial<AnalysisInput> = {}): AnalysisInput {
  return {
    siZhu: { day: '乙丑', time: '丁丑' },
    xunShou: '己',
    tianPan: each('戊'),
    diPan: each('戊'),
    jiuXing: each(''),
    baMen: each(''),
    baShen: each(''),
    anGan: each(''),
    zhiFuGong: '1',
    zhiShiGong: '1',
    kongWangGong: [],
    maStar: { zhi: '', gong: '' },
    ...overrides,
  };
}

const palace1 = (extra: Partial<AnalysisInput> = {}) =>
  chart({
    baMen: { ...each(''), 1: '休门' },
    baShen: { ...each(''), 1: '值符' },
    jiuXing: { ...each(''), 1: '天心' },
    tianPan: { ...each('戊'), 1: '丙' },
    ...extra,
  });

describe('palace scores', () => {
  it('adds door, god, star, door relation and combination', () => {
    const entry = analyseQimen(palace1(), '综合').jiuGongAnalysis['1'];
    expect(entry).toMatchObject({ xingGongRel: '生出', menGongRel: '比和', score: 5, jiXiong: 'da_ji', jiXiongText: '大吉', keYing: { name: '飞鸟跌穴', jiXiong: 'ji' } });
    expect(entry.explain).toBe(
      '坎宫主水，关乎事业、财源、流动、隐秘。 天心(武曲)入宫，主决断、医药、果决。 休门临宫，吉门，主休养安宁，宜休息谒贵。 值符临宫，贵神，主贵人福庆。 天盘丙加地盘戊，为「飞鸟跌穴」(吉)，木火相生，百事洞彻。 星生宫，泄气耗力。 门与宫比和，气势相通。 综断此宫大吉，可主动进取。',
    );
  });
  it('halves a void palace', () => {
    const entry = analyseQimen(palace1({ kongWangGong: ['1', '1'] }), '综合').jiuGongAnalysis['1'];
    expect([entry.score, entry.jiXiong, entry.kongWang]).toEqual([2.5, 'da_ji', true]);
    expect(entry.explain).toContain('此宫值空亡');
  });
  it('presses a metal door in a wood palace', () => {
    const entry = analyseQimen(chart({ baMen: { ...each(''), 3: '惊门' }, tianPan: each('戊') }), '综合').jiuGongAnalysis['3'];
    // −1 xiong door, −2 pressure, −1.5 青龙伏吟.
    expect([entry.menPo, entry.menGongRel, entry.score, entry.jiXiong]).toEqual([true, '克出', -4.5, 'da_xiong']);
    expect(entry.explain).toContain('门迫(门克宫)，吉门减力、凶门更凶。');
  });
  it('reads the center as a 伏吟 combination without star, door or god', () => {
    const entry = analyseQimen(chart(), '综合').jiuGongAnalysis['5'];
    expect(entry).toMatchObject({ xing: '', men: '', shen: '', score: -1.5, keYing: { name: '青龙伏吟' } });
  });
  it.each([
    [2.5, 'da_ji'], [2.4, 'xiao_ji'], [1, 'xiao_ji'], [0.5, 'ping'], [-0.9, 'ping'], [-1, 'xiao_xiong'], [-2.4, 'xiao_xiong'], [-2.5, 'da_xiong'],
  ] as const)('a score of %d is %s', (score, level) => {
    expect(levelOf(score)).toBe(level);
  });
});

describe('stem combinations', () => {
  it('holds all 81 pairs with an explanation', () => {
    expect(COMBINATIONS.size).toBe(81);
    for (const combination of COMBINATIONS.values()) expect(combination.explain).not.toBe('');
    expect(COMBINATIONS.get('戊丙')).toEqual({ name: '青龙返首', verdict: 'ji', explain: '大吉大利，唯无吉门则吉事成凶' });
    expect(COMBINATIONS.get('庚丙')).toEqual({ name: '太白入荧', verdict: 'ping', explain: '占贼必来，为主破财' });
    expect(COMBINATIONS.get('癸癸')).toEqual({ name: '天网四张', verdict: 'xiong', explain: '行人失伴，不可谋为' });
  });
  it('reads 甲 as 戊', () => {
    expect(keYingOf('甲', '丙')?.name).toBe('青龙返首');
    expect(keYingOf('', '丙')).toBeNull();
  });
  it.each([
    ['jin', 'shui', '生出'], ['shui', 'jin', '生入'], ['mu', 'tu', '克出'], ['tu', 'mu', '克入'], ['huo', 'huo', '比和'], [undefined, 'huo', ''],
  ] as const)('%s to %s is %s', (a, b, relation) => {
    expect(relationOf(a, b)).toBe(relation);
  });
});

describe('patterns', () => {
  it('lists 三奇得使 and absorbs a flawed combination', () => {
    // 乙 over 辛 (青龙逃走) with 辛 the decade's instrument: only the pattern, read as 吉.
    const c = chart({ siZhu: { day: '乙丑', time: '乙未' }, xunShou: '辛', tianPan: { ...each('戊'), 2: '乙', 9: '丙', 5: '戊' }, diPan: { ...each('壬'), 2: '辛', 9: '戊' } });
    const geju = analyseQimen(c, '综合').geju;
    expect(geju.find((g) => g.gong === '2')).toMatchObject({ kind: 'deshiWeiCi', name: '三奇得使', jiXiong: 'ji', benXun: '甲午' });
    expect(geju.find((g) => g.gong === '2')?.explain).toBe('坤宫乙奇得地盘辛仪之使(辛为本旬甲午直符所乘之仪)：本为「青龙逃走」之微疵，得本旬直符同临，转作吉论，可用之而吉。');
    expect(geju.some((g) => g.name === '青龙逃走')).toBe(false);
    // 丙 over 戊 is notable but 戊 is not this decade's instrument.
    expect(geju.find((g) => g.gong === '9')).toMatchObject({ kind: 'keying', name: '飞鸟跌穴', explain: '离宫天盘丙加地盘戊：木火相生，百事洞彻' });
  });
  it('lists the punishment and the tomb of the heaven stem', () => {
    const geju = analyseQimen(chart({ tianPan: { ...each('丁'), 3: '戊', 6: '丙' }, diPan: each('丁') }), '综合').geju;
    expect(geju.filter((g) => g.kind === 'jixing')).toEqual([{ name: '六仪击刑', jiXiong: 'xiong', explain: '天盘戊仪加临震宫犯地支相刑，主刑伤、官非、疾病。', kind: 'jixing', gong: '3', gongName: '震', tianGan: '戊' }]);
    expect(geju.filter((g) => g.kind === 'rumu').map((g) => g.explain)).toEqual(['丙奇入乾宫之墓，吉不吉、凶不凶，所主之事无力、宜静。']);
  });
  it.each([
    ['庚', '甲', true], ['辛', '甲', false], ['辛', '乙', true], ['甲', '戊', true], ['丙', '丙', false],
  ] as const)('hour %s over day %s: 五不遇时 %s', (hour, day, listed) => {
    expect(isFiveNotMeet(hour, day)).toBe(listed);
    const geju = analyseQimen(chart({ siZhu: { day: `${day}子`, time: `${hour}子` } }), '综合').geju;
    expect(geju.some((g) => g.kind === 'wubuyu')).toBe(listed);
  });
  it('lists 九星反吟 when every star sits opposite its home', () => {
    const stars = { ...each(''), 9: '天蓬', 8: '禽芮', 7: '天冲', 6: '天辅', 4: '天心', 3: '天柱', 2: '天任', 1: '天英' };
    expect(analyseQimen(chart({ jiuXing: stars }), '综合').geju.map((g) => g.kind)).toContain('fanyin');
  });
});

describe('purpose analysis', () => {
  it('finds 玄武 for a lost object', () => {
    const c = chart({ baShen: { ...each(''), 4: '玄武' } });
    const { analysis, jiuGongAnalysis } = analyseQimen(c, '失物');
    expect(analysis.yongShen).toEqual({
      name: '玄武', gong: '4', gongName: '巽', direction: '东南', jiXiong: jiuGongAnalysis['4'].jiXiong, jiXiongText: jiuGongAnalysis['4'].jiXiongText,
      matter: '失物', tip: '失物盗贼看玄武所临之宫；其方位为线索所在。',
    });
    expect(analysis.suggestions.some((s) => s.startsWith('【用神】失物取玄武为用，落东南方(巽宫)'))).toBe(true);
  });
  it('has no useful god for 综合 and writes the suggestions in order', () => {
    const { analysis } = analyseQimen(palace1({ zhiShiGong: '1' }), '');
    expect(analysis.yongShen).toBeNull();
    expect(analysis.bestGong).toBe('1');
    expect(analysis.suggestions).toEqual([
      '【值符】主事之贵，落正北方(坎宫)，该宫大吉。可借此宫之势主动进取。',
      '【值使】主事之门，同落正北方(坎宫)，该宫大吉。',
      '全盘最有利在正北方(坎宫，大吉)，可多往此方位用事。',
      '本盘见吉格：飞鸟跌穴，可借势而为。',
      '本盘见凶格：青龙伏吟、六仪击刑，所涉之事尤须谨慎。',
    ]);
  });
  it('takes the horse star for travel when no 开门 is on the board', () => {
    const { analysis } = analyseQimen(chart({ maStar: { zhi: '申', gong: '2' } }), '出行');
    expect(analysis.yongShen).toMatchObject({ name: '驿马', gong: '2', gongName: '坤' });
  });
});
