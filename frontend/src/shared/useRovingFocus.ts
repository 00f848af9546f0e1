// One Tab stop for a group of controls (a table of cells, a month of days, a
// list of filters), with the arrow keys, Home and End moving between them: the
// control that takes the Tab stop is the focused one, else the current one
// (`current`, a selector: the selected day, the pressed cell), else the last
// one focused, else the first.
import { useLayoutEffect, useState, type FocusEvent, type KeyboardEvent } from 'react';
import { ROVING_KEYS, rovingTarget, type RovingKey } from './rovingFocus';

/** The handlers the group's element takes, beside the ref callback. */
export interface RovingKeys {
  onKeyDown: (event: KeyboardEvent<HTMLElement>) => void;
  onFocus: (event: FocusEvent<HTMLElement>) => void;
}

const STOP = 'rovingStop';

const usableItems = (root: HTMLElement, items: string) =>
  [...root.querySelectorAll<HTMLElement>(items)].filter((item) => !(item as HTMLButtonElement).disabled && !item.closest('[hidden]'));

/** Gives the group's Tab stop to one control and takes it from the others. */
function assignStop(root: HTMLElement, items: string, current: string | undefined) {
  const usable = usableItems(root, items);
  const focused = usable.find((item) => item === document.activeElement);
  const selected = current ? usable.find((item) => item.matches(current)) : undefined;
  const stop = focused ?? selected ?? usable.find((item) => item.dataset[STOP] === 'true') ?? usable[0];
  for (const item of root.querySelectorAll<HTMLElement>(items)) {
    const tabIndex = item === stop ? 0 : -1;
    if (item.getAttribute('tabindex') !== String(tabIndex)) item.tabIndex = tabIndex;
  }
}

function remember(root: HTMLElement, item: HTMLElement) {
  for (const other of root.querySelectorAll<HTMLElement>('[data-roving-stop]')) delete other.dataset[STOP];
  item.dataset[STOP] = 'true';
}

/** The group element's ref callback and its handlers. */
export function useRovingFocus(items: string, current?: string): [(node: HTMLElement | null) => void, RovingKeys] {
  const [root, setRoot] = useState<HTMLElement | null>(null);
  useLayoutEffect(() => {
    if (!root) return;
    assignStop(root, items, current);
    // Cells come and go, and get disabled or current, between renders of the group's owner.
    const observer = new MutationObserver(() => assignStop(root, items, current));
    observer.observe(root, { childList: true, subtree: true, attributes: true, attributeFilter: ['disabled', 'aria-pressed', 'aria-selected', 'class'] });
    return () => observer.disconnect();
  }, [root, items, current]);
  const keys: RovingKeys = {
    onFocus: (event) => {
      const item = (event.target as HTMLElement).closest<HTMLElement>(items);
      if (!root || !item || !root.contains(item) || item.dataset[STOP] === 'true') return;
      remember(root, item);
      assignStop(root, items, current);
    },
    onKeyDown: (event) => {
      if (!root || !ROVING_KEYS.includes(event.key) || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
      const usable = usableItems(root, items);
      const item = (event.target as HTMLElement).closest<HTMLElement>(items);
      const from = item ? usable.indexOf(item) : -1;
      if (from < 0) return;
      event.preventDefault();
      const to = rovingTarget(
        usable.map((each) => each.getBoundingClientRect()),
        from,
        event.key as RovingKey,
      );
      const target = to === undefined ? undefined : usable[to];
      if (!target || target === item) return;
      // Remembered before the focus moves (its focus handler then has nothing to do)
      // and given the stop once it has the focus, which the stop follows first.
      remember(root, target);
      target.focus();
      assignStop(root, items, current);
    },
  };
  return [setRoot, keys];
}
