import type { Plugin } from 'vite';

export function chinaRegionsPlugin(): Plugin;
export interface ChinaRegionNode {
  name: string;
  center?: { longitude: number; latitude: number };
  level?: string;
  districts?: ChinaRegionNode[];
}

export function mergeSameNamedSiblings(node: ChinaRegionNode): number;
export function buildChinaRegionData(): { tree: ChinaRegionNode; names: Record<string, string>; stats: Record<string, number> };
