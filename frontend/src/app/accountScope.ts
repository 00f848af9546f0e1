// Which account the page serves, as a key that moves whenever an account
// leaves (sign-out, a lost session) or another may have come in over it. The
// frame mounts every view under this key and keeps its own account-held state
// under it, so nothing one account saw or asked for outlives it: the next
// account starts from fresh views that never heard of the old records.
// A sign-in from signed out keeps the key: what was done signed out belongs to
// no account (a cast waiting for "sign in and save" stays).
import { useCallback, useReducer, useState } from 'react';

export interface AccountScope {
  hasSession: boolean;
  /** Moves on every change of account; never comes back to an old value. */
  key: number;
}

export type AccountEvent =
  /** A sign-in through the dialog: over a live session it may be another account. */
  | 'signedIn'
  /** A check found the session still there. */
  | 'stillSignedIn'
  /** Signed out, or the session was lost. */
  | 'signedOut';

export const SIGNED_OUT_SCOPE: AccountScope = Object.freeze({ hasSession: false, key: 0 });

export function nextAccountScope(scope: AccountScope, event: AccountEvent): AccountScope {
  switch (event) {
    case 'signedIn':
      return { hasSession: true, key: scope.hasSession ? scope.key + 1 : scope.key };
    case 'stillSignedIn':
      return scope.hasSession ? scope : { ...scope, hasSession: true };
    case 'signedOut':
      return scope.hasSession ? { hasSession: false, key: scope.key + 1 } : scope;
  }
}

export function useAccountScope(): [AccountScope, (event: AccountEvent) => void] {
  return useReducer(nextAccountScope, SIGNED_OUT_SCOPE);
}

/**
 * State that belongs to the account of `accountKey`: it reads as `initial`
 * once the key has moved on. The setter stamps the key it was made under, so
 * a late answer to a departed account's view lands nowhere.
 */
export function useAccountState<T>(accountKey: number, initial: T): [T, (value: T) => void] {
  const [held, setHeld] = useState<{ key: number; value: T }>({ key: accountKey, value: initial });
  const set = useCallback((value: T) => setHeld({ key: accountKey, value }), [accountKey]);
  return [held.key === accountKey ? held.value : initial, set];
}
