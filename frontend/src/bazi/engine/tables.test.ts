import lunarJavascript from 'lunar-javascript';
import { describe, expect, it } from 'vitest';
import { GROWTH_PHASE_KO, SOUND_ELEMENT_KO } from '../../i18n/terms';
import { decoratePillar } from './decorate';
import { SHEN_SHA_TABLES } from './shensha';
import {
  BRANCHES,
  CLASH_BRANCH,
  elementOf,
  GROWTH_STAGES,
  growthStageOf,
  HIDDEN_STEMS,
  NA_YIN_TABLE,
  naYinOf,
  seasonStrength,
  SEXAGENARY_CYCLE,
  STEMS,
  tenGodOf,
  voidBranchesOf,
} from './tables';

// The calendar library carries its own copies of these classical tables: an
// independent reference for the transcriptions here.
interface LibraryTables {
  LunarUtil: {
    SHI_SHEN: Record<string, string>;
    NAYIN: Record<string, string>;
    ZHI_HIDE_GAN: Record<string, string[]>;
    getXunKong(ganZhi: string): string;
  };
}
const { LunarUtil } = lunarJavascript as unknown as LibraryTables;

describe('ten gods', () => {
  it.each([
    ['甲', '庚', '七杀'],
    ['甲', '辛', '正官'],
    ['甲', '癸', '正印'],
    ['乙', '甲', '劫财'],
    ['甲', '甲', '比肩'],
    ['甲', '丙', '食神'],
    ['甲', '丁', '伤官'],
    ['甲', '戊', '偏财'],
    ['甲', '己', '正财'],
    ['甲', '壬', '偏印'],
  ])('tenGodOf(%s, %s) = %s', (dayStem, stem, tenGod) => {
    expect(tenGodOf(dayStem, stem)).toBe(tenGod);
  });

  it('agrees with the library for all hundred stem pairs', () => {
    for (const dayStem of STEMS) {
      for (const stem of STEMS) expect(tenGodOf(dayStem, stem), dayStem + stem).toBe(LunarUtil.SHI_SHEN[dayStem + stem]);
    }
  });

  it.each([
    ['', '甲'],
    ['甲', '子'],
    ['x', 'y'],
  ])('is "—" for (%s, %s)', (dayStem, stem) => {
    expect(tenGodOf(dayStem, stem)).toBe('—');
  });
});

describe('growth stages', () => {
  it.each([
    ['甲', '亥', '长生'],
    ['乙', '午', '长生'],
    ['乙', '巳', '沐浴'],
    ['辛', '子', '长生'],
    ['甲', '子', '沐浴'],
    ['丙', '午', '帝旺'],
    ['癸', '子', '临官'],
    ['庚', '丑', '墓'],
  ])('growthStageOf(%s, %s) = %s', (stem, branch, stage) => {
    expect(growthStageOf(stem, branch)).toBe(stage);
  });

  it('puts every stem at 临官 on its own 禄 branch', () => {
    for (const stem of STEMS) expect(growthStageOf(stem, SHEN_SHA_TABLES.lushen[stem] ?? ''), stem).toBe('临官');
  });

  it('walks the twelve stages forward for yang stems and backward for yin stems', () => {
    const start = BRANCHES.indexOf('亥');
    expect(BRANCHES.map((_, i) => growthStageOf('甲', BRANCHES[(start + i) % 12] ?? ''))).toEqual([...GROWTH_STAGES]);
    const yinStart = BRANCHES.indexOf('午');
    expect(BRANCHES.map((_, i) => growthStageOf('乙', BRANCHES[(yinStart - i + 12) % 12] ?? ''))).toEqual([...GROWTH_STAGES]);
  });

  it('is "—" for an unknown stem or branch', () => {
    expect(growthStageOf('—', '子')).toBe('—');
    expect(growthStageOf('甲', '—')).toBe('—');
  });
});

describe('void branches', () => {
  it.each([
    ['甲', '子', '戌亥'],
    ['甲', '戌', '申酉'],
    ['癸', '亥', '子丑'],
    ['—', '子', '—'],
  ])('voidBranchesOf(%s, %s) = %s', (stem, branch, voids) => {
    expect(voidBranchesOf(stem, branch)).toBe(voids);
  });

  it('agrees with the library for all sixty pairs', () => {
    for (const pair of SEXAGENARY_CYCLE) {
      expect(voidBranchesOf(pair[0] ?? '', pair[1] ?? ''), pair).toBe(LunarUtil.getXunKong(pair));
    }
  });
});

