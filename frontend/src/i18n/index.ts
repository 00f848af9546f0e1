// What views import for texts, languages and chart terms.
export { useTranslation } from 'react-i18next';
export { LanguageSwitcher } from './LanguageSwitcher';
export { useCurrentLanguage } from './useCurrentLanguage';
export { currentLanguage, i18n, initI18n } from './setup';
export {
  LANGUAGE_OPTIONS,
  LANGUAGE_STORAGE_KEY,
  SUPPORTED_LANGUAGES,
  applyDocumentLanguage,
  detectInitialLanguage,
  isSupportedLanguage,
  toSupportedLanguage,
  type LanguageOption,
  type SupportedLanguage,
} from './languages';
export { normalizeBrandNames } from './brand';
export { addTextTreeBundle, flattenTextTree, flattenTranslations, type PerLanguageTrees, type TextTree } from './textTree';
export { installTranslationBundles } from './install';
export {
  localizeElement,
  localizeGanZhi,
  localizeGrowthPhase,
  localizeRelation,
  localizeSeasonStrength,
  localizeShenSha,
  localizeSolarTerm,
  localizeSoundElement,
  localizeTenGod,
  localizeTerm,
  toTraditionalChars,
} from './terms';
