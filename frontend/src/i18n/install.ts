// Puts the feature namespaces, academy, news and the overrides into the
// initialised library, once, before anything renders.
import type { i18n as I18n } from 'i18next';
import { SUPPORTED_LANGUAGES } from './languages';
import { registeredTranslations, type TranslationTables } from './registry';
import { flattenTranslations, mergeBundle } from './textTree';

export type { TranslationTables };

// Kept per instance so that a second call on the same instance adds nothing.
const installed = new WeakSet<I18n>();

export function installTranslationBundles(instance: I18n, tables: TranslationTables = registeredTranslations().tables): void {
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
