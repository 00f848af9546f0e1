import { describe, expect, it } from 'vitest';
import type { SupportedLanguage } from '../../i18n/languages';
import { calculateQimen } from './qimenEngine';
import { gejuName, gejuText, palaceReading, suggestionTexts, type Lookup, type ReadingWords } from './qimenReadings';
import { LEVEL_TEXT, PALACES } from './qimenTables';
import { QIMEN_TEXT_TREES, ZH_HANS_TEMPLATES } from './qimenTextTrees';

const lookIn = (language: SupportedLanguage, drop: readonly string[] = []): Lookup => (key, values) => {
  const text = (QIMEN_TEXT_TREES[language] as Record<string, string>)[key];
  if (text === undefined || drop.includes(key)) return null;
  return values ? text.replace(/\{\{(\w+)\}\}/g, (_, name: string) => values[name] ?? '') : text;
};
const chineseWords: ReadingWords = { term: (n) => n, gong: (n) => n, direction: (n) => n, level: (k) => LEVEL_TEXT[k], ganZhi: (s) => s };
const englishWords: ReadingWords = { ...chineseWords, gong: (n) => `<${n}>`, direction: (n) => `<${n}>`, level: (k) => k };

const charts = [
  calculateQimen({ date: new Date(2024, 0, 2, 1, 30), lateZiSect: 1, purpose: '财运' }),
  calculateQimen({ date: new Date(2024, 5, 10, 10, 0), lateZiSect: 1, dingJuMethod: 'zhirun', purpose: '出行' }),
  calculateQimen({ date: new Date(1987, 8, 23, 17, 45), lateZiSect: 1, purpose: '失物' }),
  calculateQimen({ date: new Date(2031, 11, 22, 23, 30), lateZiSect: 1, purpose: '' }),
];

describe('readings in the interface language', () => {
  it('rebuild the analysis texts exactly in zh-Hans', () => {
    const look = lookIn('zh-Hans');
    for (const chart of charts) {
      for (const p of PALACES) expect(palaceReading(chart.jiuGongAnalysis[p], look, chineseWords)).toBe(chart.jiuGongAnalysis[p].explain);
      for (const g of chart.geju) {
        expect(gejuName(g, look)).toBe(g.name);
        expect(gejuText(g, look, chineseWords)).toBe(g.explain);
      }
      expect(suggestionTexts(chart.analysis, chart.jiuGongAnalysis, chart.geju, look, chineseWords)).toEqual(chart.analysis.suggestions);
    }
  });

  it('writes English sentences with the palace words of the interface', () => {
    const chart = charts[0]!;
    const look = lookIn('en');
    const reading = palaceReading(chart.jiuGongAnalysis['1'], look, englishWords);
    expect(reading.startsWith('Kan is water')).toBe(true);
    expect(reading).toContain('Heaven stem 癸 over earth stem 戊 forms “Heavenly Noble Meets in Union” (good): marriage, wealth and joy; good for partnership and investment.');
    const suggestions = suggestionTexts(chart.analysis, chart.jiuGongAnalysis, chart.geju, look, englishWords);
    expect(suggestions[0]).toMatch(/^\[Duty star\] The noble of the matter falls in the <正西> \(<兑> palace\)/);
    expect(suggestions.some((s) => s.startsWith('[Useful god] For wealth'))).toBe(true);
  });

  it('keeps the Chinese text when a template is missing', () => {
    const chart = charts[0]!;
    const entry = chart.jiuGongAnalysis['7'];
    expect(palaceReading(entry, lookIn('en', ['tpl.menLinGong']), englishWords)).toBe(entry.explain);
    expect(suggestionTexts(chart.analysis, chart.jiuGongAnalysis, chart.geju, lookIn('ko', ['tpl.sugBestGong']), englishWords)).toEqual(chart.analysis.suggestions);
    const g = chart.geju[0]!;
    expect(gejuText(g, lookIn('th', [`tpl.geju${g.kind[0]!.toUpperCase()}${g.kind.slice(1)}`]), englishWords)).toBe(g.explain);
  });

  it.each(['zh-Hant', 'en', 'es', 'ja', 'ko', 'th'] as const)('%s has every template with the same placeholders', (language) => {
    const tree = QIMEN_TEXT_TREES[language] as Record<string, string>;
    const zh = QIMEN_TEXT_TREES['zh-Hans'] as Record<string, string>;
    const placeholders = (text: string) => [...new Set(text.match(/\{\{\w+\}\}/g) ?? [])].sort();
    for (const key of Object.keys(zh).filter((k) => !k.startsWith('keyingName.') && !k.startsWith('keyingExplain.'))) {
      expect(tree[key], `${language} ${key}`).toBeTypeOf('string');
      expect(placeholders(tree[key]!), `${language} ${key}`).toEqual(placeholders(zh[key]!));
    }
    expect(Object.keys(ZH_HANS_TEMPLATES).every((key) => key in tree)).toBe(true);
  });

  it('names and explains every stem combination in English and zh-Hant', () => {
    const zh = Object.keys(QIMEN_TEXT_TREES['zh-Hans']).filter((k) => k.startsWith('keying'));
    for (const language of ['en', 'zh-Hant'] as const) expect(zh.filter((key) => !(key in QIMEN_TEXT_TREES[language])), language).toEqual([]);
  });
});
