import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getNotificationUnreadCounts, listNotifications, markAllNotificationsRead, markNotificationRead } from '../host/commands';
import type { DesktopNotification, DesktopNotificationPage, DesktopNotificationUnreadCounts } from '../host/types';
import { initI18n } from '../i18n/setup';
import { MessageWorkspace, type MessageWorkspaceProps } from './MessageWorkspace';

vi.mock('../host/commands', () => ({
  getNotificationUnreadCounts: vi.fn(),
  listNotifications: vi.fn(),
  markAllNotificationsRead: vi.fn(),
  markNotificationRead: vi.fn(),
}));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});
const t = (key: string) => i18n.t(key);

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function note(category: DesktopNotification['category'], id: number, extra: Partial<DesktopNotification> = {}): DesktopNotification {
  return {
    actionKind: 'none',
    actionRefId: null,
    actionRefType: null,
    category,
    content: `body ${id}`,
    createdAt: `2024-05-${String(10 + (id % 20)).padStart(2, '0')}T00:00:00.000Z`,
    eventKey: '',
    id: String(id),
    isRead: false,
    readAt: null,
    title: category === 'system' ? `title ${id}` : '',
    uuid: `${category}:${id}`,
    ...extra,
  };
}

const page = (items: DesktopNotification[], cursor: string | null = null): DesktopNotificationPage => ({
  cursor,
  hasMore: cursor !== null,
  items,
  limit: 24,
});
const counts = (system: number, like = 0, comment = 0, feedback = 0): DesktopNotificationUnreadCounts => ({
  byCategory: { comment, feedback, like, system },
  total: system + like + comment + feedback,
});

let container: HTMLDivElement;
let root: Root;
let props: MessageWorkspaceProps;

beforeEach(() => {
  vi.mocked(listNotifications).mockReset();
  vi.mocked(getNotificationUnreadCounts).mockReset().mockResolvedValue(counts(0));
  vi.mocked(markNotificationRead).mockReset().mockResolvedValue(undefined);
  vi.mocked(markAllNotificationsRead).mockReset().mockResolvedValue({ updated: null });
  props = {
    hasSession: true,
    onNotify: vi.fn(),
    onOpenReport: vi.fn(),
    onOpenFeedback: vi.fn(),
    onRequireAuth: vi.fn(),
    onSessionExpired: vi.fn(),
    onUnreadCountChange: vi.fn(),
  };
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
});

async function render(next: Partial<MessageWorkspaceProps> = {}) {
  props = { ...props, ...next };
  await act(async () => {
    root.render(
      <I18nextProvider i18n={i18n}>
        <MessageWorkspace {...props} />
      </I18nextProvider>,
    );
  });
}

const settle = () => act(async () => {});
const rows = () => [...container.querySelectorAll<HTMLButtonElement>('.message-row')].map((row) => row.dataset.uuid);
const row = (uuid: string) => container.querySelector<HTMLButtonElement>(`.message-row[data-uuid="${uuid}"]`)!;
const click = (element: Element | null) => act(async () => (element as HTMLElement).click());
const errorBox = () => container.querySelector('.message-error p')?.textContent ?? null;

