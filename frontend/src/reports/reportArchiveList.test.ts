import { describe, expect, it } from 'vitest';
import { mapArchiveRecord, type ArchiveReportItem, type ArchiveReportKind } from './reportArchiveKinds';
import {
  archiveCounts,
  archiveTime,
  filterArchiveItems,
  formatArchiveDate,
  generatingSignature,
  kindAfterFamily,
  kindsToLoadMore,
  mergeArchiveItems,
  nextKindMeta,
  replaceArchiveItems,
  typeListCounts,
  type ArchiveFilters,
} from './reportArchiveList';

function item(reportType: string, id: number, fields: Record<string, unknown> = {}): ArchiveReportItem {
  return mapArchiveRecord(reportType, { id, status: 2, createdAt: '2024-05-01 10:00:00', ...fields })!;
}

const order = (items: ArchiveReportItem[]) => items.map((entry) => `${entry.reportType}:${entry.id}`);

describe('merging and order', () => {
  it('sorts newest first, equal times by id, no or unreadable time last', () => {
    const merged = mergeArchiveItems([], [
      item('jiemeng', 1, { createdAt: '2024-05-01 10:00:00' }),
      item('jiemeng', 2, { createdAt: null }),
      item('haoma', 9, { createdAt: '2024-05-01T10:00:00' }),
      item('kline', 4, { createdAt: '2024-06-01T00:00:00.000Z' }),
      item('taohua', 5, { createdAt: 'yesterday' }),
      item('taohua', 3, { createdAt: 'yesterday' }),
    ]);
    expect(order(merged)).toEqual(['kline:4', 'haoma:9', 'jiemeng:1', 'taohua:5', 'taohua:3', 'jiemeng:2']);
  });

  it('keeps one id in two kinds apart and lets a newer copy replace the same key', () => {
    const first = mergeArchiveItems([], [item('jiemeng', 7), item('haoma', 7)]);
    expect(first).toHaveLength(2);
    const again = mergeArchiveItems(first, [item('jiemeng', 7, { dreamContent: '新的梦' })]);
    expect(again).toHaveLength(2);
    expect(again.find((entry) => entry.reportType === 'jiemeng')?.title).toBe('新的梦');
    expect(mergeArchiveItems(first, [item('kline', 1)], true).map((entry) => entry.reportType)).toEqual(['kline']);
  });

  it('replaces polled entries by key and keeps the rest', () => {
    const list = [item('jiemeng', 1, { status: 1 }), item('haoma', 2, { status: 1 })];
    const done = { ...list[0]!, status: 2 };
    const next = replaceArchiveItems(list, new Map([['lingji:jiemeng:1', done]]));
    expect(next.map((entry) => `${entry.reportType}:${entry.status}`)).toEqual(['haoma:1', 'jiemeng:2']);
    expect(generatingSignature(list)).toBe('lingji:haoma:2|lingji:jiemeng:1');
    expect(generatingSignature(next)).toBe('lingji:haoma:2');
  });

  it('reads times with a space or a T, and formats them in the interface language', () => {
    expect(archiveTime('2024-05-01 10:00:00')).toBe(archiveTime('2024-05-01T10:00:00'));
    expect(archiveTime(null)).toBe(0);
    expect(formatArchiveDate('not a date', 'en')).toBeNull();
    expect(formatArchiveDate('2024-05-01T10:07:00', 'en')).toMatch(/May 01, 2024.*10:07/);
  });
});

describe('paging figures', () => {
  it('keeps the first page total on later pages', () => {
    const first = nextKindMeta(undefined, { items: [], limit: 30, page: 1, total: 75, totalPages: 3 });
    expect(first).toEqual({ limit: 30, page: 1, total: 75, totalPages: 3 });
    expect(nextKindMeta(first, { items: [], limit: 30, page: 2, total: 0, totalPages: 3 })).toEqual({ limit: 30, page: 2, total: 75, totalPages: 3 });
  });

  it('offers Load more for kinds in view with pages left, never for a failed kind', () => {
    const metas = {
      jiemeng: { limit: 30, page: 1, total: 40, totalPages: 2 },
      haoma: { limit: 30, page: 1, total: 3, totalPages: 1 },
      bazi_analysis: { limit: 30, page: 1, total: 90, totalPages: 3 },
    };
    const lingji = kindsToLoadMore({ family: 'lingji', kind: 'all' }, metas, new Set(['kline']));
    // Kinds without a meta yet count as loadable; K-line failed and is left out.
    expect(lingji.map((kind) => kind.reportType)).toEqual(['jiemeng', 'qiming', 'taohua', 'hehun', 'hehuo', 'palmistry', 'physiognomy']);
    expect(kindsToLoadMore({ family: 'lingji', kind: 'haoma' }, metas, new Set())).toEqual([]);
    expect(kindsToLoadMore({ family: 'all', kind: 'kline' }, metas, new Set(['kline']))).toEqual([]);
  });
});

