// Saving a chart as a PNG at twice its on-screen size: rendered with
// html-to-image, checked against the host's limits, then handed to the host's
// save dialog (or downloaded by the browser outside the host).
import { toCanvas } from 'html-to-image';
import { savePngExport } from '../host/commands';
import { isDesktopHost } from '../host/invoke';
import type { FileExportSummary } from '../host/types';

export const PNG_EXPORT_PIXEL_RATIO = 2;
export const PNG_EXPORT_MAX_SIDE = 8192;
export const PNG_EXPORT_MAX_AREA = 40_000_000;
export const PNG_EXPORT_MAX_BYTES = 12_582_912;
export const PNG_EXPORT_BACKGROUND = '#fffaf8';
export const PNG_EXPORT_DEFAULT_NAME = 'Tevrando-chart';
export const PNG_FILE_NAME_MAX_CODE_POINTS = 72;
const DOWNLOAD_URL_LIFETIME_MS = 1000;
const RELATIONSHIP_OVERLAY_CLASS = 'ziwei-relationship-lines';
const SVG_NAMESPACE = 'http://www.w3.org/2000/svg';

export interface ExportOptions {
  captureFullContent?: boolean;
}

const HUA_COLOURS: Readonly<Record<string, string>> = {
  忌: '#b84949',
  权: '#c06c2a',
  科: '#4876a4',
  禄: '#4f885f',
};
const OTHER_HUA_COLOUR = '#7654a0';

function exportError(code: string): Error {
  return new Error(code);
}

/** The page's file name rule: separators become single hyphens, 72 code points, ".png". */
export function pngExportFileName(suggested: string): string {
  const stem = suggested
    .trim()
    .replace(/\.png$/i, '')
    .replace(/[\s"*./:<>?\\|]+/g, '-')
    .replace(/^-+|-+$/g, '');
  const kept = Array.from(stem).slice(0, PNG_FILE_NAME_MAX_CODE_POINTS).join('');
  return `${kept || PNG_EXPORT_DEFAULT_NAME}.png`;
}

/** Whether the element and everything in it belongs in the exported image. */
export function includeInExport(node: Node): boolean {
  if (!(node instanceof Element)) return true;
  return node.getAttribute('data-export-exclude') !== 'true' && !node.classList.contains(RELATIONSHIP_OVERLAY_CLASS);
}

function nextFrame(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => resolve()));
}

function cssPixels(value: string): number {
  const parsed = Number.parseFloat(value);
  return Number.isFinite(parsed) ? parsed : 0;
}

function measureWidth(element: HTMLElement, captureFullContent: boolean): number {
  const box = element.getBoundingClientRect();
  if (!captureFullContent) return Math.ceil(box.width);
  const style = getComputedStyle(element);
  const extra = cssPixels(style.paddingRight) + cssPixels(style.borderRightWidth);
  let fullWidth = 0;
  for (const wide of element.querySelectorAll<HTMLElement>('[data-export-full-width="true"]')) {
    const rect = wide.getBoundingClientRect();
    const span = Math.max(0, rect.left - box.left) + Math.max(rect.width, wide.scrollWidth) + extra;
    fullWidth = Math.max(fullWidth, span);
  }
  return Math.ceil(Math.max(box.width, element.scrollWidth, fullWidth));
}

/** True when the rendered image stays within the limits both sides enforce. */
export function exportSizeFits(width: number, height: number): boolean {
  const pixelWidth = width * PNG_EXPORT_PIXEL_RATIO;
  const pixelHeight = height * PNG_EXPORT_PIXEL_RATIO;
  return (
    width > 0 &&
    height > 0 &&
    pixelWidth <= PNG_EXPORT_MAX_SIDE &&
    pixelHeight <= PNG_EXPORT_MAX_SIDE &&
    pixelWidth * pixelHeight <= PNG_EXPORT_MAX_AREA
  );
}

// A detached copy of the element at its full width, so that content scrolled
// out of view is rendered too.
function fullContentCopy(element: HTMLElement, width: number): { container: HTMLDivElement; clone: HTMLElement } {
  const container = document.createElement('div');
  container.setAttribute('aria-hidden', 'true');
  Object.assign(container.style, {
    left: '-20000px',
    pointerEvents: 'none',
    position: 'fixed',
    top: '0',
    width: `${width}px`,
    zIndex: '-1',
  });
  const clone = element.cloneNode(true) as HTMLElement;
  // Form controls keep their live state only in the original.
  const controls = 'input, select, textarea';
  const liveControls = element.querySelectorAll<HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement>(controls);
  clone.querySelectorAll<HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement>(controls).forEach((copy, i) => {
    const live = liveControls[i];
    if (!live) return;
    copy.value = live.value;
    if (copy instanceof HTMLInputElement && live instanceof HTMLInputElement) copy.checked = live.checked;
  });
  Object.assign(clone.style, {
    height: 'auto',
    maxHeight: 'none',
    maxWidth: 'none',
    overflow: 'visible',
    width: `${width}px`,
  });
  container.appendChild(clone);
  document.body.appendChild(container);
  return { container, clone };
}

function canvasToPng(canvas: HTMLCanvasElement): Promise<Blob | null> {
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}

function readBase64(png: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const url = typeof reader.result === 'string' ? reader.result : '';
      const comma = url.indexOf(',');
      if (comma < 0) reject(exportError('PNG_EXPORT_READ_FAILED'));
      else resolve(url.slice(comma + 1));
    };
    reader.onerror = () => reject(exportError('PNG_EXPORT_READ_FAILED'));
    reader.readAsDataURL(png);
  });
}

