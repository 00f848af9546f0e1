// Every emoji and symbol that the page's texts and views use, drawn in the
// real window with the page's own font stacks: each must come out as a glyph
// of some installed font, not as the box a font draws for a character it does
// not have, and an emoji in its colour form. Read from the page's sources, so
// a new symbol in a translation table or a view is checked as soon as it is
// written.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { LANGUAGE_HELPER } from './checkpoints.mjs';
import { pageHelpers, runInPage } from './harness.mjs';

const SOURCES = fileURLToPath(new URL('../../frontend/src/', import.meta.url));

/** Each text symbol (a grapheme with a symbol or pictograph beyond ASCII) and the first file that has it. */
function symbolsOfThePage() {
  const found = new Map();
  const graphemes = new Intl.Segmenter('en', { granularity: 'grapheme' });
  const files = readdirSync(SOURCES, { recursive: true })
    .map(String)
    .filter((path) => /\.(ts|tsx)$/.test(path) && !/\.test\.|[\\/]test[\\/]/.test(path))
    .sort();
  for (const path of files) {
    for (const { segment } of graphemes.segment(readFileSync(join(SOURCES, path), 'utf8'))) {
      if (/[^\x00-\x7f]/.test(segment) && /\p{S}|\p{Extended_Pictographic}|\u20e3/u.test(segment) && !found.has(segment)) {
        found.set(segment, relative(SOURCES, join(SOURCES, path)));
      }
    }
  }
  return found;
}

const LANGUAGES = ['zh-Hans', 'zh-Hant', 'en', 'es', 'ja', 'ko', 'th'];

// For each language, each font stack of the page and each symbol: the ink it
// leaves, whether that ink equals the box of a character no font has
// (U+10FFFD, a private-use code point), and how much of it is coloured.
const MEASURE = (symbols) => `${pageHelpers}${LANGUAGE_HELPER}
  await waitFor(() => $('.language-switcher select'), 'the title bar');
  const canvas = document.createElement('canvas');
  canvas.width = 120;
  canvas.height = 64;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const draw = (text, stack) => {
    context.clearRect(0, 0, canvas.width, canvas.height);
    context.font = '40px ' + stack;
    context.textBaseline = 'middle';
    context.fillStyle = '#000';
    context.fillText(text, 8, 32);
    return context.getImageData(0, 0, canvas.width, canvas.height).data;
  };
  const same = (a, b) => a.every((v, i) => v === b[i]);
  const results = [];
  const stacks = {};
  for (const code of ${JSON.stringify(LANGUAGES)}) {
    await language(code);
    await document.fonts.ready;
    const root = getComputedStyle(document.documentElement);
    stacks[code] = { interface: root.fontFamily, serif: root.getPropertyValue('--serif').trim() };
    for (const [name, stack] of Object.entries(stacks[code])) {
      const missing = draw('\\u{10FFFD}', stack);
      // The check proves itself: another uncovered code point (U+0378) is the same box, a letter is not.
      results.push({ code, stack: name, detector: same(draw('\\u0378', stack), missing) && !same(draw('A', stack), missing) });
      for (const symbol of ${JSON.stringify(symbols)}) {
        const pixels = draw(symbol, stack);
        let ink = 0;
        let coloured = 0;
        for (let i = 0; i < pixels.length; i += 4) {
          if (pixels[i + 3] === 0) continue;
          ink++;
          if (Math.max(pixels[i], pixels[i + 1], pixels[i + 2]) - Math.min(pixels[i], pixels[i + 1], pixels[i + 2]) > 48) coloured++;
        }
        results.push({ code, stack: name, symbol, ink, coloured, missingBox: same(pixels, missing) });
      }
    }
  }
  return { stacks, results };`;

test('every emoji and symbol of the page is drawn with a real glyph, emoji in colour', async () => {
  const symbols = symbolsOfThePage();
  // The check reads what the texts hold: the report's and the upload's emoji are among them.
  for (const known of ['💪', '💡', '🛡️', '📈', '☰', '↗']) assert.ok(symbols.has(known), `${known} is no longer in the page's sources`);
  const { code, signal, result, stderr } = await runInPage(MEASURE([...symbols.keys()]), { env: { LANGUAGE: 'en', LC_ALL: 'C.UTF-8' } });
  assert.equal(signal, null);
  assert.equal(code, 0, stderr);
  assert.equal(result.hookError, undefined, result.hookError);
  for (const [code, stacks] of Object.entries(result.stacks)) {
    for (const [name, stack] of Object.entries(stacks)) assert.match(stack, /"Noto Color Emoji"$/, `the ${name} font stack under ${code} ends in the emoji face`);
  }
  const faults = [];
  const detectors = result.results.filter((r) => 'detector' in r);
  assert.deepEqual(detectors.filter((r) => !r.detector), [], 'the missing-glyph box is recognised');
  assert.equal(detectors.length, LANGUAGES.length * 2);
  for (const r of result.results.filter((r) => !('detector' in r))) {
    const where = `${r.symbol} (U+${[...r.symbol].map((c) => c.codePointAt(0).toString(16).toUpperCase()).join(' U+')}, ${symbols.get(r.symbol)}) in the ${r.code} ${r.stack} font`;
    if (r.ink === 0) faults.push(`${where}: nothing drawn`);
    else if (r.missingBox) faults.push(`${where}: drawn as the missing-glyph box`);
    // An emoji presented as such comes from the colour font.
    if (/\p{Emoji_Presentation}|\ufe0f/u.test(r.symbol) && r.coloured < r.ink / 10) faults.push(`${where}: no colour (${r.coloured} of ${r.ink} pixels)`);
  }
  assert.deepEqual(faults, []);
  assert.equal(result.results.length, LANGUAGES.length * 2 * (symbols.size + 1));
});
