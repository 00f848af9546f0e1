// The `ziwei` namespace: chart terms, palace names, layer names, report labels
// and the late-Zi texts in the seven interface languages. Registered once per
// page by whichever ziwei view loads first.
import type { i18n as I18n } from 'i18next';
import { SUPPORTED_LANGUAGES, type SupportedLanguage } from '../i18n/languages';
import {
  ZIWEI_FIVE_ELEMENT_CLASSES,
  ZIWEI_GLOSSARY_ROWS,
  ZIWEI_HOUR_BRANCHES,
  ZIWEI_RUN_GLOSS,
  ZIWEI_TEXT_ROWS,
} from './ziweiTextRows';

export const ZIWEI_NAMESPACE = 'ziwei';

/** The flat bundle of one language: dotted key → text (the hour names are one list). */
export function ziweiBundle(language: SupportedLanguage): Record<string, string | readonly string[]> {
  const column = SUPPORTED_LANGUAGES.indexOf(language);
  const out: Record<string, string | readonly string[]> = {};
  for (const row of ZIWEI_TEXT_ROWS) out[row[0]] = row[column + 1] ?? '';
  out['report.hourBranches'] = ZIWEI_HOUR_BRANCHES[column] ?? [];
  for (const [term, ...forms] of ZIWEI_GLOSSARY_ROWS) out[`glossary.${term}`] = column === 0 ? term : (forms[column - 1] ?? term);
  const gloss = (ZIWEI_RUN_GLOSS as Partial<Record<SupportedLanguage, Readonly<Record<string, string>>>>)[language];
  for (const [char, text] of Object.entries(gloss ?? {})) out[`runGloss.${char}`] = text;
  const classes = (ZIWEI_FIVE_ELEMENT_CLASSES as Partial<Record<SupportedLanguage, Readonly<Record<string, string>>>>)[language];
  for (const [name, text] of Object.entries(classes ?? {})) out[`fiveElementsClass.${name}`] = text;
  return out;
}

let registered = false;

/** Adds the namespace to the instance for every language, keeping texts already there; later calls do nothing. */
export function registerZiweiResources(i18n: I18n): void {
  if (registered) return;
  registered = true;
  for (const language of SUPPORTED_LANGUAGES) {
    i18n.addResourceBundle(language, ZIWEI_NAMESPACE, ziweiBundle(language), true, false);
  }
}
