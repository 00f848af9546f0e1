// The twelve coin styles of the liuyao tool: our own small SVG faces, one
// yang (the simpler face) and one yin (the busier face) per style.
import { COIN_CODES } from './castingTexts';
import classicYang from './coins/coin-classic-yang.svg';
import classicYin from './coins/coin-classic-yin.svg';
import cnyYang from './coins/coin-cny-yang.svg';
import cnyYin from './coins/coin-cny-yin.svg';
import twdYang from './coins/coin-twd-yang.svg';
import twdYin from './coins/coin-twd-yin.svg';
import hkdYang from './coins/coin-hkd-yang.svg';
import hkdYin from './coins/coin-hkd-yin.svg';
import usdYang from './coins/coin-usd-yang.svg';
import usdYin from './coins/coin-usd-yin.svg';
import eurYang from './coins/coin-eur-yang.svg';
import eurYin from './coins/coin-eur-yin.svg';
import gbpYang from './coins/coin-gbp-yang.svg';
import gbpYin from './coins/coin-gbp-yin.svg';
import jpyYang from './coins/coin-jpy-yang.svg';
import jpyYin from './coins/coin-jpy-yin.svg';
import krwYang from './coins/coin-krw-yang.svg';
import krwYin from './coins/coin-krw-yin.svg';
import sgdYang from './coins/coin-sgd-yang.svg';
import sgdYin from './coins/coin-sgd-yin.svg';
import thbYang from './coins/coin-thb-yang.svg';
import thbYin from './coins/coin-thb-yin.svg';
import mxnYang from './coins/coin-mxn-yang.svg';
import mxnYin from './coins/coin-mxn-yin.svg';

export { COIN_CODES };
export type CoinCode = (typeof COIN_CODES)[number];

export interface CoinStyle {
  code: CoinCode;
  nameKey: string;
  yang: string;
  yin: string;
}

const FACES: Readonly<Record<CoinCode, readonly [string, string]>> = {
  CLASSIC: [classicYang, classicYin],
  CNY: [cnyYang, cnyYin],
  TWD: [twdYang, twdYin],
  HKD: [hkdYang, hkdYin],
  USD: [usdYang, usdYin],
  EUR: [eurYang, eurYin],
  GBP: [gbpYang, gbpYin],
  JPY: [jpyYang, jpyYin],
  KRW: [krwYang, krwYin],
  SGD: [sgdYang, sgdYin],
  THB: [thbYang, thbYin],
  MXN: [mxnYang, mxnYin],
};

export const COIN_STYLES: readonly CoinStyle[] = COIN_CODES.map((code) => ({
  code,
  nameKey: `coin:currency.${code}`,
  yang: FACES[code][0],
  yin: FACES[code][1],
}));

/** The code when it is one of the twelve styles, else the classic style. */
export function normalizeCoinCode(value: unknown): CoinCode {
  return typeof value === 'string' && (COIN_CODES as readonly string[]).includes(value) ? (value as CoinCode) : 'CLASSIC';
}

export function coinStyle(code: unknown): CoinStyle {
  const normal = normalizeCoinCode(code);
  return COIN_STYLES.find((style) => style.code === normal)!;
}
