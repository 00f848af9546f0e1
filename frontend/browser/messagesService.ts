// A stand-in for the host's notification commands, layered over the scripted
// bridge: it answers the four notification commands from a list the test
// fills through `window.__notifications`, and hands every other command to
// the bridge that the harness installs.

export interface SeedNotification {
  category: 'system' | 'like' | 'comment' | 'feedback';
  id: number;
  createdAt: string;
  isRead?: boolean;
  title?: string;
  content?: string;
  actionKind?: 'report' | 'feedback' | 'none';
  actionRefId?: number | null;
  actionRefType?: string | null;
}

export interface NotificationService {
  items: SeedNotification[];
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Command name → the error text it fails with. */
  failures: Record<string, string>;
  /** How many items of the previous page the next one repeats, as a late item would. */
  overlap: number;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installNotificationService(): void {
  type Item = SeedNotification;
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  const service = { items: [] as Item[], calls: [] as { cmd: string; args: Record<string, unknown> }[], failures: {} as Record<string, string>, overlap: 0 };
  (window as unknown as { __notifications: typeof service }).__notifications = service;
  const later = <T,>(value: T) => new Promise<T>((resolve) => setTimeout(() => resolve(value), 5));
  const newestFirst = (a: Item, b: Item) => b.createdAt.localeCompare(a.createdAt) || b.id - a.id;
  const publicItem = (item: Item) => ({
    actionKind: item.actionKind ?? (item.category === 'feedback' ? 'feedback' : 'none'),
    actionRefId: item.actionRefId ?? (item.category === 'feedback' ? item.id : null),
    actionRefType: item.actionRefType ?? null,
    category: item.category,
    content: item.content ?? '',
    createdAt: item.createdAt,
    eventKey: '',
    id: String(item.id),
    isRead: item.isRead ?? false,
    readAt: item.isRead ? item.createdAt : null,
    title: item.category === 'system' ? (item.title ?? `System ${item.id}`) : '',
    uuid: `${item.category}:${item.id}`,
  });
  const counts = () => {
    const byCategory = { comment: 0, feedback: 0, like: 0, system: 0 };
    for (const item of service.items) if (!item.isRead) byCategory[item.category] += 1;
    return { byCategory, total: byCategory.comment + byCategory.feedback + byCategory.like + byCategory.system };
  };
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    switch (cmd) {
      case 'list_notifications': {
        const query = (args.query ?? {}) as { category?: string; cursor?: string; limit?: number; unreadOnly?: boolean };
        const limit = Math.min(Math.max(query.limit ?? 20, 1), 50);
        const all = service.items.filter((item) => !query.category || item.category === query.category).sort(newestFirst);
        const start = query.cursor ? Math.max(0, Number(query.cursor) - service.overlap) : 0;
        const end = start + limit;
        const window_ = all.slice(start, end).filter((item) => !(query.unreadOnly && item.isRead));
        const more = end < all.length;
        return later({ cursor: more ? String(end) : null, hasMore: more, items: window_.map(publicItem), limit });
      }
      case 'get_notification_unread_counts':
        return later(counts());
      case 'mark_notification_read': {
        const [category, id] = String(args.uuid).split(':');
        const item = service.items.find((entry) => entry.category === category && String(entry.id) === id);
        if (item) item.isRead = true;
        return later(null);
      }
      case 'mark_all_notifications_read':
        for (const item of service.items) if (!args.category || item.category === args.category) item.isRead = true;
        return later({ updated: null });
      default:
        return undefined;
    }
  };
  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      const failure = service.failures[cmd];
      if (cmd.includes('notification')) service.calls.push({ cmd, args });
      if (failure !== undefined) return new Promise((_, reject) => setTimeout(() => reject(failure), 5));
      return answer(cmd, args) ?? (inner ? inner.invoke(cmd, args, options) : Promise.reject(`Command ${cmd} not found`));
    },
  };
  Object.defineProperty(window, '__ZUVO_HOST__', {
    configurable: true,
    get: () => (inner ? outer : undefined),
    set: (value: Bridge) => {
      inner = value;
    },
  });
}
