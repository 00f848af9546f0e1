// Drawings of the icon set, each in a 24 by 24 square. Every shape is drawn
// as a stroke by `Icon`; a `dot` is the one filled shape. Paths use absolute
// commands only, so every number in them is a position inside the square.

export type IconShape =
  | { readonly kind: 'path'; readonly d: string }
  | { readonly kind: 'rect'; readonly x: number; readonly y: number; readonly width: number; readonly height: number; readonly rx: number }
  | { readonly kind: 'circle'; readonly cx: number; readonly cy: number; readonly r: number }
  | { readonly kind: 'dot'; readonly cx: number; readonly cy: number; readonly r: number }
  | { readonly kind: 'ellipse'; readonly cx: number; readonly cy: number; readonly rx: number; readonly ry: number };

const path = (d: string): IconShape => ({ kind: 'path', d });
const rect = (x: number, y: number, width: number, height: number, rx: number): IconShape => ({
  kind: 'rect',
  x,
  y,
  width,
  height,
  rx,
});
const circle = (cx: number, cy: number, r: number): IconShape => ({ kind: 'circle', cx, cy, r });
const dot = (cx: number, cy: number, r: number): IconShape => ({ kind: 'dot', cx, cy, r });
const ellipse = (cx: number, cy: number, rx: number, ry: number): IconShape => ({ kind: 'ellipse', cx, cy, rx, ry });

