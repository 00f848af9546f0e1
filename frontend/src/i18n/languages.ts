// The seven interface languages, the remembered choice and the page's language attribute.

/** Interface languages, in the column order of the translation tables. */
export const SUPPORTED_LANGUAGES = ['zh-Hans', 'zh-Hant', 'en', 'es', 'ja', 'ko', 'th'] as const;

export type SupportedLanguage = (typeof SUPPORTED_LANGUAGES)[number];

/** The languages whose plural rules give 1 a form of its own, in the columns of a singular row. */
export const SINGULAR_LANGUAGES = ['en', 'es'] as const satisfies readonly SupportedLanguage[];

export interface LanguageOption {
  readonly value: SupportedLanguage;
  readonly label: string;
}

/** The switcher's entries: each language under its own name. */
export const LANGUAGE_OPTIONS: readonly LanguageOption[] = [
  { value: 'zh-Hans', label: '简体中文' },
  { value: 'zh-Hant', label: '繁體中文' },
  { value: 'en', label: 'English' },
  { value: 'es', label: 'Español' },
  { value: 'ja', label: '日本語' },
  { value: 'ko', label: '한국어' },
  { value: 'th', label: 'ไทย' },
];

/** The one local-storage entry of the page: the language the user chose. */
export const LANGUAGE_STORAGE_KEY = 'zuvo.desktop.locale';

export function isSupportedLanguage(value: unknown): value is SupportedLanguage {
  return typeof value === 'string' && (SUPPORTED_LANGUAGES as readonly string[]).includes(value);
}

/** Maps any language tag (or none) to one of the seven codes; never fails. */
export function toSupportedLanguage(tag?: string | null): SupportedLanguage {
  const value = typeof tag === 'string' ? tag.trim().toLowerCase().replaceAll('_', '-') : '';
  if (!value) return 'zh-Hans';
  // "zh-Hant-TW" and the like name Traditional Chinese too, not only the bare script tag.
  if (value === 'zh-hant' || ['zh-hant-', 'zh-tw', 'zh-hk', 'zh-mo'].some((prefix) => value.startsWith(prefix))) return 'zh-Hant';
  if (value.startsWith('zh')) return 'zh-Hans';
  for (const code of ['es', 'ja', 'ko', 'th'] as const) {
    if (value.startsWith(code)) return code;
  }
  return 'en';
}

// Storage may be switched off or refuse access (private modes, sandboxing);
// the page then behaves as if nothing was stored and keeps running.
function storage(): Storage | undefined {
  try {
    return typeof window === 'undefined' ? undefined : (window.localStorage ?? undefined);
  } catch {
    return undefined;
  }
}

/** The stored choice as written (possibly not a valid code), or none. */
export function readStoredLanguage(): string | undefined {
  try {
    return storage()?.getItem(LANGUAGE_STORAGE_KEY) ?? undefined;
  } catch {
    return undefined;
  }
}

/** Remembers the choice; a storage that refuses the write is ignored. */
export function storeLanguage(code: SupportedLanguage): void {
  try {
    storage()?.setItem(LANGUAGE_STORAGE_KEY, code);
  } catch {
    // Quota or policy refusal: the choice still applies for this page.
  }
}

/** The starting language: the stored choice, else the browser's preference. */
export function detectInitialLanguage(): SupportedLanguage {
  if (typeof window === 'undefined') return 'zh-Hans';
  const stored = readStoredLanguage();
  if (stored !== undefined) return toSupportedLanguage(stored);
  const nav = typeof navigator === 'undefined' ? undefined : navigator;
  return toSupportedLanguage(nav?.languages?.[0] ?? nav?.language);
}

/** Keeps the root element's language (fonts, hyphenation, screen readers) in step. */
export function applyDocumentLanguage(code: SupportedLanguage): void {
  if (typeof document === 'undefined') return;
  document.documentElement.lang = code;
  document.documentElement.dir = 'ltr';
}
