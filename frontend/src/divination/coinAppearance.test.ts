import { describe, expect, it } from 'vitest';
import { COIN_STYLES, coinStyle, normalizeCoinCode } from './coinAppearance';

describe('coin styles', () => {
  it('lists the twelve styles in order with both faces', () => {
    expect(COIN_STYLES.map((s) => s.code)).toEqual(['CLASSIC', 'CNY', 'TWD', 'HKD', 'USD', 'EUR', 'GBP', 'JPY', 'KRW', 'SGD', 'THB', 'MXN']);
    for (const style of COIN_STYLES) {
      expect(style.nameKey).toBe(`coin:currency.${style.code}`);
      expect(style.yang).not.toBe(style.yin);
    }
  });

  it('reads unknown codes as the classic style', () => {
    for (const [code, expected] of [['USD', 'USD'], ['usd', 'CLASSIC'], [7, 'CLASSIC'], [null, 'CLASSIC']] as const) expect(normalizeCoinCode(code)).toBe(expected);
    expect(coinStyle('nope').code).toBe('CLASSIC');
  });
});
