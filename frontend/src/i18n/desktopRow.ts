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
