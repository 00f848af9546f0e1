// Hands every workspace's texts to the translation library. The frame is the
// one place that knows all the workspaces, so the tables are registered here,
// on import, before the library starts (the page's start-up and the test
// set-up both import this first).
import { registerTranslations, type TranslationTables } from '../i18n/registry';
import { DESKTOP_RESOURCES } from './desktopTable';
import { ACADEMY_TRANSLATIONS, I18N_NAMESPACES, NAMESPACE_TRANSLATIONS, NEWS_TRANSLATIONS, TRANSLATION_OVERRIDES } from './namespaceTables';
import { SINGULAR_ROWS } from './singularTable';

export const TRANSLATION_TABLES: TranslationTables = {
  namespaces: NAMESPACE_TRANSLATIONS,
  academy: ACADEMY_TRANSLATIONS,
  news: NEWS_TRANSLATIONS,
  overrides: TRANSLATION_OVERRIDES,
  singulars: SINGULAR_ROWS,
};

registerTranslations({ resources: DESKTOP_RESOURCES, namespaces: I18N_NAMESPACES, tables: TRANSLATION_TABLES });
