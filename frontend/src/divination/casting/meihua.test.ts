import { beforeAll, describe, expect, it } from 'vitest';
import { loadHexagramBook, type HexagramBook } from '../hexagramBook';
import { HEXAGRAM_BINARIES, TRIGRAM_KEYS } from '../hexagramTable';
import { castingTimeFacts } from './castingTime';
import { buildMeihua, meihuaNumberCast, meihuaSaveInput, meihuaTimeCast, pairRelation, restoreMeihua, type MeihuaForm } from './meihua';

let zh: HexagramBook;
let en: HexagramBook;
beforeAll(async () => {
  zh = await loadHexagramBook('zh-Hans');
  en = await loadHexagramBook('en');
});
const TIME = new Date(2024, 3, 23, 12, 0);

describe('meihua', () => {
  it('derives the five hexagrams of qian over kun moving on line 1', () => {
    const r = buildMeihua('qian', 'kun', 1, zh);
    expect(r.base.name).toBe('天地否');
    expect([r.changed.binary, r.mutual.binary, r.inverse.binary, r.complement.binary]).toEqual(['111001', '110100', '000111', '000111']);
    expect([r.changed.name, r.mutual.name, r.inverse.name]).toEqual(['天雷无妄', '风山渐', '地天泰']);
    expect(r).toMatchObject({ bodyPosition: 'upper', relation: 'useGeneratesBody' });
    expect(r.body.key).toBe('qian');
    expect(r.use.key).toBe('kun');
  });

  it('counts numbers 3 and 5 to li over xun moving on line 2', () => {
    const r = meihuaNumberCast(3, 5, zh);
    expect([r.upper.key, r.lower.key, r.movingLine]).toEqual(['li', 'xun', 2]);
    expect(meihuaNumberCast(3, 5, zh, 7).movingLine).toBe(3);
    expect(() => meihuaNumberCast(0, 5, zh)).toThrow('Upper number');
    expect(() => meihuaNumberCast(1, 2.5, zh)).toThrow('Lower number');
  });

  it('takes the body from the trigram without the moving line', () => {
    expect(buildMeihua('li', 'kan', 3, zh).bodyPosition).toBe('upper');
    expect(buildMeihua('li', 'kan', 4, zh).bodyPosition).toBe('lower');
  });

  it('names the element relations both ways', () => {
    const cases = [
      ['Earth', 'Metal', 'generates'], ['Metal', 'Earth', 'generatedBy'], ['Metal', 'Wood', 'controls'], ['Wood', 'Metal', 'controlledBy'], ['Fire', 'Fire', 'peer'],
    ] as const;
    for (const [a, b, relation] of cases) expect(pairRelation(a, b)).toBe(relation);
  });

  it('casts from the time by year branch, lunar month and day and hour', () => {
    const facts = castingTimeFacts(TIME)!;
    const n = facts.yearBranchNumber + Math.abs(facts.lunarMonth) + facts.lunarDay;
    const r = meihuaTimeCast(TIME, zh);
    expect(r.upper.number).toBe(((n - 1) % 8) + 1);
    expect(r.lower.number).toBe(((n + facts.hourBranchNumber - 1) % 8) + 1);
    expect(r.movingLine).toBe(((n + facts.hourBranchNumber - 1) % 6) + 1);
  });

  it('derives a known hexagram for every trigram pair and moving line', () => {
    const known = new Set(HEXAGRAM_BINARIES);
    for (const upper of TRIGRAM_KEYS) for (const lower of TRIGRAM_KEYS) for (let m = 1; m <= 6; m += 1) {
      const r = buildMeihua(upper, lower, m, zh);
      for (const view of [r.base, r.changed, r.mutual, r.inverse, r.complement]) expect(known.has(view.binary)).toBe(true);
      expect(r.changed.binary).not.toBe(r.base.binary);
    }
  });

  it('builds the save input and restores it', () => {
    const form: MeihuaForm = { categoryKey: 'wealth', matter: ' 财运 ', method: 2, time: TIME, numbers: [3, 5], useTimeForYao: false, upperGua: 'qian', lowerGua: 'kun', movingYao: 1 };
    const result = meihuaNumberCast(3, 5, en);
    const input = meihuaSaveInput(form, result);
    expect(input).toEqual({
      categoryKey: 'wealth', lowerGua: null, matter: '财运', method: 2, movingYao: null, number1: 3, number2: 5,
      qikeTime: TIME.toISOString(), result: `${result.base.name} → ${result.changed.name}`, upperGua: null, useTimeForYao: false,
    });
    expect(meihuaSaveInput(form, meihuaNumberCast(3, 5, zh)).result).not.toBe(input.result);
    expect(restoreMeihua(input, zh)?.base.binary).toBe(result.base.binary);
    expect(restoreMeihua({ ...input, number2: null }, zh)).toBeNull();
    expect(restoreMeihua({ ...input, qikeTime: 'soon' }, zh)).toBeNull();
    const manual = meihuaSaveInput({ ...form, method: 3 }, buildMeihua('qian', 'kun', 1, zh));
    expect(manual).toMatchObject({ upperGua: 'qian', lowerGua: 'kun', movingYao: 1, number1: null, number2: null, useTimeForYao: false });
    expect(restoreMeihua(manual, zh)?.base.name).toBe('天地否');
    expect(restoreMeihua({ method: 3, qikeTime: input.qikeTime, upperGua: 'sky', lowerGua: 'kun', movingYao: 1 }, zh)).toBeNull();
    expect(restoreMeihua({ method: 9, qikeTime: input.qikeTime }, zh)).toBeNull();
  });
});
