// The translation library as the page uses it: one shared instance, set up
// synchronously before the first render.
import i18next, { type i18n as I18n, type InitOptions } from 'i18next';
import { initReactI18next } from 'react-i18next';
import { installTranslationBundles } from './install';
import {
  SUPPORTED_LANGUAGES,
  applyDocumentLanguage,
  detectInitialLanguage,
  storeLanguage,
  toSupportedLanguage,
  type SupportedLanguage,
} from './languages';
import { registeredTranslations } from './registry';

/** The shared instance that views translate through. */
export const i18n: I18n = i18next;

/**
 * What a key that no language holds shows: the view's default text when it
 * gave one, else its last segment as words ("detail.retry" → "Retry"), so a
 * raw dotted key never reaches the screen.
 */
export function missingKeyText(key: string, defaultValue?: string): string {
  if (typeof defaultValue === 'string') return defaultValue;
  const last = key.slice(key.lastIndexOf(':') + 1).split('.').pop() ?? '';
  const words = last
    .replace(/([a-z0-9])([A-Z])/g, '$1 $2')
    .replace(/([A-Za-z])(\d)/g, '$1 $2')
    .replace(/[_\s]+/g, ' ')
    .trim()
    .toLowerCase();
  return words ? words.charAt(0).toUpperCase() + words.slice(1) : key;
}

export function translationOptions(language: SupportedLanguage): InitOptions {
  const { resources, namespaces } = registeredTranslations();
  return {
    lng: language,
    supportedLngs: [...SUPPORTED_LANGUAGES],
    fallbackLng: 'en',
    defaultNS: 'desktop',
    ns: [...namespaces],
    resources,
    keySeparator: false,
    interpolation: { escapeValue: false },
    returnNull: false,
    // Formerly `initImmediate: false`: finish before the next start-up step.
    initAsync: false,
    parseMissingKeyHandler: missingKeyText,
    react: { useSuspense: false },
  };
}

/** The current interface language: the `locale` that views pass to host commands. */
export function currentLanguage(instance: I18n = i18n): SupportedLanguage {
  return toSupportedLanguage(instance.resolvedLanguage ?? instance.language);
}

const prepared = new WeakSet<I18n>();

/**
 * Initialises the instance in the detected language, installs the feature
 * namespaces, sets the page's language and from then on follows every change
 * (the starting language itself is not stored). Safe to call more than once.
 */
export function initI18n(instance: I18n = i18n, language: SupportedLanguage = detectInitialLanguage()): I18n {
  if (prepared.has(instance)) return instance;
  prepared.add(instance);
  void instance.use(initReactI18next).init(translationOptions(language));
  installTranslationBundles(instance);
  applyDocumentLanguage(currentLanguage(instance));
  instance.on('languageChanged', (next: string) => {
    const code = toSupportedLanguage(next);
    applyDocumentLanguage(code);
    if (typeof window !== 'undefined') storeLanguage(code);
  });
  return instance;
}
