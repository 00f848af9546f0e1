// Missing-glyph detection, run inside the page. A character that no installed
// font covers is drawn as the primary font's .notdef box. Each character is
// drawn on a canvas in the font of the element that shows it (canvas and page
// share Chromium's font fallback) and compared pixel for pixel, with its
// advance width, against a code point that no font has (U+0378, unassigned).
// A character drawn identically to that box, or drawn with no ink at all, is
// reported. The check proves itself on each run: a second uncovered code point
// (U+10FFFD) must match the box and a plain "A" must not.

export interface GlyphReport {
  readonly detectorWorks: boolean;
  readonly missing: string[];
}

/** Passed to page.evaluate: self-contained, no imports or outer names. */
export function findMissingGlyphs({ chars }: { chars: string[] | null }): GlyphReport {
  const size = 96;
  const canvas = document.createElement('canvas');
  canvas.width = size;
  canvas.height = size;
  const ctx = canvas.getContext('2d', { willReadFrequently: true });
  if (!ctx) return { detectorWorks: false, missing: [] };

  const draw = (font: string, char: string) => {
    ctx.clearRect(0, 0, size, size);
    ctx.font = font;
    ctx.textBaseline = 'middle';
    ctx.fillStyle = '#000';
    ctx.fillText(char, 24, size / 2);
    const pixels = ctx.getImageData(0, 0, size, size).data;
    const alpha: number[] = [];
    for (let i = 3; i < pixels.length; i += 4) alpha.push(pixels[i] ?? 0);
    return { width: ctx.measureText(char).width, alpha };
  };
  const same = (a: ReturnType<typeof draw>, b: ReturnType<typeof draw>) =>
    a.width === b.width && a.alpha.every((value, i) => value === b.alpha[i]);
  const inked = (a: ReturnType<typeof draw>) => a.alpha.some((value) => value > 0);
  const fontOf = (element: Element) => {
    const style = getComputedStyle(element);
    return `${style.fontStyle} ${style.fontWeight} 48px ${style.fontFamily}`;
  };

  // Characters to check, grouped by the font that draws them. Variation
  // selectors and joiners have no ink of their own (the emoji in a text do).
  const byFont = new Map<string, Set<string>>();
  const add = (font: string, text: string) => {
    const set = byFont.get(font) ?? new Set<string>();
    for (const char of text) if (!/[\s\p{Default_Ignorable_Code_Point}]/u.test(char)) set.add(char);
    byFont.set(font, set);
  };
  if (chars) {
    add(fontOf(document.body), chars.join(''));
  } else {
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (parent && !parent.closest('select') && parent.getClientRects().length > 0) add(fontOf(parent), node.textContent ?? '');
    }
    for (const select of document.querySelectorAll('select')) {
      add(fontOf(select), [...select.options].map((option) => option.text).join(''));
    }
  }

  let detectorWorks = byFont.size > 0;
  const missing: string[] = [];
  for (const [font, set] of byFont) {
    const box = draw(font, '\u0378');
    detectorWorks &&= inked(box) && same(draw(font, '\u{10FFFD}'), box) && !same(draw(font, 'A'), box);
    for (const char of set) {
      const glyph = draw(font, char);
      if (same(glyph, box) || !inked(glyph)) missing.push(`${char} U+${char.codePointAt(0)?.toString(16).toUpperCase()}`);
    }
  }
  return { detectorWorks, missing };
}
