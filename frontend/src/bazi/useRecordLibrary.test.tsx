import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DesktopBaziRecord } from './engine';
import { deleteBaziRecord, getAccountProfile, listBaziRecords, saveBaziRecord } from '../host/commands';
import type { BaziRecordMutationInput } from '../host/types';
import { initI18n } from '../i18n/setup';
import { useTestRoot } from '../shared/testRoot';
import { SEARCH_DEBOUNCE_MS, useRecordLibrary } from './useRecordLibrary';

vi.mock('../host/commands', () => ({
  deleteBaziRecord: vi.fn(),
  getAccountProfile: vi.fn(),
  listBaziRecords: vi.fn(),
  saveBaziRecord: vi.fn(),
}));

function item(id: string, overrides: Partial<DesktopBaziRecord> = {}): DesktopBaziRecord {
  return {
    bazi: '乙亥己卯戊戌丙辰',
    birthLatitude: null,
    birthLocation: '',
    birthLongitude: null,
    birthTime: '1995-03-08T00:30:00.000Z',
    birthTimezone: 'Asia/Shanghai',
    category: 'family',
    gender: 'male',
    id,
    isDefault: false,
    isDST: false,
    isSolarTime: false,
    isSouth: false,
    isUnknownTime: false,
    name: `Name ${id}`,
    note: null,
    serverId: null,
    solarTime: null,
    tags: [],
    updatedAt: null,
    ...overrides,
  };
}
/** A save input as the editor builds it. */
function mutation(id: string): BaziRecordMutationInput {
  return {
    bazi: '',
    birthLatitude: 0,
    birthLocation: '',
    birthLongitude: 0,
    birthTime: '1995-03-08T00:30:00.000Z',
    birthTimezone: 'Asia/Shanghai',
    category: 'default',
    gender: 'male',
    id,
    isDST: false,
    isSolarTime: false,
    isSouth: false,
    isUnknownTime: false,
    location: '',
    name: `Name ${id}`,
    note: '',
    solarTime: '1995-03-08T00:30:00.000Z',
  };
}
const page = (items: DesktopBaziRecord[], pageNo = 1, total = items.length, totalPages = 1) => ({ items, limit: 20, page: pageNo, total, totalPages });
const PROFILE = { birthday: '1988-08-08 04:00:00', nickname: 'Me', gender: 1 };

type Library = ReturnType<typeof useRecordLibrary>;

