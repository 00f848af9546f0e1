// The archive's list rules, free of React: merging pages, the order, the
// per-kind paging figures, the filters and the counts.
import {
  ARCHIVE_REPORT_KINDS,
  archiveItemKey,
  archiveKind,
  isArchiveCompleted,
  isArchiveGenerating,
  kindsOfFamily,
  type ArchiveFamily,
  type ArchiveReportItem,
  type ArchiveReportKind,
} from './reportArchiveKinds';
import { dateTimeFormat } from '../shared/intlFormats';

/** Paging figures of one kind. */
export interface ArchiveKindMeta {
  limit: number;
  page: number;
  total: number;
  totalPages: number;
}

/** One loaded page of one kind. */
export interface ArchivePage extends ArchiveKindMeta {
  items: ArchiveReportItem[];
}

export type ArchiveFamilyFilter = 'all' | ArchiveFamily;
export type ArchiveStatusFilter = 'all' | 'completed' | 'generating';

export interface ArchiveFilters {
  family: ArchiveFamilyFilter;
  kind: 'all' | string;
  status: ArchiveStatusFilter;
  search: string;
}

const SPACE_DATE = /^(\d{4}-\d{2}-\d{2}) (\d{2}:\d{2})/;

/** Milliseconds of a creation time; absent or unreadable is 0. A space between date and time is read as "T". */
export function archiveTime(value: string | null): number {
  if (!value) return 0;
  const text = SPACE_DATE.test(value) ? value.replace(' ', 'T') : value;
  const time = Date.parse(text);
  return Number.isFinite(time) ? time : 0;
}

/** A creation time in the interface language (year, short month, day, hour, minute), or null when there is none. */
export function formatArchiveDate(value: string | null, locale: string): string | null {
  const time = archiveTime(value);
  if (time === 0) return null;
  return dateTimeFormat(locale, { year: 'numeric', month: 'short', day: '2-digit', hour: '2-digit', minute: '2-digit' }).format(time);
}

/** Newest first; equal times by id, highest first; no time last. */
export function compareArchiveItems(a: ArchiveReportItem, b: ArchiveReportItem): number {
  return archiveTime(b.createdAt) - archiveTime(a.createdAt) || b.id - a.id;
}

/** New items replace the entries with the same key; `dropOld` starts from nothing (a full load). */
export function mergeArchiveItems(
  current: readonly ArchiveReportItem[],
  incoming: readonly ArchiveReportItem[],
  dropOld = false,
): ArchiveReportItem[] {
  const byKey = new Map<string, ArchiveReportItem>();
  if (!dropOld) for (const item of current) byKey.set(archiveItemKey(item), item);
  for (const item of incoming) byKey.set(archiveItemKey(item), item);
  return [...byKey.values()].sort(compareArchiveItems);
}

/** The meta after a page: a later page keeps the first page's total. */
export function nextKindMeta(previous: ArchiveKindMeta | undefined, page: ArchivePage): ArchiveKindMeta {
  return {
    limit: page.limit,
    page: page.page,
    total: page.page > 1 ? (previous?.total ?? 0) : page.total,
    totalPages: page.totalPages,
  };
}

/** The kinds the family and kind filters take in. */
export function kindsInView(family: ArchiveFamilyFilter, kind: 'all' | string): readonly ArchiveReportKind[] {
  const ofFamily = kindsOfFamily(family);
  return kind === 'all' ? ofFamily : ofFamily.filter((entry) => entry.reportType === kind);
}

/** The kinds Load more asks for: in view, not failed, with pages left (or none loaded yet). */
export function kindsToLoadMore(
  filters: Pick<ArchiveFilters, 'family' | 'kind'>,
  metas: Readonly<Record<string, ArchiveKindMeta>>,
  failed: ReadonlySet<string>,
): ArchiveReportKind[] {
  return kindsInView(filters.family, filters.kind).filter((kind) => {
    if (failed.has(kind.reportType)) return false;
    const meta = metas[kind.reportType];
    return !meta || meta.page < meta.totalPages;
  });
}

