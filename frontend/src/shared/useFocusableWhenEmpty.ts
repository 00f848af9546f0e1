// A region the keyboard must reach to scroll (a tab panel, a reading pane):
// it takes a Tab stop of its own while it holds nothing focusable, so Page
// Down and the arrows scroll it; once it holds a control, the control is the
// way in and the region leaves the Tab order.
import { useLayoutEffect, useState } from 'react';
import { focusableIn } from './useDialogFocus';

/** The region's ref callback and its tab index. */
export function useFocusableWhenEmpty(): [(node: HTMLElement | null) => void, 0 | undefined] {
  const [root, setRoot] = useState<HTMLElement | null>(null);
  const [empty, setEmpty] = useState(true);
  useLayoutEffect(() => {
    if (!root) return;
    const update = () => setEmpty(focusableIn(root).length === 0);
    update();
    const observer = new MutationObserver(update);
    observer.observe(root, { childList: true, subtree: true, attributes: true, attributeFilter: ['disabled', 'tabindex'] });
    return () => observer.disconnect();
  }, [root]);
  return [setRoot, empty ? 0 : undefined];
}
