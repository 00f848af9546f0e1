import { act } from 'react';
import { describe, expect, it } from 'vitest';
import { nextAccountScope, SIGNED_OUT_SCOPE, useAccountScope, useAccountState, type AccountEvent, type AccountScope } from './accountScope';
import { useTestRoot } from '../shared/testRoot';

describe('the account key', () => {
  const signedIn = (key: number): AccountScope => ({ hasSession: true, key });
  const signedOut = (key: number): AccountScope => ({ hasSession: false, key });

  it.each<[string, AccountScope, AccountEvent, AccountScope]>([
    ['a start-up check finds the session', SIGNED_OUT_SCOPE, 'stillSignedIn', signedIn(0)],
    ['signing in from signed out keeps what was done signed out', signedOut(3), 'signedIn', signedIn(3)],
    ['signing out moves it', signedIn(3), 'signedOut', signedOut(4)],
    ['a sign-in over a live session may be another account', signedIn(3), 'signedIn', signedIn(4)],
    ['a check that finds the session again changes nothing', signedIn(3), 'stillSignedIn', signedIn(3)],
    ['a check that finds none while signed out changes nothing', signedOut(3), 'signedOut', signedOut(3)],
  ])('%s', (_, scope, event, expected) => {
    expect(nextAccountScope(scope, event)).toEqual(expected);
  });

  it('never comes back to the key of an account that left', () => {
    const seen = new Set<number>();
    let scope = SIGNED_OUT_SCOPE;
    for (const event of ['signedIn', 'signedOut', 'signedIn', 'signedIn', 'signedOut', 'signedOut', 'signedIn'] as const) {
      const next = nextAccountScope(scope, event);
      if (next.key !== scope.key) {
        expect(seen.has(next.key)).toBe(false);
        seen.add(scope.key);
      }
      scope = next;
    }
    expect(seen.size).toBe(3);
  });
});

describe('state held for one account', () => {
  const root = useTestRoot();
  let seen: { scope: AccountScope; target: string | null; setTarget: (value: string | null) => void }[] = [];
  let send: (event: AccountEvent) => void = () => undefined;

  function Frame() {
    const [scope, dispatch] = useAccountScope();
    const [target, setTarget] = useAccountState<string | null>(scope.key, null);
    send = dispatch;
    seen.push({ scope, target, setTarget });
    return null;
  }
  const last = () => seen[seen.length - 1]!;

  it('reads as its start value once the account has changed, and a setter of the old account lands nowhere', () => {
    seen = [];
    root.render(<Frame />);
    act(() => send('signedIn'));
    act(() => last().setTarget('report 40 of A'));
    expect(last().target).toBe('report 40 of A');
    const setterOfA = last().setTarget;

    act(() => send('signedOut'));
    expect(last().target).toBeNull();
    act(() => send('signedIn'));
    expect(last().target).toBeNull();

    // A late answer to a view of A's.
    act(() => setterOfA('report 41 of A'));
    expect(last().target).toBeNull();

    act(() => last().setTarget('report 7 of B'));
    expect(last().target).toBe('report 7 of B');
  });

  it('is kept across a check that finds the same session', () => {
    seen = [];
    root.render(<Frame />);
    act(() => send('stillSignedIn'));
    act(() => last().setTarget('record 3'));
    act(() => send('stillSignedIn'));
    expect(last().target).toBe('record 3');
  });
});
