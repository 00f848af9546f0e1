// The texts the features bring, handed in from above: the start-up that wires
// the workspaces registers their tables here before the library starts, so
// this floor knows no workspace. Until then every namespace is empty.
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from './languages';
import type { SingularRow } from './desktopRow';
import type { PerLanguageTrees, TextTree } from './textTree';

export interface TranslationTables {
  readonly namespaces: Readonly<Record<SupportedLanguage, Readonly<Record<string, TextTree>>>>;
  readonly academy: PerLanguageTrees;
  readonly news: PerLanguageTrees;
  readonly overrides: Readonly<Partial<Record<SupportedLanguage, Readonly<Record<string, Readonly<Record<string, string>>>>>>>;
  /** The singular forms of the counted texts, of every namespace. */
  readonly singulars: readonly SingularRow[];
}

export interface RegisteredTranslations {
  /** The library's initial resources: the `desktop` namespace of every language. */
  readonly resources: Readonly<Record<SupportedLanguage, { readonly desktop: Record<string, string> }>>;
  /** Every namespace declared to the library. */
  readonly namespaces: readonly string[];
  /** The namespaces installed once the library has started. */
  readonly tables: TranslationTables;
}

const perLanguage = <T>(make: () => T) => Object.fromEntries(SUPPORTED_LANGUAGES.map((code) => [code, make()])) as Record<SupportedLanguage, T>;

const NOTHING_REGISTERED: RegisteredTranslations = {
  resources: perLanguage(() => ({ desktop: {} })),
  namespaces: ['desktop'],
  tables: { namespaces: perLanguage(() => ({})), academy: perLanguage(() => ({})), news: perLanguage(() => ({})), overrides: {}, singulars: [] },
};

let registered: RegisteredTranslations = NOTHING_REGISTERED;

/** Hands the page's texts to the library; the last registration stands. */
export function registerTranslations(translations: RegisteredTranslations): void {
  registered = translations;
}

export function registeredTranslations(): RegisteredTranslations {
  return registered;
}
