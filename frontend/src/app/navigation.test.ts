import { describe, expect, it } from 'vitest';
import { clampInspectorWidth, shortcutAction, unreadBadge } from './navigation';

describe('frame rules', () => {
  it.each([
    [{ key: '1', ctrlKey: true }, { kind: 'navigate', id: 'workspace' }],
    [{ key: '5', ctrlKey: true }, { kind: 'navigate', id: 'reports' }],
    [{ key: 'K', ctrlKey: true }, { kind: 'search' }],
    [{ key: 'n', ctrlKey: true }, { kind: 'addRecord' }],
    [{ key: '1', metaKey: true }, null],
    [{ key: '6', ctrlKey: true }, null],
    [{ key: 'k', ctrlKey: true, altKey: true }, null],
    [{ key: 'k' }, null],
  ])('shortcut %j', (event, expected) => {
    expect(shortcutAction({ ctrlKey: false, metaKey: false, altKey: false, ...event })).toEqual(expected);
  });

  it.each([
    [1000, 520],
    [100, 260],
    [300.6, 301],
    [Number.NaN, 260],
  ])('stores an inspector width of %s as %s', (width, stored) => {
    expect(clampInspectorWidth(width)).toBe(stored);
  });

  it('caps the unread badge at 99+', () => {
    expect([unreadBadge(99), unreadBadge(100)]).toEqual(['99', '99+']);
  });
});
