// Puts the feature namespaces, academy, news and the overrides into the
// initialised library, once, before anything renders.
import type { i18n as I18n } from 'i18next';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from './languages';
import {
  ACADEMY_TRANSLATIONS,
  NAMESPACE_TRANSLATIONS,
  NEWS_TRANSLATIONS,
  TRANSLATION_OVERRIDES,
} from './namespaceTables';
import { flattenTranslations, mergeBundle, type PerLanguageTrees, type TextTree } from './textTree';

export interface TranslationTables {
  readonly namespaces: Readonly<Record<SupportedLanguage, Readonly<Record<string, TextTree>>>>;
  readonly academy: PerLanguageTrees;
  readonly news: PerLanguageTrees;
  readonly overrides: Readonly<Partial<Record<SupportedLanguage, Readonly<Record<string, Readonly<Record<string, string>>>>>>>;
}

export const TRANSLATION_TABLES: TranslationTables = {
  namespaces: NAMESPACE_TRANSLATIONS,
  academy: ACADEMY_TRANSLATIONS,
  news: NEWS_TRANSLATIONS,
  overrides: TRANSLATION_OVERRIDES,
};

// Kept per instance so that a second call on the same instance adds nothing.
const installed = new WeakSet<I18n>();

export function installTranslationBundles(instance: I18n, tables: TranslationTables = TRANSLATION_TABLES): void {
  if (installed.has(instance)) return;
  // Table texts never replace what is already present; only the overrides do.
  for (const code of SUPPORTED_LANGUAGES) {
    for (const [namespace, tree] of Object.entries(tables.namespaces[code])) {
      mergeBundle(instance, code, namespace, flattenTranslations(tree, code), false);
    }
  }
  for (const code of SUPPORTED_LANGUAGES) {
    mergeBundle(instance, code, 'academy', flattenTranslations(tables.academy[code], code), false);
  }
  for (const code of SUPPORTED_LANGUAGES) {
    mergeBundle(instance, code, 'news', flattenTranslations(tables.news[code], code), false);
  }
  for (const code of SUPPORTED_LANGUAGES) {
    for (const [namespace, texts] of Object.entries(tables.overrides[code] ?? {})) {
      mergeBundle(instance, code, namespace, { ...texts }, true);
    }
  }
  installed.add(instance);
}