describe('the record library', () => {
  let i18n: I18n;
  const root = useTestRoot();
  let library: Library;
  const notify = vi.fn<(text: string) => void>();
  const onSessionLost = vi.fn();
  const clearInspection = vi.fn();
  const t = (key: string) => i18n.t(key);

  function Probe({ hasSession }: { hasSession: boolean }) {
    library = useRecordLibrary({ hasSession, language: 'en', notify, t: i18n.t, onSessionLost, clearInspection });
    return null;
  }
  const render = (hasSession = true) => root.render(<Probe hasSession={hasSession} />);
  const settle = () => root.settle(5);
  const names = () => library.library.records.map((record) => record.name);

  beforeAll(async () => {
    i18n = initI18n(i18next.createInstance(), 'en');
    // The library fetches the chart engines with its first page; have them in memory.
    await import('../bazi/engine');
  });

  beforeEach(() => {
    for (const mock of [listBaziRecords, getAccountProfile, saveBaziRecord, deleteBaziRecord]) vi.mocked(mock).mockReset();
    notify.mockReset();
    onSessionLost.mockReset();
    clearInspection.mockReset();
    vi.mocked(getAccountProfile).mockResolvedValue(PROFILE as never);
    vi.mocked(listBaziRecords).mockResolvedValue(page([item('a'), item('b')], 1, 45, 3));
  });

  it('loads the first page with the own chart first and counts it', async () => {
    render();
    await settle();
    expect(names()).toEqual(['Me', 'Name a', 'Name b']);
    expect(library.library).toMatchObject({ source: 'server', selectedRecordId: 'default', allRecordCount: 46, page: 1, totalPages: 3 });
    expect(listBaziRecords).toHaveBeenCalledWith({ category: 'default', limit: 20, locale: 'en', page: 1, searchQuery: '' });
  });

  it('merges later pages by id and starts one load for two quick presses', async () => {
    render();
    await settle();
    vi.mocked(listBaziRecords).mockResolvedValue(page([item('b', { name: 'Moved' }), item('c')], 2, 45, 3));
    act(() => {
      library.loadMore();
      library.loadMore();
    });
    await settle();
    expect(listBaziRecords).toHaveBeenCalledTimes(2);
    expect(names()).toEqual(['Me', 'Name a', 'Moved', 'Name c']);
    expect(library.library.page).toBe(2);
    expect(getAccountProfile).toHaveBeenCalledTimes(1);
  });

  it('asks the service 280 ms after typing and drops an answer that arrives late', async () => {
    render();
    await settle();
    let late: (value: unknown) => void = () => undefined;
    vi.mocked(listBaziRecords).mockImplementationOnce(() => new Promise((resolve) => (late = resolve)) as never);
    act(() => library.setQuery('na'));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(SEARCH_DEBOUNCE_MS);
    });
    vi.mocked(listBaziRecords).mockResolvedValueOnce(page([item('z', { name: 'Nana' })]));
    act(() => library.setQuery('nan'));
    await act(async () => {
      await vi.advanceTimersByTimeAsync(SEARCH_DEBOUNCE_MS - 1);
    });
    expect(listBaziRecords).toHaveBeenCalledTimes(2);
    await settle();
    await act(async () => {
      await vi.advanceTimersByTimeAsync(1);
    });
    await settle();
    expect(listBaziRecords).toHaveBeenLastCalledWith(expect.objectContaining({ searchQuery: 'nan' }));
    await act(async () => {
      late(page([item('old')]));
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(names()).toEqual(['Nana']);
  });

  it('leaves the profile out for a category', async () => {
    render();
    await settle();
    act(() => library.setActiveCategory('friend'));
    await settle();
    expect(getAccountProfile).toHaveBeenCalledTimes(1);
    expect(names()).toEqual(['Name a', 'Name b']);
  });

  it.each([
    ['a lost session signs out and shows no data', 'AUTH_EXPIRED', 'empty', [], 'record.sessionExpired', 1],
    ['a changed session keeps the list and its source', 'AUTH_SESSION_CHANGED', 'server', ['Me', 'Name a', 'Name b'], 'record.sessionChanged', 0],
    ['any other failure shows no data', 'RECORDS_NETWORK_ERROR', 'server', [], 'record.cloudLoadFailed', 0],
  ])('on a failed reload, %s', async (_case, failure, source, listed, toast, lost) => {
    render();
    await settle();
    vi.mocked(listBaziRecords).mockRejectedValueOnce(failure);
    let answered: boolean | undefined;
    await act(async () => {
      answered = await library.loadRecords();
    });
    expect(answered).toBe(false);
    expect(library.library.source).toBe(source);
    expect(names()).toEqual(listed);
    expect(notify).toHaveBeenLastCalledWith(t(toast));
    expect(onSessionLost).toHaveBeenCalledTimes(lost);
  });

  it('says nothing about a failed quiet reload, and the empty library only when asked loudly', async () => {
    vi.mocked(getAccountProfile).mockResolvedValue({ nickname: 'no birthday' } as never);
    vi.mocked(listBaziRecords).mockResolvedValue(page([], 1, 0, 0));
    render();
    await settle();
    expect(notify).toHaveBeenCalledWith(t('record.cloudEmpty'));
    notify.mockReset();
    vi.mocked(listBaziRecords).mockRejectedValueOnce('RECORDS_LOAD_FAILED');
    await act(async () => {
      await library.loadRecords({ quiet: true });
    });
    expect(notify).not.toHaveBeenCalled();
  });

  it('saves, reloads with the saved record selected and tells the user', async () => {
    render();
    await settle();
    vi.mocked(saveBaziRecord).mockResolvedValue({ id: 'b' });
    let saved: boolean | undefined;
    await act(async () => {
      saved = await library.saveRecord(mutation('b'));
    });
    expect(saved).toBe(true);
    expect(library.library.selectedRecordId).toBe('b');
    expect(notify).toHaveBeenLastCalledWith(t('record.saved'));
    expect(library.mutationPending).toBe(false);

    vi.mocked(saveBaziRecord).mockRejectedValue('AUTH_REQUIRED');
    await act(async () => {
      saved = await library.saveRecord(mutation('b'));
    });
    expect(saved).toBe(false);
    expect(onSessionLost).toHaveBeenCalledTimes(1);
    expect(library.library.source).toBe('empty');
  });

  it('refuses to save while signed out', async () => {
    render(false);
    let saved: boolean | undefined;
    await act(async () => {
      saved = await library.saveRecord(mutation('x'));
    });
    expect(saved).toBe(false);
    expect(saveBaziRecord).not.toHaveBeenCalled();
    expect(notify).toHaveBeenCalledWith(t('record.signInToEdit'));
  });

  it('deletes only after confirmation and never the own chart', async () => {
    render();
    await settle();
    const confirm = vi.spyOn(window, 'confirm');
    await act(() => library.deleteSelected());
    expect(notify).toHaveBeenLastCalledWith(t('record.defaultCannotDelete'));
    expect(confirm).not.toHaveBeenCalled();

    act(() => library.selectRecord('a'));
    confirm.mockReturnValueOnce(false);
    await act(() => library.deleteSelected());
    expect(deleteBaziRecord).not.toHaveBeenCalled();

    confirm.mockReturnValueOnce(true);
    vi.mocked(deleteBaziRecord).mockResolvedValue(undefined);
    vi.mocked(listBaziRecords).mockResolvedValue(page([item('b')], 1, 44, 3));
    await act(() => library.deleteSelected());
    await settle();
    expect(confirm).toHaveBeenLastCalledWith(i18n.t('record.deleteConfirm', { name: 'Name a' }));
    expect(deleteBaziRecord).toHaveBeenCalledWith({ id: 'a', locale: 'en' });
    expect(names()).toEqual(['Me', 'Name b']);
    expect(notify).toHaveBeenLastCalledWith(t('record.deleted'));
  });
});
