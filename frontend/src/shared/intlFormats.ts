// The page's Intl formatters, made once per language and options and then
// shared. Each formatter holds a large native ICU object that the web view's
// script collector does not count, so a fresh one per render (or per list row)
// let the web process grow by megabytes between collections while the user
// moved between views. Every view takes its formatters from here.

type Options = Intl.DateTimeFormatOptions | Intl.NumberFormatOptions | Intl.RelativeTimeFormatOptions | Intl.CollatorOptions;

// Languages × option sets in use stay in the dozens; the cap only guards
// against a caller that varies its options without end.
const LIMIT = 128;
const made = new Map<string, object>();

function shared<T extends object>(kind: string, locale: string, options: Options | undefined, make: () => T): T {
  const key = `${kind}|${locale}|${options === undefined ? '' : JSON.stringify(options)}`;
  const known = made.get(key);
  if (known) return known as T;
  // A locale or option the library refuses throws here, as the constructor does, and nothing is kept.
  const formatter = make();
  if (made.size >= LIMIT) made.delete(made.keys().next().value!);
  made.set(key, formatter);
  return formatter;
}

export function dateTimeFormat(locale: string, options?: Intl.DateTimeFormatOptions): Intl.DateTimeFormat {
  return shared('date', locale, options, () => new Intl.DateTimeFormat(locale, options));
}

export function numberFormat(locale: string, options?: Intl.NumberFormatOptions): Intl.NumberFormat {
  return shared('number', locale, options, () => new Intl.NumberFormat(locale, options));
}

export function relativeTimeFormat(locale: string, options?: Intl.RelativeTimeFormatOptions): Intl.RelativeTimeFormat {
  return shared('relative', locale, options, () => new Intl.RelativeTimeFormat(locale, options));
}

export function collator(locale: string, options?: Intl.CollatorOptions): Intl.Collator {
  return shared('collator', locale, options, () => new Intl.Collator(locale, options));
}

/** How many formatters are kept (for tests). */
export function sharedFormatterCount(): number {
  return made.size;
}
