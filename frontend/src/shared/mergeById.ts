// Merging a freshly read page into a loaded list: the same item read twice
// keeps its place and takes the newer copy; new items follow in page order.

export function mergeById<T, K>(current: readonly T[], incoming: readonly T[], idOf: (item: T) => K): T[] {
  const merged = [...current];
  const at = new Map(merged.map((item, index) => [idOf(item), index]));
  for (const item of incoming) {
    const index = at.get(idOf(item));
    if (index === undefined) {
      at.set(idOf(item), merged.length);
      merged.push(item);
    } else {
      merged[index] = item;
    }
  }
  return merged;
}
