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
