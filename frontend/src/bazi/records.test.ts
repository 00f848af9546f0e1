import { describe, expect, it } from 'vitest';
import { toChartRecord, type ChartRecord, type DesktopBaziRecord } from './engine';
import {
  applyLoadedPage,
  filterRecordsByQuery,
  filterRecordsByView,
  formatRecordUpdated,
  mergeRecordsById,
  pageRecords,
  readApiHealth,
  readRecordPage,
  readUnreadTotal,
  resetLibrary,
  searchNeedle,
  visibleRecords,
} from './records';

const NOW = Date.parse('2030-06-15T12:00:00Z');

function raw(overrides: Partial<DesktopBaziRecord> = {}): DesktopBaziRecord {
  return {
    bazi: '乙亥己卯戊戌丙辰',
    birthLatitude: null,
    birthLocation: 'Hangzhou',
    birthLongitude: null,
    birthTime: '1995-03-08T00:30:00.000Z',
    birthTimezone: 'Asia/Shanghai',
    category: 'family',
    gender: 'male',
    id: 'a',
    isDefault: false,
    isDST: false,
    isSolarTime: false,
    isSouth: false,
    isUnknownTime: false,
    name: 'Alpha',
    note: null,
    serverId: null,
    solarTime: null,
    tags: [],
    updatedAt: '2030-06-15T11:00:00.000Z',
    ...overrides,
  };
}
const chart = (overrides: Partial<DesktopBaziRecord> = {}): ChartRecord => toChartRecord(raw(overrides));
const ids = (records: readonly ChartRecord[]) => records.map((record) => record.id);

describe('the search rule', () => {
  const records = [
    chart({ id: 'two-words', name: 'Lin', tags: ['wood  fire'] }),
    chart({ id: 'tagged', name: 'Wu', tags: ['Wood Fire'] }),
    chart({ id: 'her', name: 'Mei', gender: 'female', category: 'friend' }),
    chart({ id: 'self', name: 'Me', isDefault: true }),
  ];
  it.each([
    ['two words with spread-out spaces', '  Wood   FIRE ', ['tagged']],
    ['a gender character in any language', '女', ['her']],
    ['the own record by its relation', 'self', ['self']],
    ['a category id, not its label', 'friend', ['her']],
    ['the time part of the birth time', '08:30', ['two-words', 'tagged', 'her', 'self']],
    ['an empty needle keeps every record', '   ', ['two-words', 'tagged', 'her', 'self']],
  ])('matches %s', (_case, query, expected) => {
    expect(ids(filterRecordsByQuery(records, query))).toEqual(expected);
  });

  it('builds the needle trimmed, lower-cased and with single blanks', () => {
    expect(searchNeedle('  ALPHA \t beta  ')).toBe('alpha beta');
  });
});

describe('the view filter', () => {
  const records = [
    chart({ id: 'fresh', updatedAt: '2030-06-14T00:00:00.000Z' }),
    chart({ id: 'old', updatedAt: '2030-05-15T11:59:00.000Z' }),
    chart({ id: 'future', updatedAt: '2031-01-01T00:00:00.000Z' }),
    chart({ id: 'draft', bazi: '乙亥己卯', updatedAt: 'not a time' }),
  ];
  it.each([
    ['all', ['fresh', 'old', 'future', 'draft']],
    ['recent', ['fresh', 'future']],
    ['pending', ['draft']],
  ] as const)('%s', (view, expected) => {
    expect(ids(filterRecordsByView(records, view, NOW))).toEqual(expected);
  });

  it('applies category, then search, then view; "default" means every category', () => {
    const list = [chart({ id: 'f1', category: 'friend', name: 'Ann' }), chart({ id: 'c1', category: 'case', name: 'Ann' })];
    expect(ids(visibleRecords(list, { category: 'friend', query: 'ann', view: 'all' }, NOW))).toEqual(['f1']);
    expect(ids(visibleRecords(list, { category: 'default', query: 'ann', view: 'all' }, NOW))).toEqual(['f1', 'c1']);
  });
});

