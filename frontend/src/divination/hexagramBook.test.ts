import { describe, expect, it } from 'vitest';
import { SUPPORTED_LANGUAGES } from '../i18n/languages';
import { HEXAGRAM_TEXT_LOADERS, HexagramBook, loadHexagramBook } from './hexagramBook';
import { HEXAGRAM_BINARIES, TRIGRAM_SHAPES } from './hexagramTable';
import type { HexagramTextSet } from './texts/textSet';

describe('the hexagram table', () => {
  it('holds 64 distinct binaries whose halves are trigrams', () => {
    expect(new Set(HEXAGRAM_BINARIES).size).toBe(64);
    const trigrams = new Set(TRIGRAM_SHAPES.map((shape) => shape.binary));
    for (const binary of HEXAGRAM_BINARIES) {
      expect(trigrams.has(binary.slice(0, 3)), binary).toBe(true);
      expect(trigrams.has(binary.slice(3)), binary).toBe(true);
    }
  });
});

describe('the text sets', () => {
  it.each(SUPPORTED_LANGUAGES)('%s carries 64 hexagrams with six complete lines and all eight trigrams', async (language) => {
    const book = await loadHexagramBook(language);
    const all = book.all();
    expect(all).toHaveLength(64);
    all.forEach((view, index) => {
      expect(view.number).toBe(index + 1);
      expect(view.name, `${language} ${view.number}`).not.toBe('');
      expect(view.abbreviation, `${language} ${view.number}`).not.toBe('');
      expect(view.judgement, `${language} ${view.number}`).not.toBe('');
      expect(view.image, `${language} ${view.number}`).not.toBe('');
      expect(view.lines).toHaveLength(6);
      for (const line of view.lines) {
        expect(line.text, `${language} ${view.number}`).not.toBe('');
        expect(line.plainText, `${language} ${view.number}`).not.toBe('');
      }
    });
    for (const shape of TRIGRAM_SHAPES) {
      const trigram = book.trigram(shape.key);
      expect(trigram.name, `${language} ${shape.key}`).not.toBe('');
      expect(trigram.direction, `${language} ${shape.key}`).not.toBe('');
      expect(trigram.meaning, `${language} ${shape.key}`).not.toBe('');
    }
  });

  it('each hold their own 64 complete rows, so no language shows another one\'s texts', async () => {
    const { JA_PLAIN_READINGS } = await import('./texts/yi-ja-plain');
    const { KO_PLAIN_READINGS } = await import('./texts/yi-ko-plain');
    const { JA_JUDGEMENTS } = await import('./texts/yi-ja-judgements');
    const { KO_JUDGEMENTS } = await import('./texts/yi-ko-judgements');
    for (const plain of [JA_PLAIN_READINGS, KO_PLAIN_READINGS]) {
      expect(plain).toHaveLength(64);
      for (const lines of plain) expect(lines?.filter((text) => text.trim() !== '')).toHaveLength(6);
    }
    for (const judgements of [JA_JUDGEMENTS, KO_JUDGEMENTS]) {
      expect(judgements).toHaveLength(64);
      for (const pair of judgements) expect(pair.filter((text) => text.trim() !== '')).toHaveLength(2);
    }
    for (const language of SUPPORTED_LANGUAGES) {
      const set = (await HEXAGRAM_TEXT_LOADERS[language]()).default;
      expect(set.hexagrams, language).toHaveLength(64);
      set.hexagrams.forEach((row, index) => {
        expect(row?.length, `${language} ${index + 1}`).toBe(16);
        for (const text of row ?? []) expect(text.trim(), `${language} ${index + 1}`).not.toBe('');
      });
      expect(Object.keys(set.trigrams).sort(), language).toEqual([...TRIGRAM_SHAPES.map((shape) => shape.key)].sort());
    }
  });

  it('names the reference hexagrams as the classical order does', async () => {
    const zh = await loadHexagramBook('zh-Hans');
    const en = await loadHexagramBook('en');
    expect(zh.hexagramByNumber(1)?.name).toBe('乾为天');
    expect(zh.hexagramByNumber(64)?.name).toBe('火水未济');
    expect(en.hexagramByNumber(3)?.name).toBe('Zhun - Difficulty at the Beginning');
    expect(en.hexagramByNumber(3)?.abbreviation).toBe('Zhun');
  });
});

