// The inbox's state and its calls to the host. One load generation guards
// every answer: a list, a count, a read mark or a mark-all that arrives after
// a newer load started (or the session ended) changes nothing.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getNotificationUnreadCounts, listNotifications, markAllNotificationsRead, markNotificationRead } from '../host/commands';
import type { DesktopNotification } from '../host/types';
import {
  countFilterRead,
  countOneRead,
  countsFromReply,
  emptyCounts,
  failureText,
  markFilterRead,
  markItemRead,
  mergeLoadedItems,
  MESSAGE_PAGE_SIZE,
  selectedUnread,
  type CategoryFilter,
  type UnreadCounts,
} from './messageModel';

export interface InboxCallbacks {
  onNotify: (text: string) => void;
  onSessionExpired: () => void;
  onUnreadCountChange: (total: number) => void;
}

interface ListState {
  items: DesktopNotification[];
  cursor: string | null;
  hasMore: boolean;
  selectedUuid: string | null;
}

const EMPTY_LIST: ListState = { items: [], cursor: null, hasMore: false, selectedUuid: null };

export function useMessageInbox(hasSession: boolean, language: string, callbacks: InboxCallbacks) {
  const { t } = useTranslation();
  const [category, setCategory] = useState<CategoryFilter>('all');
  const [unreadOnly, setUnreadOnly] = useState(false);
  const [search, setSearch] = useState('');
  const [list, setList] = useState<ListState>(EMPTY_LIST);
  const [counts, setCountsState] = useState<UnreadCounts>(emptyCounts);
  const [error, setError] = useState('');
  const [loading, setLoading] = useState(false);
  const [loadingMore, setLoadingMore] = useState(false);
  const [markingAll, setMarkingAll] = useState(false);

  const generation = useRef(0);
  const marksInFlight = useRef(new Set<string>());
  const countsRef = useRef(counts);
  const cursorRef = useRef<string | null>(null);
  const markingAllRef = useRef(false);
  const latest = useRef(callbacks);
  useLayoutEffect(() => {
    latest.current = callbacks;
  });

  const showCounts = useCallback((next: UnreadCounts) => {
    countsRef.current = next;
    setCountsState(next);
    latest.current.onUnreadCountChange(next.total);
  }, []);

  const describe = useCallback(
    (failure: unknown, fallbackKey: string) =>
      failureText(
        failure,
        t(fallbackKey),
        { sessionExpired: t('record.sessionExpired'), sessionChanged: t('record.sessionChanged') },
        () => latest.current.onSessionExpired(),
      ),
    [t],
  );

  /** Loads the first page (with the counts) or the next one; answers the load's generation. */
  const load = useCallback(
    async (more: boolean): Promise<number> => {
      if (!hasSession) return -1;
      const mine = ++generation.current;
      if (more) setLoadingMore(true);
      else setLoading(true);
      setError('');
      try {
        const [page, countsReply] = await Promise.all([
          listNotifications({
            category: category === 'all' ? undefined : category,
            cursor: more ? cursorRef.current : undefined,
            limit: MESSAGE_PAGE_SIZE,
            locale: language,
            unreadOnly,
          }),
          more ? Promise.resolve(undefined) : getNotificationUnreadCounts({ locale: language }),
        ]);
        if (generation.current !== mine) return mine;
        if (!page) throw new Error(t('messages.desktopHostRequired'));
        cursorRef.current = page.cursor;
        setList((previous) => {
          const items = more ? mergeLoadedItems(previous.items, page.items) : [...page.items];
          const keep = more && previous.selectedUuid !== null && items.some((item) => item.uuid === previous.selectedUuid);
          return { items, cursor: page.cursor, hasMore: page.hasMore, selectedUuid: keep ? previous.selectedUuid : (items[0]?.uuid ?? null) };
        });
        if (!more) showCounts(countsFromReply(countsReply));
      } catch (failure) {
        if (generation.current !== mine) return mine;
        cursorRef.current = null;
        setList(EMPTY_LIST);
        showCounts(emptyCounts());
        setError(describe(failure, 'messages.loadFailed'));
      } finally {
        if (generation.current === mine) {
          setLoading(false);
          setLoadingMore(false);
        }
      }
      return mine;
    },
    [category, describe, hasSession, language, showCounts, t, unreadOnly],
  );

  // A lost session drops everything at once, before anything else is drawn.
  const [sessionShown, setSessionShown] = useState(hasSession);
  if (sessionShown !== hasSession) {
    setSessionShown(hasSession);
    if (!hasSession) {
      setList(EMPTY_LIST);
      setCountsState(emptyCounts());
      setError('');
      setLoading(false);
      setLoadingMore(false);
    }
  }

  // A first page whenever what it depends on changes; late answers of the
  // ended session are dropped by the raised generation.
  useEffect(() => {
    if (!hasSession) {
      generation.current += 1;
      cursorRef.current = null;
      countsRef.current = emptyCounts();
      return undefined;
    }
    let live = true;
    void Promise.resolve().then(() => {
      if (live) void load(false);
    });
    return () => {
      live = false;
    };
  }, [hasSession, load]);

  const open = useCallback(
    async (item: DesktopNotification) => {
      setList((previous) => ({ ...previous, selectedUuid: item.uuid }));
      if (item.isRead) return;
      const mine = generation.current;
      const key = `${mine}:${item.uuid}`;
      if (marksInFlight.current.has(key)) return;
      marksInFlight.current.add(key);
      try {
        await markNotificationRead({ uuid: item.uuid, locale: language });
        if (generation.current !== mine) return;
        const now = new Date().toISOString();
        setList((previous) => ({ ...previous, items: markItemRead(previous.items, item.uuid, unreadOnly, now) }));
        showCounts(countOneRead(countsRef.current, item.category));
      } catch (failure) {
        if (generation.current !== mine) return;
        setError(describe(failure, 'messages.readFailed'));
        try {
          const reply = await getNotificationUnreadCounts({ locale: language });
          if (generation.current === mine && reply) showCounts(countsFromReply(reply));
        } catch {
          // The counts stay as shown; the next load corrects them.
        }
      } finally {
        marksInFlight.current.delete(key);
      }
    },
    [describe, language, showCounts, unreadOnly],
  );

  const markAll = useCallback(async () => {
    if (markingAllRef.current || selectedUnread(countsRef.current, category) === 0) return;
    markingAllRef.current = true;
    setMarkingAll(true);
    const mine = generation.current;
    try {
      await markAllNotificationsRead({ category: category === 'all' ? undefined : category, locale: language });
      if (generation.current !== mine) return;
      const now = new Date().toISOString();
      setList((previous) => ({ ...previous, items: markFilterRead(previous.items, category, now) }));
      showCounts(countFilterRead(countsRef.current, category));
      latest.current.onNotify(t('messages.markedAllSuccess'));
      if (unreadOnly) void load(false);
    } catch (failure) {
      if (generation.current !== mine) return;
      const text = describe(failure, 'messages.markAllFailed');
      const reload = await load(false);
      if (generation.current === reload) setError(text);
    } finally {
      markingAllRef.current = false;
      setMarkingAll(false);
    }
  }, [category, describe, language, load, showCounts, t, unreadOnly]);

  return {
    category,
    setCategory,
    unreadOnly,
    setUnreadOnly,
    search,
    setSearch,
    ...list,
    counts,
    error,
    loading,
    loadingMore,
    markingAll,
    reload: () => void load(false),
    loadMore: () => void load(true),
    open,
    markAll,
  };
}
