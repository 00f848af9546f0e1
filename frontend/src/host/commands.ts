// The page's command wrappers: one per host command. Plain forwarders come
// from the command table; wrappers with a browser-preview answer live here.
import { callCommand } from './commands.generated';
import { API_ORIGIN } from './config';
import type { RuntimeInfo } from './types';

export * from './commands.generated';

export const BROWSER_PREVIEW_RUNTIME_INFO: Readonly<RuntimeInfo> = Object.freeze({
  apiOrigin: API_ORIGIN,
  distributionChannel: 'browser-preview',
  name: 'Tevrando',
  platform: 'web-preview',
  version: '1.0.2',
});

export async function runtimeInfo(): Promise<RuntimeInfo> {
  return (await callCommand('runtime_info')) ?? { ...BROWSER_PREVIEW_RUNTIME_INFO };
}
