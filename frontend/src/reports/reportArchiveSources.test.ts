import { describe, expect, it } from 'vitest';
import { mapArchiveRecord, type ArchiveReportItem } from './reportArchiveKinds';
import {
  FULL_LOAD_REQUESTS,
  INVALID_REPORT_ARCHIVE_TYPE,
  loadArchiveKinds,
  loadArchivePage,
  openArchiveItem,
  pollArchiveCycle,
  type ArchiveHost,
} from './reportArchiveSources';
import { ALL_KIND_TYPES } from './reportArchiveList';

type Call = { name: string; args: Record<string, unknown> };
type Answer = (name: string, args: Record<string, unknown>) => unknown;

/** A host whose every wrapper records its call and answers through `answer` (an Error rejects). */
function fakeHost(answer: Answer): { host: ArchiveHost; calls: Call[] } {
  const calls: Call[] = [];
  const host = new Proxy({} as ArchiveHost, {
    get: (_, name: string) => async (args: Record<string, unknown>) => {
      calls.push({ name, args });
      const value = answer(name, args);
      if (value instanceof Error) throw value;
      return value;
    },
  });
  return { host, calls };
}

const NO_HOST = 'Use the desktop app';
const page = (items: unknown[], more: Partial<{ hasMore: boolean; lastId: number | null; total: number; limit: number }> = {}) => ({
  hasMore: false,
  items,
  lastId: null,
  limit: 30,
  total: items.length,
  ...more,
});
const dream = (id: number, status: number) => ({ id, status, dreamContent: `dream ${id}`, createdAt: '2024-05-01T00:00:00Z' });

describe('loading one kind', () => {
  it('asks the chart lists by page with their limits and maps the page', async () => {
    const { host, calls } = fakeHost((name) =>
      name === 'listBaziReportsByType'
        ? { items: [{ id: 4, status: 2, baziId: 0, reportIndex: '丙寅' }, { id: 0 }], limit: 30, page: 2, total: 31, totalPages: 2 }
        : { items: [], limit: 20, page: 1, total: 0, totalPages: 0 },
    );
    const bazi = await loadArchivePage('dayun_analysis', 2, undefined, 'en', NO_HOST, host);
    expect(bazi.page).toMatchObject({ limit: 30, page: 2, total: 31, totalPages: 2 });
    expect(bazi.page.items.map((entry) => entry.id)).toEqual([4]);
    await loadArchivePage('ziwei_liunian_analysis', 1, undefined, 'en', NO_HOST, host);
    expect(calls).toEqual([
      { name: 'listBaziReportsByType', args: { limit: 30, locale: 'en', page: 2, reportType: 'dayun_analysis' } },
      { name: 'listZiweiReports', args: { limit: 20, locale: 'en', page: 1, reportType: 'ziwei_liunian_analysis' } },
    ]);
  });

  it('pages a dream list status by status: Load more asks only the status that has more', async () => {
    const { host, calls } = fakeHost((_, args) =>
      args.status === 1
        ? page([dream(50, 1)], { total: 1 })
        : args.lastId === undefined
          ? page([dream(40, 2), dream(39, 2)], { hasMore: true, lastId: 39, total: 45 })
          : page([dream(10, 2)], { lastId: 10, total: 0 }),
    );
    const first = await loadArchivePage('jiemeng', 1, undefined, 'en', NO_HOST, host);
    expect(first.page).toMatchObject({ page: 1, total: 46, totalPages: 2, limit: 30 });
    expect(first.cursors).toEqual([
      { status: 1, lastId: null, hasMore: false },
      { status: 2, lastId: 39, hasMore: true },
    ]);
    const second = await loadArchivePage('jiemeng', 2, first.cursors, 'en', NO_HOST, host);
    expect(second.page).toMatchObject({ page: 2, total: 0, totalPages: 2 });
    expect(second.page.items.map((entry) => entry.id)).toEqual([10]);
    expect(calls.slice(2)).toEqual([{ name: 'listDreamRecords', args: { limit: 30, locale: 'en', status: 2, lastId: 39 } }]);

    // Through the whole-archive step, Total keeps its first-page value.
    const outcome = await loadArchiveKinds(['jiemeng'], { jiemeng: { limit: 30, page: 1, total: 46, totalPages: 2 } }, { jiemeng: first.cursors }, false, 'en', NO_HOST, host);
    expect(outcome.metas.jiemeng).toEqual({ limit: 30, page: 2, total: 46, totalPages: 2 });
  });

  it('asks the status-list kinds once with their list, module and cursor', async () => {
    const { host, calls } = fakeHost(() => page([], { hasMore: true, lastId: 77, limit: 25, total: 60 }));
    const palm = await loadArchivePage('palmistry', 1, undefined, 'ja', NO_HOST, host);
    expect(palm.page).toMatchObject({ limit: 25, total: 60, totalPages: 2 });
    await loadArchivePage('palmistry', 2, palm.cursors, 'ja', NO_HOST, host);
    await loadArchivePage('hehun', 1, undefined, 'ja', NO_HOST, host);
    await loadArchivePage('najia_liuyao', 1, undefined, 'ja', NO_HOST, host);
    expect(calls.map((call) => [call.name, call.args])).toEqual([
      ['listBiometricRecords', { module: 'palmistry', limit: 30, locale: 'ja', status: '1,2,3' }],
      ['listBiometricRecords', { module: 'palmistry', limit: 30, locale: 'ja', status: '1,2,3', lastId: 77 }],
      ['listHehunRecords', { limit: 30, locale: 'ja', status: '1,2' }],
      ['listLiuyaoRecords', { limit: 20, locale: 'ja', status: 1 }],
      ['listLiuyaoRecords', { limit: 20, locale: 'ja', status: 2 }],
    ]);
  });

  it('refuses a kind outside the catalogue, says when the host is missing and rejects a malformed page', async () => {
    const { host, calls } = fakeHost(() => undefined);
    await expect(loadArchivePage('meihua', 1, undefined, 'en', NO_HOST, host)).rejects.toThrow(INVALID_REPORT_ARCHIVE_TYPE);
    expect(calls).toEqual([]);
    await expect(loadArchivePage('kline', 1, undefined, 'en', NO_HOST, host)).rejects.toThrow(NO_HOST);
    const odd = fakeHost(() => ({ items: 'none' }));
    await expect(loadArchivePage('kline', 1, undefined, 'en', NO_HOST, odd.host)).rejects.toThrow(/^$/);
  });
});