describe('loading', () => {
  it('asks the first page and the counts together and reports the total', async () => {
    vi.mocked(listNotifications).mockResolvedValue(page([note('system', 2), note('like', 1)]));
    vi.mocked(getNotificationUnreadCounts).mockResolvedValue(counts(1, 120));
    await render();
    expect(listNotifications).toHaveBeenCalledWith({ category: undefined, cursor: undefined, limit: 24, locale: 'en', unreadOnly: false });
    expect(getNotificationUnreadCounts).toHaveBeenCalledWith({ locale: 'en' });
    expect(rows()).toEqual(['system:2', 'like:1']);
    expect(props.onUnreadCountChange).toHaveBeenLastCalledWith(121);
    expect(container.querySelector('[data-category=like] .message-badge')?.textContent).toBe('99+');
    expect(container.querySelector('[data-category=comment] .message-badge')).toBeNull();
    expect(container.querySelector('.message-detail h2')?.textContent).toBe('title 2');
  });

  it('outside the host says the desktop app is needed', async () => {
    vi.mocked(listNotifications).mockResolvedValue(undefined);
    vi.mocked(getNotificationUnreadCounts).mockResolvedValue(undefined);
    await render();
    expect(errorBox()).toBe(t('messages.desktopHostRequired'));
  });

  it('shows fallbacks for codes and hands an expired session to the frame', async () => {
    vi.mocked(listNotifications).mockRejectedValue('NOTIFICATIONS_LOAD_FAILED');
    await render();
    expect(errorBox()).toBe(t('messages.loadFailed'));
    expect(props.onUnreadCountChange).toHaveBeenLastCalledWith(0);

    vi.mocked(listNotifications).mockRejectedValue('AUTH_EXPIRED');
    await click(container.querySelector('.message-error button'));
    expect(errorBox()).toBe(t('record.sessionExpired'));
    expect(props.onSessionExpired).toHaveBeenCalledOnce();
  });

  it('drops a slow answer once a newer load started', async () => {
    const slow = deferred<DesktopNotificationPage>();
    vi.mocked(listNotifications).mockReturnValueOnce(slow.promise).mockResolvedValueOnce(page([note('like', 5)]));
    await render();
    await click(container.querySelector('[data-category=like]'));
    expect(listNotifications).toHaveBeenLastCalledWith(expect.objectContaining({ category: 'like' }));
    expect(rows()).toEqual(['like:5']);
    await act(async () => slow.resolve(page([note('system', 9)])));
    expect(rows()).toEqual(['like:5']);
  });

  it('loads more by cursor, keeps uuids unique and the selection where it was', async () => {
    vi.mocked(listNotifications)
      .mockResolvedValueOnce(page([note('system', 8), note('like', 6)], 'c1'))
      .mockResolvedValueOnce(page([note('like', 6, { content: 'again' }), note('comment', 4)], null));
    await render();
    await click(row('like:6'));
    await click(container.querySelector('.message-load-more'));
    expect(listNotifications).toHaveBeenLastCalledWith(expect.objectContaining({ cursor: 'c1' }));
    expect(getNotificationUnreadCounts).toHaveBeenCalledTimes(1);
    expect(rows()).toEqual(['system:8', 'like:6', 'comment:4']);
    expect(row('like:6').getAttribute('aria-current')).toBe('true');
    expect(container.querySelector('.message-load-more')).toBeNull();
  });

  it('ends with the session: nothing shown, late answers dropped', async () => {
    const slow = deferred<DesktopNotificationPage>();
    vi.mocked(listNotifications).mockReturnValueOnce(slow.promise);
    await render();
    await render({ hasSession: false });
    await act(async () => slow.resolve(page([note('system', 1)])));
    expect(container.querySelector('.message-signin-card h1')?.textContent).toBe(t('messages.signInTitle'));
    await click(container.querySelector('.message-signin-card button'));
    expect(props.onRequireAuth).toHaveBeenCalledOnce();
  });
});

describe('read marks', () => {
  it('sends one mark per item while it is in flight, lowers the counts, and again after a failure', async () => {
    vi.mocked(listNotifications).mockResolvedValue(page([note('like', 3), note('like', 2, { isRead: true })]));
    vi.mocked(getNotificationUnreadCounts).mockResolvedValue(counts(0, 4));
    const first = deferred<void>();
    vi.mocked(markNotificationRead).mockReturnValueOnce(first.promise);
    await render();
    await click(row('like:2'));
    expect(markNotificationRead).not.toHaveBeenCalled();
    await click(row('like:3'));
    await click(row('like:3'));
    expect(markNotificationRead).toHaveBeenCalledTimes(1);
    await act(async () => first.reject('NOTIFICATION_READ_FAILED'));
    expect(errorBox()).toBe(t('messages.readFailed'));
    expect(getNotificationUnreadCounts).toHaveBeenCalledTimes(2);

    await click(container.querySelector('.message-error button'));
    await click(row('like:3'));
    expect(markNotificationRead).toHaveBeenCalledTimes(2);
    expect(markNotificationRead).toHaveBeenLastCalledWith({ uuid: 'like:3', locale: 'en' });
    expect(row('like:3').classList.contains('unread')).toBe(false);
    expect(props.onUnreadCountChange).toHaveBeenLastCalledWith(3);
  });

  it('with unread only, a read item leaves the list', async () => {
    vi.mocked(listNotifications).mockResolvedValue(page([note('comment', 3), note('comment', 2)]));
    vi.mocked(getNotificationUnreadCounts).mockResolvedValue(counts(0, 0, 2));
    await render();
    await click(container.querySelector('.message-unread-switch'));
    expect(listNotifications).toHaveBeenLastCalledWith(expect.objectContaining({ unreadOnly: true }));
    await click(row('comment:3'));
    expect(rows()).toEqual(['comment:2']);
    expect(container.querySelector('[data-category=comment] .message-badge')?.textContent).toBe('1');
  });
});

