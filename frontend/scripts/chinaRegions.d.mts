import type { Plugin } from 'vite';

export function chinaRegionsPlugin(): Plugin;
export function buildChinaRegionData(): { tree: unknown; names: Record<string, string>; stats: Record<string, number> };
