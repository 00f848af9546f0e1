// The credit rules of the report panels: balance, price with its defaults and
// multiplier, and the local debit after a request.
import { describe, expect, it } from 'vitest';
import { debitReportCredits, readReportEntitlements, reportCreditBalance, reportCreditPrice } from './reportCredits';

describe('reportCreditBalance', () => {
  it.each<[string, Record<string, unknown>, number]>([
    ['adds both balances', { account: 100, extraAccount: 40 }, 140],
    ['counts a negative balance as 0', { account: -20, extraAccount: 30 }, 30],
    ['reads missing or odd figures as 0', { account: 'many' }, 0],
  ])('%s', (_name, entitlements, balance) => {
    expect(reportCreditBalance(entitlements)).toBe(balance);
  });
});

describe('reportCreditPrice', () => {
  it.each<[string, Record<string, unknown>, string, number]>([
    ['the service price', { reportPrices: { bazi_analysis: 260 } }, 'bazi_analysis', 260],
    ['a price written as text', { reportPrices: { liunian_analysis: ' 180 ' } }, 'liunian_analysis', 180],
    ['0 falls back to the default', { reportPrices: { bazi_analysis: 0 } }, 'bazi_analysis', 300],
    ['a negative price falls back', { reportPrices: { liuyue_analysis: -5 } }, 'liuyue_analysis', 100],
    ['a text that is no number falls back', { reportPrices: { liuri_analysis: 'free' } }, 'liuri_analysis', 50],
    ['no price table at all', {}, 'ziwei_liunian_analysis', 200],
    ['a multiplier of 1.5 on the default', { creditsMultiplier: 1.5 }, 'bazi_analysis', 450],
    ['the multiplier on the service price', { creditsMultiplier: 2, reportPrices: { dayun_analysis: 120 } }, 'dayun_analysis', 240],
    ['a multiplier of 0 counts as 1', { creditsMultiplier: 0 }, 'ziwei_analysis', 300],
  ])('%s', (_name, entitlements, type, price) => {
    expect(reportCreditPrice(entitlements, type)).toBe(price);
  });
});

describe('debitReportCredits', () => {
  it.each<[string, Record<string, unknown>, number, Record<string, unknown>]>([
    ['pays from the main balance first', { account: 100, extraAccount: 400, level: 2 }, 250, { account: 0, extraAccount: 250, level: 2 }],
    ['never goes below 0', { account: -20, extraAccount: 100 }, 250, { account: 0, extraAccount: 0 }],
    ['leaves the extra balance when the main one pays', { account: 500, extraAccount: 10 }, 300, { account: 200, extraAccount: 10 }],
  ])('%s', (_name, entitlements, amount, after) => {
    expect(debitReportCredits(entitlements, amount)).toEqual(after);
  });

  it.each([0, -10, Number.NaN, Number.POSITIVE_INFINITY])('changes nothing for an amount of %s', (amount) => {
    const entitlements = { account: 100, extraAccount: 5 };
    expect(debitReportCredits(entitlements, amount)).toBe(entitlements);
  });
});

it('reads only an object as entitlements', () => {
  expect(readReportEntitlements({ account: 1 })).toEqual({ account: 1 });
  for (const reply of [null, undefined, [], 'x', 3]) expect(readReportEntitlements(reply)).toBeNull();
});
