import { beforeAll, describe, expect, it } from 'vitest';
import { loadHexagramBook, type HexagramBook } from '../hexagramBook';
import { HEXAGRAM_BINARIES } from '../hexagramTable';
import { castingTimeFacts, voidBranches } from './castingTime';
import {
  PALACES,
  buildCast,
  coinLines,
  lineOfKind,
  liuyaoSaveInput,
  najiaChart,
  numberLines,
  palaceOf,
  recordLines,
  type CastLine,
  type LineKind,
} from './liuyao';

let zh: HexagramBook;
let en: HexagramBook;
beforeAll(async () => {
  zh = await loadHexagramBook('zh-Hans');
  en = await loadHexagramBook('en');
});

const lines = (...kinds: LineKind[]): CastLine[] => kinds.map(lineOfKind);
const young = (binaryTopFirst: string) => lines(...[...binaryTopFirst].reverse().map((b) => (b === '1' ? 'youngYang' : 'youngYin') as LineKind));
// A fixed time: 2024-04-23 12:00 local (甲辰年, day 丁丑? read from the calendar below).
const TIME = new Date(2024, 3, 23, 12, 0);

describe('casting lines', () => {
  it('reads the coin thresholds by the count of draws at most 0.5', () => {
    const cases: [number[], LineKind][] = [
      [[0.5, 0.5, 0.9], 'youngYang'],
      [[0.51, 0.9, 0.99], 'oldYin'],
      [[0.1, 0.2, 0.3], 'oldYang'],
      [[0.1, 0.7, 0.8], 'youngYin'],
    ];
    for (const [draws, kind] of cases) {
      const queue = [...draws, ...Array(15).fill(0.9)];
      expect(coinLines(() => queue.shift()!)[0]!.kind).toBe(kind);
    }
  });

  it('turns 9, 10 and 7 into 夬 moving on its first line and 大过', () => {
    const cast = buildCast(numberLines(9, 10, 7), zh);
    expect(cast.lower.name).toBe('乾');
    expect(cast.upper.name).toBe('兑');
    expect(cast.base).toMatchObject({ binary: '011111', number: 43, name: '泽天夬' });
    expect(cast.lines[0]!.kind).toBe('oldYang');
    expect(cast.movingLines).toEqual([1]);
    expect(cast.changed).toMatchObject({ binary: '011110', number: 28, name: '泽风大过' });
  });

  it('refuses numbers that are no positive whole numbers, naming the field', () => {
    expect(() => numberLines(0, 1, 1)).toThrow('Lower number');
    expect(() => numberLines(1, 1.5, 1)).toThrow('Upper number');
    expect(() => numberLines(1, 1, Number.MAX_SAFE_INTEGER + 1)).toThrow('Moving number');
    expect(() => buildCast(lines('youngYang'), zh)).toThrow('A Liuyao cast requires six lines.');
  });

  it('keeps the changed hexagram equal to the base without moving lines', () => {
    const cast = buildCast(young('111000'), en);
    expect(cast.movingLines).toEqual([]);
    expect(cast.changed.binary).toBe(cast.base.binary);
    expect(cast.base.name).toBe('Pi - Standstill');
  });
});

describe('the najia chart', () => {
  const facts = castingTimeFacts(TIME)!;

  it('places 天风姤 in the 乾 palace as 一世 with world 1 and response 4', () => {
    const cast = buildCast(young('111110'), zh);
    const chart = najiaChart(cast, 'base', facts);
    expect(chart.palace).toMatchObject({ palace: '乾', element: '金', type: 'first', world: 1, response: 4 });
    const byPosition = Object.fromEntries(chart.lines.map((l) => [l.position, l]));
    expect(byPosition[1]!.mark).toBe('world');
    expect(byPosition[4]!.mark).toBe('response');
    // Lower 巽: 辛丑 辛亥 辛酉; upper 乾: 壬午 壬申 壬戌.
    expect(chart.lines.map((l) => l.ganZhi)).toEqual(['壬戌', '壬申', '壬午', '辛酉', '辛亥', '辛丑']);
    expect(chart.lines.map((l) => l.relative)).toEqual(['fumu', 'xiongdi', 'guanGui', 'xiongdi', 'zisun', 'fumu']);
    // 妻财 is missing; in 乾为天 it sits on line 2 (甲寅).
    expect(chart.lines.filter((l) => l.hidden)).toEqual([expect.objectContaining({ position: 2, hidden: { relative: 'qicai', ganZhi: '甲寅' } })]);
  });

  it('keeps the base palace marks in the changed view and marks the moved lines', () => {
    const cast = buildCast(numberLines(9, 10, 7), zh);
    const base = najiaChart(cast, 'base', facts);
    const changed = najiaChart(cast, 'changed', facts);
    expect(changed.palace).toEqual(base.palace);
    expect(changed.lines.map((l) => l.mark)).toEqual(base.lines.map((l) => l.mark));
    expect(changed.lines.find((l) => l.position === 1)).toMatchObject({ moved: true, movingMark: '', hidden: null });
    expect(base.lines.find((l) => l.position === 1)).toMatchObject({ movingMark: '○' });
  });

  it('shows no hidden spirit when all five relatives are present', () => {
    const chart = najiaChart(buildCast(young('110110'), zh), 'base', facts);
    expect(new Set(chart.lines.map((l) => l.relative)).size).toBe(5);
    expect(chart.lines.every((l) => l.hidden === null)).toBe(true);
  });

  it('starts the six spirits from the day stem', () => {
    const chart = najiaChart(buildCast(young('111111'), zh), 'base', { ...facts, day: '庚子' });
    expect(chart.lines.at(-1)!.spirit).toBe('baihu');
    expect(chart.lines[0]!.spirit).toBe('tengshe');
  });

  it('finds every one of the 64 hexagrams in exactly one palace', () => {
    const all = Object.values(PALACES).flat();
    expect(new Set(all).size).toBe(64);
    const types = new Map<string, number>();
    for (const binary of HEXAGRAM_BINARIES) {
      const palace = palaceOf(binary);
      // Each palace's pure hexagram has both halves equal to the palace trigram.
      expect(palace.pureBinary.slice(0, 3)).toBe(palace.pureBinary.slice(3));
      types.set(palace.type, (types.get(palace.type) ?? 0) + 1);
      const chart = najiaChart(buildCast(young(binary), zh), 'base', facts);
      expect(chart.lines.filter((l) => l.mark === 'world')).toHaveLength(1);
      expect(chart.lines.every((l) => /^[甲乙丙丁戊己庚辛壬癸][子丑寅卯辰巳午未申酉戌亥]$/.test(l.ganZhi))).toBe(true);
    }
    expect([...types.values()]).toEqual(Array(8).fill(8));
    expect(() => palaceOf('0101')).toThrow('0101');
  });
});

