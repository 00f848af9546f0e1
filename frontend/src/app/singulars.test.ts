import i18next, { type i18n as I18n } from 'i18next';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadBaziTranslations } from '../bazi/inspector/baziTranslations';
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

const countedKeys = (instance: I18n, code: SupportedLanguage) =>
  I18N_NAMESPACES.flatMap((ns) =>
    Object.entries(instance.getResourceBundle(code, ns) ?? {})
      .filter(([key, text]) => typeof text === 'string' && text.includes('{{count}}') && !key.endsWith('_one'))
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
    ['record.count', 1, 'th', '1 ระเบียน'],
    ['academy:courses.lessonsCount', 1, 'ja', '1レッスン'],
  ])('%s with a count of %d reads in %s as %j', (key, count, lng, shown) => {
    expect(instance.t(key, { count, lng })).toBe(shown);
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
      SINGULAR_LANGUAGES.forEach((code, index) => {
        const other = instance.getResource(code, ns ?? '', key ?? '');
        expect(typeof other === 'string' && other.includes('{{count}}'), `${code} ${target}`).toBe(true);
        expect(placeholders(texts[index] ?? ''), `${code} ${target}`).toEqual(placeholders(String(other)));
      });
    }
  });

  it('name as singular languages those whose plural rules give 1 a form of its own', () => {
    const withOne = SUPPORTED_LANGUAGES.filter((code) => new Intl.PluralRules(code).resolvedOptions().pluralCategories.includes('one'));
    expect(withOne).toEqual([...SINGULAR_LANGUAGES]);
  });
});