describe('the full load', () => {
  it('makes 24 requests and leaves a failing kind out', async () => {
    const { host, calls } = fakeHost((name) => {
      if (name === 'listKlineRecords') return new Error('KLINE_RECORDS_NETWORK_ERROR');
      if (name === 'listBaziReportsByType' || name === 'listZiweiReports') return { items: [], limit: 30, page: 1, total: 2, totalPages: 1 };
      return page([]);
    });
    const outcome = await loadArchiveKinds(ALL_KIND_TYPES, {}, {}, true, 'en', NO_HOST, host);
    expect(calls).toHaveLength(24);
    expect(FULL_LOAD_REQUESTS).toBe(24);
    expect(outcome.expired).toBe(false);
    expect(outcome.failed).toEqual(['kline']);
    expect(String(outcome.firstFailure)).toContain('KLINE_RECORDS_NETWORK_ERROR');
    expect(Object.keys(outcome.metas)).toHaveLength(18);
    expect(outcome.metas.bazi_analysis?.total).toBe(2);
  });

  it('tells a lost session apart', async () => {
    const { host } = fakeHost((name) => (name === 'listHaomaRecords' ? new Error('AUTH_EXPIRED') : page([])));
    const outcome = await loadArchiveKinds(ALL_KIND_TYPES, {}, {}, true, 'en', NO_HOST, host);
    expect(outcome.expired).toBe(true);
  });
});

const entry = (reportType: string, id: number, status: number, fields: Record<string, unknown> = {}) =>
  mapArchiveRecord(reportType, { id, status, createdAt: '2024-05-01T00:00:00Z', ...fields })!;

