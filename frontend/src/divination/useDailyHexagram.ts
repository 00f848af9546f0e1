// The daily hexagram's state in the view: reads today's draw from the host,
// draws and saves a new one, and asks the service for its analysis once per
// day and language while signed in.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { getDailyHexagramAnalysis, getDailyHexagramState, saveDailyHexagramState } from '../host/commands';
import { matchesErrorCode } from '../host/invoke';
import type { DesktopDailyHexagramState } from '../host/types';
import type { SupportedLanguage } from '../i18n/languages';
import {
  DRAW_DELAY_MS,
  analysisKey,
  dailyHexagramOf,
  drawDailyLines,
  newDailyState,
  readAnalysis,
  toYinYangString,
  todayState,
  withAnalysis,
} from './dailyHexagram';
import type { HexagramBook, HexagramWithTrigrams } from './hexagramBook';

export interface DailyHexagramCallbacks {
  /** Shows a notice with the text of a `desktop` key. */
  onNotifyKey: (key: string) => void;
  onSessionExpired: () => void;
}

export interface DailyHexagramModel {
  hydrating: boolean;
  drawing: boolean;
  state: DesktopDailyHexagramState | null;
  hexagram: HexagramWithTrigrams | null;
  draw: () => void;
}

const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export function useDailyHexagram(
  signedIn: boolean,
  language: SupportedLanguage,
  book: HexagramBook | null,
  callbacks: DailyHexagramCallbacks,
): DailyHexagramModel {
  const [hydrating, setHydrating] = useState(true);
  const [drawing, setDrawing] = useState(false);
  const [state, setState] = useState<DesktopDailyHexagramState | null>(null);
  const drawingRef = useRef(false);
  const stateRef = useRef<DesktopDailyHexagramState | null>(null);
  const lastKey = useRef('');
  const failedKeys = useRef(new Set<string>());
  const callbacksRef = useRef(callbacks);
  useEffect(() => {
    callbacksRef.current = callbacks;
    stateRef.current = state;
  });

  useEffect(() => {
    let live = true;
    getDailyHexagramState()
      .then(
        (reply) => {
          if (live) setState(todayState(reply));
        },
        () => {
          if (live) callbacksRef.current.onNotifyKey('yijing.daily.loadFailed');
        },
      )
      .finally(() => {
        if (live) setHydrating(false);
      });
    return () => {
      live = false;
    };
  }, []);

  const draw = useCallback(() => {
    if (drawingRef.current || stateRef.current) return;
    drawingRef.current = true;
    setDrawing(true);
    const lines = drawDailyLines();
    void (async () => {
      await wait(DRAW_DELAY_MS);
      const fresh = newDailyState(lines);
      try {
        const saved = todayState(await saveDailyHexagramState(fresh));
        setState(saved ?? fresh);
      } catch {
        setState(fresh);
        callbacksRef.current.onNotifyKey('yijing.daily.saveFailed');
      } finally {
        drawingRef.current = false;
        setDrawing(false);
      }
    })();
  }, []);

  const hexagram = useMemo(() => (state && book ? dailyHexagramOf(state.lines, book) : null), [state, book]);

  useEffect(() => {
    const key = analysisKey(state, hexagram !== null, language, signedIn);
    if (!key || !state || !hexagram || key === lastKey.current || failedKeys.current.has(key)) return;
    lastKey.current = key;
    const expected = hexagram.number;
    void (async () => {
      try {
        const analysis = readAnalysis(await getDailyHexagramAnalysis({ locale: language, yinYangString: toYinYangString(state.lines) }));
        if (!analysis || analysis.hexagramNumber !== expected) return;
        const saved = await saveDailyHexagramState(withAnalysis(state, analysis, language));
        setState((shown) => (shown && saved && saved.dateKey === shown.dateKey ? todayState(saved) ?? shown : shown));
      } catch (failure) {
        failedKeys.current.add(key);
        if (matchesErrorCode(failure, 'AUTH_EXPIRED')) callbacksRef.current.onSessionExpired();
      }
    })();
  }, [state, hexagram, language, signedIn]);

  return { hydrating, drawing, state, hexagram, draw };
}
