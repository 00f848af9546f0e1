// The record pattern every record-based tool view follows: the history with
// its pages and filters, save with reuse of the last save, the credit
// confirmation, generation, report polling, opening and deletion, and the
// one error rule. A view plugs in its commands, texts and price field.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getAccountEntitlements } from '../host/commands';
import { isDesktopHost } from '../host/invoke';
import type { DesktopDivinationGenerateSummary } from '../host/types';
import {
  errorOutcome,
  FAILED_POLL_MS,
  FIRST_POLL_MS,
  generatedStatus,
  HISTORY_PAGE_SIZE,
  HOST_REQUIRED,
  isSessionEnd,
  mergePage,
  NEXT_POLL_MS,
  NO_FILTERS,
  nowIso,
  passesFilters,
  required,
  sortInsert,
  type HistoryFilters,
  type ToolRecordBase,
} from './recordRules';
import { debitToolCredits, isBalanceShort, readToolEntitlements, toolBalance, toolReportPrice, type PriceField, type ToolEntitlements } from './toolCredits';

export interface ToolRecordPage<R> {
  hasMore: boolean;
  items: R[];
  lastId: number | null;
}

/** The keys of the texts the shared steps show or fall back to. */
export interface ToolActionTexts {
  historyFailed: string;
  entitlementsFailed: string;
  saved: string;
  saveFailed: string;
  generateFailed: string;
  started: string | null;
  reportFailed: string;
  deleteConfirm: string;
  deleted: string;
  deleteFailed: string;
}

export interface ToolRecordCommands<R, I> {
  list: (query: Record<string, unknown>, locale: string) => Promise<ToolRecordPage<R> | undefined>;
  save: (input: I, locale: string) => Promise<R | undefined>;
  generate: (recordId: number, locale: string) => Promise<DesktopDivinationGenerateSummary | undefined>;
  report: (recordId: number, locale: string) => Promise<R | undefined>;
  remove: (ids: number[], locale: string) => Promise<void>;
}

export interface ToolRecordOptions<R extends ToolRecordBase, I> {
  commands: ToolRecordCommands<R, I>;
  texts: ToolActionTexts;
  priceField: PriceField;
  defaultPrice: number;
  notFoundCode: string;
  /** The view's search text of a record, for the local query filter. */
  searchText: (record: R) => string;
  /** Filters the list command also receives; a change reloads the first page. */
  serverQuery?: Record<string, unknown>;
  /** The status and date filters also go to the list command (the naming view). */
  sendFilters?: boolean;
  /** A further local filter of the view's own (the naming type). */
  keep?: (record: R) => boolean;
  /** The generation reply's −1 is kept (the naming view). */
  keepFailedStatus?: boolean;
  /**
   * True: a saved record is used as answered, an empty `createdAt` included (the dream view).
   * Otherwise an empty one is dated now, so the new record shows a time and the date filters can place it.
   */
  keepSavedCreatedAt?: boolean;
  /** Which records opened from the history need their full report. */
  needsReport?: (record: R) => boolean;
  /** False: generate leaves missing entitlements to the view's start (the matching views). */
  priceOnGenerate?: boolean;
  hasSession: boolean;
  locale: string;
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
}

/** A validated input ready to save: its reuse key and the record used when a reused save is not loaded. */
export interface PreparedSave<R, I> {
  input: I;
  key: string;
  local: (id: number) => R;
}

export type BusyAction = 'history' | 'load-more' | 'save' | 'generate' | 'open' | 'delete' | null;

const defaultNeedsReport = (record: ToolRecordBase) => record.status !== 0 && record.status !== -1;