describe('filters and counts', () => {
  const items = [
    item('dayun_analysis', 1, { baziId: 3, baziName: '张三', reportIndex: '丙寅' }),
    item('liunian_analysis', 2, { baziId: 0, reportIndex: '甲辰', status: 1 }),
    item('ziwei_analysis', 3, { reportIndex: '0', status: -1 }),
    item('jiemeng', 4, { dreamContent: 'Flying over the sea' }),
    item('jiemeng', 5, { dreamContent: 'A quiet house', status: 1 }),
  ];
  const names: Record<string, string> = { jiemeng: 'Dream Interpretation', dayun_analysis: 'Decadal rhythm' };
  const kindName = (kind: ArchiveReportKind) => names[kind.reportType] ?? kind.reportType;
  const filters = (over: Partial<ArchiveFilters>): ArchiveFilters => ({ family: 'all', kind: 'all', status: 'all', search: '', ...over });
  const ids = (over: Partial<ArchiveFilters>) => filterArchiveItems(items, filters(over), kindName, 'en').map((entry) => entry.id);

  it('filters by family, kind and status', () => {
    expect(ids({ family: 'bazi' })).toEqual([1, 2]);
    expect(ids({ family: 'lingji', kind: 'jiemeng', status: 'generating' })).toEqual([5]);
    expect(ids({ status: 'completed' })).toEqual([1, 4]);
    expect(ids({ status: 'generating' })).toEqual([2, 5]);
  });

  it('searches title, chart name, period and the kind name, ignoring case and outer space', () => {
    expect(ids({ search: '甲辰' })).toEqual([2]);
    expect(ids({ search: ' FLYING ' })).toEqual([4]);
    expect(ids({ search: '张三' })).toEqual([1]);
    expect(ids({ search: 'dream interp' })).toEqual([4, 5]);
    expect(ids({ search: 'decadal', family: 'lingji' })).toEqual([]);
  });

  it('resets the kind filter when the family does not hold it', () => {
    expect(kindAfterFamily('ziwei', 'dayun_analysis')).toBe('all');
    expect(kindAfterFamily('bazi', 'dayun_analysis')).toBe('dayun_analysis');
    expect(kindAfterFamily('all', 'jiemeng')).toBe('jiemeng');
    expect(kindAfterFamily('lingji', 'all')).toBe('all');
  });

  it('counts totals from the metas and loaded states in the family and kind, whatever the search', () => {
    const metas = {
      dayun_analysis: { limit: 30, page: 1, total: 12, totalPages: 1 },
      liunian_analysis: { limit: 30, page: 1, total: 4, totalPages: 1 },
      jiemeng: { limit: 30, page: 1, total: 9, totalPages: 1 },
    };
    expect(archiveCounts(items, metas, { family: 'all', kind: 'all' })).toEqual({ total: 25, completed: 2, generating: 2 });
    expect(archiveCounts(items, metas, { family: 'bazi', kind: 'all' })).toEqual({ total: 16, completed: 1, generating: 1 });
    expect(archiveCounts(items, metas, { family: 'lingji', kind: 'jiemeng' })).toEqual({ total: 9, completed: 1, generating: 1 });
    const types = typeListCounts(metas, 'bazi');
    expect(types.all).toBe(16);
    expect(types.byType).toEqual({ bazi_analysis: 0, dayun_analysis: 12, liunian_analysis: 4, liuyue_analysis: 0, liuri_analysis: 0 });
  });
});
