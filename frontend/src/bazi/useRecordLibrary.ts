// The user's bazi records as the frame holds them: pages loaded from the
// service with the own chart first, the sidebar's filters, selection, save
// and delete. Only the newest load may apply its answer.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { TFunction } from 'i18next';
import { deleteBaziRecord, getAccountProfile, listBaziRecords, saveBaziRecord } from '../host/commands';
import { matchesErrorCode } from '../host/invoke';
import type { BaziRecordMutationInput } from '../host/types';
import {
  applyLoadedPage,
  pageRecords,
  readAccountProfile,
  readRecordPage,
  RECORD_PAGE_SIZE,
  resetLibrary,
  selectedRecordOf,
  type LibrarySource,
  type RecordLibrary,
  type RecordView,
} from './records';
import { isSessionLost } from '../shared/session';

export const SEARCH_DEBOUNCE_MS = 280;

export interface LoadOptions {
  append?: boolean;
  page?: number;
  preferredRecordId?: string;
  quiet?: boolean;
}

export interface RecordLibraryOptions {
  hasSession: boolean;
  language: string;
  notify: (text: string) => void;
  t: TFunction;
  /** A record command found the session gone: the frame signs out (no dialog). */
  onSessionLost: () => void;
  /** Inspection and fortune context belong to the old list. */
  clearInspection: () => void;
}

const sessionChanged = (failure: unknown) => matchesErrorCode(failure, 'AUTH_SESSION_CHANGED');

/** The failure texts of a record command, by what went wrong. */
function failureKey(failure: unknown, otherKey: string): string {
  if (isSessionLost(failure)) return 'record.sessionExpired';
  return sessionChanged(failure) ? 'record.sessionChanged' : otherKey;
}

