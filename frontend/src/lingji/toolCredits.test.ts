import { describe, expect, it } from 'vitest';
import { debitToolCredits, isBalanceShort, readToolEntitlements, toolBalance, toolReportPrice } from './toolCredits';

describe('tool report prices and balances', () => {
  it('multiplies the price field, or the view default, by a usable multiplier', () => {
    const cases: [Record<string, unknown>, 'defaultLowAnalysisPrice' | 'defaultMinAnalysisPrice', number, number][] = [
      [{ defaultLowAnalysisPrice: 100, creditsMultiplier: 1.5 }, 'defaultLowAnalysisPrice', 100, 150],
      [{ defaultLowAnalysisPrice: 0, creditsMultiplier: 1.5 }, 'defaultLowAnalysisPrice', 100, 150],
      [{ creditsMultiplier: 1.5 }, 'defaultMinAnalysisPrice', 50, 75],
      [{ defaultMinAnalysisPrice: '80', creditsMultiplier: -2 }, 'defaultMinAnalysisPrice', 50, 50],
      [{ defaultMinAnalysisPrice: 30, creditsMultiplier: Number.NaN }, 'defaultMinAnalysisPrice', 50, 30],
    ];
    for (const [entitlements, field, fallback, price] of cases) expect(toolReportPrice(entitlements, field, fallback), JSON.stringify(entitlements)).toBe(price);
    expect(toolReportPrice(null, 'defaultLowAnalysisPrice', 100)).toBeNull();
    expect(readToolEntitlements([1])).toBeNull();
  });

  it('counts negative and odd balances as nothing and finds a short balance', () => {
    expect(toolBalance({ account: 100, extraAccount: 20 })).toBe(120);
    expect(toolBalance({ account: -5, extraAccount: 'x' })).toBe(0);
    expect(toolBalance(null)).toBeNull();
    expect(isBalanceShort(120, 150)).toBe(true);
    expect(isBalanceShort(149, 150)).toBe(true);
    expect(isBalanceShort(150, 150)).toBe(false);
    expect(isBalanceShort(null, 150)).toBe(false);
  });

  it('debits the first balance, then the other, into a new object', () => {
    const before = { account: 100, extraAccount: 80, creditsMultiplier: 1.5 };
    const after = debitToolCredits(before, 150, 'account');
    expect(after).toEqual({ account: 0, extraAccount: 30, creditsMultiplier: 1.5 });
    expect(before.account).toBe(100);
    expect(debitToolCredits(before, 150, 'extraAccount')).toMatchObject({ account: 30, extraAccount: 0 });
    expect(debitToolCredits({ account: -10, extraAccount: 40 }, 100, 'account')).toMatchObject({ account: 0, extraAccount: 0 });
    for (const price of [0, -5, Number.NaN]) expect(debitToolCredits(before, price, 'account')).toEqual(before);
  });
});
