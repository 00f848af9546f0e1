// Namespaces whose texts live in one module per language, fetched the first
// time a view needs that language (the bazi texts are tens of kilobytes each).
import type { i18n as I18n } from 'i18next';
import type { SupportedLanguage } from '../../i18n/languages';
import { addTextTreeBundle } from '../../i18n/textTree';

export type TranslationModuleLoaders = Readonly<Record<SupportedLanguage, () => Promise<{ default: unknown }>>>;

// One literal import per language, so that the bundler emits one chunk each.
export const BAZI_MODULE_LOADERS: TranslationModuleLoaders = {
  'zh-Hans': () => import('./translations/bazi-zh-Hans'),
  'zh-Hant': () => import('./translations/bazi-zh-Hant'),
  en: () => import('./translations/bazi-en'),
  es: () => import('./translations/bazi-es'),
  ja: () => import('./translations/bazi-ja'),
  ko: () => import('./translations/bazi-ko'),
  th: () => import('./translations/bazi-th'),
};

/**
 * Makes a loader that completes once the namespace is present for the language
 * (at once when it already is) and fails when the language's module cannot be
 * loaded, leaving the namespace absent so that a later call tries again.
 */
export function createNamespaceLoader(namespace: string, loaders: TranslationModuleLoaders) {
  return async (instance: I18n, language: SupportedLanguage): Promise<void> => {
    if (instance.hasResourceBundle(language, namespace)) return;
    const module = await loaders[language]();
    // Overlapping loads of one language merge without overwriting: same result as one.
    addTextTreeBundle(instance, language, namespace, module.default);
  };
}

export const loadBaziTranslations = createNamespaceLoader('bazi', BAZI_MODULE_LOADERS);
