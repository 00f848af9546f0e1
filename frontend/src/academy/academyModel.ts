// The academy's pure rules: what a list keeps of a first page and of a
// further one, the applied search keyword, the media note in reading texts
// and an article's date. Free of React so the views and tests share them.
import { dateTimeFormat } from '../shared/intlFormats';

/** Reading texts are cut to this many UTF-16 code units, as the renderer is. */
export const READING_TEXT_LIMIT = 200_000;
/** The longest keyword the search field takes and the lists send. */
export const KEYWORD_LIMIT = 100;

// A `Component` element written self-closing or as an empty pair, then a
// markdown image, then an HTML image tag. An element with inner content is
// left to the renderer, which draws it as text.
const EMBEDDED_MEDIA: readonly RegExp[] = [
  /<Component\b[^>]*?(?:\/>|>\s*<\/Component>)/giu,
  /!\[[^\]\n]*\]\([^)\n]*\)/gu,
  /<img\b[^>]*>/giu,
];

/** The text to show: its first 200,000 code units with every embedded picture or widget replaced by `note`. */
export function omitEmbeddedMedia(text: string, note: string): string {
  const replacement = `\n\n${note}\n\n`;
  // A function replacement, so a "$" in the note is never read as a pattern.
  return EMBEDDED_MEDIA.reduce((out, pattern) => out.replace(pattern, () => replacement), text.slice(0, READING_TEXT_LIMIT));
}

/** The keyword a submitted search applies: trimmed and cut; empty means none. */
export function appliedKeyword(typed: string): string {
  return typed.trim().slice(0, KEYWORD_LIMIT);
}

/** A list of entries with the cursor of its next page. */
export interface PagedItems<T> {
  items: T[];
  cursor: number | null;
  hasMore: boolean;
}

/** One page as the host answers it, with its cursor already picked out. */
export interface PageReply<T> {
  items: T[];
  hasMore: boolean;
  cursor: number | null;
}

/** A first page: more is offered only with a cursor to ask for it. */
export function firstPage<T>(reply: PageReply<T>): PagedItems<T> {
  return { items: [...reply.items], cursor: reply.cursor, hasMore: reply.hasMore && reply.cursor !== null };
}

/**
 * A further page asked for with `used`: only entries not yet listed are
 * appended, in the page's order; a page that repeats the cursor it was
 * asked with offers no more, so a looping service cannot loop the list.
 */
export function nextPage<T extends { id: number }>(current: readonly T[], used: number, reply: PageReply<T>): PagedItems<T> {
  const seen = new Set(current.map((item) => item.id));
  const items = [...current];
  for (const item of reply.items) {
    if (seen.has(item.id)) continue;
    seen.add(item.id);
    items.push(item);
  }
  return { items, cursor: reply.cursor, hasMore: reply.hasMore && reply.cursor !== null && reply.cursor !== used };
}

/** A position as two digits at least ("01"). */
export function twoDigits(value: number): string {
  return String(value).padStart(2, '0');
}

/** An article's publication date in the interface language, or null when it does not read as a date. */
export function articleDate(publishedAt: string | null, language: string): string | null {
  if (publishedAt === null) return null;
  const time = Date.parse(publishedAt);
  if (Number.isNaN(time)) return null;
  return dateTimeFormat(language, { year: 'numeric', month: 'short', day: 'numeric' }).format(new Date(time));
}
