// Lookups over the trigram and hexagram texts of one interface language. The
// zh-Hans set is the reference: a language that lacks a hexagram row or a
// trigram falls back to it, and numbers, binaries and elements never come
// from a translation.
import { useEffect, useState } from 'react';
import type { SupportedLanguage } from '../i18n/languages';
import { HEXAGRAM_BINARIES, TRIGRAM_SHAPES, hexagramSymbol, type TrigramElement, type TrigramKey } from './hexagramTable';
import type { HexagramTextRow, HexagramTextSet } from './texts/textSet';

export interface TrigramView {
  key: TrigramKey;
  number: number;
  binary: string;
  element: TrigramElement;
  name: string;
  symbol: string;
  direction: string;
  meaning: string;
}

export interface HexagramLine {
  /** The classical line text with its position. */
  text: string;
  /** A plain-language reading. */
  plainText: string;
}

export interface HexagramView {
  abbreviation: string;
  binary: string;
  image: string;
  judgement: string;
  lines: HexagramLine[];
  name: string;
  number: number;
  symbol: string;
}

export interface HexagramWithTrigrams extends HexagramView {
  upper: TrigramView;
  lower: TrigramView;
}

// A field the language leaves empty (or a row it leaves out) is read from the reference set.
function field(local: HexagramTextRow | undefined, canonical: HexagramTextRow | undefined, index: number): string {
  return local?.[index] || canonical?.[index] || '';
}

function rowLines(local: HexagramTextRow | undefined, canonical: HexagramTextRow | undefined): HexagramLine[] {
  const lines: HexagramLine[] = [];
  for (let i = 0; i < 6; i += 1) lines.push({ text: field(local, canonical, 4 + i * 2), plainText: field(local, canonical, 5 + i * 2) });
  return lines;
}

export class HexagramBook {
  readonly language: SupportedLanguage;
  private readonly views: readonly HexagramView[];
  private readonly byBinary: ReadonlyMap<string, HexagramView>;
  private readonly trigrams: ReadonlyMap<TrigramKey, TrigramView>;

  constructor(language: SupportedLanguage, canonical: HexagramTextSet, local: HexagramTextSet) {
    this.language = language;
    this.trigrams = new Map(
      TRIGRAM_SHAPES.map((shape) => {
        const text = local.trigrams[shape.key] ?? canonical.trigrams[shape.key];
        return [
          shape.key,
          {
            key: shape.key,
            number: shape.number,
            binary: shape.binary,
            element: shape.element,
            name: text?.name ?? '',
            symbol: text?.symbol ?? shape.symbol,
            direction: text?.direction ?? '',
            meaning: text?.meaning ?? '',
          },
        ];
      }),
    );
    this.views = HEXAGRAM_BINARIES.map((binary, index) => {
      const own = local.hexagrams[index];
      const reference = canonical.hexagrams[index];
      // Names fall back as a pair, so that a translated name is never mixed with a Chinese abbreviation.
      const names = own?.[0] || own?.[1] ? own : reference;
      const abbreviation = names?.[0] ?? '';
      const fullName = names?.[1] ?? '';
      return {
        abbreviation: abbreviation || fullName,
        binary,
        image: field(own, reference, 3),
        judgement: field(own, reference, 2),
        lines: rowLines(own, reference),
        name: fullName || abbreviation,
        number: index + 1,
        symbol: hexagramSymbol(index + 1),
      };
    });
    this.byBinary = new Map(this.views.map((view) => [view.binary, view]));
  }

  trigram(key: TrigramKey): TrigramView {
    return this.trigrams.get(key)!;
  }

  trigramByBinary(binary: string): TrigramView | null {
    for (const view of this.trigrams.values()) if (view.binary === binary) return view;
    return null;
  }

  hexagramByBinary(binary: string): HexagramView {
    const view = this.byBinary.get(binary);
    if (!view) throw new Error(`Unknown hexagram binary: ${binary}`);
    return view;
  }

  hexagramByNumber(number: number): HexagramView | null {
    return Number.isInteger(number) ? (this.views[number - 1] ?? null) : null;
  }

  all(): readonly HexagramView[] {
    return this.views;
  }

  withTrigrams(view: HexagramView): HexagramWithTrigrams {
    const upper = this.trigramByBinary(view.binary.slice(0, 3));
    const lower = this.trigramByBinary(view.binary.slice(3));
    if (view.binary.length !== 6 || !upper || !lower) throw new Error(`Unknown hexagram trigrams: ${view.binary}`);
    return { ...view, upper, lower };
  }
}

type SetLoader = () => Promise<{ default: HexagramTextSet }>;

// One literal import per language, so that the bundler emits one chunk each.
export const HEXAGRAM_TEXT_LOADERS: Readonly<Record<SupportedLanguage, SetLoader>> = {
  'zh-Hans': () => import('./texts/yi-zh-Hans'),
  'zh-Hant': () => import('./texts/yi-zh-Hant'),
  en: () => import('./texts/yi-en'),
  es: () => import('./texts/yi-es'),
  ja: () => import('./texts/yi-ja'),
  ko: () => import('./texts/yi-ko'),
  th: () => import('./texts/yi-th'),
};

const books = new Map<SupportedLanguage, Promise<HexagramBook>>();

/** The book of a language, loading its texts (and the reference set) once. */
export function loadHexagramBook(language: SupportedLanguage): Promise<HexagramBook> {
  let book = books.get(language);
  if (!book) {
    book = Promise.all([HEXAGRAM_TEXT_LOADERS['zh-Hans'](), HEXAGRAM_TEXT_LOADERS[language]()]).then(
      ([canonical, local]) => new HexagramBook(language, canonical.default, local.default),
    );
    // A failed load is forgotten so that a later view tries again.
    book.catch(() => books.delete(language));
    books.set(language, book);
  }
  return book;
}

/** The book of the language, or null while it loads (or when it could not be loaded). */
export function useHexagramBook(language: SupportedLanguage): HexagramBook | null {
  const [loaded, setLoaded] = useState<HexagramBook | null>(null);
  useEffect(() => {
    let live = true;
    loadHexagramBook(language).then(
      (book) => {
        if (live) setLoaded(book);
      },
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [language]);
  return loaded?.language === language ? loaded : null;
}
