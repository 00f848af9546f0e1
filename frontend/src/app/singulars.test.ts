import i18next, { type i18n as I18n } from 'i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadBaziTranslations } from '../bazi/inspector/baziTranslations';
import { luckStartText } from '../bazi/luckStart';
import { QIMEN_TEXT_TREES } from '../divination/qimen/qimenTextTrees';
import { SINGULAR_LANGUAGES, SUPPORTED_LANGUAGES, type SupportedLanguage } from '../i18n/languages';
import { initI18n } from '../i18n/setup';
import { flattenTextTree } from '../i18n/textTree';
import { registerZiweiResources } from '../reports/ziweiResources';
import { I18N_NAMESPACES } from './namespaceTables';
import { SINGULAR_ROWS } from './singularTable';

const placeholders = (text: string) => [...text.matchAll(/\{\{\s*([^}\s]+)\s*\}\}/g)].map((m) => m[1]).sort();

// Every namespace, those a view loads on demand included.
async function everyText(): Promise<I18n> {
  const instance = initI18n(i18next.createInstance(), 'en');
  for (const code of SINGULAR_LANGUAGES) await loadBaziTranslations(instance, code);
  registerZiweiResources(instance);
  for (const code of SUPPORTED_LANGUAGES) instance.addResourceBundle(code, 'qimenText', flattenTextTree(QIMEN_TEXT_TREES[code]), true, false);
  return instance;
}

// Placeholders that carry a name or a label (a palace, a star, a stem), never a number of things.
const NAMED = new Set([
  'branch', 'code', 'dayGan', 'di', 'gong', 'layer', 'matter', 'men', 'module', 'name', 'obj', 'palace', 'period', 'range', 'shen', 'subj', 'tian',
  'timeGan', 'tool', 'value', 'xing',
]);
// Abbreviated units read alike for one and many; words that follow a composed span without counting it.
const INVARIANT_UNITS = new Set(['ms', 'yrs', 'después']);

/** The placeholders of a text that stand before a plural noun ("{{days}} days", "{{amount}} créditos"): its numbers of things. */
export function countingPlaceholders(text: string): string[] {
  const found = new Set<string>();
  for (const match of text.matchAll(/\{\{\s*(\w+)\s*\}\}\s?(\p{L}+)/gu)) {
    const [, name = '', word = ''] = match;
    if (name === 'count' || (!NAMED.has(name) && word.endsWith('s') && !INVARIANT_UNITS.has(word))) found.add(name);
  }
  return [...found];
}

// A number composed into a part of its own (`$t(key, {"count": {{day}}})`) agrees there.
const composed = (text: string, name: string) => new RegExp(`\\$t\\([^)]*\\{\\{\\s*${name}\\s*\\}\\}`).test(text);

/** The texts of a language that show a number of things without composing it into a part of its own. */
const countedKeys = (instance: I18n, code: SupportedLanguage) =>
  I18N_NAMESPACES.flatMap((ns) =>
    Object.entries(instance.getResourceBundle(code, ns) ?? {})
      .filter(([key, text]) => typeof text === 'string' && !key.endsWith('_one') && countingPlaceholders(text).some((name) => !composed(text, name)))
      .map(([key]) => `${ns}:${key}`),
  );

