// The row type of the `desktop` namespace, in a module of its own so that
// features can write their rows without importing the table that gathers them.

/** Key, then the text in zh-Hans, zh-Hant, en, es, ja, ko, th. */
export type DesktopRow = readonly [
  key: string,
  zhHans: string,
  zhHant: string,
  en: string,
  es: string,
  ja: string,
  ko: string,
  th: string,
];

/**
 * The singular of a counted text (one with `{{count}}`) in each language of
 * `SINGULAR_LANGUAGES`: the library shows it for a count of 1, the text of the
 * key itself for any other count and in the languages without a singular. A
 * key outside the `desktop` namespace is written `namespace:key`.
 */
export type SingularRow = readonly [key: string, en: string, es: string];
