import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initI18n } from '../i18n/setup';
import { errorText, formatCastTime, mergeRecords, parseLocalInput, statusPhase, useArchive, type Archive, type CastRecord, type RecordPage } from './workshop';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});

const record = (id: number, status = 0, matter = `q${id}`): CastRecord => ({ id, status, matter, qikeTime: '2024-04-23T04:00:00.000Z', method: 1, categoryKey: 'other' });
const page = (items: CastRecord[], more: Partial<RecordPage<CastRecord>> = {}): RecordPage<CastRecord> => ({ hasMore: false, items, lastId: null, total: items.length, ...more });

describe('workshop helpers', () => {
  it('lists a record once, the later copy winning, highest id first', () => {
    expect(mergeRecords([record(5, 0, 'old'), record(3)], [record(5, 2, 'new'), record(9)]).map((r) => [r.id, r.matter])).toEqual([[9, 'q9'], [5, 'new'], [3, 'q3']]);
  });

  it('names the status phases', () => {
    expect([2, 1, -1, -2, 0, 7].map(statusPhase)).toEqual(['completed', 'generating', 'failed', 'archived', 'saved', 'saved']);
  });

  it('turns failures into texts', () => {
    const t = (key: string) => `<${key}>`;
    const expired = vi.fn();
    expect(errorText(t, new Error('AUTH_EXPIRED'), 'fallback', expired)).toBe('<record.sessionExpired>');
    expect(expired).toHaveBeenCalledTimes(1);
    expect(errorText(t, new Error('AUTH_SESSION_CHANGED: renewed'), 'fallback', expired)).toBe('<record.sessionChanged>');
    expect(errorText(t, new Error('服务暂不可用'), 'fallback', expired)).toBe('服务暂不可用');
    expect(errorText(t, new Error('x'.repeat(241)), 'fallback', expired)).toBe('<fallback>');
    expect(errorText(t, {}, 'fallback', expired)).toBe('<fallback>');
    expect(errorText(t, new Error('ziweiDesktop.desktopHostRequired'), 'fallback', expired)).toBe('<ziweiDesktop.desktopHostRequired>');
  });

  it('reads the date-time field in local time and refuses what is no time', () => {
    expect(parseLocalInput('2024-04-23T12:05')?.getTime()).toBe(new Date(2024, 3, 23, 12, 5).getTime());
    for (const bad of ['', '2024-02-30T10:00', '2024-04-23 12:05', 'soon']) expect(parseLocalInput(bad)).toBeNull();
    expect(formatCastTime('not a time', 'en')).toBe('not a time');
  });
});

describe('the archive', () => {
  let container: HTMLDivElement;
  let root: Root;
  let archive: Archive<CastRecord>;
  const list = vi.fn<(lastId: number | null, locale: string) => Promise<RecordPage<CastRecord> | undefined>>();
  const remove = vi.fn<(id: number, locale: string) => Promise<{ skipped?: number[] } | undefined>>();
  const notices: string[] = [];

  function Probe({ session, language }: { session: boolean; language: 'en' | 'ja' }) {
    archive = useArchive(session, language, { list, remove }, { failed: 'workshop.cloud.historyFailedGeneric', deleteConfirm: (r) => `delete ${r.matter}`, deleted: 'workshop.cloud.deletedGeneric', deleteFailed: 'workshop.cloud.deleteFailedGeneric' }, (text) => notices.push(text), () => undefined);
    return null;
  }
  const render = (session = true, language: 'en' | 'ja' = 'en') =>
    act(async () => {
      root.render(
        <I18nextProvider i18n={i18n}>
          <Probe session={session} language={language} />
        </I18nextProvider>,
      );
    });
  const run = (step: () => unknown) => act(async () => void (await step()));

  beforeEach(() => {
    container = document.createElement('div');
    root = createRoot(container);
    list.mockReset();
    remove.mockReset();
    notices.length = 0;
  });
  afterEach(() => {
    act(() => root.unmount());
    vi.restoreAllMocks();
  });

  it('loads pages of 20 by cursor, merging a record seen twice', async () => {
    list.mockResolvedValueOnce(page([record(9), record(8)], { hasMore: true, lastId: 8, total: 1 })).mockResolvedValueOnce(page([record(8, 2), record(4)]));
    await render();
    await run(() => archive.loadFirst());
    expect(list).toHaveBeenLastCalledWith(null, 'en');
    expect([archive.loaded, archive.total, archive.hasMore]).toEqual([true, 2, true]);
    await run(() => archive.loadMore());
    expect(list).toHaveBeenLastCalledWith(8, 'en');
    expect(archive.items.map((r) => [r.id, r.status])).toEqual([[9, 0], [8, 2], [4, 0]]);
    expect(archive.total).toBe(3);
    await run(() => archive.loadMore());
    expect(list).toHaveBeenCalledTimes(2);
  });

  it('keeps a record the service skipped and removes a deleted one', async () => {
    list.mockResolvedValue(page([record(2), record(1)]));
    await render();
    await run(() => archive.loadFirst());
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    remove.mockResolvedValueOnce({ skipped: [2] });
    await run(() => archive.remove(archive.items[0]!));
    expect(archive.items).toHaveLength(2);
    expect(archive.error).toBe(i18n.t('workshop.cloud.deleteGenerating'));
    remove.mockResolvedValueOnce({ skipped: [] });
    await run(() => archive.remove(archive.items[1]!));
    expect(archive.items.map((r) => r.id)).toEqual([2]);
    expect(archive.total).toBe(1);
    expect(notices).toEqual([i18n.t('workshop.cloud.deletedGeneric')]);
    expect(window.confirm).toHaveBeenLastCalledWith('delete q1');
  });

  it('never offers to delete a record whose report is being written', async () => {
    await render();
    const confirm = vi.spyOn(window, 'confirm');
    await run(() => archive.remove(record(3, 1)));
    expect(confirm).not.toHaveBeenCalled();
    expect(remove).not.toHaveBeenCalled();
  });

  it('puts saved records first, counts new ones and starts over on a language change', async () => {
    list.mockResolvedValue(page([record(1)]));
    await render();
    await run(() => archive.loadFirst());
    await run(() => archive.upsert(record(5)));
    await run(() => archive.upsert({ ...record(5), status: 2 }));
    expect(archive.items.map((r) => [r.id, r.status])).toEqual([[5, 2], [1, 0]]);
    expect(archive.total).toBe(2);
    await render(true, 'ja');
    expect([archive.items.length, archive.loaded]).toEqual([0, false]);
  });

  it('shows a load failure with its text, and outside the host the host-required text', async () => {
    list.mockRejectedValueOnce(new Error('列表暂不可用（503）')).mockResolvedValueOnce(undefined);
    await render();
    await run(() => archive.loadFirst());
    expect(archive.error).toBe('列表暂不可用（503）');
    await run(() => archive.loadFirst());
    expect(archive.error).toBe(i18n.t('ziweiDesktop.desktopHostRequired'));
  });
});