export function useToolRecords<R extends ToolRecordBase, I>(options: ToolRecordOptions<R, I>) {
  const { t } = useTranslation();
  const { hasSession, locale } = options;
  const latest = useRef(options);

  const [current, setCurrent] = useState<R | null>(null);
  const [busy, setBusyState] = useState<BusyAction>(null);
  const busyRef = useRef<BusyAction>(null);
  const [confirmTarget, setConfirmTarget] = useState<number | null>(null);
  const [entitlements, setEntitlements] = useState<ToolEntitlements | null>(null);
  const [error, setError] = useState('');
  const [history, setHistory] = useState<R[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [more, setMore] = useState<{ hasMore: boolean; cursor: number | null }>({ hasMore: false, cursor: null });
  const [selection, setSelection] = useState<ReadonlySet<number>>(new Set());
  const [filters, setFilters] = useState<HistoryFilters>(NO_FILTERS);
  const reuse = useRef<{ id: number | null; key: string }>({ id: null, key: '' });
  const historyRef = useRef<R[]>([]);
  const currentRef = useRef<R | null>(null);
  const entitlementsRef = useRef<ToolEntitlements | null>(null);
  useLayoutEffect(() => {
    latest.current = options;
    historyRef.current = history;
    currentRef.current = current;
    entitlementsRef.current = entitlements;
  });
  // Bumped when the session or language changes and on close: older answers are dropped.
  const epoch = useRef(0);

  const setBusy = useCallback((action: BusyAction) => {
    busyRef.current = action;
    setBusyState(action);
  }, []);

  const report = useCallback(
    (failure: unknown, fallback: string) => {
      const outcome = errorOutcome(failure);
      if (outcome.kind === 'expired') latest.current.onSessionExpired();
      else if (outcome.kind === 'changed') latest.current.onNotify(t('record.sessionChanged'));
      else setError(outcome.kind === 'text' ? outcome.text : t(fallback));
    },
    [t],
  );

  /** A record the view now shows: current, and in the history in id order. */
  const show = useCallback((record: R) => {
    setCurrent(record);
    setHistory((old) => sortInsert(old, record));
  }, []);

  /** Runs one action at a time; answers undefined when another one runs or the answer came too late. */
  const run = useCallback(
    async <T>(action: Exclude<BusyAction, null>, work: (stillValid: () => boolean) => Promise<T>, fallback: string): Promise<T | undefined> => {
      if (busyRef.current) return undefined;
      setBusy(action);
      setError('');
      const mine = epoch.current;
      const stillValid = () => epoch.current === mine;
      try {
        return await work(stillValid);
      } catch (failure) {
        if (stillValid()) report(failure, fallback);
        return undefined;
      } finally {
        if (stillValid()) setBusy(null);
      }
    },
    [report, setBusy],
  );

  const sent: Record<string, unknown> = { ...(options.serverQuery ?? {}) };
  if (options.sendFilters) {
    if (filters.status !== 'all') sent.status = filters.status;
    if (filters.startDate) sent.startDate = filters.startDate;
    if (filters.endDate) sent.endDate = filters.endDate;
  }
  const serverKey = JSON.stringify(sent);
  const historyScope = `${hasSession ? 'in' : 'out'}|${locale}|${serverKey}`;
  const priceScope = `${hasSession ? 'in' : 'out'}|${locale}`;
  // Empty at first, so the first render already shows the first page loading.
  const [seen, setSeen] = useState({ history: '', price: '' });
  if (seen.history !== historyScope || seen.price !== priceScope) {
    // A new session, language or sent filter starts from an empty history (and price).
    setSeen({ history: historyScope, price: priceScope });
    if (seen.history !== historyScope) {
      setHistory([]);
      setLoaded(false);
      setMore({ hasMore: false, cursor: null });
      setSelection(new Set());
      setBusyState(hasSession ? 'history' : null);
      setError('');
    }
    if (seen.price !== priceScope) setEntitlements(null);
  }

  // The first history page, again on a change of session, language or sent filters.
  useEffect(() => {
    epoch.current += 1;
    busyRef.current = null;
    if (!hasSession) return;
    const mine = epoch.current;
    busyRef.current = 'history';
    const query = { ...(JSON.parse(serverKey) as Record<string, unknown>), limit: HISTORY_PAGE_SIZE };
    required(latest.current.commands.list(query, locale)).then(
      (page) => {
        if (epoch.current !== mine) return;
        setHistory(mergePage([], page.items));
        setMore({ hasMore: page.hasMore, cursor: page.lastId });
        setLoaded(true);
        setBusy(null);
      },
      (failure: unknown) => {
        if (epoch.current !== mine) return;
        setBusy(null);
        report(failure, latest.current.texts.historyFailed);
      },
    );
  }, [hasSession, locale, serverKey, report, setBusy]);

  // The price and balance, again on a change of session or language.
  useEffect(() => {
    if (!hasSession) return undefined;
    let live = true;
    required(getAccountEntitlements({ locale })).then(
      (reply) => live && setEntitlements(readToolEntitlements(reply)),
      (failure: unknown) => live && report(failure, latest.current.texts.entitlementsFailed),
    );
    return () => {
      live = false;
    };
  }, [hasSession, locale, report]);

  useEffect(
    () => () => {
      epoch.current += 1;
    },
    [],
  );

  // Report polling while the current record generates.
  const pollId = current?.status === 1 ? current.id : null;
  useEffect(() => {
    if (!hasSession || pollId == null) return undefined;
    let stopped = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const poll = async () => {
      try {
        const next = await required(latest.current.commands.report(pollId, locale));
        if (stopped) return;
        show(next);
        if (next.status === 1) timer = setTimeout(() => void poll(), NEXT_POLL_MS);
      } catch (failure) {
        if (stopped) return;
        if (isSessionEnd(failure)) latest.current.onSessionExpired();
        else timer = setTimeout(() => void poll(), FAILED_POLL_MS);
      }
    };
    timer = setTimeout(() => void poll(), FIRST_POLL_MS);
    return () => {
      stopped = true;
      clearTimeout(timer);
    };
  }, [hasSession, locale, pollId, show]);

  const loadMore = useCallback(() => {
    if (!more.hasMore) return;
    void run(
      'load-more',
      async (valid) => {
        const query = { ...(JSON.parse(serverKey) as Record<string, unknown>), lastId: more.cursor, limit: HISTORY_PAGE_SIZE };
        const page = await required(latest.current.commands.list(query, locale));
        if (!valid()) return;
        setHistory((old) => mergePage(old, page.items));
        setMore({ hasMore: page.hasMore, cursor: page.lastId });
      },
      latest.current.texts.historyFailed,
    );
  }, [more, run, serverKey, locale]);

  /** Step 5: the reused record, or a new save. */
  const saveOrReuse = useCallback(
    async (prepared: PreparedSave<R, I>, valid: () => boolean): Promise<R | null> => {
      const memory = reuse.current;
      if (memory.id != null && memory.key === prepared.key) {
        return historyRef.current.find((item) => item.id === memory.id) ?? prepared.local(memory.id);
      }
      const saved = await required(latest.current.commands.save(prepared.input, locale));
      if (!valid()) return null;
      const record = !latest.current.keepSavedCreatedAt && !saved.createdAt ? { ...saved, createdAt: nowIso() } : saved;
      reuse.current = { id: record.id, key: prepared.key };
      return record;
    },
    [locale],
  );

  /** False (after asking for sign-in) when nobody is signed in. */
  const signedIn = useCallback(() => {
    if (latest.current.hasSession) return true;
    latest.current.onRequireAuth();
    return false;
  }, []);

  /** The save button: the prepared input (or null when the view's check failed). */
  const save = useCallback(
    (prepare: () => PreparedSave<R, I> | null) => {
      if (busyRef.current || !signedIn()) return;
      const prepared = prepare();
      if (!prepared) return;
      void run(
        'save',
        async (valid) => {
          const record = await saveOrReuse(prepared, valid);
          if (!record || !valid()) return;
          show(record);
          latest.current.onNotify(t(latest.current.texts.saved));
        },
        latest.current.texts.saveFailed,
      );
    },
    [run, saveOrReuse, show, signedIn, t],
  );

  /** The generate buttons: a given record, or the form's prepared input saved first. */
  const generate = useCallback(
    (given: R | null, prepare?: () => PreparedSave<R, I> | null) => {
      if (busyRef.current || !signedIn()) return;
      const prepared = given ? null : (prepare?.() ?? null);
      if (!given && !prepared) return;
      void run(
        'generate',
        async (valid) => {
          const record = given ?? (prepared ? await saveOrReuse(prepared, valid) : null);
          if (!record || !valid()) return;
          show(record);
          if (!entitlementsRef.current && latest.current.priceOnGenerate !== false) {
            const read = readToolEntitlements(await required(getAccountEntitlements({ locale })));
            if (!valid()) return;
            setEntitlements(read);
            entitlementsRef.current = read;
          }
          setConfirmTarget(record.id);
        },
        latest.current.texts.generateFailed,
      );
    },
    [run, saveOrReuse, show, signedIn, locale],
  );

  const price = toolReportPrice(entitlements, options.priceField, options.defaultPrice);
  const balance = toolBalance(entitlements);
  const short = isBalanceShort(balance, price);

  const confirm = useCallback(() => {
    const target = confirmTarget;
    const held = entitlementsRef.current;
    if (target == null || short || !held || price == null) return;
    setConfirmTarget(null);
    void run(
      'generate',
      async (valid) => {
        const summary = await required(latest.current.commands.generate(target, locale));
        if (!valid()) return;
        const base = historyRef.current.find((item) => item.id === target) ?? (currentRef.current?.id === target ? currentRef.current : null);
        if (!base) throw new Error(latest.current.notFoundCode);
        const updated: R = {
          ...base,
          estimatedEndTime: summary.estimatedEndTime ?? null,
          status: generatedStatus(summary.status, latest.current.keepFailedStatus === true),
        };
        setEntitlements((old) => (old ? debitToolCredits(old, price, 'account') : old));
        show(updated);
        const started = latest.current.texts.started;
        if (started) latest.current.onNotify(t(started));
      },
      latest.current.texts.generateFailed,
    );
  }, [confirmTarget, short, price, run, locale, show, t]);

  const cancelConfirm = useCallback(() => setConfirmTarget(null), []);

  /** Opens a history record; the view restores its form in `restore`. */
  const open = useCallback(
    (record: R, restore?: (record: R) => void) => {
      if (busyRef.current) return;
      setCurrent(record);
      setError('');
      restore?.(record);
      const needs = latest.current.needsReport ?? defaultNeedsReport;
      if (!needs(record)) return;
      void run(
        'open',
        async (valid) => {
          const full = await required(latest.current.commands.report(record.id, locale));
          if (!valid()) return;
          show(full);
        },
        latest.current.texts.reportFailed,
      );
    },
    [run, show, locale],
  );

  const toggleSelected = useCallback((id: number) => {
    setSelection((old) => {
      const next = new Set(old);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  }, []);

  const removeSelected = useCallback(() => {
    const ids = [...selection];
    if (ids.length === 0 || busyRef.current) return;
    if (!window.confirm(t(latest.current.texts.deleteConfirm, { count: ids.length }))) return;
    void run(
      'delete',
      async (valid) => {
        if (!isDesktopHost()) throw new Error(HOST_REQUIRED);
        await latest.current.commands.remove(ids, locale);
        if (!valid()) return;
        const gone = new Set(ids);
        setHistory((old) => old.filter((item) => !gone.has(item.id)));
        setCurrent((old) => (old && gone.has(old.id) ? null : old));
        setSelection(new Set());
        latest.current.onNotify(t(latest.current.texts.deleted));
      },
      latest.current.texts.deleteFailed,
    );
  }, [selection, run, locale, t]);

  const setReuse = useCallback((id: number | null, key: string) => {
    reuse.current = { id, key };
  }, []);

  const clearReuse = useCallback(() => {
    reuse.current = { id: null, key: '' };
  }, []);

  /** New reading: no current record, no reuse memory, no error. */
  const newReading = useCallback(() => {
    setCurrent(null);
    setError('');
    reuse.current = { id: null, key: '' };
  }, []);

  const backToCompose = useCallback(() => setCurrent(null), []);

  const visible = useMemo(
    () => history.filter((record) => passesFilters(record, filters, options.searchText(record), locale) && (options.keep?.(record) ?? true)),
    // The search rule is the view's and fixed for its life; `keep` changes with the key below.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [history, filters, locale, serverKey],
  );

  return {
    current,
    busy,
    error,
    setError,
    history,
    visible,
    loaded,
    hasMore: more.hasMore,
    selection,
    filters,
    setFilters,
    confirmTarget,
    entitlements,
    price,
    balance,
    short,
    loadMore,
    save,
    generate,
    confirm,
    cancelConfirm,
    open,
    toggleSelected,
    removeSelected,
    setReuse,
    clearReuse,
    newReading,
    backToCompose,
  };
}

export type ToolRecordsState<R extends ToolRecordBase, I> = ReturnType<typeof useToolRecords<R, I>>;
