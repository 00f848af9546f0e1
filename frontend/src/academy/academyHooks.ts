// The loading state of the academy's lists, details and texts. Each load is
// tied to a key that names everything it depends on (filter, keyword,
// language, retry count); a new key starts a new generation, and a reply of
// an older generation, or one that arrives after the view closed, is dropped.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { AcademyCursorPage } from '../host/types';
import { firstPage, nextPage, type PageReply } from './academyModel';

/** A view's list: its entries, the next cursor, the selection and the load flags. */
export interface ListState<T> extends PagedFields<T> {
  selected: number | null;
}

function startState<T>(key: string | null): ListState<T> {
  return { items: [], cursor: null, hasMore: false, loading: key !== null, failed: false, selected: null };
}

/** The latest value of `value`, for callbacks that run after a later render. */
function useLatest<T>(value: T) {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}

/** A new key resets the state while rendering, so no frame shows the old entries under the new key. */
function useKeyedState<S>(key: string | null, start: (key: string | null) => S) {
  const [shown, setShown] = useState<{ key: string | null; state: S }>(() => ({ key, state: start(key) }));
  let current = shown;
  if (shown.key !== key) {
    current = { key, state: start(key) };
    setShown(current);
  }
  const update = useCallback(
    (forKey: string | null, change: (previous: S) => S) =>
      setShown((previous) => (previous.key === forKey ? { key: forKey, state: change(previous.state) } : previous)),
    [],
  );
  return [current.state, update] as const;
}

/** What a paged state holds, whatever else it carries. */
interface PagedFields<T> {
  items: T[];
  cursor: number | null;
  hasMore: boolean;
  loading: boolean;
  failed: boolean;
}

/** A host page with its cursor named `lastId`, as the page rules read it. */
export function byLastId<T>(page: AcademyCursorPage<T> | undefined): PageReply<T> | undefined {
  return page && { items: page.items, hasMore: page.hasMore, cursor: page.lastId };
}

/**
 * The first load of a paged state and its further pages. `loadFirst`
 * answers the change the first load makes, or null for a failure; further
 * pages share its generation and loading flag, and a failed one marks the
 * state failed while its entries stay.
 */
function usePages<S extends PagedFields<T>, T extends { id: number }>(
  key: string | null,
  start: (key: string | null) => S,
  loadFirst: () => Promise<((previous: S) => S) | null>,
  fetchPage: (cursor: number | null) => Promise<PageReply<T> | undefined>,
) {
  const [state, update] = useKeyedState<S>(key, start);
  const generation = useRef(0);
  const latest = useLatest({ loadFirst, fetchPage });

  useEffect(() => {
    if (key === null) return undefined;
    const mine = ++generation.current;
    const current = () => generation.current === mine;
    const fail = (previous: S): S => ({ ...previous, loading: false, failed: true });
    latest.current
      .loadFirst()
      .then((change) => {
        if (current()) update(key, change ?? fail);
      })
      .catch(() => {
        if (current()) update(key, fail);
      });
    return () => {
      generation.current += 1;
    };
  }, [key, latest, update]);

  const loadMore = useCallback(() => {
    const used = state.cursor;
    if (key === null || used === null || !state.hasMore || state.loading) return;
    const mine = generation.current;
    const current = () => generation.current === mine;
    update(key, (previous) => ({ ...previous, loading: true }));
    latest.current
      .fetchPage(used)
      .then((reply) => {
        if (!current()) return;
        update(key, (previous) => (reply ? { ...previous, ...nextPage(previous.items, used, reply), loading: false } : { ...previous, loading: false }));
      })
      .catch(() => {
        if (current()) update(key, (previous) => ({ ...previous, loading: false, failed: true }));
      });
  }, [key, state.cursor, state.hasMore, state.loading, latest, update]);

  return { state, update, loadMore };
}

/**
 * A keyset-paged list. `key` null loads nothing (outside the desktop host);
 * the first page selects its first entry; `loadMore` appends by the cursor.
 */
export function usePagedList<T extends { id: number }>(key: string | null, fetchPage: (cursor: number | null) => Promise<PageReply<T> | undefined>) {
  const { state, update, loadMore } = usePages<ListState<T>, T>(
    key,
    startState,
    async () => {
      const reply = await fetchPage(null);
      if (!reply) return null;
      const page = firstPage(reply);
      return (previous) => ({ ...previous, ...page, loading: false, failed: false, selected: page.items[0]?.id ?? null });
    },
    fetchPage,
  );
  const select = useCallback((id: number) => update(key, (previous) => ({ ...previous, selected: id })), [key, update]);
  return { ...state, loadMore, select };
}

/** A selected entry's detail with the pages of its contents (a book's chapters, a course's lessons). */
export interface DetailState<D, T> extends PagedFields<T> {
  detail: D | null;
}

function startDetail<D, T>(key: string | null): DetailState<D, T> {
  return { detail: null, items: [], cursor: null, hasMore: false, loading: key !== null, failed: false };
}

/**
 * The detail and the first page of its contents are asked for together and
 * shown only when both arrive. A further page that fails marks the detail
 * failed, whose retry loads both again.
 */
export function useDetailWithPages<D, T extends { id: number }>(
  key: string | null,
  fetchDetail: () => Promise<D | undefined>,
  fetchPage: (cursor: number | null) => Promise<PageReply<T> | undefined>,
) {
  const { state, loadMore } = usePages<DetailState<D, T>, T>(
    key,
    startDetail,
    async () => {
      const [detail, reply] = await Promise.all([fetchDetail(), fetchPage(null)]);
      if (detail == null || !reply) return null;
      return (previous) => ({ ...previous, ...firstPage(reply), detail, loading: false, failed: false });
    },
    fetchPage,
  );
  return { ...state, loadMore };
}

export interface LoadedState<T> {
  value: T | null;
  loading: boolean;
  failed: boolean;
}

/** One value loaded for `key` (a chapter's text, an article); no reply or an error is a failure. */
export function useLoaded<T>(key: string | null, fetch: () => Promise<T | undefined>) {
  const [state, update] = useKeyedState<LoadedState<T>>(key, (k) => ({ value: null, loading: k !== null, failed: false }));
  const generation = useRef(0);
  const fetchLatest = useLatest(fetch);

  useEffect(() => {
    if (key === null) return undefined;
    const mine = ++generation.current;
    const current = () => generation.current === mine;
    fetchLatest
      .current()
      .then((value) => {
        if (current()) update(key, () => (value == null ? { value: null, loading: false, failed: true } : { value, loading: false, failed: false }));
      })
      .catch(() => {
        if (current()) update(key, () => ({ value: null, loading: false, failed: true }));
      });
    return () => {
      generation.current += 1;
    };
  }, [key, fetchLatest, update]);

  return state;
}

/**
 * A view's categories, loaded once per language: a reply (even an empty one)
 * replaces them, an error empties them, no reply leaves them as they were.
 */
export function useCategories<C>(language: string | null, fetch: () => Promise<C[] | undefined>): C[] {
  const [categories, setCategories] = useState<C[]>([]);
  const fetchLatest = useLatest(fetch);
  useEffect(() => {
    if (language === null) return undefined;
    let live = true;
    fetchLatest
      .current()
      .then((reply) => {
        if (live && reply) setCategories(reply);
      })
      .catch(() => {
        if (live) setCategories([]);
      });
    return () => {
      live = false;
    };
  }, [language, fetchLatest]);
  return categories;
}
