import { describe, expect, it } from 'vitest';
import { debitEntitlements, readEntitlements, reportBalance, reportPrice, type Entitlements, type ReportTool } from './reportPrice';

const base: Entitlements = { account: 0, extraAccount: 0, creditsMultiplier: null, liuyaoReportPrice: null, reportPrices: {} };

describe('report prices', () => {
  it.each<[string, Partial<Entitlements>, ReportTool, number]>([
    ['fallback of meihua', {}, 'meihua', 200],
    ['fallback of xiao liu ren', {}, 'xiaoliuren', 100],
    ['listed price', { reportPrices: { meihua_analysis: 80 } }, 'meihua', 80],
    ['a listed 0 falls back', { reportPrices: { qimen_analysis: 0 } }, 'qimen', 200],
    ['a negative price falls back', { reportPrices: { xiaoliuren_analysis: -5 } }, 'xiaoliuren', 100],
    ['liuyao key wins over its own field', { reportPrices: { najia_liuyao_analysis: 150 }, liuyaoReportPrice: 90 }, 'liuyao', 150],
    ['liuyao own field', { liuyaoReportPrice: 90 }, 'liuyao', 90],
    ['liuyao fallback', { liuyaoReportPrice: 0 }, 'liuyao', 200],
    ['the liuyao field is only for liuyao', { liuyaoReportPrice: 90 }, 'meihua', 200],
    ['multiplier', { creditsMultiplier: 0.5, reportPrices: { meihua_analysis: 80 } }, 'meihua', 40],
    ['a multiplier of 0 counts as 1', { creditsMultiplier: 0 }, 'qimen', 200],
  ])('%s', (_name, change, tool, expected) => {
    expect(reportPrice({ ...base, ...change }, tool)).toBe(expected);
  });
});

describe('balances', () => {
  it('adds the two balances, each at least 0', () => {
    expect(reportBalance({ ...base, account: 50, extraAccount: 300 })).toBe(350);
    expect(reportBalance({ ...base, account: -20, extraAccount: 30 })).toBe(30);
  });

  it.each([
    [50, 300, 200, 0, 150],
    [500, 10, 200, 300, 10],
    [50, 100, 200, 0, 0],
    [-10, 300, 200, 0, 100],
  ])('account %d and extra %d paying %d leave %d and %d', (account, extraAccount, price, left, extraLeft) => {
    expect(debitEntitlements({ ...base, account, extraAccount }, price)).toMatchObject({ account: left, extraAccount: extraLeft });
  });
});

describe('reading the entitlements reply', () => {
  it('keeps the figures it uses and drops what is no finite number', () => {
    expect(
      readEntitlements({ account: 50, extraAccount: '300', creditsMultiplier: Number.NaN, liuyaoReportPrice: 120, reportPrices: { meihua_analysis: 80, qimen_analysis: 'x', other: 5 }, membership: {} }),
    ).toEqual({ account: 50, extraAccount: 0, creditsMultiplier: null, liuyaoReportPrice: 120, reportPrices: { meihua_analysis: 80 } });
  });

  it.each([null, 'text', [], 3])('refuses %j', (reply) => {
    expect(readEntitlements(reply)).toBeNull();
  });

  it('reads a reply without prices', () => {
    expect(readEntitlements({ reportPrices: [1, 2] })).toEqual(base);
  });
});
