import { describe, expect, it } from 'vitest';
import { SHEN_SHA_KO } from '../../i18n/terms';
import { SHEN_SHA_TABLES, shenShaFor } from './shensha';
import { BRANCHES, CLASH_BRANCH, SEXAGENARY_CYCLE } from './tables';

const at = (offset: number, branch: string) => BRANCHES[(BRANCHES.indexOf(branch as (typeof BRANCHES)[number]) + offset + 12) % 12];

describe('shensha tables', () => {
  it.each([
    ['tianyi', -1],
    ['sangmen', 2],
    ['diaoke', -2],
    ['pima', -3],
  ] as const)('%s is the branch %i places away', (name, offset) => {
    for (const branch of BRANCHES) expect(SHEN_SHA_TABLES[name][branch], branch).toBe(at(offset, branch));
  });

  it('puts 天喜 opposite 红鸾', () => {
    for (const branch of BRANCHES) {
      expect(SHEN_SHA_TABLES.tianxi[branch], branch).toBe(CLASH_BRANCH[SHEN_SHA_TABLES.hongluan[branch] ?? '']);
    }
  });

  it('gives 孤辰 and 寡宿 by seasonal group', () => {
    const groups: ReadonlyArray<readonly [string, string, string]> = [
      ['亥子丑', '寅', '戌'],
      ['寅卯辰', '巳', '丑'],
      ['巳午未', '申', '辰'],
      ['申酉戌', '亥', '未'],
    ];
    for (const [members, guchen, guashu] of groups) {
      for (const branch of members) {
        expect(SHEN_SHA_TABLES.guchen[branch], branch).toBe(guchen);
        expect(SHEN_SHA_TABLES.guashu[branch], branch).toBe(guashu);
      }
    }
  });

  it('has a Korean reading for every star it can name', () => {
    const everyStar = shenShaNames();
    expect(everyStar).toHaveLength(33);
    for (const name of everyStar) expect(SHEN_SHA_KO.has(name), name).toBe(true);
  });
});

// Every star that some column of some chart receives.
function shenShaNames(): string[] {
  const names = new Set<string>();
  const charts = ['庚戌丙寅庚辰乙丑', '甲子丙寅丙子乙丑', '癸巳甲子丁酉甲辰', '甲申壬申甲寅丁卯', '甲戌壬戌乙亥丙子'];
  for (const chart of charts) {
    for (const pair of SEXAGENARY_CYCLE) for (const position of [1, 2, 3, 4, 5]) shenShaFor(chart, pair, position).forEach((name) => names.add(name));
  }
  return [...names];
}

