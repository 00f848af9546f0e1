// The engine's lazily fetched modules as React state: a view renders again
// when one arrives.
import { useEffect, useState, useSyncExternalStore } from 'react';
import {
  loadedFortuneModule,
  loadedLunarModule,
  loadFortuneModule,
  lunarBirthText,
  subscribeFortuneModule,
  subscribeLunarModule,
  type ChartRecord,
  type FortuneModule,
} from './engine';

export type FortuneModuleState = { state: 'loading' } | { state: 'failed' } | { state: 'ready'; module: FortuneModule };

/** The luck module, fetched the first time `wanted` is true. */
export function useFortuneModule(wanted: boolean): FortuneModuleState {
  const module = useSyncExternalStore(subscribeFortuneModule, loadedFortuneModule, loadedFortuneModule);
  const [failed, setFailed] = useState(false);
  useEffect(() => {
    if (!wanted || module) return undefined;
    let live = true;
    loadFortuneModule().catch(() => {
      if (live) setFailed(true);
    });
    return () => {
      live = false;
    };
  }, [wanted, module]);
  if (module) return { state: 'ready', module };
  return failed ? { state: 'failed' } : { state: 'loading' };
}

const lunarReady = () => loadedLunarModule() !== null;

/** The record's lunar birth text, "—" until the lunar module has arrived. */
export function useLunarBirthText(record: ChartRecord): string {
  // Subscribing makes the text appear once the module arrives.
  useSyncExternalStore(subscribeLunarModule, lunarReady, lunarReady);
  return lunarBirthText(record);
}
