// The generic call that every command wrapper uses, host detection and the
// shared error matching.

type CoreModule = typeof import('./core');

let coreModule: Promise<CoreModule> | undefined;

function loadCore(): Promise<CoreModule> {
  coreModule ??= import('./core').catch((error: unknown) => {
    // Let a later call try the load again instead of keeping the failure.
    coreModule = undefined;
    throw error;
  });
  return coreModule;
}

/** True when the page runs inside the desktop host; asked afresh every time. */
export function isDesktopHost(): boolean {
  return typeof window !== 'undefined' && window.__ZUVO_HOST__ != null;
}

/**
 * Calls a host command. Outside the host it completes at once with no value;
 * inside, it answers the command's reply or fails with its error text.
 */
export async function invokeCommand<T>(command: string, args?: Record<string, unknown>): Promise<T | undefined> {
  if (!isDesktopHost()) return undefined;
  const core = await loadCore();
  return core.invoke<T>(command, args ?? {});
}

function failureText(failure: unknown): string {
  return failure instanceof Error ? failure.message : String(failure);
}

/** True when the failure is `code` itself or `code` followed by ":" and a detail. */
export function matchesErrorCode(failure: unknown, code: string): boolean {
  const text = failureText(failure);
  return text === code || text.startsWith(`${code}:`);
}

/** Runs a read once more, at once, when the session changed under it. */
export async function retryOnSessionChange<T>(call: () => Promise<T>): Promise<T> {
  try {
    return await call();
  } catch (failure) {
    if (matchesErrorCode(failure, 'AUTH_SESSION_CHANGED')) return call();
    throw failure;
  }
}
