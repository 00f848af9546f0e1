// The host refuses a chart it cannot store; the page checks the same bounds
// before it asks, so a bad chart fails here with a clear notice.

export const MAX_PAN_BYTES = 262_144;
export const MAX_PAN_DEPTH = 32;

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Nesting depth: a scalar is 0, an empty object or list 1. */
export function jsonDepth(value: unknown): number {
  let deepest = 0;
  const pending: [unknown, number][] = [[value, 0]];
  while (pending.length) {
    const [node, depth] = pending.pop()!;
    if (typeof node !== 'object' || node === null) continue;
    deepest = Math.max(deepest, depth + 1);
    for (const child of Array.isArray(node) ? node : Object.values(node)) pending.push([child, depth + 1]);
  }
  return deepest;
}

/** True when the host's `pan` rules accept the chart. */
export function panWithinHostBounds(pan: unknown): boolean {
  if (!isObject(pan)) return false;
  for (const key of ['basicInfo', 'siZhu', 'juShu', 'jiuGongAnalysis']) if (!isObject(pan[key])) return false;
  if (jsonDepth(pan) > MAX_PAN_DEPTH) return false;
  const bytes = new TextEncoder().encode(JSON.stringify(pan)).length;
  return bytes >= 1 && bytes <= MAX_PAN_BYTES;
}
