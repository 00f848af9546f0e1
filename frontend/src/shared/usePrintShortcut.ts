// The print action of a report view and its Ctrl+P (⌘P) shortcut.
import { useCallback, useEffect, useLayoutEffect, useRef } from 'react';
import { clearPrintView, printView } from './print';

/** True for Ctrl+P or ⌘P, whatever the Shift state or keyboard locale. */
export function isPrintShortcut(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && event.key.toLocaleLowerCase() === 'p';
}

/**
 * Returns the action that prints `viewName`. While enabled, Ctrl+P (⌘P) is
 * taken in the capture phase, so chart views underneath never see it.
 */
export function usePrintShortcut(
  viewName: string,
  enabled: boolean,
  onFailure: (error: unknown) => void,
): () => void {
  const latestFailure = useRef(onFailure);
  useLayoutEffect(() => {
    latestFailure.current = onFailure;
  });

  const print = useCallback(() => {
    printView(viewName).catch((error: unknown) => latestFailure.current(error));
  }, [viewName]);

  useEffect(() => {
    if (!enabled) return undefined;
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isPrintShortcut(event)) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      print();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => {
      window.removeEventListener('keydown', onKeyDown, true);
      clearPrintView(viewName);
    };
  }, [enabled, viewName, print]);

  return print;
}