describe('polling', () => {
  it('reads each kind its own way and skips failed asks', async () => {
    const items: ArchiveReportItem[] = [
      entry('dayun_analysis', 1, 0),
      entry('ziwei_analysis', 2, 1),
      entry('palmistry', 3, 1, { estimatedEndTime: '2024-05-01T00:10:00Z' }),
      entry('kline', 4, 1),
      entry('najia_liuyao', 5, 1),
      entry('jiemeng', 6, 1),
      entry('haoma', 7, 1),
    ];
    const { host, calls } = fakeHost((name) => {
      switch (name) {
        case 'getBaziReportProgress':
          return { progressPercentage: 40, status: 1 };
        case 'getZiweiReportProgress':
          return { progressPercentage: 100, status: 2 };
        case 'getBiometricProgress':
          return { progress: 57, status: 1, estimatedEndTime: null };
        case 'getKlineReport':
          return { status: 2, estimatedEndTime: '2024-05-01T00:05:00Z', answerContent: {} };
        case 'getLiuyaoRecord':
          return { id: 5, status: 1, matter: '问事', categoryName: '事业' };
        case 'getDreamReport':
          return { id: 6, status: 1, dreamContent: 'dream 6' };
        default:
          return new Error('HAOMA_REPORT_NETWORK_ERROR');
      }
    });
    const { percents, updates } = await pollArchiveCycle(items, 'en', NO_HOST, host);
    expect(Object.fromEntries(percents)).toEqual({
      'bazi:dayun_analysis:1': 40,
      'ziwei:ziwei_analysis:2': 100,
      'lingji:palmistry:3': 57,
      'lingji:kline:4': 100,
      'divination:najia_liuyao:5': 68,
      'lingji:jiemeng:6': 32,
    });
    expect(updates.get('bazi:dayun_analysis:1')?.status).toBe(1);
    expect(updates.get('ziwei:ziwei_analysis:2')?.status).toBe(2);
    expect(updates.get('lingji:palmistry:3')?.estimatedEndTime).toBe('2024-05-01T00:10:00Z');
    expect(updates.get('lingji:kline:4')).toMatchObject({ status: 2, estimatedEndTime: '2024-05-01T00:05:00Z' });
    expect(updates.get('divination:najia_liuyao:5')?.title).toBe('问事');
    expect(updates.has('lingji:haoma:7')).toBe(false);
    expect(calls.find((call) => call.name === 'getBaziReportProgress')?.args).toEqual({ locale: 'en', reportId: 1, reportType: 'dayun_analysis' });
    expect(calls.find((call) => call.name === 'getBiometricProgress')?.args).toEqual({ locale: 'en', module: 'palmistry', recordId: 3 });
  });

  it('leaves an entry alone when the answer has no status', async () => {
    const item = entry('jiemeng', 6, 1);
    const { host } = fakeHost(() => ({ id: 6 }));
    const { percents, updates } = await pollArchiveCycle([item], 'en', NO_HOST, host);
    expect(percents.size).toBe(0);
    expect(updates.size).toBe(0);
  });
});

describe('opening a report', () => {
  it('reads the content of each kind and refreshes the entry', async () => {
    const { host, calls } = fakeHost((name) => {
      switch (name) {
        case 'getBaziReport':
          return { id: 1, status: 2, baziId: 3, baziName: '张三', reportIndex: '丙寅', title: 'T', createdAt: null, estimatedEndTime: null, reportType: 'dayun_analysis', answerContent: '{"a":1}' };
        case 'getHaomaReport':
          return { id: 7, status: 2, nickname: 'N', phoneNumbers: ['1'], analysisResult: { score: 9 } };
        case 'getDreamReport':
          return { id: 6, status: 2, dreamContent: 'dream 6', answerContent: 'text' };
        case 'getBiometricReport':
          return { id: 3, status: 3, narrativeMarkdown: { not: 'text' } };
        case 'getKlineReport':
          return { status: 2, estimatedEndTime: null, answerContent: { years: [] } };
        default:
          return undefined;
      }
    });
    const bazi = await openArchiveItem(entry('dayun_analysis', 1, 2, { baziId: 3 }), 'en', NO_HOST, host);
    expect(bazi.content).toBe('{"a":1}');
    expect(bazi.item).toMatchObject({ family: 'bazi', baziName: '张三', reportIndex: '丙寅', createdAt: null });
    expect(calls[0]).toEqual({ name: 'getBaziReport', args: { baziId: 3, locale: 'en', reportId: 1, reportType: 'dayun_analysis' } });
    expect((await openArchiveItem(entry('haoma', 7, 2), 'en', NO_HOST, host)).content).toEqual({ score: 9 });
    expect((await openArchiveItem(entry('jiemeng', 6, 2), 'en', NO_HOST, host)).content).toBe('text');
    expect((await openArchiveItem(entry('palmistry', 3, 3), 'en', NO_HOST, host)).content).toBe('');
    expect((await openArchiveItem(entry('kline', 4, 2), 'en', NO_HOST, host)).content).toEqual({ years: [] });
    await expect(openArchiveItem(entry('ziwei_analysis', 2, 2), 'en', NO_HOST, host)).rejects.toThrow(NO_HOST);
  });
});
