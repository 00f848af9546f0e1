import { describe, expect, it } from 'vitest';
import { pillarCells } from '../engine';
import {
  branchMeaningKey,
  clampInspectorWidth,
  defaultInspectorPillar,
  dictionaryText,
  draggedInspectorWidth,
  isTextInLanguage,
  palaceMeaningKey,
  pillarContextKeys,
  splitContextList,
  stemMeaningKey,
  tenGodMeaningKey,
} from './inspectorModel';

describe('inspector width', () => {
  it.each([
    ['a drag far to the left stops at the widest', 326, 900, -2000, 520],
    ['a drag far to the right stops at the narrowest', 326, 900, 3000, 260],
    ['a drag to the left widens by the distance', 326, 900, 850, 376],
    ['a drag to the right narrows by the distance', 400, 900, 960, 340],
  ])('%s', (_, start, startX, x, expected) => {
    expect(draggedInspectorWidth(start, startX, x)).toBe(expected);
  });

  it.each([
    [100, 260],
    [9999, 520],
    [333.4, 333.4],
    [Number.NaN, 326],
    [Number.POSITIVE_INFINITY, 326],
  ])('clamps %s to %s', (width, expected) => {
    expect(clampInspectorWidth(width)).toBe(expected);
  });
});

describe('dictionary keys', () => {
  it('names stems, branches and ten gods, full and one-character forms alike', () => {
    expect(stemMeaningKey('甲')).toBe('gan_xiang.jia_xiang');
    expect(stemMeaningKey('癸')).toBe('gan_xiang.gui_xiang');
    expect(branchMeaningKey('亥')).toBe('zhi_xiang.hai_xiang');
    expect(tenGodMeaningKey('七杀')).toBe('shishen_xiang.qi_sha');
    const pairs: ReadonlyArray<readonly [string, string]> = [
      ['杀', '七杀'],
      ['枭', '偏印'],
      ['才', '偏财'],
      ['伤', '伤官'],
      ['劫', '劫财'],
      ['印', '正印'],
      ['官', '正官'],
      ['财', '正财'],
      ['比', '比肩'],
      ['食', '食神'],
    ];
    for (const [short, full] of pairs) expect(tenGodMeaningKey(short), short).toBe(tenGodMeaningKey(full));
  });

  it('has nothing for unknown terms, the day master or luck columns', () => {
    expect(stemMeaningKey('*')).toBe('');
    expect(branchMeaningKey('—')).toBe('');
    expect(tenGodMeaningKey('日主')).toBe('');
    expect(palaceMeaningKey('正财', 3)).toBe('shishen_gongwei.zheng_cai.time');
    expect(palaceMeaningKey('正财', 0)).toBe('shishen_gongwei.zheng_cai.year');
    expect(palaceMeaningKey('正财', 4)).toBe('');
    expect(pillarContextKeys(4)).toBeNull();
  });

  it('reads the pillar context of each natal position', () => {
    const hour = pillarContextKeys(3);
    expect(hour?.relation('people')).toBe('siZhu.relationHourV2.people');
    expect(hour?.category('objects')).toBe('siZhu.category.objects');
    expect(hour?.body).toBe('siZhu.hourBodyExplain');
    expect(hour?.stage).toBe('siZhu.stage.hour');
    expect(pillarContextKeys(0)?.relation('time')).toBe('siZhu.relationYearV2.time');
  });
});

describe('dictionary texts', () => {
  const lookup = (answers: Record<string, unknown>) => (key: string, options: { defaultValue: string }) =>
    key in answers ? answers[key] : options.defaultValue;

  it.each([
    ['a text, with written line breaks made real', { 'bazi:a.b': 'one\\ntwo' }, 'one\ntwo'],
    ['a missing entry', {}, ''],
    ['an entry answered by its full key', { 'bazi:a.b': 'bazi:a.b' }, ''],
    ['an entry answered by its key', { 'bazi:a.b': 'a.b' }, ''],
    ['a list', { 'bazi:a.b': ['x'] }, ''],
    ['an empty text', { 'bazi:a.b': '' }, ''],
  ])('%s', (_, answers, expected) => {
    expect(dictionaryText(lookup(answers), 'a.b')).toBe(expected);
  });

  it.each([
    ['', 'en', true],
    ['甲木参天', 'zh-Hans', true],
    ['甲木參天', 'zh-Hant', true],
    ['甲木参天', 'en', false],
    ['甲 Wood', 'en', true],
    ['Yi', 'es', false],
    ['Madera', 'es', true],
    ['甲木', 'ja', false],
    ['甲は木', 'ja', true],
    ['갑목', 'ko', true],
    ['甲木', 'ko', false],
    ['ไม้', 'th', true],
    ['Wood', 'th', false],
  ] as const)('%j in %s: %s', (text, language, expected) => {
    expect(isTextInLanguage(text, language)).toBe(expected);
  });

  it('splits a relation list on either comma, dropping blanks', () => {
    expect(splitContextList(' Parents, siblings，superiors ')).toEqual(['Parents', 'siblings', 'superiors']);
    expect(splitContextList('a,,，  ,b')).toEqual(['a', 'b']);
    expect(splitContextList('')).toEqual([]);
  });
});

describe('the default pillar', () => {
  it('is the day pillar decorated as the day column', () => {
    const pillar = defaultInspectorPillar({ bazi: '甲子丙寅庚辰丁亥', pillars: pillarCells('甲子丙寅庚辰丁亥', false) });
    expect(pillar).toMatchObject({ stem: '庚', branch: '辰', tenGod: '日主', branchElement: '土' });
    // The day column of 庚辰 is a kui gang day.
    expect(pillar.shenSha).toContain('魁罡');
  });

  it('falls back to the year pillar, then to a placeholder', () => {
    expect(defaultInspectorPillar({ bazi: '', pillars: [pillarCells('甲子丙寅庚辰丁亥', false)[0]!] }).stem).toBe('甲');
    expect(defaultInspectorPillar({ bazi: '', pillars: [] })).toMatchObject({ stem: '*', branch: '*', label: '日柱', tenGod: '日主' });
  });
});