function download(png: Blob, name: string): void {
  const url = URL.createObjectURL(png);
  try {
    const link = document.createElement('a');
    link.download = name;
    link.href = url;
    link.click();
  } finally {
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
  }
}

function loadImage(source: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(exportError('PNG_EXPORT_OVERLAY_FAILED'));
    image.src = source;
  });
}

function dashPattern(line: Element): string {
  if (line.classList.contains('opposite')) return '0.9 1.3';
  if (line.classList.contains('fly-star') || line.classList.contains('transformation')) return '2.4 1.35';
  return '2.2 1.55';
}

function lineWidth(line: Element, active: boolean): string {
  if (active) return '0.62';
  return line.classList.contains('fly-star') || line.classList.contains('transformation') ? '0.58' : '0.52';
}

function setAttributes(element: Element, attributes: Record<string, string>): void {
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
}

/** Relationship lines on the ziwei board, drawn again from explicit attributes onto the canvas. */
export async function drawRelationshipOverlay(canvas: HTMLCanvasElement, overlay: SVGSVGElement): Promise<void> {
  const clone = overlay.cloneNode(true) as SVGSVGElement;
  clone.setAttribute('xmlns', SVG_NAMESPACE);
  clone.setAttribute('width', '100%');
  clone.setAttribute('height', '100%');
  clone.removeAttribute('class');
  clone.removeAttribute('style');
  const active = overlay.classList.contains('active');

  for (const shape of clone.querySelectorAll('line, circle, text')) {
    const hua = shape.closest('g')?.getAttribute('data-hua') ?? '';
    const colour = HUA_COLOURS[hua] ?? OTHER_HUA_COLOUR;
    const kind = shape.localName;
    if (kind === 'line') {
      setAttributes(shape, {
        fill: 'none',
        stroke: colour,
        'stroke-dasharray': dashPattern(shape),
        'stroke-linecap': 'round',
        'stroke-width': lineWidth(shape, active),
        opacity: active ? '0.92' : '0.43',
      });
    } else if (kind === 'circle') {
      setAttributes(shape, {
        fill: `${colour}1a`,
        stroke: colour,
        'stroke-dasharray': '1.4 0.9',
        'stroke-width': '0.7',
        opacity: '0.9',
      });
    } else {
      setAttributes(shape, {
        fill: colour,
        stroke: 'rgba(255,255,255,0.94)',
        'stroke-width': '0.85',
        'paint-order': 'stroke fill',
        'font-family': 'serif',
        'font-size': '3.3',
        'font-weight': '750',
        'text-anchor': 'middle',
      });
    }
    shape.removeAttribute('class');
    shape.removeAttribute('style');
  }

  // A data URL, not an object URL: the page's image policy admits data: only.
  const xml = new XMLSerializer().serializeToString(clone);
  const image = await loadImage(`data:image/svg+xml;charset=utf-8,${encodeURIComponent(xml)}`);
  const context = canvas.getContext('2d');
  if (!context) throw exportError('PNG_EXPORT_RENDER_FAILED');
  context.drawImage(image, 0, 0, canvas.width, canvas.height);
}

/**
 * Renders the element at twice its size and saves it: through the host's save
 * dialog inside the host, as a browser download outside it. Rejects with a
 * PNG_EXPORT_* code, the host's error text or the rendering library's error.
 */
export async function exportElementToPng(
  element: HTMLElement,
  suggestedName: string,
  options: ExportOptions = {},
): Promise<FileExportSummary> {
  const captureFullContent = options.captureFullContent ?? false;
  const name = pngExportFileName(suggestedName);
  const previousMark = element.getAttribute('data-exporting');
  element.setAttribute('data-exporting', 'true');
  let container: HTMLDivElement | undefined;
  let png: Blob | null;
  try {
    await document.fonts?.ready;
    await nextFrame();

    const width = measureWidth(element, captureFullContent);
    let subject = element;
    if (captureFullContent) {
      const copy = fullContentCopy(element, width);
      container = copy.container;
      subject = copy.clone;
      await nextFrame();
    }
    const box = subject.getBoundingClientRect();
    const height = Math.ceil(captureFullContent ? Math.max(box.height, subject.scrollHeight) : box.height);
    if (!exportSizeFits(width, height)) throw exportError('PNG_EXPORT_DIMENSIONS_INVALID');

    const overlay = subject.querySelector<SVGSVGElement>(`svg.${RELATIONSHIP_OVERLAY_CLASS}`);
    const canvas = await toCanvas(subject, {
      backgroundColor: PNG_EXPORT_BACKGROUND,
      cacheBust: true,
      width,
      height,
      pixelRatio: PNG_EXPORT_PIXEL_RATIO,
      filter: includeInExport,
      ...(captureFullContent ? { style: { height: `${height}px`, overflow: 'visible', width: `${width}px` } } : {}),
    });
    if (overlay) await drawRelationshipOverlay(canvas, overlay);
    png = await canvasToPng(canvas);
    if (!png) throw exportError('PNG_EXPORT_RENDER_FAILED');
  } finally {
    container?.remove();
    if (previousMark === null) element.removeAttribute('data-exporting');
    else element.setAttribute('data-exporting', previousMark);
  }

  if (png.size === 0) throw exportError('PNG_EXPORT_RENDER_FAILED');
  if (png.size > PNG_EXPORT_MAX_BYTES) throw exportError('PNG_EXPORT_TOO_LARGE');

  if (!isDesktopHost()) {
    download(png, name);
    return { bytesWritten: png.size, cancelled: false, fileName: name };
  }
  const pngBase64 = await readBase64(png);
  const summary = await savePngExport({ pngBase64, suggestedName: name });
  if (!summary) throw exportError('PNG_EXPORT_HOST_UNAVAILABLE');
  return summary;
}