export function useRecordLibrary(options: RecordLibraryOptions) {
  const { hasSession, language } = options;
  const [library, setLibrary] = useState<RecordLibrary>(() => resetLibrary('empty'));
  const [query, setQuery] = useState('');
  const [activeCategory, setActiveCategory] = useState('default');
  const [activeView, setActiveView] = useState<RecordView>('all');
  const [mutationPending, setMutationPending] = useState(false);

  const generation = useRef(0);
  const loadingMore = useRef(false);
  const mutating = useRef(false);
  // What the asynchronous operations read: always the values of the last render.
  const latest = useRef({ options, library, query, activeCategory });
  useLayoutEffect(() => {
    latest.current = { options, library, query, activeCategory };
  });

  const reset = useCallback((source: LibrarySource = 'empty') => {
    latest.current.options.clearInspection();
    loadingMore.current = false;
    setLibrary(resetLibrary(source));
  }, []);

  /** The session is gone: sign out in the frame and show no user data. */
  const loseSession = useCallback(() => {
    latest.current.options.onSessionLost();
    reset('empty');
  }, [reset]);

  const loadRecords = useCallback(
    async ({ append = false, page = 1, preferredRecordId, quiet = false }: LoadOptions = {}): Promise<boolean> => {
      const current = ++generation.current;
      const { options: opts, query: search, activeCategory: category, library: before } = latest.current;
      const { t, notify, language: locale } = opts;
      if (append) {
        loadingMore.current = true;
        setLibrary((old) => ({ ...old, isLoadingMore: true }));
      } else {
        setLibrary((old) => ({ ...old, source: 'loading' }));
      }
      try {
        // The own chart comes from the profile: only with page 1 of all categories.
        const profile =
          page === 1 && category === 'default'
            ? getAccountProfile({ locale }).catch((failure: unknown) => {
                if (isSessionLost(failure) || sessionChanged(failure)) throw failure;
                return undefined;
              })
            : Promise.resolve(undefined);
        // The chart engines are fetched with the first page, not before the first paint.
        const [reply, profileReply, engine] = await Promise.all([
          listBaziRecords({ category, limit: RECORD_PAGE_SIZE, locale, page, searchQuery: search }),
          profile,
          import('../bazi/engine'),
        ]);
        if (generation.current !== current || reply === undefined) return false;
        const answer = readRecordPage(reply);
        if (!answer) throw new Error('RECORDS_INVALID_RESPONSE');
        const own = engine.ownChartRecord(readAccountProfile(profileReply), t('record.self'));
        const { list, ownPlaced } = pageRecords(answer.items.map((item) => engine.toChartRecord(item)), own, search);
        if (list.length === 0 && page === 1) opts.clearInspection();
        setLibrary((old) =>
          applyLoadedPage(
            old,
            { list, ownPlaced, page: answer.page, total: answer.total, totalPages: answer.totalPages },
            { append, pageRequested: page, preferredRecordId },
          ),
        );
        if (list.length === 0 && page === 1 && category === 'default' && search.trim() === '' && !quiet) {
          notify(t('record.cloudEmpty'));
        }
        return true;
      } catch (failure) {
        if (generation.current !== current) return false;
        const lost = isSessionLost(failure);
        if (lost) loseSession();
        else if (sessionChanged(failure)) {
          // The list stays as it was; so does its source, rather than hanging on "loading".
          if (!append) setLibrary((old) => ({ ...old, source: before.source }));
        } else if (!append) reset('server');
        if (lost || !quiet) notify(t(failureKey(failure, 'record.cloudLoadFailed')));
        return false;
      } finally {
        if (generation.current === current) {
          loadingMore.current = false;
          setLibrary((old) => (old.isLoadingMore ? { ...old, isLoadingMore: false } : old));
        }
      }
    },
    [loseSession, reset],
  );

  // Automatic loading: at once, or 280 ms after the last keystroke of a search.
  useEffect(() => {
    generation.current += 1;
    loadingMore.current = false;
    if (!hasSession) return undefined;
    const timer = setTimeout(() => void loadRecords(), query.trim() === '' ? 0 : SEARCH_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [hasSession, query, activeCategory, language, loadRecords]);

  const loadMore = useCallback(() => {
    const { library: lib } = latest.current;
    if (lib.source !== 'server' || loadingMore.current || lib.page >= lib.totalPages) return;
    void loadRecords({ append: true, page: lib.page + 1 });
  }, [loadRecords]);

  const selectRecord = useCallback((id: string) => {
    latest.current.options.clearInspection();
    setLibrary((old) => ({ ...old, selectedRecordId: id }));
  }, []);

  /** The editor's save: answers whether the record was saved. */
  const saveRecord = useCallback(
    async (input: BaziRecordMutationInput): Promise<boolean> => {
      const { options: opts } = latest.current;
      const { t, notify } = opts;
      if (!opts.hasSession) {
        notify(t('record.signInToEdit'));
        return false;
      }
      mutating.current = true;
      setMutationPending(true);
      try {
        // The editor builds the whole input; the host checks it again.
        const reply = await saveBaziRecord({ input: { ...input }, locale: opts.language });
        const id = typeof reply === 'object' && reply !== null && typeof (reply as { id?: unknown }).id === 'string' ? (reply as { id: string }).id : null;
        if (reply === undefined || id === null) {
          notify(t('record.saveFailed'));
          return false;
        }
        opts.clearInspection();
        if (await loadRecords({ preferredRecordId: id })) notify(t('record.saved'));
        return true;
      } catch (failure) {
        if (isSessionLost(failure)) loseSession();
        notify(t(failureKey(failure, 'record.saveFailed')));
        return false;
      } finally {
        mutating.current = false;
        setMutationPending(false);
      }
    },
    [loadRecords, loseSession],
  );

  const deleteSelected = useCallback(async () => {
    const { options: opts, library: lib } = latest.current;
    const { t, notify } = opts;
    const record = selectedRecordOf(lib.records, lib.selectedRecordId);
    if (!record || !opts.hasSession || lib.source !== 'server' || mutating.current) return;
    if (record.isDefault) {
      notify(t('record.defaultCannotDelete'));
      return;
    }
    if (!window.confirm(t('record.deleteConfirm', { name: record.name }))) return;
    mutating.current = true;
    setMutationPending(true);
    try {
      await deleteBaziRecord({ id: record.id, locale: opts.language });
      opts.clearInspection();
      if (await loadRecords()) notify(t('record.deleted'));
    } catch (failure) {
      if (isSessionLost(failure)) loseSession();
      notify(t(failureKey(failure, 'record.deleteFailed')));
    } finally {
      mutating.current = false;
      setMutationPending(false);
    }
  }, [loadRecords, loseSession]);

  const selectedRecord = useMemo(() => selectedRecordOf(library.records, library.selectedRecordId), [library.records, library.selectedRecordId]);

  return {
    library,
    selectedRecord,
    query,
    setQuery,
    activeCategory,
    setActiveCategory,
    activeView,
    setActiveView,
    mutationPending,
    loadRecords,
    loadMore,
    reset,
    selectRecord,
    saveRecord,
    deleteSelected,
  };
}
