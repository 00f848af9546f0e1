// Printing one view of the page: the body names the view, a print page style
// sets paper and margins, and the host opens the system print dialog. The
// marks stay until printing is evidently over, then are taken away again.
import { printWebview } from '../host/commands';
import type { PrintOrientation } from '../host/types';

export const PRINT_VIEW_ATTRIBUTE = 'data-print-view';
export const PRINT_PAGE_STYLE_ID = 'zuvo-print-page-style';
export const REPORT_PAGE_RULE = '@page { size: A4 portrait; margin: 12mm 14mm; }';
export const CHART_PAGE_RULE = '@page { size: A4 landscape; margin: 9mm; }';
/** Events this soon after the host answered still belong to opening the dialog. */
export const PRINT_ARMING_DELAY_MS = 750;
/** A dialog left open this long no longer holds the marks. */
export const PRINT_HOLD_LIMIT_MS = 1_800_000;

export interface PrintViewOptions {
  onClear?: () => void;
}

let requestSequence = 0;
let currentClear: (() => void) | null = null;

export function isReportView(viewName: string): boolean {
  return viewName.endsWith('-report');
}

export function printOrientationFor(viewName: string): PrintOrientation {
  return isReportView(viewName) ? 'portrait' : 'landscape';
}

function installPageStyle(viewName: string): void {
  const found = document.getElementById(PRINT_PAGE_STYLE_ID);
  const style = found instanceof HTMLStyleElement ? found : document.createElement('style');
  style.id = PRINT_PAGE_STYLE_ID;
  style.media = 'print';
  style.textContent = isReportView(viewName) ? REPORT_PAGE_RULE : CHART_PAGE_RULE;
  if (!style.isConnected) document.head.appendChild(style);
}

function removeMarks(): void {
  document.body.removeAttribute(PRINT_VIEW_ATTRIBUTE);
  document.getElementById(PRINT_PAGE_STYLE_ID)?.remove();
}

function twoAnimationFrames(): Promise<void> {
  return new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => resolve()));
  });
}

/**
 * Marks the view and asks for the print dialog. Resolves once the host has
 * been asked; rejects with the host's error after the marks are cleared.
 */
export async function printView(viewName: string, options: PrintViewOptions = {}): Promise<void> {
  currentClear?.();
  const sequence = ++requestSequence;

  document.body.setAttribute(PRINT_VIEW_ATTRIBUTE, viewName);
  installPageStyle(viewName);

  let armed = false;
  let cleared = false;
  const timers: { arming?: ReturnType<typeof setTimeout>; limit?: ReturnType<typeof setTimeout> } = {};

  const onWindowEvent = () => {
    if (armed) clear();
  };
  const clear = () => {
    // A superseded request must never touch the newer request's marks.
    if (cleared || sequence !== requestSequence) return;
    cleared = true;
    clearTimeout(timers.arming);
    clearTimeout(timers.limit);
    window.removeEventListener('afterprint', onWindowEvent);
    window.removeEventListener('pointerdown', onWindowEvent, true);
    window.removeEventListener('keydown', onWindowEvent, true);
    if (currentClear === clear) currentClear = null;
    if (document.body.getAttribute(PRINT_VIEW_ATTRIBUTE) === viewName) removeMarks();
    options.onClear?.();
  };

  currentClear = clear;
  window.addEventListener('afterprint', onWindowEvent);
  window.addEventListener('pointerdown', onWindowEvent, true);
  window.addEventListener('keydown', onWindowEvent, true);

  try {
    // Let the print layout apply before the page is captured.
    await twoAnimationFrames();
    await printWebview(printOrientationFor(viewName));
  } catch (error) {
    clear();
    throw error;
  }

  if (cleared) return;
  timers.arming = setTimeout(() => {
    armed = true;
  }, PRINT_ARMING_DELAY_MS);
  timers.limit = setTimeout(clear, PRINT_HOLD_LIMIT_MS);
}

/** Ends printing of the view if it is the one marked; otherwise does nothing. */
export function clearPrintView(viewName: string): void {
  if (document.body.getAttribute(PRINT_VIEW_ATTRIBUTE) !== viewName) return;
  if (currentClear) currentClear();
  else removeMarks();
}
