// The shape of one language's hexagram and trigram texts. Rows are kept
// compact (one array per hexagram) because the sets are the bulk of the
// divination chunks.
import type { TrigramKey } from '../hexagramTable';

export interface TrigramText {
  name: string;
  /** Only when the language writes the symbol its own way. */
  symbol?: string;
  direction: string;
  meaning: string;
}

/**
 * One hexagram: abbreviation, full name, judgement, image text, then six
 * pairs of (classical line text with its position, plain reading), first
 * line first. A shorter row, or an empty field, is completed from the
 * reference set.
 */
export type HexagramTextRow = readonly string[];

export interface HexagramTextSet {
  trigrams: Readonly<Partial<Record<TrigramKey, TrigramText>>>;
  /** Index 0 is hexagram 1; a missing row falls back to the canonical set. */
  hexagrams: readonly (HexagramTextRow | undefined)[];
}

/**
 * A set that keeps the classical line texts of `base` (as Japanese and Korean
 * editions print them) with its own names, judgements, images and plain line
 * readings.
 */
export function withOwnNames(
  base: HexagramTextSet,
  trigrams: HexagramTextSet['trigrams'],
  names: readonly (readonly [string, string])[],
  plainReadings: readonly (readonly string[] | undefined)[],
  judgements: readonly (readonly [string, string])[],
): HexagramTextSet {
  return {
    trigrams,
    hexagrams: names.map(([abbreviation, fullName], index) => {
      const row = base.hexagrams[index] ?? [];
      const plain = plainReadings[index];
      const [judgement, image] = judgements[index] ?? [row[2] ?? '', row[3] ?? ''];
      const lines: string[] = [];
      for (let i = 0; i < 6; i += 1) lines.push(row[4 + i * 2] ?? '', plain?.[i] ?? row[5 + i * 2] ?? '');
      return [abbreviation, fullName, judgement, image, ...lines];
    }),
  };
}
