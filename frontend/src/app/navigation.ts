// The navigation ids, the rail's items and the frame's keyboard shortcuts.
import type { IconName } from '../shared/Icon';
import type { NavigationId } from '../shared/workspace';

export type { NavigationId };

export interface RailItem {
  id: NavigationId;
  /** Shown in the button's title; Linux uses Ctrl where the design says ⌘. */
  shortcut: string | null;
  labelKey: string;
  icon: IconName;
  place: 'items' | 'footer';
}

const item = (id: NavigationId, shortcut: string | null, place: RailItem['place'] = 'items'): RailItem => ({
  id,
  shortcut,
  labelKey: `nav.${id}`,
  icon: id,
  place,
});

export const RAIL_ITEMS: readonly RailItem[] = [
  item('workspace', 'Ctrl+1'),
  item('divination', 'Ctrl+2'),
  item('calendar', 'Ctrl+3'),
  item('lingji', 'Ctrl+4'),
  item('reports', 'Ctrl+5'),
  item('academy', null),
  item('messages', null),
  item('settings', null, 'footer'),
];

/** The unread badge: the count, or "99+" above 99. */
export const unreadBadge = (count: number): string => (count > 99 ? '99+' : String(count));

export type ShortcutAction = { kind: 'navigate'; id: NavigationId } | { kind: 'search' } | { kind: 'addRecord' };

const NUMBERED: readonly NavigationId[] = ['workspace', 'divination', 'calendar', 'lingji', 'reports'];

/** What a key press asks of the frame: Ctrl alone with 1 to 5, K or N; anything else is left alone. */
export function shortcutAction(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'altKey'>): ShortcutAction | null {
  if (!event.ctrlKey || event.metaKey || event.altKey) return null;
  const numbered = /^[1-5]$/.test(event.key) ? NUMBERED[Number(event.key) - 1] : undefined;
  if (numbered) return { kind: 'navigate', id: numbered };
  if (event.key === 'k' || event.key === 'K') return { kind: 'search' };
  if (event.key === 'n' || event.key === 'N') return { kind: 'addRecord' };
  return null;
}

export const INSPECTOR_WIDTH_MIN = 260;
export const INSPECTOR_WIDTH_MAX = 520;

/** The inspector width as stored: a whole number of pixels within 260..520. */
export function clampInspectorWidth(width: number): number {
  const whole = Math.round(Number.isFinite(width) ? width : INSPECTOR_WIDTH_MIN);
  return Math.min(INSPECTOR_WIDTH_MAX, Math.max(INSPECTOR_WIDTH_MIN, whole));
}