describe('counted texts', () => {
  let instance: I18n;
  beforeAll(async () => {
    instance = await everyText();
  });

  it.each<[string, number, SupportedLanguage, string]>([
    ['academy:courses.lessonsCount', 1, 'en', '1 lesson'],
    ['academy:courses.lessonsCount', 2, 'en', '2 lessons'],
    ['academy:courses.lessonsCount', 0, 'en', '0 lessons'],
    ['academy:courses.lessonsCount', 1, 'es', '1 lección'],
    ['academy:courses.lessonsCount', 2, 'es', '2 lecciones'],
    // Spanish gives a million a plural form of its own ("many"); the key's text stands for it.
    ['academy:courses.lessonsCount', 1000000, 'es', '1000000 lecciones'],
    ['almanac.planner.resultCount', 1, 'en', '1 matching date'],
    ['almanac.planner.resultCount', 2, 'en', '2 matching dates'],
    ['almanac.planner.resultCount', 1, 'es', '1 fecha encontrada'],
    ['almanac.planner.resultCount', 2, 'es', '2 fechas encontradas'],
    ['biometric:history.selectedCount', 1, 'es', '1 seleccionado'],
    ['biometric:history.selectedCount', 2, 'es', '2 seleccionados'],
    ['kline:profile.stepsDayun', 1, 'en', '1 Major Fortune'],
    ['record.count', 1, 'zh-Hans', '1 份档案'],
    // Texts that count under another name take the count beside it.
    ['common:date.daysLater', 1, 'en', 'In 1 day'],
    ['common:date.daysLater', 2, 'es', 'Dentro de 2 días'],
    ['common:date.daysAgo', 1, 'es', 'Hace 1 día'],
    ['common:date.daysAgo', 0, 'en', '0 days ago'],
    ['lingji.dream.price', 1, 'en', 'Costs 1 credit'],
    ['ziweiDesktop.creditExact', 1, 'es', 'Usa 1 crédito · Saldo actual 1'],
    ['common:member.creditModal.confirmAction.generate', 1, 'en', 'Use 1 credit to generate'],
    ['record.count', 1, 'th', '1 ระเบียน'],
    ['academy:courses.lessonsCount', 1, 'ja', '1レッスン'],
  ])('%s with a count of %d reads in %s as %j', (key, count, lng, shown) => {
    expect(instance.t(key, { count, lng, days: count, amount: count, balance: count, cost: count })).toBe(shown);
  });

  it.each<[[number, number, number], SupportedLanguage, string]>([
    [[1, 1, 1], 'en', 'The first decade begins 1 year, 1 month and 1 day after birth'],
    [[2, 0, 10], 'en', 'The first decade begins 2 years, 0 months and 10 days after birth'],
    [[1, 6, 1], 'es', 'La primera década comienza 1 año, 6 meses y 1 día después del nacimiento'],
    [[3, 1, 0], 'es', 'La primera década comienza 3 años, 1 mes y 0 días después del nacimiento'],
    [[1, 2, 3], 'zh-Hans', '出生后 1 年 2 个月 3 天起运'],
  ])('the luck start of %j reads in %s as %j, each span agreeing with its number', ([year, month, day], lng, shown) => {
    expect(luckStartText((key, options) => instance.t(key, { ...options, lng }), { year, month, day })).toBe(shown);
  });

  it('find a number of things by the noun after it, whatever its placeholder is called', () => {
    expect(countingPlaceholders('In {{days}} days')).toEqual(['days']);
    expect(countingPlaceholders('Faltan unos {{seconds}} segundos')).toEqual(['seconds']);
    expect(countingPlaceholders('{{tool}} records · {{latency}}ms · Decade {{min}}–{{max}} yrs · {{palace}} palace')).toEqual([]);
    const english = countedKeys(instance, 'en');
    expect(english).toEqual(expect.arrayContaining(['common:date.daysAgo', 'desktop:ziweiDesktop.reportCost', 'biometric:generate.estimatedTime']));
    expect(english).not.toContain('desktop:fortune.qiYun');
  });

  it('have a singular in every language that has one, so that a new one cannot be left out', () => {
    const english = countedKeys(instance, 'en');
    expect(english).toEqual(expect.arrayContaining(['desktop:record.count', 'academy:courses.lessonsCount', 'kline:profile.stepsDayun']));
    for (const code of SINGULAR_LANGUAGES) {
      const missing = [...new Set([...english, ...countedKeys(instance, code)])].filter((target) => {
        const [ns = '', key = ''] = target.split(/:(.*)/s);
        return typeof instance.getResource(code, ns, `${key}_one`) !== 'string';
      });
      expect(missing, code).toEqual([]);
    }
  });

  it('write each singular for a counted text, with its placeholders', () => {
    expect(new Set(SINGULAR_ROWS.map(([key]) => key)).size).toBe(SINGULAR_ROWS.length);
    for (const [target, ...texts] of SINGULAR_ROWS) {
      const [ns, key] = target.includes(':') ? target.split(/:(.*)/s) : ['desktop', target];
      const others = SINGULAR_LANGUAGES.map((code) => String(instance.getResource(code, ns ?? '', key ?? '') ?? ''));
      // A text that counts in one of the languages ("{{age}} años" beside "Age {{age}}").
      expect(others.some((other) => other.includes('{{count}}') || countingPlaceholders(other).length > 0), target).toBe(true);
      SINGULAR_LANGUAGES.forEach((code, index) => {
        expect(placeholders(texts[index] ?? ''), `${code} ${target}`).toEqual(placeholders(others[index] ?? ''));
      });
    }
  });

  it('name as singular languages those whose plural rules give 1 a form of its own', () => {
    const withOne = SUPPORTED_LANGUAGES.filter((code) => new Intl.PluralRules(code).resolvedOptions().pluralCategories.includes('one'));
    expect(withOne).toEqual([...SINGULAR_LANGUAGES]);
  });
});