/** The kind filter after choosing a family: kept only when the family holds it. */
export function kindAfterFamily(family: ArchiveFamilyFilter, kind: 'all' | string): 'all' | string {
  if (kind === 'all') return kind;
  return kindsOfFamily(family).some((entry) => entry.reportType === kind) ? kind : 'all';
}

function passesStatus(item: ArchiveReportItem, status: ArchiveStatusFilter): boolean {
  if (status === 'completed') return isArchiveCompleted(item);
  if (status === 'generating') return isArchiveGenerating(item);
  return true;
}

function inScope(item: ArchiveReportItem, family: ArchiveFamilyFilter, kind: 'all' | string): boolean {
  return (family === 'all' || item.family === family) && (kind === 'all' || item.reportType === kind);
}

/** The entries shown: family, kind, status, then the search text over title, chart name, period and kind name. */
export function filterArchiveItems(
  items: readonly ArchiveReportItem[],
  filters: ArchiveFilters,
  kindName: (kind: ArchiveReportKind) => string,
  locale: string,
): ArchiveReportItem[] {
  const needle = filters.search.trim().toLocaleLowerCase(locale);
  return items.filter((item) => {
    if (!inScope(item, filters.family, filters.kind) || !passesStatus(item, filters.status)) return false;
    if (needle === '') return true;
    const haystack = [item.title, item.baziName, item.reportIndex, kindName(archiveKind(item.reportType))];
    return haystack.some((text) => typeof text === 'string' && text.toLocaleLowerCase(locale).includes(needle));
  });
}

export interface ArchiveCounts {
  /** The service's totals over the kinds in view. */
  total: number;
  completed: number;
  generating: number;
}

/** Total from the metas; completed and generating from the loaded entries of the family and kind in view. */
export function archiveCounts(
  items: readonly ArchiveReportItem[],
  metas: Readonly<Record<string, ArchiveKindMeta>>,
  filters: Pick<ArchiveFilters, 'family' | 'kind'>,
): ArchiveCounts {
  const total = kindsInView(filters.family, filters.kind).reduce((sum, kind) => sum + (metas[kind.reportType]?.total ?? 0), 0);
  let completed = 0;
  let generating = 0;
  for (const item of items) {
    if (!inScope(item, filters.family, filters.kind)) continue;
    if (isArchiveCompleted(item)) completed += 1;
    else if (isArchiveGenerating(item)) generating += 1;
  }
  return { total, completed, generating };
}

/** The type list's figures: each kind's total, and the family's sum under "all". */
export function typeListCounts(
  metas: Readonly<Record<string, ArchiveKindMeta>>,
  family: ArchiveFamilyFilter,
): { all: number; byType: Record<string, number> } {
  const byType: Record<string, number> = {};
  let all = 0;
  for (const kind of kindsOfFamily(family)) {
    const total = metas[kind.reportType]?.total ?? 0;
    byType[kind.reportType] = total;
    all += total;
  }
  return { all, byType };
}

/** The entries the poll cycle follows. */
export function generatingItems(items: readonly ArchiveReportItem[]): ArchiveReportItem[] {
  return items.filter((item) => isArchiveGenerating(item));
}

/** A text that changes exactly when the set of generating entries changes. */
export function generatingSignature(items: readonly ArchiveReportItem[]): string {
  return generatingItems(items)
    .map(archiveItemKey)
    .sort()
    .join('|');
}

/** Replaces entries by key with their polled or opened form, keeping the order rule. */
export function replaceArchiveItems(
  items: readonly ArchiveReportItem[],
  updates: ReadonlyMap<string, ArchiveReportItem>,
): ArchiveReportItem[] {
  if (updates.size === 0) return [...items];
  return items.map((item) => updates.get(archiveItemKey(item)) ?? item).sort(compareArchiveItems);
}

export const ALL_KIND_TYPES: readonly string[] = ARCHIVE_REPORT_KINDS.map((kind) => kind.reportType);
