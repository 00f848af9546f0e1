import type { ComponentProps, ReactElement } from 'react';
import { ICON_SHAPES, isIconName, type IconName, type IconShape } from './icons';

export { ICON_NAMES, ICON_SHAPES, isIconName, type IconName } from './icons';

export type IconProps = Omit<ComponentProps<'svg'>, 'name' | 'children'> & {
  name: IconName;
  /** Width and height in pixels. */
  size?: number;
};

function drawShape(shape: IconShape, key: number): ReactElement {
  switch (shape.kind) {
    case 'path':
      return <path key={key} d={shape.d} />;
    case 'rect':
      return <rect key={key} x={shape.x} y={shape.y} width={shape.width} height={shape.height} rx={shape.rx} />;
    case 'circle':
      return <circle key={key} cx={shape.cx} cy={shape.cy} r={shape.r} />;
    case 'dot':
      return <circle key={key} cx={shape.cx} cy={shape.cy} r={shape.r} fill="currentColor" stroke="none" />;
    case 'ellipse':
      return <ellipse key={key} cx={shape.cx} cy={shape.cy} rx={shape.rx} ry={shape.ry} />;
  }
}

/**
 * A line icon in the current text colour. The caller's attributes may replace
 * the size, fill and aria-hidden but never the stroke, so every icon keeps one
 * line weight. An unknown name draws an empty icon of the same size.
 */
export function Icon({ name, size = 18, ...rest }: IconProps) {
  const shapes: readonly IconShape[] = isIconName(name) ? ICON_SHAPES[name] : [];
  return (
    <svg
      aria-hidden="true"
      fill="none"
      width={size}
      height={size}
      viewBox="0 0 24 24"
      {...rest}
      stroke="currentColor"
      strokeLinecap="round"
      strokeLinejoin="round"
      strokeWidth="1.7"
    >
      {shapes.map(drawShape)}
    </svg>
  );
}
