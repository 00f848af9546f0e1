// Puts the feature namespaces, academy, news, the singular forms and the
// overrides into the initialised library, once, before anything renders.
import type { i18n as I18n } from 'i18next';
import { SINGULAR_LANGUAGES, SUPPORTED_LANGUAGES } from './languages';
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
  // The library reads `key_one` for a count of 1 and falls back to the key itself.
  for (const [target, ...texts] of tables.singulars) {
    const colon = target.indexOf(':');
    const namespace = colon < 0 ? 'desktop' : target.slice(0, colon);
    const key = `${target.slice(colon + 1)}_one`;
    SINGULAR_LANGUAGES.forEach((code, index) => mergeBundle(instance, code, namespace, flattenTranslations({ [key]: texts[index] }, code), false));
  }
  for (const code of SUPPORTED_LANGUAGES) {
    for (const [namespace, texts] of Object.entries(tables.overrides[code] ?? {})) {
      mergeBundle(instance, code, namespace, { ...texts }, true);
    }
  }
  installed.add(instance);
}
