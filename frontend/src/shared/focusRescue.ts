// When the control that has the keyboard focus goes away after an action (the
// Save button once the cast is saved, a form replaced by its result), the
// focus would fall to the document and the next Tab would start over from the
// title bar. It moves instead to the next action near where the control was:
// an element marked `data-focus-next` in the nearest part of the page that is
// still there (waiting while that one is disabled), else the first control
// there. A control only disabled while it works gets the focus back once it
// is enabled again. Dialogs and views that place the focus themselves go
// first: the check runs a frame later and only while nothing has the focus.
import { focusableIn } from './useDialogFocus';

const shown = (element: HTMLElement) => element.getClientRects().length > 0;
const enabled = (element: HTMLElement) => !(element as HTMLButtonElement).disabled;
const lost = () => {
  const active = document.activeElement;
  return !active || active === document.body || active === document.documentElement;
};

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
    if (!lost()) return;
    if (!waiting) {
      if (!last) return;
      if (last.isConnected) {
        // Disabled while it works (a cast, a refresh): it gets the focus back once usable.
        if (enabled(last) && shown(last)) last.focus();
        return;
      }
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
  // Only while nothing has the focus, after a control that had it.
  const schedule = () => {
    if (frame === 0 && (waiting || last) && lost()) frame = requestAnimationFrame(rescue);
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
