// Nested text trees become the flat, dotted keys that the library looks up
// whole (key separation is off, so a dot is an ordinary character).
import type { i18n as I18n } from 'i18next';
import { normalizeBrandNames } from './brand';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from './languages';

/** A nested record of texts, as feature tables are written. */
export interface TextTree {
  readonly [member: string]: string | TextTree;
}

/** A text tree for each interface language. */
export type PerLanguageTrees = Readonly<Record<SupportedLanguage, TextTree>>;

export type FlatBundle = Record<string, unknown>;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function walk(tree: Record<string, unknown>, path: string, out: FlatBundle, leaf: (value: unknown) => unknown): void {
  for (const [name, value] of Object.entries(tree)) {
    const key = path ? `${path}.${name}` : name;
    if (isRecord(value)) walk(value, key, out, leaf);
    else out[key] = leaf(value);
  }
}

/** Flattens a tree as it stands: lists and other non-record values are leaves. */
export function flattenTextTree(tree: unknown): FlatBundle {
  const out: FlatBundle = {};
  if (isRecord(tree)) walk(tree, '', out, (value) => value);
  return out;
}

/** Flattens a feature tree, passing every text through the brand normaliser for the language. */
export function flattenTranslations(tree: unknown, language: SupportedLanguage): FlatBundle {
  const out: FlatBundle = {};
  if (isRecord(tree)) walk(tree, '', out, (value) => normalizeBrandNames(value, language));
  return out;
}

/** Adds a flat bundle key by key; `replace` decides whether texts already present win. */
export function mergeBundle(instance: I18n, language: string, namespace: string, bundle: FlatBundle, replace: boolean): void {
  instance.addResourceBundle(language, namespace, bundle, true, replace);
}

/** Adds a tree as it stands, keeping texts already present (for namespaces loaded on demand). */
export function addTextTreeBundle(instance: I18n, language: SupportedLanguage, namespace: string, tree: unknown): void {
  mergeBundle(instance, language, namespace, flattenTextTree(tree), false);
}

/** Rows of key and seven texts (the desktop table's form) as one flat tree per language. */
export function rowsToTrees(rows: readonly (readonly [key: string, ...texts: string[]])[]): PerLanguageTrees {
  const trees = Object.fromEntries(SUPPORTED_LANGUAGES.map((code) => [code, {} as Record<string, string>])) as Record<SupportedLanguage, Record<string, string>>;
  for (const [key, ...texts] of rows) SUPPORTED_LANGUAGES.forEach((code, index) => (trees[code][key] = texts[index] ?? ''));
  return trees;
}