describe('the saved input', () => {
  it('builds the save input with the Chinese summary', () => {
    const input = liuyaoSaveInput(numberLines(9, 10, 7), {
      categoryKey: 'career', categoryName: 'Career', matter: '  换工作？ ', method: 2, numbers: [9, 10, 7], time: TIME,
    }, zh);
    const facts = castingTimeFacts(TIME)!;
    expect(input).toMatchObject({
      baseBinary: '011111', baseName: '泽天夬', baseNumber: 43, changedBinary: '011110', changedName: '泽风大过', changedNumber: 28,
      lowerName: '乾', upperName: '兑', matter: '换工作？', method: 2, numbers: [9, 10, 7], qikeTime: TIME.toISOString(),
    });
    const summary = String(input.userMessage).split('\n');
    expect(summary).toHaveLength(27);
    expect(summary.slice(0, 7)).toEqual(['# 六爻占卜信息', '', '## 基本信息', `- **起卦时间**：${TIME.toISOString()}`, '- **起卦方式**：数字起卦', '- **占卜分类**：Career', '- **占卜事项**：换工作？']);
    expect(summary[9]).toBe(`- **日干支**：${facts.day}`);
    expect(summary[11]).toBe(`- **日旬空**：${facts.xunKong}`);
    expect(summary.slice(14, 19)).toEqual(['- **本卦**：泽天夬（第 43 卦）', '- **变卦**：泽风大过（第 28 卦）', '- **动爻**：1爻', '- **上卦**：兑', '- **下卦**：乾']);
    expect(summary.slice(20)).toEqual(['## 六爻', '- **上爻**：少阴（静）', '- **五爻**：少阳（静）', '- **四爻**：少阳（静）', '- **三爻**：少阳（静）', '- **二爻**：少阳（静）', '- **初爻**：老阳（动）']);
  });

  it('says 无动爻 and sends no numbers for a coin cast without moving lines', () => {
    const input = liuyaoSaveInput(young('000000'), { categoryKey: 'other', categoryName: '其他', matter: 'q', method: 1, numbers: [1, 2, 3], time: TIME }, zh);
    expect(input.numbers).toBeNull();
    expect(String(input.userMessage)).toContain('- **动爻**：无动爻');
    expect(() => liuyaoSaveInput(young('000000'), { categoryKey: 'other', categoryName: '其他', matter: 'q', method: 1, numbers: null, time: new Date(NaN) }, zh)).toThrow('Invalid Liuyao cast time.');
  });

  it('restores the lines of a record, and nothing from a legacy one', () => {
    expect(recordLines([{ kind: 'oldYin' }, { kind: 'youngYang' }, { kind: 'youngYang' }, { kind: 'youngYin' }, { kind: 'oldYang' }, { kind: 'youngYin' }])?.map((l) => l.kind)).toEqual(['oldYin', 'youngYang', 'youngYang', 'youngYin', 'oldYang', 'youngYin']);
    expect(recordLines(null)).toBeNull();
    expect(recordLines([{ kind: 'oldYin' }])).toBeNull();
    expect(recordLines(Array(6).fill({ kind: 'yang' }))).toBeNull();
  });

  it('names the void branches of a day', () => {
    expect(voidBranches('甲子')).toBe('戌亥');
    expect(voidBranches('甲戌')).toBe('申酉');
    expect(voidBranches('癸亥')).toBe('子丑');
    expect(voidBranches('x')).toBe('');
  });
});