describe('the lookups', () => {
  it('find a hexagram by binary with its trigrams', async () => {
    const book = await loadHexagramBook('zh-Hans');
    const zhun = book.withTrigrams(book.hexagramByBinary('010001'));
    expect(zhun.number).toBe(3);
    expect(zhun.name).toBe('水雷屯');
    expect(zhun.symbol).toBe('䷂');
    expect(zhun.upper.name).toBe('坎');
    expect(zhun.lower.name).toBe('震');
  });

  it.each([['0101'], ['0101010'], ['']])('refuse the binary %j', async (binary) => {
    const book = await loadHexagramBook('zh-Hans');
    expect(() => book.hexagramByBinary(binary)).toThrow(`Unknown hexagram binary: ${binary}`);
  });

  it('refuse a view whose trigrams are unknown', async () => {
    const book = await loadHexagramBook('en');
    const view = { ...book.hexagramByNumber(1)!, binary: '11x111' };
    expect(() => book.withTrigrams(view)).toThrow('Unknown hexagram trigrams: 11x111');
  });

  it.each([[0], [65], [1.5], [Number.NaN]])('answer nothing for the number %s', async (number) => {
    const book = await loadHexagramBook('en');
    expect(book.hexagramByNumber(number)).toBeNull();
  });

  it('find trigrams by binary, and nothing for another length', async () => {
    const book = await loadHexagramBook('en');
    expect(book.trigramByBinary('100')?.key).toBe('gen');
    expect(book.trigramByBinary('1000')).toBeNull();
  });

  it('localise trigram names while binary and element stay the reference ones', async () => {
    const ko = await loadHexagramBook('ko');
    const qian = ko.trigram('qian');
    expect(qian).toMatchObject({ name: '건', symbol: '☰', binary: '111', element: 'Metal', direction: '북서' });
  });
});

describe('a set that lacks entries', () => {
  const canonical: HexagramTextSet = {
    trigrams: { qian: { name: '乾', direction: '西北', meaning: '天' } },
    hexagrams: [['乾', '乾为天', '元亨利贞。', '天行健。', '初九', '潜藏', '九二', '', '九三', '', '九四', '', '九五', '', '上九', '']],
  };

  it('falls back to the reference set row, field and trigram', () => {
    const book = new HexagramBook('en', canonical, { trigrams: {}, hexagrams: [['', '', 'Sublime success.']] });
    const first = book.hexagramByNumber(1)!;
    expect(first.name).toBe('乾为天');
    expect(first.abbreviation).toBe('乾');
    expect(first.judgement).toBe('Sublime success.');
    expect(first.image).toBe('天行健。');
    expect(first.lines[0]).toEqual({ text: '初九', plainText: '潜藏' });
    expect(book.trigram('qian').name).toBe('乾');
    // A hexagram neither set holds still has its number, binary and symbol.
    expect(book.hexagramByNumber(2)).toMatchObject({ number: 2, binary: '000000', symbol: '䷁', name: '' });
  });

  it('takes the full name for a missing abbreviation and the other way round', () => {
    const book = new HexagramBook('en', canonical, { trigrams: {}, hexagrams: [['', 'Qian - The Creative']] });
    expect(book.hexagramByNumber(1)).toMatchObject({ abbreviation: 'Qian - The Creative', name: 'Qian - The Creative' });
    const short = new HexagramBook('en', canonical, { trigrams: {}, hexagrams: [['Qian', '']] });
    expect(short.hexagramByNumber(1)).toMatchObject({ abbreviation: 'Qian', name: 'Qian' });
  });
});
