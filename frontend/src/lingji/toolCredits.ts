// Price, balance and the local debit of a tool report, read from the
// account's entitlements. Kept free of React so every tool view shares it.
import { canSpendCredits } from '../reports/reportCredits';

/** The entitlements as the host answers them; only a few figures are read. */
export type ToolEntitlements = Readonly<Record<string, unknown>>;

export type PriceField =
  | 'defaultMinAnalysisPrice'
  | 'defaultLowAnalysisPrice'
  | 'defaultMiddleAnalysisPrice'
  | 'defaultHighAnalysisPrice'
  | 'klineAnalysisPrice';

const positive = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : null);
const credits = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? Math.max(0, value) : 0);

/** The entitlements when the reply is an object, else null. */
export function readToolEntitlements(reply: unknown): ToolEntitlements | null {
  return typeof reply === 'object' && reply !== null && !Array.isArray(reply) ? (reply as ToolEntitlements) : null;
}

/** Price field × multiplier; the view's fallback stands in for a missing price. Null while nothing is loaded. */
export function toolReportPrice(entitlements: ToolEntitlements | null, field: PriceField, fallback: number): number | null {
  if (!entitlements) return null;
  return (positive(entitlements[field]) ?? fallback) * (positive(entitlements.creditsMultiplier) ?? 1);
}

/** Both balances, negatives and non-numbers counted as 0; null while nothing is loaded. */
export function toolBalance(entitlements: ToolEntitlements | null): number | null {
  if (!entitlements) return null;
  return credits(entitlements.account) + credits(entitlements.extraAccount);
}

export function isBalanceShort(balance: number | null, price: number | null): boolean {
  return balance != null && price != null && !canSpendCredits(balance, price);
}

/** The entitlements after paying `price`, taken from `first` and then the other balance; a new object. */
export function debitToolCredits(entitlements: ToolEntitlements, price: number, first: 'account' | 'extraAccount'): ToolEntitlements {
  if (!(Number.isFinite(price) && price > 0)) return { ...entitlements };
  const second = first === 'account' ? 'extraAccount' : 'account';
  const fromFirst = credits(entitlements[first]);
  const taken = Math.min(fromFirst, price);
  return {
    ...entitlements,
    [first]: fromFirst - taken,
    [second]: Math.max(0, credits(entitlements[second]) - (price - taken)),
  };
}
