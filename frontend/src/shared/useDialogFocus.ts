// Modal keyboard handling shared by the app's dialogs: focus moves in on
// open and back on close, Escape closes without reaching the view below, and
// Tab cycles through the dialog's enabled controls.
import { useEffect, useRef, type RefObject } from 'react';
import { isTabKey } from './keys';

const FOCUSABLE = 'button, input, select, textarea, [tabindex]:not([tabindex="-1"])';

export function focusableIn(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter((element) => !(element as HTMLButtonElement).disabled && element.tabIndex !== -1);
}

/**
 * `initial` picks the element focused first (default: the first focusable one).
 * While `active` is false (a dialog opened on top owns the keyboard) keys pass by.
 */
export function useDialogFocus(
  dialogRef: RefObject<HTMLElement | null>,
  onClose: () => void,
  initial?: (root: HTMLElement) => HTMLElement | null,
  active = true,
): void {
  const closeRef = useRef(onClose);
  const initialRef = useRef(initial);
  const activeRef = useRef(active);
  useEffect(() => {
    closeRef.current = onClose;
    initialRef.current = initial;
    activeRef.current = active;
  });

  useEffect(() => {
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const frame = requestAnimationFrame(() => {
      const root = dialogRef.current;
      if (!root) return;
      (initialRef.current?.(root) ?? focusableIn(root)[0])?.focus();
    });
    const onKey = (event: KeyboardEvent) => {
      const root = dialogRef.current;
      if (!root || !activeRef.current) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        event.stopImmediatePropagation();
        closeRef.current();
        return;
      }
      if (!isTabKey(event)) return;
      const items = focusableIn(root);
      if (items.length === 0) return;
      const first = items[0] as HTMLElement;
      const last = items[items.length - 1] as HTMLElement;
      const active = document.activeElement;
      if (!(active instanceof Node) || !root.contains(active)) {
        event.preventDefault();
        (event.shiftKey ? last : first).focus();
      } else if (event.shiftKey && active === first) {
        event.preventDefault();
        last.focus();
      } else if (!event.shiftKey && active === last) {
        event.preventDefault();
        first.focus();
      }
    };
    document.addEventListener('keydown', onKey, true);
    return () => {
      cancelAnimationFrame(frame);
      document.removeEventListener('keydown', onKey, true);
      previous?.focus();
    };
  }, [dialogRef]);
}
