// The luck and lunar modules are separate chunks, fetched the first time
// they are needed. Views subscribe to learn when one has arrived.
import { calculationWallClock } from './chart';
import type { ChartRecord } from './types';

export type FortuneModule = typeof import('./fortune');
export type LunarModule = typeof import('./lunar');

interface LazyModule<T> {
  load(): Promise<T>;
  current(): T | null;
  subscribe(listener: () => void): () => void;
}

function lazyModule<T>(importer: () => Promise<T>): LazyModule<T> {
  let loaded: T | null = null;
  let pending: Promise<T> | null = null;
  const listeners = new Set<() => void>();
  return {
    load() {
      pending ??= importer().then(
        (module) => {
          loaded = module;
          for (const listener of [...listeners]) listener();
          return module;
        },
        (error: unknown) => {
          // A failed chunk may be fetched again later.
          pending = null;
          throw error;
        },
      );
      return pending;
    },
    current: () => loaded,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

const fortune = lazyModule<FortuneModule>(() => import('./fortune'));
const lunar = lazyModule<LunarModule>(() => import('./lunar'));

/** Fetches the luck module (once). */
export const loadFortuneModule = (): Promise<FortuneModule> => fortune.load();
/** The luck module when it has arrived, else null. */
export const loadedFortuneModule = (): FortuneModule | null => fortune.current();
/** Calls the listener when the luck module arrives; returns the unsubscribe function. */
export const subscribeFortuneModule = (listener: () => void): (() => void) => fortune.subscribe(listener);

/** Fetches the lunar module (once). */
export const loadLunarModule = (): Promise<LunarModule> => lunar.load();
/** The lunar module when it has arrived, else null. */
export const loadedLunarModule = (): LunarModule | null => lunar.current();
/** Calls the listener when the lunar module arrives; returns the unsubscribe function. */
export const subscribeLunarModule = (listener: () => void): (() => void) => lunar.subscribe(listener);

/**
 * The lunar birth text: "—" until the lunar module has arrived (asking for it
 * starts the fetch) and whenever it cannot be computed.
 */
export function lunarBirthText(record: ChartRecord): string {
  const wallClock = calculationWallClock(record);
  if (wallClock === '') return '—';
  const module = lunar.current();
  if (!module) {
    lunar.load().catch(() => undefined);
    return '—';
  }
  return module.formatLunarWallClock(wallClock, record.isUnknownTime) ?? '—';
}
