// A tab list as one Tab stop: the arrow keys, Home and End move among its tabs
// and choose the tab they reach (each panel shows at once), so a Tab into the
// list lands on the chosen one. Lists of section buttons marked with
// `aria-current` (a nav) work the same way.
import type { HTMLAttributes, KeyboardEvent, ReactNode } from 'react';
import { useRovingFocus } from './useRovingFocus';

type TabListProps = Omit<HTMLAttributes<HTMLElement>, 'onKeyDown' | 'onFocus' | 'role'> & {
  children: ReactNode;
  /** A nav of section buttons instead of a `tablist` of `tab`s. */
  nav?: boolean;
};

export function TabList({ nav = false, children, ...rest }: TabListProps) {
  const [group, keys] = useRovingFocus(nav ? 'button' : '[role="tab"]', nav ? '[aria-current]' : '[aria-selected="true"]');
  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    const from = document.activeElement;
    keys.onKeyDown(event);
    const to = document.activeElement;
    if (to !== from && to instanceof HTMLElement) to.click();
  };
  return nav ? (
    <nav ref={group} {...rest} onKeyDown={onKeyDown} onFocus={keys.onFocus}>
      {children}
    </nav>
  ) : (
    <div ref={group} role="tablist" {...rest} onKeyDown={onKeyDown} onFocus={keys.onFocus}>
      {children}
    </div>
  );
}