describe('na yin, hidden stems, elements', () => {
  it('pairs the thirty na yin names with consecutive pairs of the cycle', () => {
    expect(NA_YIN_TABLE.flatMap(([first, second]) => [first, second])).toEqual(SEXAGENARY_CYCLE);
  });

  it('agrees with the library for all sixty pairs but the 甲辰 乙巳 name it writes 覆灯火', () => {
    const variants: Record<string, string> = { 甲辰: '佛灯火', 乙巳: '佛灯火' };
    for (const pair of SEXAGENARY_CYCLE) expect(naYinOf(pair), pair).toBe(variants[pair] ?? LunarUtil.NAYIN[pair]);
    expect(naYinOf('甲丑')).toBe('—');
  });

  it('has a Korean reading for every na yin name and growth stage', () => {
    for (const [, , name] of NA_YIN_TABLE) expect(SOUND_ELEMENT_KO.has(name), name).toBe(true);
    for (const stage of GROWTH_STAGES) expect(GROWTH_PHASE_KO.has(stage), stage).toBe(true);
  });

  it('lists the hidden stems of every branch as the library does, 巳 in the order 丙 戊 庚', () => {
    for (const branch of BRANCHES) {
      const expected = branch === '巳' ? ['丙', '戊', '庚'] : LunarUtil.ZHI_HIDE_GAN[branch];
      expect(HIDDEN_STEMS[branch], branch).toEqual(expected);
    }
  });

  it.each([
    ['甲', '木'],
    ['丁', '火'],
    ['己', '土'],
    ['辛', '金'],
    ['癸', '水'],
    ['子', '水'],
    ['丑', '土'],
    ['寅', '木'],
    ['巳', '火'],
    ['酉', '金'],
    ['—', '土'],
    ['constructor', '土'],
  ])('elementOf(%s) = %s', (character, element) => {
    expect(elementOf(character)).toBe(element);
  });

  it('pairs every branch with the one six places away', () => {
    BRANCHES.forEach((branch, i) => expect(CLASH_BRANCH[branch]).toBe(BRANCHES[(i + 6) % 12]));
  });
});

describe('seasonal strength', () => {
  const chartWithMonth = (branch: string) => ({ pillars: [{ branch: '子' }, { branch }] });

  it.each([
    ['寅', '木旺 火相 水休 金囚 土死'],
    ['午', '火旺 土相 木休 水囚 金死'],
    ['辰', '土旺 金相 火休 木囚 水死'],
    ['酉', '金旺 水相 土休 火囚 木死'],
    ['子', '水旺 木相 金休 土囚 火死'],
    ['—', '土旺 金相 火休 木囚 水死'],
  ])('month branch %s: %s', (branch, expected) => {
    const text = seasonStrength(chartWithMonth(branch))
      .map(({ element, label }) => element + label)
      .join(' ');
    expect(text).toBe(expected);
  });

  it('reads an empty chart as an earth month', () => {
    expect(seasonStrength({ pillars: [] })[0]).toEqual({ element: '土', label: '旺' });
  });
});

describe('decoratePillar', () => {
  const cell = { stem: '庚', branch: '辰', element: '金', label: '日柱', tenGod: '日主' };

  it('adds what the chart table shows for one column', () => {
    expect(decoratePillar('庚', cell, '', { bazi: '甲子丙寅庚辰丁亥', pillarIndex: 3 })).toEqual({
      ...cell,
      branchElement: '土',
      growth: '养',
      hiddenStems: [
        { stem: '戊', element: '土', tenGod: '偏印' },
        { stem: '乙', element: '木', tenGod: '正财' },
        { stem: '癸', element: '水', tenGod: '伤官' },
      ],
      melodicElement: '白蜡金',
      selfSeat: '养',
      shenSha: expect.arrayContaining(['魁罡']),
      timeframe: '',
      voidBranches: '申酉',
    });
  });

  it('reads the growth row from the reference day stem and the self seat from the column or a pivot', () => {
    const decorated = decoratePillar('甲', cell, '2024', { bazi: '', pillarIndex: 5, selfSeatStem: '乙' });
    expect(decorated.growth).toBe('衰');
    expect(decorated.selfSeat).toBe('冠带');
    expect(decorated.hiddenStems.map((hidden) => hidden.tenGod)).toEqual(['偏财', '劫财', '正印']);
    expect(decorated.timeframe).toBe('2024');
  });

  it('has no shensha without a context and survives a blank cell', () => {
    expect(decoratePillar('甲', cell, '').shenSha).toEqual([]);
    const blank = decoratePillar('甲', { stem: '—', branch: '—', element: '木', label: '时柱', tenGod: '—' }, '');
    expect(blank).toMatchObject({ branchElement: '土', growth: '—', hiddenStems: [], melodicElement: '—', voidBranches: '—' });
  });
});
