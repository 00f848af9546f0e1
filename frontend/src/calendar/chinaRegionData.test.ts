// @vitest-environment node
// The China region data as the build writes it: the picker knows a place
// only by its name, so no two siblings may share one.
import { describe, expect, it } from 'vitest';
import { buildChinaRegionData, mergeSameNamedSiblings, type ChinaRegionNode } from '../../scripts/chinaRegions.mjs';

function sharedSiblingNames(node: ChinaRegionNode, path: string[] = []): string[] {
  const names = (node.districts ?? []).map((child) => child.name);
  const shared = names.filter((name, index) => names.indexOf(name) !== index).map((name) => [...path, name].join(' › '));
  return [...shared, ...(node.districts ?? []).flatMap((child) => sharedSiblingNames(child, [...path, child.name]))];
}

describe('the China region data', () => {
  it('names every sibling once, with 福建省 › 三明市 › 三元区 folded into one place', () => {
    const { tree, stats } = buildChinaRegionData();
    expect(sharedSiblingNames(tree)).toEqual([]);
    const sanming = tree.districts?.find((node) => node.name === '福建省')?.districts?.find((node) => node.name === '三明市');
    const sanyuan = sanming?.districts?.filter((node) => node.name === '三元区') ?? [];
    expect(sanyuan).toHaveLength(1);
    expect(stats.merged).toBeGreaterThanOrEqual(1);
  }, 120_000);

  it('folds a repeated name into the first sibling, keeping its centre and gathering the children of both', () => {
    const here = { longitude: 117.6, latitude: 26.3 };
    const there = { longitude: 117.7, latitude: 26.2 };
    const tree: ChinaRegionNode = {
      name: '中国',
      districts: [
        { name: '甲', districts: [{ name: '一', center: here, districts: [{ name: 'x' }] }, { name: '二' }, { name: '一', center: there, districts: [{ name: 'x' }, { name: 'y' }] }] },
        { name: '乙', districts: [{ name: '三' }, { name: '三', center: there }] },
      ],
    };
    expect(mergeSameNamedSiblings(tree)).toBe(3);
    expect(tree).toEqual({
      name: '中国',
      districts: [
        { name: '甲', districts: [{ name: '一', center: here, districts: [{ name: 'x' }, { name: 'y' }] }, { name: '二' }] },
        { name: '乙', districts: [{ name: '三', center: there }] },
      ],
    });
  });
});
