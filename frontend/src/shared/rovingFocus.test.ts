import { describe, expect, it } from 'vitest';
import { rovingTarget, type Box, type RovingKey } from './rovingFocus';

/** A grid of `columns` × `rows` boxes of 40 × 30 px with 4 px gaps, in reading order. */
const grid = (columns: number, rows: number): Box[] =>
  Array.from({ length: columns * rows }, (_, i) => {
    const left = (i % columns) * 44;
    const top = Math.floor(i / columns) * 34;
    return { left, top, right: left + 40, bottom: top + 30 };
  });

describe('rovingTarget', () => {
  it('moves by rows and columns in a grid and stops at its edges', () => {
    const month = grid(7, 6);
    const cases: [from: number, key: RovingKey, to: number | undefined][] = [
      [16, 'ArrowRight', 17],
      [16, 'ArrowLeft', 15],
      [16, 'ArrowDown', 23],
      [16, 'ArrowUp', 9],
      [20, 'ArrowRight', undefined],
      [14, 'ArrowLeft', undefined],
      [3, 'ArrowUp', undefined],
      [38, 'ArrowDown', undefined],
      [16, 'Home', 0],
      [16, 'End', 41],
    ];
    for (const [from, key, to] of cases) expect(rovingTarget(month, from, key), `${from} ${key}`).toBe(to);
  });

  it('takes the nearest box across in the next row when rows differ in length', () => {
    // A table row of four cells over a row holding one wide cell and a list of three narrow ones.
    const boxes: Box[] = [
      { left: 0, top: 0, right: 90, bottom: 40 },
      { left: 100, top: 0, right: 190, bottom: 40 },
      { left: 200, top: 0, right: 290, bottom: 40 },
      { left: 300, top: 0, right: 390, bottom: 40 },
      { left: 0, top: 50, right: 190, bottom: 90 },
      { left: 200, top: 50, right: 290, bottom: 62 },
      { left: 200, top: 64, right: 290, bottom: 76 },
      { left: 300, top: 50, right: 390, bottom: 90 },
    ];
    expect(rovingTarget(boxes, 1, 'ArrowDown')).toBe(4);
    expect(rovingTarget(boxes, 2, 'ArrowDown')).toBe(5);
    expect(rovingTarget(boxes, 5, 'ArrowDown')).toBe(6);
    expect(rovingTarget(boxes, 6, 'ArrowUp')).toBe(5);
    expect(rovingTarget(boxes, 7, 'ArrowUp')).toBe(3);
    expect(rovingTarget(boxes, 4, 'ArrowRight')).toBe(5);
  });

  it('walks a vertical list with up and down only', () => {
    const list = grid(1, 5);
    expect(rovingTarget(list, 2, 'ArrowDown')).toBe(3);
    expect(rovingTarget(list, 2, 'ArrowUp')).toBe(1);
    expect(rovingTarget(list, 2, 'ArrowRight')).toBeUndefined();
    expect(rovingTarget([], 0, 'Home')).toBeUndefined();
  });
});