describe('loading pages', () => {
  const own = chart({ id: 'default', name: 'Me', isDefault: true });

  it('places the own record first only when the page has none and it matches the search', () => {
    const items = [chart({ id: 'a' }), chart({ id: 'b' })];
    expect(pageRecords(items, own, '')).toEqual({ list: [own, ...items], ownPlaced: true });
    expect(pageRecords(items, own, 'alpha').ownPlaced).toBe(false);
    expect(pageRecords([...items, chart({ id: 's', isDefault: true })], own, '').ownPlaced).toBe(false);
    expect(pageRecords(items, null, '').ownPlaced).toBe(false);
  });

  it('merges by id: a known record is replaced in place, new ones follow in order', () => {
    const merged = mergeRecordsById([chart({ id: 'a' }), chart({ id: 'b' })], [chart({ id: 'b', name: 'Moved' }), chart({ id: 'c' })]);
    expect(ids(merged)).toEqual(['a', 'b', 'c']);
    expect(merged[1]?.name).toBe('Moved');
  });

  it('counts the own record once, keeps a selection that is still listed and prefers the saved one', () => {
    const library = { ...resetLibrary('loading'), selectedRecordId: 'b' };
    const list = [own, chart({ id: 'a' }), chart({ id: 'b' })];
    const loaded = { list, ownPlaced: true, page: 1, total: 45, totalPages: 3 };
    expect(applyLoadedPage(library, loaded, { append: false, pageRequested: 1 })).toMatchObject({
      selectedRecordId: 'b',
      allRecordCount: 46,
      source: 'server',
      totalPages: 3,
    });
    expect(applyLoadedPage(library, loaded, { append: false, pageRequested: 1, preferredRecordId: 'a' }).selectedRecordId).toBe('a');
    expect(applyLoadedPage({ ...library, selectedRecordId: 'gone' }, loaded, { append: false, pageRequested: 1 }).selectedRecordId).toBe('default');
  });

  it('appends without touching the selection and keeps the larger count', () => {
    const library = { ...resetLibrary('server'), records: [chart({ id: 'a' })], selectedRecordId: 'a', allRecordCount: 46 };
    const next = applyLoadedPage(library, { list: [chart({ id: 'b' })], ownPlaced: false, page: 2, total: 45, totalPages: 3 }, { append: true, pageRequested: 2 });
    expect(ids(next.records)).toEqual(['a', 'b']);
    expect([next.selectedRecordId, next.allRecordCount, next.page]).toEqual(['a', 46, 2]);
  });

  it('empties the list on an empty first page, but not on an empty later one', () => {
    const library = { ...resetLibrary('server'), records: [chart({ id: 'a' })], selectedRecordId: 'a' };
    const empty = { list: [], ownPlaced: false, page: 1, total: 0, totalPages: 0 };
    expect(applyLoadedPage(library, empty, { append: false, pageRequested: 1 })).toMatchObject({ records: [], selectedRecordId: '' });
    expect(ids(applyLoadedPage(library, { ...empty, page: 2 }, { append: true, pageRequested: 2 }).records)).toEqual(['a']);
  });
});

describe('reading the host replies', () => {
  it('reads a record page and skips items that are not records', () => {
    const page = readRecordPage({ items: [raw(), { name: 'no id' }, 7], limit: 20, page: 2, total: 41, totalPages: 3 });
    expect(page?.items.map((item) => item.id)).toEqual(['a']);
    expect([page?.page, page?.total, page?.totalPages]).toEqual([2, 41, 3]);
    expect(readRecordPage(null)).toBeNull();
    expect(readRecordPage({ items: 'x' })).toBeNull();
  });

  it.each([
    [{ total: 100, byCategory: {} }, 100],
    [{ total: '3' }, null],
    [null, null],
  ])('reads the unread total of %j', (reply, expected) => {
    expect(readUnreadTotal(reply)).toBe(expected);
  });

  it('reads an API health answer, also an error status', () => {
    expect(readApiHealth({ reachable: true, statusCode: 503, latencyMs: 48.4 })).toEqual({ reachable: true, statusCode: 503, latencyMs: 48 });
    expect(readApiHealth({ reachable: false, statusCode: null, latencyMs: 20000 })?.statusCode).toBeNull();
    expect(readApiHealth({ statusCode: 200 })).toBeNull();
  });
});

describe('the card update time', () => {
  // Local calendar dates decide the day words, not the elapsed hours.
  const local = (y: number, m: number, d: number, h: number, min = 0) => new Date(y, m - 1, d, h, min).getTime();
  it.each([
    ['a few minutes ago', local(2030, 6, 15, 11, 55), local(2030, 6, 15, 12, 0), '5 minutes ago'],
    ['now', local(2030, 6, 15, 12, 0), local(2030, 6, 15, 12, 0), 'this minute'],
    ['90 minutes ago on the same day', local(2030, 6, 15, 10, 30), local(2030, 6, 15, 12, 0), 'today'],
    ['13 hours ago, the day before', local(2030, 6, 14, 23, 0), local(2030, 6, 15, 12, 0), 'yesterday'],
    ['13 hours ago on the same day', local(2030, 6, 15, 9, 0), local(2030, 6, 15, 22, 0), 'today'],
    ['two calendar days back', local(2030, 6, 13, 23, 0), local(2030, 6, 15, 1, 0), '13 Jun'],
    ['tomorrow', local(2030, 6, 16, 9, 0), local(2030, 6, 15, 12, 0), 'tomorrow'],
  ])('%s', (_case, then, now, expected) => {
    expect(formatRecordUpdated(new Date(then).toISOString(), 'en-GB', now)).toBe(expected);
  });

  it('shows an unreadable time as written', () => {
    expect(formatRecordUpdated('someday', 'en', NOW)).toBe('someday');
  });
});
