import { afterEach, describe, expect, it, vi } from 'vitest';
import { invokeCommand, isDesktopHost, matchesErrorCode, retryOnSessionChange } from './invoke';
import { BROWSER_PREVIEW_RUNTIME_INFO, runtimeInfo } from './commands';

function installBridge(invoke: (cmd: string, args?: unknown) => Promise<unknown>) {
  Object.defineProperty(window, '__ZUVO_HOST__', { value: { invoke }, configurable: true, writable: true });
}

afterEach(() => {
  delete (window as { __ZUVO_HOST__?: unknown }).__ZUVO_HOST__;
});

describe('host detection and the generic call', () => {
  it('outside the host answers no value and sends nothing', async () => {
    expect(isDesktopHost()).toBe(false);
    await expect(invokeCommand('runtime_info')).resolves.toBeUndefined();
    await expect(runtimeInfo()).resolves.toEqual(BROWSER_PREVIEW_RUNTIME_INFO);
  });

  it('is asked afresh on every call, never cached', async () => {
    expect(isDesktopHost()).toBe(false);
    const bridge = vi.fn().mockResolvedValue({ platform: 'macos' });
    installBridge(bridge);
    expect(isDesktopHost()).toBe(true);
    await expect(invokeCommand('runtime_info')).resolves.toEqual({ platform: 'macos' });
  });

  it('passes name and arguments through and the reply back unchanged', async () => {
    const bridge = vi.fn().mockResolvedValue(null);
    installBridge(bridge);
    await invokeCommand('set_desktop_coin_code', { coinCode: 'USD', absent: undefined, empty: null });
    expect(bridge).toHaveBeenCalledWith('set_desktop_coin_code', { coinCode: 'USD', absent: undefined, empty: null }, undefined);
    await invokeCommand('sign_out');
    expect(bridge).toHaveBeenLastCalledWith('sign_out', {}, undefined);
  });

  it('fails with the host error text unchanged', async () => {
    installBridge(() => Promise.reject('Command nope not found'));
    await expect(invokeCommand('nope')).rejects.toBe('Command nope not found');
  });
});

describe('matchesErrorCode', () => {
  it.each([
    ['AUTH_EXPIRED', 'AUTH_EXPIRED', true],
    ['AUTH_EXPIRED: token gone', 'AUTH_EXPIRED', true],
    [new Error('AUTH_EXPIRED:x'), 'AUTH_EXPIRED', true],
    ['AUTH_EXPIRED_SOON', 'AUTH_EXPIRED', false],
    ['AUTH_EXP', 'AUTH_EXPIRED', false],
    ['see AUTH_EXPIRED', 'AUTH_EXPIRED', false],
  ])('%s vs %s → %s', (failure, code, expected) => {
    expect(matchesErrorCode(failure, code)).toBe(expected);
  });
});

describe('retryOnSessionChange', () => {
  it('repeats once at once on a changed session, and gives the second outcome', async () => {
    const call = vi.fn().mockRejectedValueOnce('AUTH_SESSION_CHANGED: replaced').mockResolvedValueOnce('second');
    await expect(retryOnSessionChange(call)).resolves.toBe('second');
    expect(call).toHaveBeenCalledTimes(2);
  });

  it('passes a second change to the caller after exactly two calls', async () => {
    const call = vi.fn().mockRejectedValue('AUTH_SESSION_CHANGED');
    await expect(retryOnSessionChange(call)).rejects.toBe('AUTH_SESSION_CHANGED');
    expect(call).toHaveBeenCalledTimes(2);
  });

  it('does not repeat other failures', async () => {
    const call = vi.fn().mockRejectedValue('AUTH_EXPIRED');
    await expect(retryOnSessionChange(call)).rejects.toBe('AUTH_EXPIRED');
    expect(call).toHaveBeenCalledTimes(1);
  });
});