export const ICON_SHAPES = {
  academy: [
    path('M12 4 L22 9 L12 14 L2 9 Z'),
    path('M6 11 V16 C6 17.7 8.7 19 12 19 C15.3 19 18 17.7 18 16 V11'),
    path('M22 9 V15'),
  ],
  arrow: [path('M9 5 L16 12 L9 19')],
  back: [path('M15 6 L9 12 L15 18')],
  calendar: [rect(3, 5, 18, 16, 2.5), path('M8 3 V7 M16 3 V7'), path('M3 10 H21')],
  check: [path('M5 12.5 L10 17.5 L19 7')],
  chevron: [path('M10 8 L14 12 L10 16')],
  clock: [circle(12, 12, 9), path('M12 7 V12 L15.5 14')],
  cloud: [
    path('M7 18 H17.5 A4 4 0 0 0 18.3 10.1 A6 6 0 0 0 6.6 9.1 A4.5 4.5 0 0 0 7 18 Z'),
  ],
  coins: [
    ellipse(12, 7, 7, 3),
    path('M5 7 V11 C5 12.7 8.1 14 12 14 C15.9 14 19 12.7 19 11 V7'),
    path('M5 11 V15 C5 16.7 8.1 18 12 18 C15.9 18 19 16.7 19 15 V11'),
  ],
  compass: [circle(12, 12, 9), path('M15.5 8.5 L13.2 13.2 L8.5 15.5 L10.8 10.8 Z')],
  download: [path('M12 4 V15'), path('M7.5 10.5 L12 15 L16.5 10.5'), path('M5 19.5 H19')],
  edit: [path('M14.5 5.5 L18.5 9.5 L8.5 19.5 L4 20 L4.5 15.5 Z'), path('M12.5 7.5 L16.5 11.5')],
  divination: [path('M4 7 H10 M14 7 H20'), path('M4 12 H20'), path('M4 17 H10 M14 17 H20')],
  history: [path('M4 12 A8 8 0 1 0 6.34 6.34'), path('M6.34 2.6 V6.34 H10.1'), path('M12 8 V12 L14.8 13.8')],
  image: [rect(3.5, 5, 17, 14, 2), circle(9, 10, 1.6), path('M3.5 17 L9 12.5 L12.5 15.5 L15.5 12.5 L20.5 17')],
  heart: [
    path(
      'M12 19.5 C7 16 3.5 12.9 3.5 9.2 C3.5 6.7 5.4 4.8 7.8 4.8 C9.6 4.8 11.1 5.8 12 7.3 ' +
        'C12.9 5.8 14.4 4.8 16.2 4.8 C18.6 4.8 20.5 6.7 20.5 9.2 C20.5 12.9 17 16 12 19.5 Z',
    ),
  ],
  lingji: [
    circle(12, 12, 8.5),
    path('M11.5 8 Q12 12 15.5 12.5 Q12 13 11.5 17 Q11 13 7.5 12.5 Q11 12 11.5 8 Z'),
    path('M15.6 7.3 V9.1 M14.7 8.2 H16.5'),
  ],
  lock: [rect(5, 10.5, 14, 10, 2), path('M8 10.5 V7.5 A4 4 0 0 1 16 7.5 V10.5'), path('M12 14.5 V16.5')],
  logout: [
    path('M10 4 H6 A2 2 0 0 0 4 6 V18 A2 2 0 0 0 6 20 H10'),
    path('M9.5 12 H20'),
    path('M16 8 L20 12 L16 16'),
  ],
  map: [path('M3.5 6.5 L9 4.5 L15 6.5 L20.5 4.5 V17.5 L15 19.5 L9 17.5 L3.5 19.5 Z'), path('M9 4.5 V17.5 M15 6.5 V19.5')],
  mail: [rect(3, 5.5, 18, 13, 2), path('M3.8 7 L12 13 L20.2 7')],
  messages: [
    path(
      'M5 5 H19 A2 2 0 0 1 21 7 V15 A2 2 0 0 1 19 17 H11 L6.5 20.5 V17 H5 A2 2 0 0 1 3 15 V7 A2 2 0 0 1 5 5 Z',
    ),
    // Zero-length strokes: the round caps draw them as dots.
    path('M8 11 H8.01 M12 11 H12.01 M16 11 H16.01'),
  ],
  more: [dot(6, 12, 1.6), dot(12, 12, 1.6), dot(18, 12, 1.6)],
  plus: [path('M12 5 V19 M5 12 H19')],
  refresh: [
    path('M5.42 9.61 A7 7 0 0 1 18.06 8.5'),
    path('M18.06 4.6 V8.5 H14.2'),
    path('M18.58 14.39 A7 7 0 0 1 5.94 15.5'),
    path('M5.94 19.4 V15.5 H9.8'),
  ],
  records: [
    path('M6.5 3.5 H17.5 A1 1 0 0 1 18.5 4.5 V20.5 L12 16.5 L5.5 20.5 V4.5 A1 1 0 0 1 6.5 3.5 Z'),
    path('M9 8 H15 M9 11.5 H13'),
  ],
  reports: [
    path('M14 3.5 H7 A2 2 0 0 0 5 5.5 V18.5 A2 2 0 0 0 7 20.5 H17 A2 2 0 0 0 19 18.5 V8.5 Z'),
    path('M14 3.5 V8.5 H19'),
    path('M8.5 11.5 H15.5 M8.5 14.5 H15.5 M8.5 17.5 H12.5'),
  ],
  save: [
    path('M5 3.5 H16 L20.5 8 V18.5 A2 2 0 0 1 18.5 20.5 H5.5 A2 2 0 0 1 3.5 18.5 V5 A1.5 1.5 0 0 1 5 3.5 Z'),
    path('M8 3.5 V8 H15 V3.5'),
    path('M7.5 20.5 V14 H16.5 V20.5'),
  ],
  search: [circle(10.5, 10.5, 6.5), path('M15.3 15.3 L20 20')],
  settings: [
    path(
      'M10.19 5.24 L10.71 2.79 L13.29 2.79 L13.81 5.24 A7 7 0 0 1 15.5 5.94 L17.6 4.57 L19.43 6.4 L18.06 8.5 ' +
        'A7 7 0 0 1 18.76 10.19 L21.21 10.71 L21.21 13.29 L18.76 13.81 A7 7 0 0 1 18.06 15.5 L19.43 17.6 ' +
        'L17.6 19.43 L15.5 18.06 A7 7 0 0 1 13.81 18.76 L13.29 21.21 L10.71 21.21 L10.19 18.76 ' +
        'A7 7 0 0 1 8.5 18.06 L6.4 19.43 L4.57 17.6 L5.94 15.5 A7 7 0 0 1 5.24 13.81 L2.79 13.29 ' +
        'L2.79 10.71 L5.24 10.19 A7 7 0 0 1 5.94 8.5 L4.57 6.4 L6.4 4.57 L8.5 5.94 A7 7 0 0 1 10.19 5.24 Z',
    ),
    circle(12, 12, 3),
  ],
  sliders: [
    path('M4 8 H6.8 M11.2 8 H20'),
    circle(9, 8, 2.2),
    path('M4 16 H12.8 M17.2 16 H20'),
    circle(15, 16, 2.2),
  ],
  sparkles: [
    path('M10 5.5 Q10.8 12.2 17.5 13 Q10.8 13.8 10 20.5 Q9.2 13.8 2.5 13 Q9.2 12.2 10 5.5 Z'),
    path('M18 3 Q18.35 5.65 21 6 Q18.35 6.35 18 9 Q17.65 6.35 15 6 Q17.65 5.65 18 3 Z'),
    path('M19 15.5 Q19.25 17.25 21 17.5 Q19.25 17.75 19 19.5 Q18.75 17.75 17 17.5 Q18.75 17.25 19 15.5 Z'),
  ],
  trash: [
    path('M4 6.5 H20'),
    path('M9.5 6.5 V4.5 A1 1 0 0 1 10.5 3.5 H13.5 A1 1 0 0 1 14.5 4.5 V6.5'),
    path('M6 6.5 L7 19 A1.6 1.6 0 0 0 8.6 20.5 H15.4 A1.6 1.6 0 0 0 17 19 L18 6.5'),
    path('M10 10.5 V16.5 M14 10.5 V16.5'),
  ],
  user: [circle(12, 8, 3.8), path('M4.5 20 C5.3 16.2 8.3 13.8 12 13.8 C15.7 13.8 18.7 16.2 19.5 20')],
  workspace: [rect(4, 4, 7, 7, 1.8), rect(13, 4, 7, 7, 1.8), rect(4, 13, 7, 7, 1.8), rect(13, 13, 7, 7, 1.8)],
  ziwei: [
    circle(12, 12, 8.5),
    path('M12 3.5 V20.5 M3.5 12 H20.5'),
    path('M5.99 5.99 L18.01 18.01 M18.01 5.99 L5.99 18.01'),
    dot(12, 12, 1.7),
  ],
} as const satisfies Record<string, readonly IconShape[]>;

export type IconName = keyof typeof ICON_SHAPES;

export const ICON_NAMES = Object.keys(ICON_SHAPES) as IconName[];

// Own keys only: a name such as "toString" must not reach Object.prototype.
export function isIconName(value: string): value is IconName {
  return Object.hasOwn(ICON_SHAPES, value);
}
