// A line a view keeps in its state to draw later: a text key with its values
// is translated when drawn, so it follows a change of language; words that
// came from elsewhere (a service's message) stay as they came.
export type ShownText = string | { readonly key: string; readonly values?: Readonly<Record<string, unknown>> };

type Translate = (key: string, options?: Record<string, unknown>) => string;

export const textKey = (key: string, values?: Record<string, unknown>): ShownText => (values ? { key, values } : { key });

/** The line in the language shown; "" for none. */
export function showText(t: Translate, shown: ShownText): string {
  return typeof shown === 'string' ? shown : t(shown.key, shown.values ? { ...shown.values } : undefined);
}
