// The archive view's state and its timing: full loads (a newer one wins),
// Load more, the 6-second poll cycle, opening a report and the notification
// target. The rules themselves live in the React-free modules beside it.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { reportChatErrorText } from './reportChat';
import {
  ARCHIVE_REPORT_KINDS,
  archiveItemKey,
  archiveKind,
  isArchiveCompleted,
  type ArchiveReportItem,
} from './reportArchiveKinds';
import {
  generatingItems,
  generatingSignature,
  kindAfterFamily,
  kindsToLoadMore,
  mergeArchiveItems,
  replaceArchiveItems,
  type ArchiveFamilyFilter,
  type ArchiveFilters,
  type ArchiveKindMeta,
  type ArchiveStatusFilter,
} from './reportArchiveList';
import { loadArchiveKinds, openArchiveItem, pollArchiveCycle, type ArchiveCursor, type ArchiveOpened } from './reportArchiveSources';

export const ARCHIVE_POLL_MS = 6000;

export interface ArchiveTarget {
  id: unknown;
  reportType: string;
  nonce: number;
}

export interface ArchiveCallbacks {
  onSessionExpired: () => void;
}

const ALL_TYPES = ARCHIVE_REPORT_KINDS.map((kind) => kind.reportType);

export function useReportArchive(hasSession: boolean, locale: string, target: ArchiveTarget | null, callbacks: ArchiveCallbacks) {
  const { t } = useTranslation();
  const targetKind = target ? archiveKind(target.reportType) : null;
  const [filters, setFilters] = useState<ArchiveFilters>(() => ({
    family: targetKind?.family ?? 'all',
    kind: targetKind?.reportType ?? 'all',
    status: 'all',
    search: '',
  }));
  const [items, setItems] = useState<ArchiveReportItem[]>([]);
  const [metas, setMetas] = useState<Record<string, ArchiveKindMeta>>({});
  const [failed, setFailed] = useState<ReadonlySet<string>>(new Set());
  const [listError, setListError] = useState('');
  const [loading, setLoading] = useState(hasSession);
  const [loadingMore, setLoadingMore] = useState(false);
  const [percents, setPercents] = useState<Record<string, number>>({});
  const [opened, setOpened] = useState<ArchiveOpened | null>(null);
  const [openingKey, setOpeningKey] = useState<string | null>(null);
  const [detailError, setDetailError] = useState('');

  const latest = useRef(callbacks);
  useLayoutEffect(() => {
    latest.current = callbacks;
  });
  const loadNumber = useRef(0);
  const cursors = useRef<Record<string, readonly ArchiveCursor[]>>({});
  const itemsRef = useRef(items);
  useLayoutEffect(() => {
    itemsRef.current = items;
  });
  const openingRef = useRef(false);
  const handledNonce = useRef<number | null>(null);

  const hostRequired = t('ziweiDesktop.desktopHostRequired');
  const errorText = useCallback(
    (failure: unknown, fallbackKey: string) =>
      reportChatErrorText(
        failure,
        t(fallbackKey),
        { sessionExpired: t('record.sessionExpired'), sessionChanged: t('record.sessionChanged') },
        () => latest.current.onSessionExpired(),
      ),
    [t],
  );

  const fullLoad = useCallback(async () => {
    const number = ++loadNumber.current;
    setOpened(null);
    setDetailError('');
    setLoadingMore(false);
    if (!hasSession) {
      setItems([]);
      setMetas({});
      setFailed(new Set());
      setListError('');
      setPercents({});
      setLoading(false);
      cursors.current = {};
      return;
    }
    setLoading(true);
    setListError('');
    const outcome = await loadArchiveKinds(ALL_TYPES, {}, {}, true, locale, hostRequired);
    if (number !== loadNumber.current) return;
    setLoading(false);
    if (outcome.expired) {
      latest.current.onSessionExpired();
      return;
    }
    setFailed(new Set(outcome.failed));
    if (outcome.failed.length === ALL_TYPES.length) {
      setListError(errorText(outcome.firstFailure, 'reportArchive.loadFailed'));
      return;
    }
    cursors.current = outcome.cursors;
    setMetas(outcome.metas);
    setItems(mergeArchiveItems([], outcome.items, true));
    setPercents({});
  }, [hasSession, locale, hostRequired, errorText]);

  // A full load on mount and whenever the session or the language changes.
  useEffect(() => {
    let live = true;
    void Promise.resolve().then(() => {
      if (live) void fullLoad();
    });
    return () => {
      live = false;
    };
  }, [fullLoad]);

  // Leaving the view abandons whatever is still on its way.
  useEffect(
    () => () => {
      loadNumber.current += 1;
    },
    [],
  );

  const moreKinds = useMemo(() => kindsToLoadMore(filters, metas, failed), [filters, metas, failed]);

  const loadMore = useCallback(async () => {
    if (loadingMore || loading || moreKinds.length === 0) return;
    const number = loadNumber.current;
    setLoadingMore(true);
    const outcome = await loadArchiveKinds(
      moreKinds.map((kind) => kind.reportType),
      metas,
      cursors.current,
      false,
      locale,
      hostRequired,
    );
    if (number !== loadNumber.current) return;
    setLoadingMore(false);
    if (outcome.expired) {
      latest.current.onSessionExpired();
      return;
    }
    cursors.current = { ...cursors.current, ...outcome.cursors };
    setMetas((previous) => ({ ...previous, ...outcome.metas }));
    setItems((previous) => mergeArchiveItems(previous, outcome.items));
    if (outcome.failed.length > 0) setFailed((previous) => new Set([...previous, ...outcome.failed]));
  }, [loadingMore, loading, moreKinds, metas, locale, hostRequired]);

  // The poll cycle: at once, then every 6 seconds while anything generates;
  // afresh when the set of generating entries changes, never over a running one.
  const signature = useMemo(() => generatingSignature(items), [items]);
  const cycleInFlight = useRef<Promise<unknown> | null>(null);
  useEffect(() => {
    if (!hasSession || signature === '') return undefined;
    let active = true;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const run = async () => {
      while (cycleInFlight.current) await cycleInFlight.current.catch(() => undefined);
      if (!active) return;
      const number = loadNumber.current;
      const cycle = pollArchiveCycle(generatingItems(itemsRef.current), locale, hostRequired);
      cycleInFlight.current = cycle;
      const { percents: fresh, updates } = await cycle.finally(() => {
        if (cycleInFlight.current === cycle) cycleInFlight.current = null;
      });
      if (!active || number !== loadNumber.current) return;
      if (fresh.size > 0) setPercents((previous) => ({ ...previous, ...Object.fromEntries(fresh) }));
      if (updates.size > 0) setItems((previous) => replaceArchiveItems(previous, updates));
      timer = setTimeout(() => void run(), ARCHIVE_POLL_MS);
    };
    void run();
    return () => {
      active = false;
      if (timer !== undefined) clearTimeout(timer);
    };
  }, [hasSession, signature, locale, hostRequired]);

  const open = useCallback(
    async (item: ArchiveReportItem) => {
      if (openingRef.current || !isArchiveCompleted(item)) return;
      openingRef.current = true;
      const key = archiveItemKey(item);
      const number = loadNumber.current;
      setOpeningKey(key);
      setDetailError('');
      try {
        const result = await openArchiveItem(item, locale, hostRequired);
        if (number !== loadNumber.current) return;
        setOpened(result);
        setItems((previous) => replaceArchiveItems(previous, new Map([[key, result.item]])));
      } catch (failure) {
        if (number === loadNumber.current) setDetailError(errorText(failure, 'reportArchive.detailFailed'));
      } finally {
        openingRef.current = false;
        setOpeningKey(null);
      }
    },
    [locale, hostRequired, errorText],
  );

  // A notification's report opens once the list holds it finished.
  useEffect(() => {
    if (!target || handledNonce.current === target.nonce || loading) return;
    const kind = archiveKind(target.reportType);
    const match = items.find(
      (item) => item.reportType === kind.reportType && String(item.id) === String(target.id) && isArchiveCompleted(item),
    );
    if (!match) return;
    handledNonce.current = target.nonce;
    void Promise.resolve().then(() => open(match));
  }, [target, items, loading, open]);

  const setFamily = useCallback(
    (family: ArchiveFamilyFilter) => setFilters((previous) => ({ ...previous, family, kind: kindAfterFamily(family, previous.kind) })),
    [],
  );
  const setKind = useCallback((kind: 'all' | string) => setFilters((previous) => ({ ...previous, kind })), []);
  const setStatus = useCallback((status: ArchiveStatusFilter) => setFilters((previous) => ({ ...previous, status })), []);
  const setSearch = useCallback((search: string) => setFilters((previous) => ({ ...previous, search })), []);
  const clearSearch = useCallback(() => setFilters((previous) => ({ ...previous, status: 'all', search: '' })), []);
  const closeReader = useCallback(() => setOpened(null), []);
  const isTarget = useCallback(
    (item: ArchiveReportItem) =>
      target !== null && item.reportType === archiveKind(target.reportType).reportType && String(item.id) === String(target.id),
    [target],
  );

  return {
    filters,
    setFamily,
    setKind,
    setStatus,
    setSearch,
    clearSearch,
    items,
    metas,
    failed,
    listError,
    loading,
    loadingMore,
    percents,
    opened,
    openingKey,
    detailError,
    setDetailError,
    canLoadMore: moreKinds.length > 0,
    fullLoad,
    loadMore,
    open,
    closeReader,
    isTarget,
  };
}
