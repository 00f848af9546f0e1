import { act } from 'react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ensureSession, getNotificationUnreadCounts } from '../host/commands';
import { SESSION_CHECK_MS, UNREAD_POLL_MS, useSessionLoops, type SessionLoopHandlers } from './sessionLoops';
import { useTestRoot } from '../shared/testRoot';

vi.mock('../host/commands', () => ({ ensureSession: vi.fn(), getNotificationUnreadCounts: vi.fn() }));

const signedIn = (value: boolean) => ({ expiresAtUnixSeconds: null, refreshDeferred: false, refreshed: false, signedIn: value });

function Loops(props: { hasSession: boolean; language: string; handlers: SessionLoopHandlers; accountKey: number }) {
  useSessionLoops(props.hasSession, props.language, props.handlers, props.accountKey);
  return null;
}

describe('the frame polling while signed in', () => {
  const root = useTestRoot();
  let visibility: DocumentVisibilityState;
  const handlers = { onCheckSignedOut: vi.fn(), onSessionLost: vi.fn(), onUnreadCount: vi.fn() };
  const render = (hasSession: boolean, language = 'en', accountKey = 0) =>
    root.render(<Loops hasSession={hasSession} language={language} handlers={handlers} accountKey={accountKey} />);
  const settle = () => root.settle();
  const becomeVisible = (state: DocumentVisibilityState) =>
    act(async () => {
      visibility = state;
      document.dispatchEvent(new Event('visibilitychange'));
      await vi.advanceTimersByTimeAsync(0);
    });

  beforeEach(() => {
    vi.mocked(ensureSession).mockReset().mockResolvedValue(signedIn(true));
    vi.mocked(getNotificationUnreadCounts).mockReset().mockResolvedValue({ total: 4, byCategory: {} } as never);
    Object.values(handlers).forEach((handler) => handler.mockReset());
    visibility = 'visible';
    vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
  });

  it('does nothing while signed out', async () => {
    render(false);
    await settle();
    await becomeVisible('visible');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(SESSION_CHECK_MS);
    });
    expect(ensureSession).not.toHaveBeenCalled();
    expect(getNotificationUnreadCounts).not.toHaveBeenCalled();
  });

  it('counts at once and every 5 minutes; checks the session every 6 hours, never at start', async () => {
    render(true);
    await settle();
    expect(getNotificationUnreadCounts).toHaveBeenCalledTimes(1);
    expect(getNotificationUnreadCounts).toHaveBeenCalledWith({ locale: 'en' });
    expect(handlers.onUnreadCount).toHaveBeenCalledWith(4);
    expect(ensureSession).not.toHaveBeenCalled();

    await act(async () => {
      await vi.advanceTimersByTimeAsync(UNREAD_POLL_MS);
    });
    expect(getNotificationUnreadCounts).toHaveBeenCalledTimes(2);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(SESSION_CHECK_MS - UNREAD_POLL_MS);
    });
    expect(ensureSession).toHaveBeenCalledTimes(1);
    expect(ensureSession).toHaveBeenCalledWith('en');
    expect(handlers.onCheckSignedOut).not.toHaveBeenCalled();
  });

  it('checks and counts again when the window becomes visible, not when it is hidden', async () => {
    render(true);
    await settle();
    await becomeVisible('hidden');
    expect(ensureSession).not.toHaveBeenCalled();
    await becomeVisible('visible');
    expect(ensureSession).toHaveBeenCalledTimes(1);
    expect(getNotificationUnreadCounts).toHaveBeenCalledTimes(2);
  });

  it('reports a check that finds no session, and a lost session from the count', async () => {
    vi.mocked(ensureSession).mockResolvedValue(signedIn(false));
    vi.mocked(getNotificationUnreadCounts).mockRejectedValue('AUTH_EXPIRED');
    render(true);
    await settle();
    expect(handlers.onSessionLost).toHaveBeenCalledTimes(1);
    await becomeVisible('visible');
    expect(handlers.onCheckSignedOut).toHaveBeenCalledTimes(1);
  });

  it('ignores other count failures and counts without a total', async () => {
    vi.mocked(getNotificationUnreadCounts).mockRejectedValueOnce('NOTIFICATION_COUNTS_NETWORK_ERROR').mockResolvedValueOnce(undefined);
    render(true);
    await settle();
    await becomeVisible('visible');
    expect(handlers.onSessionLost).not.toHaveBeenCalled();
    expect(handlers.onUnreadCount).not.toHaveBeenCalled();
  });

  it.each([
    ['a language change', 'ja', 0],
    ['another account signing in over the session', 'en', 1],
  ])('restarts with a fresh count on %s and drops the answers of the old loop', async (_, language, accountKey) => {
    let answer: (value: unknown) => void = () => undefined;
    vi.mocked(getNotificationUnreadCounts).mockImplementationOnce(() => new Promise((resolve) => (answer = resolve as (value: unknown) => void)));
    render(true, 'en');
    render(true, language, accountKey);
    await settle();
    expect(getNotificationUnreadCounts).toHaveBeenCalledTimes(2);
    expect(getNotificationUnreadCounts).toHaveBeenLastCalledWith({ locale: language });
    expect(handlers.onUnreadCount).toHaveBeenCalledTimes(1);
    await act(async () => {
      answer({ total: 99 });
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(handlers.onUnreadCount).not.toHaveBeenCalledWith(99);

    // Signing out stops both loops.
    render(false);
    await becomeVisible('visible');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(SESSION_CHECK_MS);
    });
    expect(ensureSession).not.toHaveBeenCalled();
  });
});
