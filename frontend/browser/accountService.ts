// A stand-in for the host's account commands, layered over the scripted
// bridge: the profile, points history, binding, closure and preferences live
// in `window.__account`, which a test fills and reads; every other command
// goes to the bridge that the harness installs.
import type { DesktopPreferences } from '../src/host/types';

export interface AccountService {
  profile: Record<string, unknown>;
  /** The whole points history, newest first; pages are cut from it by `lastId`. */
  points: { action: number; actionType: string; amount: number; createdAt: string; id: string; note: string }[];
  /** The whole preferences record, the host's own to begin with. */
  preferences: { coinCode: string; profileBirthdayMutationCount: number; profileBirthdayMutationDate: string } & Record<string, unknown>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Command name → the error text it fails with. */
  failures: Record<string, string>;
  /** Points filters ("all", "earn", "spend") whose answers wait for `release`. */
  held: string[];
  release: () => void;
  /** How many points pages have been answered. */
  answered: number;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installAccountService(host?: Readonly<DesktopPreferences>): void {
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  const waiting: (() => void)[] = [];
  const service: AccountService = {
    profile: {},
    points: [],
    preferences: { ...host, coinCode: 'CLASSIC', profileBirthdayMutationCount: 0, profileBirthdayMutationDate: '' },
    calls: [],
    failures: {},
    held: [],
    release: () => waiting.splice(0).forEach((go) => go()),
    answered: 0,
  };
  (window as unknown as { __account: AccountService }).__account = service;
  const later = <T,>(value: T) => new Promise<T>((resolve) => setTimeout(() => resolve(value), 5));
  const preferences = () => ({ ...service.preferences });
  const pointsPage = (args: Record<string, unknown>) => {
    const filter = args.action === 1 ? 'earn' : args.action === 0 ? 'spend' : 'all';
    const limit = Number(args.limit ?? 20);
    const after = typeof args.lastId === 'number' ? args.lastId : Infinity;
    const matching = service.points.filter((item) => (filter === 'all' || item.action === args.action) && Number(item.id) < after);
    const items = matching.slice(0, limit);
    const last = items[items.length - 1];
    const page = { hasMore: matching.length > limit, items, lastId: last ? Number(last.id) : null, limit };
    const answer = () => {
      service.answered += 1;
      return page;
    };
    if (!service.held.includes(filter)) return later(null).then(answer);
    return new Promise((resolve) => waiting.push(() => resolve(answer())));
  };
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    // Only the commands of OWN reach here.
    switch (cmd) {
      case 'get_account_profile':
        return later(service.profile);
      case 'load_account_avatar':
        return later({ dataUrl: null, expired: false });
      case 'update_account_profile': {
        const input = args.input as Record<string, unknown>;
        service.profile = { ...service.profile, ...input, birthday: input.birthday ?? null };
        return later(service.profile);
      }
      case 'list_account_points':
        return pointsPage(args);
      case 'get_desktop_preferences':
        return later(preferences());
      case 'set_desktop_coin_code':
        service.preferences.coinCode = String(args.coinCode);
        return later(preferences());
      case 'record_desktop_profile_birthday_mutation': {
        const same = service.preferences.profileBirthdayMutationDate === args.dateKey;
        service.preferences.profileBirthdayMutationCount = same ? service.preferences.profileBirthdayMutationCount + 1 : 1;
        service.preferences.profileBirthdayMutationDate = String(args.dateKey);
        return later(preferences());
      }
      case 'send_account_binding_code':
        return later({ cooldownSeconds: 60 });
      case 'update_account_binding': {
        const input = args.input as { code: string; destination: string; method: string };
        if (input.code !== '123456') return new Promise((_, reject) => setTimeout(() => reject('INVALID_VERIFICATION_CODE'), 5));
        service.profile = { ...service.profile, [input.method]: input.destination };
        return later(service.profile);
      }
      case 'close_account':
        service.profile = { ...service.profile, status: 1, willCloseAt: '2030-01-08T00:00:00.000Z' };
        return later(service.profile);
      case 'cancel_account_closure':
        service.profile = { ...service.profile, status: 0, willCloseAt: null };
        return later(service.profile);
      case 'open_legal_document':
        return later(null);
      default:
        return undefined;
    }
  };
  const OWN = [
    'get_account_profile',
    'load_account_avatar',
    'update_account_profile',
    'list_account_points',
    'get_desktop_preferences',
    'set_desktop_coin_code',
    'record_desktop_profile_birthday_mutation',
    'send_account_binding_code',
    'update_account_binding',
    'close_account',
    'cancel_account_closure',
    'open_legal_document',
  ];
  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      if (!OWN.includes(cmd)) return inner ? inner.invoke(cmd, args, options) : Promise.reject(`Command ${cmd} not found`);
      service.calls.push({ cmd, args });
      const failure = service.failures[cmd];
      if (failure !== undefined) return new Promise((_, reject) => setTimeout(() => reject(failure), 5));
      return answer(cmd, args)!;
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