describe('shenShaFor', () => {
  // 毛泽东: 癸巳 甲子 丁酉 甲辰, each column worked out by hand from the tables.
  it.each([
    ['癸巳', 1, ['天德贵人', '空亡']],
    ['甲子', 2, []],
    ['丁酉', 3, ['天乙贵人', '太极贵人', '文昌贵人', '学堂', '将星', '福星贵人']],
    ['甲辰', 4, ['地网', '寡宿', '天喜', '空亡']],
  ])('lists the stars of %s (column %i) in rule order', (pair, position, stars) => {
    expect(shenShaFor('癸巳 甲子 丁酉 甲辰', pair, position)).toEqual(stars);
  });

  // Year YsYb, month MsMb, day DsDb as given; the hour does not matter.
  it.each([
    ['天德贵人: the month 寅 asks for 丁', '甲子丙寅甲子甲子', '丁卯', 5, '天德贵人'],
    ['月德贵人: the month 寅 asks for 丙', '甲子丙寅甲子甲子', '丙子', 5, '月德贵人'],
    ['天乙贵人: day stem 甲, branch 丑', '丙子丙寅甲子甲子', '丁丑', 5, '天乙贵人'],
    ['华盖: by the day branch 辰, any of 申子辰', '丙寅丙寅甲辰甲子', '丙子', 5, '华盖'],
    ['太极贵人: day stem 甲, branch 午', '丙寅丙寅甲辰甲子', '庚午', 5, '太极贵人'],
    ['驿马: year branch 申, branch 寅', '甲申丙寅乙卯甲子', '丙寅', 5, '驿马'],
    ['文昌贵人: year stem 甲, branch 巳', '甲申丙寅乙卯甲子', '己巳', 5, '文昌贵人'],
    ['魁罡: 庚辰 as the day', '甲子丙寅庚辰甲子', '庚辰', 3, '魁罡'],
    ['国印贵人: year stem 甲, branch 戌', '甲子丙寅乙卯甲子', '壬戌', 5, '国印贵人'],
    ['学堂: day stem 甲, pair 己亥', '丙子丙寅甲寅甲子', '己亥', 5, '学堂'],
    ['词馆: day stem 甲, pair 庚寅', '丙子丙寅甲寅甲子', '庚寅', 5, '词馆'],
    ['将星: year branch 子, branch 子', '甲子丙寅乙卯甲子', '丙子', 5, '将星'],
    ['金神: 乙丑 as the hour', '甲子丙寅乙卯乙丑', '乙丑', 4, '金神'],
    ['羊刃: day stem 甲, branch 卯', '丙子丙寅甲寅甲子', '丁卯', 5, '羊刃'],
    ['天罗: year branch 戌, branch 亥', '甲戌丙寅乙卯甲子', '乙亥', 5, '天罗'],
    ['地网: year branch 辰, branch 巳', '甲辰丙寅乙卯甲子', '乙巳', 5, '地网'],
    ['阴阳差错: 丙子 as the day', '甲子丙寅丙子甲子', '丙子', 3, '阴阳差错'],
    ['四废: day 甲寅 in a 申 month', '甲子壬申甲寅甲子', '甲寅', 3, '四废'],
    ['劫煞: year branch 子, branch 巳', '甲子丙寅乙卯甲子', '己巳', 5, '劫煞'],
    ['金舆: day stem 甲, branch 辰', '丙子丙寅甲寅甲子', '戊辰', 5, '金舆'],
    ['亡神: year branch 子, branch 亥', '甲子丙寅乙卯甲子', '乙亥', 5, '亡神'],
    ['桃花: year branch 子, branch 酉', '甲子丙寅乙卯甲子', '乙酉', 5, '桃花'],
    ['福星贵人: year stem 甲, branch 寅', '甲子丙寅乙卯甲子', '丙寅', 5, '福星贵人'],
    ['天医: month 寅, branch 丑', '甲子丙寅乙卯甲子', '乙丑', 5, '天医'],
    ['丧门: year branch 子, branch 寅', '甲子丙寅乙卯甲子', '丙寅', 5, '丧门'],
    ['吊客: year branch 子, branch 戌', '甲子丙寅乙卯甲子', '丙戌', 5, '吊客'],
    ['披麻: year branch 子, branch 酉', '甲子丙寅乙卯甲子', '乙酉', 5, '披麻'],
    ['孤辰: year branch 子, branch 寅', '甲子丙寅乙卯甲子', '丙寅', 5, '孤辰'],
    ['寡宿: year branch 子, branch 戌', '甲子丙寅乙卯甲子', '丙戌', 5, '寡宿'],
    ['红鸾: year branch 子, branch 卯', '甲子丙寅乙卯甲子', '丁卯', 5, '红鸾'],
    ['天喜: year branch 子, branch 酉', '甲子丙寅乙卯甲子', '乙酉', 5, '天喜'],
    ['禄神: day stem 甲, branch 寅', '丙子丙寅甲辰甲子', '丙寅', 5, '禄神'],
    ['空亡: year 甲子 leaves 戌亥 void', '甲子丙寅乙卯甲子', '甲戌', 5, '空亡'],
  ])('%s', (_name, bazi, pair, position, star) => {
    expect(shenShaFor(bazi, pair, position)).toContain(star);
  });

  it.each([
    ['魁罡 in the hour column', '甲子丙寅庚辰庚辰', '庚辰', 4, '魁罡'],
    ['魁罡 in a luck column', '甲子丙寅庚辰庚辰', '庚辰', 5, '魁罡'],
    ['金神 in a luck column', '甲子丙寅乙卯乙丑', '乙丑', 5, '金神'],
    ['阴阳差错 outside the day column', '甲子丙寅丙子丙子', '丙子', 4, '阴阳差错'],
    ['四废 in another month', '甲子丙寅甲寅甲子', '甲寅', 3, '四废'],
    ['华盖 when only the column branch would call for it', '甲子丙寅甲午甲子', '甲辰', 5, '华盖'],
  ])('no %s', (_name, bazi, pair, position, star) => {
    expect(shenShaFor(bazi, pair, position)).not.toContain(star);
  });

  it('marks every column with 丙 in a 寅 month as 月德贵人', () => {
    const bazi = '丙子庚寅丙午甲午';
    for (const pair of ['丙子', '丙午', '丙辰']) expect(shenShaFor(bazi, pair)).toContain('月德贵人');
    expect(shenShaFor(bazi, '庚寅')).not.toContain('月德贵人');
  });

  it.each([
    ['a chart shorter than 8 characters', '甲子丙寅庚辰', '庚辰'],
    ['a pair of one character', '甲子丙寅庚辰丁亥', '庚'],
    ['a pair of three characters', '甲子丙寅庚辰丁亥', '庚辰辰'],
  ])('gives nothing for %s', (_name, bazi, pair) => {
    expect(shenShaFor(bazi, pair, 3)).toEqual([]);
  });
});
