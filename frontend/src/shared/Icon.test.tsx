import { act, type ReactElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { ICON_NAMES, ICON_SHAPES, Icon, type IconName } from './Icon';
import type { IconShape } from './icons';

declare global {
  var IS_REACT_ACT_ENVIRONMENT: boolean | undefined;
}
globalThis.IS_REACT_ACT_ENVIRONMENT = true;

let mounted: { root: Root; host: HTMLElement } | undefined;

function render(element: ReactElement): SVGSVGElement {
  const host = document.createElement('div');
  document.body.append(host);
  const root = createRoot(host);
  act(() => root.render(element));
  mounted = { root, host };
  const svg = host.querySelector('svg');
  if (!svg) throw new Error('no svg drawn');
  return svg;
}

afterEach(() => {
  if (!mounted) return;
  const { root, host } = mounted;
  act(() => root.unmount());
  host.remove();
  mounted = undefined;
});

// Parameters per absolute path command, and which of them are positions.
const ARITY: Record<string, number> = { M: 2, L: 2, T: 2, H: 1, V: 1, C: 6, S: 4, Q: 4, A: 7, Z: 0 };

type Point = { x: number; y: number };

// Walks path data the way a renderer would, answering every position it
// visits, and throws on what a renderer would drop or silently repair.
function walkPath(d: string): Point[] {
  const tokens = d.match(/[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)/g) ?? [];
  expect(tokens.join('').length).toBe(d.replace(/[\s,]/g, '').length);
  const points: Point[] = [];
  let current: Point = { x: 0, y: 0 };
  let start: Point = current;
  let index = 0;
  while (index < tokens.length) {
    const command = tokens[index++] ?? '';
    const arity = ARITY[command];
    if (arity === undefined) throw new Error(`command ${command} is not an absolute command`);
    if (points.length === 0 && command !== 'M') throw new Error('path must start with M');
    if (command === 'Z') {
      current = start;
      continue;
    }
    const values: number[] = [];
    while (index < tokens.length && !/[A-Za-z]/.test(tokens[index] ?? '')) values.push(Number(tokens[index++]));
    if (values.length === 0 || values.length % arity !== 0) throw new Error(`${command} has ${values.length} numbers`);
    for (let at = 0; at < values.length; at += arity) {
      const v = values.slice(at, at + arity) as number[];
      const visit = (p: Point) => {
        points.push(p);
        current = p;
      };
      switch (command) {
        case 'H':
          visit({ x: v[0]!, y: current.y });
          break;
        case 'V':
          visit({ x: current.x, y: v[0]! });
          break;
        case 'A': {
          const [rx, ry, , large, sweep, x, y] = v as [number, number, number, number, number, number, number];
          expect([large, sweep].every((flag) => flag === 0 || flag === 1)).toBe(true);
          expect(rx).toBeGreaterThan(0);
          expect(rx).toBe(ry);
          // A radius too small for the chord is enlarged by the renderer.
          expect(Math.hypot(x - current.x, y - current.y)).toBeLessThanOrEqual(2 * rx + 0.02);
          visit({ x, y });
          break;
        }
        default:
          for (let p = 0; p < arity; p += 2) visit({ x: v[p]!, y: v[p + 1]! });
      }
      if (command === 'M' && at === 0) start = current;
    }
  }
  return points;
}

function extent(shape: IconShape): Point[] {
  switch (shape.kind) {
    case 'path':
      return walkPath(shape.d);
    case 'rect':
      return [
        { x: shape.x, y: shape.y },
        { x: shape.x + shape.width, y: shape.y + shape.height },
      ];
    case 'circle':
    case 'dot':
      return [
        { x: shape.cx - shape.r, y: shape.cy - shape.r },
        { x: shape.cx + shape.r, y: shape.cy + shape.r },
      ];
    case 'ellipse':
      return [
        { x: shape.cx - shape.rx, y: shape.cy - shape.ry },
        { x: shape.cx + shape.rx, y: shape.cy + shape.ry },
      ];
  }
}

const shapesOf = (name: IconName): readonly IconShape[] => ICON_SHAPES[name];
const kinds = (name: IconName, kind: IconShape['kind']) => shapesOf(name).filter((shape) => shape.kind === kind);

describe('icon table', () => {
  it('holds the 36 names of the set, in the order of the set', () => {
    expect(ICON_NAMES).toEqual([
      'academy', 'arrow', 'back', 'calendar', 'check', 'chevron', 'clock', 'cloud', 'coins', 'compass',
      'download', 'edit', 'divination', 'history', 'image', 'heart', 'lingji', 'lock', 'logout', 'map',
      'mail', 'messages', 'more', 'plus', 'refresh', 'records', 'reports', 'save', 'search', 'settings',
      'sliders', 'sparkles', 'trash', 'user', 'workspace', 'ziwei',
    ]);
  });

  it.each(ICON_NAMES)('%s is well-formed path data and stays inside the 24 by 24 square', (name) => {
    const points = shapesOf(name).flatMap(extent);
    expect(points.length).toBeGreaterThan(0);
    for (const { x, y } of points) {
      expect(x).toBeGreaterThanOrEqual(0);
      expect(x).toBeLessThanOrEqual(24);
      expect(y).toBeGreaterThanOrEqual(0);
      expect(y).toBeLessThanOrEqual(24);
    }
  });

  it.each<[string, () => void]>([
    ['clock and compass are circles of radius 9', () => {
      for (const name of ['clock', 'compass'] as const) expect(kinds(name, 'circle')).toMatchObject([{ r: 9 }]);
    }],
    ['lingji and ziwei are circles of radius 8.5', () => {
      for (const name of ['lingji', 'ziwei'] as const) expect(kinds(name, 'circle')).toMatchObject([{ r: 8.5 }]);
    }],
    ['calendar is an 18 by 16 rectangle', () => expect(kinds('calendar', 'rect')).toMatchObject([{ width: 18, height: 16 }])],
    ['coins has one ellipse', () => expect(kinds('coins', 'ellipse')).toHaveLength(1)],
    ['more is three dots in a row', () => {
      const dots = kinds('more', 'dot') as Extract<IconShape, { kind: 'dot' }>[];
      expect(dots).toHaveLength(shapesOf('more').length);
      expect(dots).toHaveLength(3);
      expect(new Set(dots.map((shape) => shape.cy)).size).toBe(1);
    }],
    ['ziwei has one centre dot', () => expect(kinds('ziwei', 'dot')).toMatchObject([{ cx: 12, cy: 12 }])],
    ['only more and ziwei hold filled dots', () => {
      expect(ICON_NAMES.filter((name) => kinds(name, 'dot').length > 0)).toEqual(['more', 'ziwei']);
    }],
    ['arrow is 14 units tall', () => {
      const ys = shapesOf('arrow').flatMap(extent).map((point) => point.y);
      expect(Math.max(...ys) - Math.min(...ys)).toBe(14);
    }],
  ])('%s', (_label, check) => check());
});

describe('Icon', () => {
  it.each(ICON_NAMES)('%s draws a stroked, hidden 18 px svg in the current colour', (name) => {
    const svg = render(<Icon name={name} />);
    expect(Object.fromEntries([...svg.attributes].map((a) => [a.name, a.value]))).toEqual({
      'aria-hidden': 'true',
      fill: 'none',
      width: '18',
      height: '18',
      viewBox: '0 0 24 24',
      stroke: 'currentColor',
      'stroke-linecap': 'round',
      'stroke-linejoin': 'round',
      'stroke-width': '1.7',
    });
    expect(svg.children).toHaveLength(shapesOf(name).length);
    for (const child of svg.children) {
      const filled = child.getAttribute('fill');
      expect(filled === null || (filled === 'currentColor' && child.getAttribute('stroke') === 'none')).toBe(true);
    }
  });

  it('draws the filled dots without a stroke', () => {
    const svg = render(<Icon name="more" />);
    expect([...svg.querySelectorAll('circle')].map((c) => [c.getAttribute('fill'), c.getAttribute('stroke')])).toEqual([
      ['currentColor', 'none'],
      ['currentColor', 'none'],
      ['currentColor', 'none'],
    ]);
  });

  describe('caller attributes', () => {
    it('passes a class name and further attributes to the svg', () => {
      const svg = render(<Icon name="plus" className="rail-icon-glyph" data-state="on" size={25} />);
      expect(svg.getAttribute('class')).toBe('rail-icon-glyph');
      expect(svg.getAttribute('data-state')).toBe('on');
      expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['25', '25']);
    });

    it('lets the caller replace size, fill and aria-hidden', () => {
      const svg = render(<Icon name="check" width={30} fill="red" aria-hidden={false} aria-label="done" role="img" />);
      expect(svg.getAttribute('width')).toBe('30');
      expect(svg.getAttribute('height')).toBe('18');
      expect(svg.getAttribute('fill')).toBe('red');
      expect(svg.getAttribute('aria-hidden')).toBe('false');
      expect(svg.getAttribute('aria-label')).toBe('done');
    });

    it('keeps the stroke whatever the caller passes', () => {
      const svg = render(
        <Icon name="check" stroke="red" strokeWidth={4} strokeLinecap="square" strokeLinejoin="miter" />,
      );
      expect(
        ['stroke', 'stroke-width', 'stroke-linecap', 'stroke-linejoin'].map((attribute) => svg.getAttribute(attribute)),
      ).toEqual(['currentColor', '1.7', 'round', 'round']);
    });
  });

  it.each(['nope', '', 'toString', 'constructor', '__proto__', 'hasOwnProperty'])(
    'draws an empty svg of the requested size for the unknown name %j',
    (name) => {
      const svg = render(<Icon name={name as IconName} size={22} />);
      expect(svg.childElementCount).toBe(0);
      expect([svg.getAttribute('width'), svg.getAttribute('height')]).toEqual(['22', '22']);
    },
  );
});
