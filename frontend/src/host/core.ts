// The bridge module: hands one call to the script bridge that the desktop
// shell places in the page. Loaded on demand by the call layer.

export interface HostBridge {
  invoke(cmd: string, args?: unknown, options?: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    __ZUVO_HOST__?: HostBridge;
  }
}

export type InvokeArgs = Record<string, unknown> | ArrayBuffer | Uint8Array;

export function invoke<T>(cmd: string, args: InvokeArgs = {}, options?: unknown): Promise<T> {
  const bridge = typeof window === 'undefined' ? undefined : window.__ZUVO_HOST__;
  if (!bridge) return Promise.reject(new Error('DESKTOP_HOST_REQUIRED'));
  return bridge.invoke(cmd, args, options) as Promise<T>;
}
