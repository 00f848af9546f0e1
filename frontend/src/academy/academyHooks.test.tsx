import { describe, expect, it } from 'vitest';
import { useTestRoot } from '../shared/testRoot';
import { usePagedList, type ListState } from './academyHooks';
import type { PageReply } from './academyModel';

interface Item {
  id: number;
}

/** Replies the test hands out by hand, in any order. */
function scriptedPages() {
  const pending: { key: string; cursor: number | null; resolve: (reply: PageReply<Item> | undefined) => void; reject: (e: unknown) => void }[] = [];
  return {
    pending,
    fetchFor: (key: string) => (cursor: number | null) =>
      new Promise<PageReply<Item> | undefined>((resolve, reject) => pending.push({ key, cursor, resolve, reject })),
  };
}

const page = (ids: number[], hasMore: boolean, cursor: number | null): PageReply<Item> => ({ items: ids.map((id) => ({ id })), hasMore, cursor });

describe('usePagedList', () => {
  const root = useTestRoot();

  function mount(pages: ReturnType<typeof scriptedPages>) {
    const seen: { current?: ListState<Item> & { loadMore: () => void } } = {};
    function Probe({ listKey }: { listKey: string | null }) {
      seen.current = usePagedList<Item>(listKey, pages.fetchFor(listKey ?? ''));
      return null;
    }
    return { seen, show: (listKey: string | null) => root.render(<Probe listKey={listKey} />) };
  }

  it('shows the first page with its first entry selected, and drops a reply of an older key', async () => {
    const pages = scriptedPages();
    const { seen, show } = mount(pages);
    show('a');
    await root.settle();
    show('b');
    await root.settle();
    expect(seen.current).toMatchObject({ items: [], loading: true, selected: null });
    pages.pending[0]!.resolve(page([1, 2], true, 2));
    await root.settle();
    expect(seen.current?.items).toEqual([]);
    pages.pending[1]!.resolve(page([5, 6], true, 6));
    await root.settle();
    expect(seen.current).toMatchObject({ items: [{ id: 5 }, { id: 6 }], cursor: 6, hasMore: true, loading: false, selected: 5 });
  });

  it('drops a further page asked for under an older key, and fails without losing entries', async () => {
    const pages = scriptedPages();
    const { seen, show } = mount(pages);
    show('a');
    await root.settle();
    pages.pending[0]!.resolve(page([1, 2], true, 2));
    await root.settle();
    seen.current?.loadMore();
    await root.settle();
    expect(pages.pending[1]?.cursor).toBe(2);
    expect(seen.current?.loading).toBe(true);
    // Nothing more is asked for while a page is out.
    seen.current?.loadMore();
    expect(pages.pending).toHaveLength(2);
    pages.pending[1]!.reject(new Error('ACADEMY_BOOKS_FAILED'));
    await root.settle();
    expect(seen.current).toMatchObject({ items: [{ id: 1 }, { id: 2 }], failed: true, loading: false, hasMore: true });

    seen.current?.loadMore();
    await root.settle();
    show('b');
    await root.settle();
    pages.pending[2]!.resolve(page([3], false, 3));
    pages.pending[3]!.resolve(page([9], false, null));
    await root.settle();
    expect(seen.current?.items).toEqual([{ id: 9 }]);
  });

  it('loads nothing without a key', async () => {
    const pages = scriptedPages();
    const { seen, show } = mount(pages);
    show(null);
    await root.settle();
    expect(pages.pending).toHaveLength(0);
    expect(seen.current).toMatchObject({ items: [], loading: false, failed: false });
  });
});
