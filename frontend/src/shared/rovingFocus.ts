// Where an arrow key goes among controls laid out on the screen (a table's
// cells, a month's days, a list of filters): by their boxes, so one rule serves
// rows, columns and wrapping lists alike.

export interface Box {
  top: number;
  left: number;
  bottom: number;
  right: number;
}

export type RovingKey = 'ArrowLeft' | 'ArrowRight' | 'ArrowUp' | 'ArrowDown' | 'Home' | 'End';

export const ROVING_KEYS: readonly string[] = ['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End'];

const centreX = (b: Box) => (b.left + b.right) / 2;
const overlapsRow = (a: Box, b: Box) => a.top < b.bottom && b.top < a.bottom;
const overlapsColumn = (a: Box, b: Box) => a.left < b.right && b.left < a.right;

/**
 * The index of the box the key moves to from `from`, or undefined at an edge.
 * Left and right stay on the row (boxes sharing some height), up and down take
 * the nearest row above or below and in it the box nearest across; Home and
 * End go to the first and the last box in document order.
 */
export function rovingTarget(boxes: readonly Box[], from: number, key: RovingKey): number | undefined {
  if (boxes.length === 0) return undefined;
  if (key === 'Home') return 0;
  if (key === 'End') return boxes.length - 1;
  const here = boxes[from];
  if (!here) return 0;
  let best: number | undefined;
  let bestScore = Infinity;
  boxes.forEach((box, index) => {
    if (index === from) return;
    let score: number;
    if (key === 'ArrowRight' || key === 'ArrowLeft') {
      if (!overlapsRow(here, box)) return;
      const distance = key === 'ArrowRight' ? centreX(box) - centreX(here) : centreX(here) - centreX(box);
      if (distance <= 0) return;
      score = distance;
    } else {
      if (overlapsRow(here, box)) return;
      const gap = key === 'ArrowDown' ? box.top - here.bottom : here.top - box.bottom;
      if (gap < 0) return;
      // The nearest row first (by the space between them: rows differ in height), then the box most in line with this one.
      score = Math.round(gap) * 10_000 + (overlapsColumn(here, box) ? 0 : 5_000) + Math.abs(centreX(box) - centreX(here));
    }
    if (score < bestScore) {
      bestScore = score;
      best = index;
    }
  });
  return best;
}
