import i18next from 'i18next';
import { describe, expect, it } from 'vitest';
import { loadBaziTranslations } from '../baziTranslations';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from '../../../i18n/languages';
import { translationOptions } from '../../../i18n/setup';
import { flattenTextTree } from '../../../i18n/textTree';
import { dictionaryText, isTextInLanguage, splitContextList } from '../inspectorModel';
import en from './en';
import es from './es';
import ja from './ja';
import ko from './ko';
import th from './th';
import zhHans from './zh-Hans';
import zhHant from './zh-Hant';

const DICTIONARIES: Record<SupportedLanguage, unknown> = { 'zh-Hans': zhHans, 'zh-Hant': zhHant, en, es, ja, ko, th };
const reference = Object.keys(flattenTextTree(zhHans)).sort();

describe('the reference dictionary', () => {
  it.each(SUPPORTED_LANGUAGES)('%s has every entry, each written in that language', (language) => {
    const flat = flattenTextTree(DICTIONARIES[language]);
    expect(Object.keys(flat).sort()).toEqual(reference);
    // Titles and lists are short labels (kanji alone in Japanese); the rest is read as meaning blocks.
    const read = Object.entries(flat).filter(([key]) => !/^siZhu\.(category|relation)/.test(key));
    for (const [key, text] of read) {
      expect(typeof text === 'string' && text.trim() !== '', key).toBe(true);
      expect(isTextInLanguage(text as string, language), `${language} ${key}`).toBe(true);
    }
  });

  it('lists at least two items in every relation list', () => {
    for (const language of SUPPORTED_LANGUAGES) {
      const flat = flattenTextTree(DICTIONARIES[language]);
      for (const [key, text] of Object.entries(flat).filter(([k]) => /^siZhu\.relation/.test(k))) {
        expect(splitContextList(text as string).length, `${language} ${key}`).toBeGreaterThanOrEqual(2);
      }
    }
  });

  it('is looked up through the language’s own chunk', async () => {
    const instance = i18next.createInstance();
    await instance.init(translationOptions('zh-Hans'));
    for (const language of SUPPORTED_LANGUAGES) {
      await loadBaziTranslations(instance, language);
      await instance.changeLanguage(language);
      const t = instance.getFixedT(language);
      const stem = dictionaryText(t, 'gan_xiang.jia_xiang');
      expect(stem, language).toBe((DICTIONARIES[language] as typeof zhHans).gan_xiang.jia_xiang);
      expect(dictionaryText(t, 'shishen_gongwei.qi_sha.time'), language).toBe(
        (DICTIONARIES[language] as typeof zhHans).shishen_gongwei.qi_sha.time,
      );
      expect(dictionaryText(t, 'gan_xiang.none_xiang'), language).toBe('');
    }
  });
});
