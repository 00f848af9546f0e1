// A React root for the frame's hook tests, on fake timers: mounted before each
// test and taken down after it.
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, vi } from 'vitest';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

export function useTestRoot() {
  let root: Root | undefined;
  beforeEach(() => {
    vi.useFakeTimers();
    root = createRoot(document.createElement('div'));
  });
  afterEach(() => {
    act(() => root?.unmount());
    vi.useRealTimers();
    vi.restoreAllMocks();
  });
  return {
    render: (node: ReactNode) => act(() => root?.render(node)),
    /** Lets answered promises and due timers run. */
    settle: (rounds = 1) =>
      act(async () => {
        for (let i = 0; i < rounds; i++) await vi.advanceTimersByTimeAsync(0);
      }),
  };
}
