// The frame's polling of the host while signed in: the session check every
// 6 hours and whenever the window becomes visible, and the unread count at
// once, every 5 minutes and whenever the window becomes visible. The host
// never pushes; a reply that arrives after its loop was torn down is dropped.
import { useEffect, useLayoutEffect, useRef } from 'react';
import { ensureSession, getNotificationUnreadCounts } from '../host/commands';
import { readUnreadTotal } from '../bazi/records';
import { isSessionLost } from '../shared/session';

export const SESSION_CHECK_MS = 21_600_000;
export const UNREAD_POLL_MS = 300_000;

export interface SessionLoopHandlers {
  /** The periodic or visibility check found no session. */
  onCheckSignedOut: () => void;
  /** The unread count was refused for a lost session. */
  onSessionLost: () => void;
  onUnreadCount: (total: number) => void;
}

/** Runs `poll` whenever the document becomes visible; answers the remover. */
function onVisible(poll: () => void): () => void {
  const listener = () => {
    if (document.visibilityState === 'visible') poll();
  };
  document.addEventListener('visibilitychange', listener);
  return () => document.removeEventListener('visibilitychange', listener);
}

/** `accountKey` restarts both loops when another account signs in over a live session. */
export function useSessionLoops(hasSession: boolean, language: string, handlers: SessionLoopHandlers, accountKey = 0): void {
  const latest = useRef(handlers);
  useLayoutEffect(() => {
    latest.current = handlers;
  });

  // Session check: no call when the loop starts; restarted on sign-in and language change.
  useEffect(() => {
    if (!hasSession) return undefined;
    let live = true;
    const check = () => {
      ensureSession(language)
        .then((status) => {
          if (live && !status.signedIn) latest.current.onCheckSignedOut();
        })
        .catch(() => undefined);
    };
    const timer = setInterval(check, SESSION_CHECK_MS);
    const removeListener = onVisible(check);
    return () => {
      live = false;
      clearInterval(timer);
      removeListener();
    };
  }, [hasSession, language, accountKey]);

  // Unread count: one call at once, then on the timer and on visibility.
  useEffect(() => {
    if (!hasSession) return undefined;
    let live = true;
    const poll = () => {
      getNotificationUnreadCounts({ locale: language })
        .then((reply) => {
          const total = readUnreadTotal(reply);
          if (live && total !== null) latest.current.onUnreadCount(total);
        })
        .catch((failure: unknown) => {
          if (live && isSessionLost(failure)) latest.current.onSessionLost();
        });
    };
    poll();
    const timer = setInterval(poll, UNREAD_POLL_MS);
    const removeListener = onVisible(poll);
    return () => {
      live = false;
      clearInterval(timer);
      removeListener();
    };
  }, [hasSession, language, accountKey]);
}