describe('mark all and targets', () => {
  it('marks the selected category, notifies, and is disabled at 0', async () => {
    vi.mocked(listNotifications).mockResolvedValue(page([note('system', 3), note('like', 2)]));
    vi.mocked(getNotificationUnreadCounts).mockResolvedValue(counts(1, 1));
    await render();
    await click(container.querySelector('[data-category=like]'));
    await click(container.querySelector('.message-mark-all'));
    expect(markAllNotificationsRead).toHaveBeenCalledWith({ category: 'like', locale: 'en' });
    expect(props.onNotify).toHaveBeenCalledWith(t('messages.markedAllSuccess'));
    expect(props.onUnreadCountChange).toHaveBeenLastCalledWith(1);
    expect(container.querySelector<HTMLButtonElement>('.message-mark-all')!.disabled).toBe(true);
  });

  it('a failure loads the first page again and then says so', async () => {
    vi.mocked(listNotifications).mockResolvedValue(page([note('system', 3)]));
    vi.mocked(getNotificationUnreadCounts).mockResolvedValue(counts(1));
    vi.mocked(markAllNotificationsRead).mockRejectedValue('NOTIFICATION_READ_FAILED');
    await render();
    await click(container.querySelector('.message-mark-all'));
    await settle();
    expect(markAllNotificationsRead).toHaveBeenCalledWith({ category: undefined, locale: 'en' });
    expect(listNotifications).toHaveBeenCalledTimes(2);
    expect(errorBox()).toBe(t('messages.markAllFailed'));
  });

  it('opens the report or the feedback ticket an item points to', async () => {
    vi.mocked(listNotifications).mockResolvedValue(
      page([
        note('system', 9, { actionKind: 'report', actionRefId: 42, actionRefType: 'liunian_analysis' }),
        note('feedback', 7, { actionKind: 'feedback', actionRefId: 7 }),
        note('like', 1),
      ]),
    );
    await render();
    await click(container.querySelector('.message-action'));
    expect(props.onOpenReport).toHaveBeenCalledWith({ id: 42, reportType: 'liunian_analysis' });
    await click(row('feedback:7'));
    expect(container.querySelector('.message-action')?.textContent).toBe(t('message:actions.viewFeedback'));
    await click(container.querySelector('.message-action'));
    expect(props.onOpenFeedback).toHaveBeenCalledWith(7);
    await click(row('like:1'));
    expect(container.querySelector('.message-action')).toBeNull();
  });

  it('searches only what is loaded and hides load-more while searching', async () => {
    vi.mocked(listNotifications).mockResolvedValue(page([note('system', 3), note('like', 2)], 'more'));
    await render();
    const input = container.querySelector<HTMLInputElement>('.message-search input')!;
    await act(async () => {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
      setter.call(input, 'zzz');
      input.dispatchEvent(new Event('input', { bubbles: true }));
    });
    expect(rows()).toEqual([]);
    expect(container.querySelector('.message-empty h3')?.textContent).toBe(t('messages.noResults'));
    expect(container.querySelector('.message-empty p')?.textContent).toBe(t('messages.noResultsDescription'));
    expect(container.querySelector('.message-load-more')).toBeNull();
    expect(listNotifications).toHaveBeenCalledTimes(1);
  });
});
