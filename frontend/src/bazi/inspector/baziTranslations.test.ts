import i18next from 'i18next';
import { describe, expect, it } from 'vitest';
import { BAZI_MODULE_LOADERS, createNamespaceLoader, loadBaziTranslations, type TranslationModuleLoaders } from './baziTranslations';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from '../../i18n/languages';
import { translationOptions } from '../../i18n/setup';

const freshInstance = () => {
  const instance = i18next.createInstance();
  void instance.init(translationOptions('zh-Hans'));
  return instance;
};

const loaders = (load: (language: SupportedLanguage) => Promise<{ default: unknown }>): TranslationModuleLoaders =>
  Object.fromEntries(SUPPORTED_LANGUAGES.map((code) => [code, () => load(code)])) as unknown as TranslationModuleLoaders;

const TREE = {
  pillars: { year: '年柱', hidden: { stem: '藏干' } },
  verses: ['甲', '乙'],
  brand: 'Zuvo',
};

describe('loading a namespace per language', () => {
  it('flattens the module tree as it stands, lists included', async () => {
    const instance = freshInstance();
    await createNamespaceLoader('bazi', loaders(async () => ({ default: TREE })))(instance, 'en');
    expect(instance.getResourceBundle('en', 'bazi')).toEqual({
      'pillars.year': '年柱',
      'pillars.hidden.stem': '藏干',
      verses: ['甲', '乙'],
      brand: 'Zuvo',
    });
    expect(instance.hasResourceBundle('ja', 'bazi')).toBe(false);
  });

  it('does not load a language again once it is present', async () => {
    const instance = freshInstance();
    let fail = false;
    const load = createNamespaceLoader(
      'bazi',
      loaders(async () => {
        if (fail) throw new Error('second load');
        return { default: TREE };
      }),
    );
    await load(instance, 'ko');
    fail = true;
    await expect(load(instance, 'ko')).resolves.toBeUndefined();
  });

  it('fails without a bundle when the module cannot be loaded, and tries again next time', async () => {
    const instance = freshInstance();
    let available = false;
    const load = createNamespaceLoader(
      'bazi',
      loaders(async () => {
        if (!available) throw new TypeError('Failed to fetch dynamically imported module');
        return { default: TREE };
      }),
    );
    await expect(load(instance, 'th')).rejects.toThrow('Failed to fetch');
    expect(instance.hasResourceBundle('th', 'bazi')).toBe(false);
    available = true;
    await load(instance, 'th');
    expect(instance.getResource('th', 'bazi', 'pillars.year')).toBe('年柱');
  });

  it('lets overlapping loads end as one, keeping texts already present', async () => {
    const instance = freshInstance();
    const slow = createNamespaceLoader('bazi', loaders(async () => ({ default: { a: 'first', b: 'first' } })));
    const fast = createNamespaceLoader('bazi', loaders(async () => ({ default: { b: 'second', c: 'second' } })));
    await Promise.all([slow(instance, 'es'), fast(instance, 'es')]);
    expect(instance.getResourceBundle('es', 'bazi')).toEqual({ a: 'first', b: 'first', c: 'second' });
  });

  it('treats a module whose export is not a tree as empty', async () => {
    const instance = freshInstance();
    await createNamespaceLoader('bazi', loaders(async () => ({ default: 'garbled' })))(instance, 'ja');
    expect(instance.getResourceBundle('ja', 'bazi')).toEqual({});
  });

  it('has a module for every language', async () => {
    const instance = freshInstance();
    expect(Object.keys(BAZI_MODULE_LOADERS).sort()).toEqual([...SUPPORTED_LANGUAGES].sort());
    await Promise.all(SUPPORTED_LANGUAGES.map((code) => loadBaziTranslations(instance, code)));
    for (const code of SUPPORTED_LANGUAGES) expect(instance.hasResourceBundle(code, 'bazi'), code).toBe(true);
  });
});
