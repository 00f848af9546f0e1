// The fixed structure of the eight trigrams and the 64 hexagrams: numbers,
// line binaries (top line first, "1" yang) and symbols. The texts live in the
// per-language sets under ./texts.

export const TRIGRAM_KEYS = ['qian', 'dui', 'li', 'zhen', 'xun', 'kan', 'gen', 'kun'] as const;
export type TrigramKey = (typeof TRIGRAM_KEYS)[number];

export type TrigramElement = 'Metal' | 'Fire' | 'Wood' | 'Water' | 'Earth';

export interface TrigramShape {
  key: TrigramKey;
  number: number;
  binary: string;
  symbol: string;
  element: TrigramElement;
}

export const TRIGRAM_SHAPES: readonly TrigramShape[] = [
  { key: 'qian', number: 1, binary: '111', symbol: '☰', element: 'Metal' },
  { key: 'dui', number: 2, binary: '011', symbol: '☱', element: 'Metal' },
  { key: 'li', number: 3, binary: '101', symbol: '☲', element: 'Fire' },
  { key: 'zhen', number: 4, binary: '001', symbol: '☳', element: 'Wood' },
  { key: 'xun', number: 5, binary: '110', symbol: '☴', element: 'Wood' },
  { key: 'kan', number: 6, binary: '010', symbol: '☵', element: 'Water' },
  { key: 'gen', number: 7, binary: '100', symbol: '☶', element: 'Earth' },
  { key: 'kun', number: 8, binary: '000', symbol: '☷', element: 'Earth' },
];

/** Binaries of hexagrams 1..64 in the traditional order; the symbol is U+4DC0 + number − 1. */
export const HEXAGRAM_BINARIES: readonly string[] = [
  '111111', '000000', '010001', '100010', '010111', '111010', '000010', '010000',
  '110111', '111011', '000111', '111000', '111101', '101111', '000100', '001000',
  '011001', '100110', '000011', '110000', '101001', '100101', '100000', '000001',
  '111001', '100111', '100001', '011110', '010010', '101101', '011100', '001110',
  '111100', '001111', '101000', '000101', '110101', '101011', '010100', '001010',
  '100011', '110001', '011111', '111110', '011000', '000110', '011010', '010110',
  '011101', '101110', '001001', '100100', '110100', '001011', '001101', '101100',
  '110110', '011011', '110010', '010011', '110011', '001100', '010101', '101010',
];

export function hexagramSymbol(number: number): string {
  return String.fromCodePoint(0x4dc0 + number - 1);
}
