// When the control that has the keyboard focus goes away after an action (the
// Save button once the cast is saved, a form replaced by its result), the
// focus would fall to the document and the next Tab would start over from the
// title bar. It moves instead to the next action near where the control was:
// an element marked `data-focus-next` in the nearest part of the page that is
// still there (waiting while that one is disabled), else the first control
// there. Dialogs and views that place the focus themselves go first: the check
// runs a frame later and only while nothing has the focus.
import { focusableIn } from './useDialogFocus';

const shown = (element: HTMLElement) => element.getClientRects().length > 0;
const enabled = (element: HTMLElement) => !(element as HTMLButtonElement).disabled;

/** Watches `root` (the app's root element); answers the function that stops watching. */
export function installFocusRescue(root: HTMLElement): () => void {
  let last: HTMLElement | null = null;
  let chain: HTMLElement[] = [];
  // Where the focus is to land once its marked action is enabled.
  let waiting: HTMLElement | null = null;
  let frame = 0;

  const forget = () => {
    last = null;
    chain = [];
    waiting = null;
  };
  const rescue = () => {
    frame = 0;
    const active = document.activeElement;
    if (active && active !== document.body && active !== document.documentElement) return;
    if (!waiting) {
      // Only disabled for a while (saving): it is still the place of the focus.
      if (!last || last.isConnected) return;
      const region = chain.find((element) => element.isConnected);
      // The removed nodes are not kept.
      last = null;
      chain = [];
      if (!region || region === root || !root.contains(region)) return;
      waiting = region;
    }
    if (!waiting.isConnected) {
      waiting = null;
      return;
    }
    const marked = [...waiting.querySelectorAll<HTMLElement>('[data-focus-next]')].filter(shown);
    const target = marked.length > 0 ? marked.find(enabled) : focusableIn(waiting).find(shown);
    if (!target) return;
    waiting = null;
    target.focus();
  };
  // Only once the focused control has left the page, or while an action is awaited.
  const schedule = () => {
    if (frame === 0 && (waiting || (last && !last.isConnected))) frame = requestAnimationFrame(rescue);
  };
  const onFocusIn = (event: FocusEvent) => {
    const target = event.target as HTMLElement;
    // A dialog (outside the root) keeps the place it was opened from: its
    // opener may be gone when it closes.
    if (!root.contains(target)) return;
    forget();
    last = target;
    for (let up = target.parentElement; up && up !== root; up = up.parentElement) chain.push(up);
  };
  const observer = new MutationObserver(schedule);
  observer.observe(root, { childList: true, subtree: true, attributes: true, attributeFilter: ['disabled'] });
  document.addEventListener('focusin', onFocusIn);
  // A pointer press leaves the focus to the pointer.
  document.addEventListener('pointerdown', forget, true);
  return () => {
    observer.disconnect();
    document.removeEventListener('focusin', onFocusIn);
    document.removeEventListener('pointerdown', forget, true);
    if (frame) cancelAnimationFrame(frame);
  };
}
