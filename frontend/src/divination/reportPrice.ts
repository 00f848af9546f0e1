// Report prices and balances of the casting tools, read from the account's
// entitlements. The reply is read defensively: a missing or odd figure
// counts as absent, never as a price of 0.

export type ReportTool = 'liuyao' | 'meihua' | 'qimen' | 'xiaoliuren';

export interface Entitlements {
  account: number;
  extraAccount: number;
  creditsMultiplier: number | null;
  liuyaoReportPrice: number | null;
  reportPrices: Readonly<Record<string, number>>;
}

const PRICE_KEYS: Readonly<Record<ReportTool, string>> = {
  liuyao: 'najia_liuyao_analysis',
  meihua: 'meihua_analysis',
  qimen: 'qimen_analysis',
  xiaoliuren: 'xiaoliuren_analysis',
};

const FALLBACK_PRICES: Readonly<Record<ReportTool, number>> = { liuyao: 200, meihua: 200, qimen: 200, xiaoliuren: 100 };

const finite = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);
const positive = (value: unknown): number | null => {
  const n = finite(value);
  return n != null && n > 0 ? n : null;
};

/** The figures the tools use from an entitlements reply; null when it is no object. */
export function readEntitlements(reply: unknown): Entitlements | null {
  if (typeof reply !== 'object' || reply === null || Array.isArray(reply)) return null;
  const source = reply as Record<string, unknown>;
  const prices: Record<string, number> = {};
  const rawPrices = source.reportPrices;
  if (typeof rawPrices === 'object' && rawPrices !== null && !Array.isArray(rawPrices)) {
    for (const key of Object.values(PRICE_KEYS)) {
      const value = finite((rawPrices as Record<string, unknown>)[key]);
      if (value != null) prices[key] = value;
    }
  }
  return {
    account: finite(source.account) ?? 0,
    extraAccount: finite(source.extraAccount) ?? 0,
    creditsMultiplier: finite(source.creditsMultiplier),
    liuyaoReportPrice: finite(source.liuyaoReportPrice),
    reportPrices: prices,
  };
}

export function reportPrice(entitlements: Entitlements, tool: ReportTool): number {
  const listed = positive(entitlements.reportPrices[PRICE_KEYS[tool]]);
  const base = listed ?? (tool === 'liuyao' ? positive(entitlements.liuyaoReportPrice) : null) ?? FALLBACK_PRICES[tool];
  return base * (positive(entitlements.creditsMultiplier) ?? 1);
}

export function reportBalance(entitlements: Entitlements): number {
  return Math.max(0, entitlements.account) + Math.max(0, entitlements.extraAccount);
}

/** The copy after paying `price`: the main balance first, the rest from the extra one, neither below 0. */
export function debitEntitlements(entitlements: Entitlements, price: number): Entitlements {
  const account = Math.max(0, entitlements.account);
  const fromAccount = Math.min(account, price);
  return {
    ...entitlements,
    account: account - fromAccount,
    extraAccount: Math.max(0, Math.max(0, entitlements.extraAccount) - (price - fromAccount)),
  };
}
