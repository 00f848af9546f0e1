// The one rule every paid report request shares: what is still missing, and
// whether the request may go ahead. An unknown balance or price never may.

/** Credits still missing for `price`, or null while either figure is unknown. */
export function creditShortage(balance: number | null, price: number | null): number | null {
  if (balance == null || price == null || !Number.isFinite(balance) || !Number.isFinite(price)) return null;
  return Math.max(0, price - balance);
}

export function canSpendCredits(balance: number | null, price: number | null): boolean {
  return creditShortage(balance, price) === 0;
}

// The account's figures as the report panels read them from the
// entitlements: balances, per-type prices and the local debit after a
// request. The service decides the real charge; these only inform the user
// until the next reading of the entitlements corrects them.

/** The entitlements reply as held by a panel; only a few fields are read. */
export type ReportEntitlements = Readonly<Record<string, unknown>>;

export const BAZI_REPORT_DEFAULT_PRICES: Readonly<Record<string, number>> = {
  bazi_analysis: 300,
  dayun_analysis: 300,
  liunian_analysis: 200,
  liuyue_analysis: 100,
  liuri_analysis: 50,
};

export const ZIWEI_REPORT_DEFAULT_PRICES: Readonly<Record<string, number>> = {
  ziwei_analysis: 300,
  ziwei_dayun_analysis: 300,
  ziwei_liunian_analysis: 200,
  ziwei_liuyue_analysis: 100,
};

const DEFAULT_PRICES: Readonly<Record<string, number>> = { ...BAZI_REPORT_DEFAULT_PRICES, ...ZIWEI_REPORT_DEFAULT_PRICES };

/** A number, or a text holding one; anything else is NaN. */
function figure(value: unknown): number {
  if (typeof value === 'number') return value;
  if (typeof value === 'string' && value.trim() !== '') return Number(value.trim());
  return Number.NaN;
}

const nonNegative = (value: unknown): number => {
  const number = figure(value);
  return Number.isFinite(number) ? Math.max(0, number) : 0;
};

const positiveOr = (value: unknown, fallback: number): number => {
  const number = figure(value);
  return Number.isFinite(number) && number > 0 ? number : fallback;
};

/** The entitlements when the reply is an object, else null. */
export function readReportEntitlements(reply: unknown): ReportEntitlements | null {
  return typeof reply === 'object' && reply !== null && !Array.isArray(reply) ? (reply as ReportEntitlements) : null;
}

/** Main and extra balance together, neither counted below 0. */
export function reportCreditBalance(entitlements: ReportEntitlements): number {
  return nonNegative(entitlements.account) + nonNegative(entitlements.extraAccount);
}

/** The service's price of the type when positive, else the default; times the multiplier. */
export function reportCreditPrice(entitlements: ReportEntitlements, reportType: string): number {
  const prices = entitlements.reportPrices;
  const listed = typeof prices === 'object' && prices !== null && !Array.isArray(prices) ? (prices as Record<string, unknown>)[reportType] : undefined;
  const base = positiveOr(listed, DEFAULT_PRICES[reportType] ?? 0);
  return base * positiveOr(entitlements.creditsMultiplier, 1);
}

/** The copy after paying `amount`: the main balance first, then the extra one, neither below 0. */
export function debitReportCredits<T extends ReportEntitlements>(entitlements: T, amount: number): T {
  if (!Number.isFinite(amount) || amount <= 0) return entitlements;
  const main = nonNegative(entitlements.account);
  const extra = nonNegative(entitlements.extraAccount);
  const fromMain = Math.min(main, amount);
  return { ...entitlements, account: main - fromMain, extraAccount: Math.max(0, extra - (amount - fromMain)) };
}
