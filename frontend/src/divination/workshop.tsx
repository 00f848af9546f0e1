// The pieces the casting tools share: error texts, the cloud archive of saved
// records, the reveal before a result, the form fields, the action bar and
// the report request, the report view and its printing.
import { lazy, Suspense, useCallback, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { getAccountEntitlements } from '../host/commands';
import { matchesErrorCode } from '../host/invoke';
import type { DesktopDivinationGenerateSummary } from '../host/types';
import type { SupportedLanguage } from '../i18n/languages';
import { canSpendCredits } from '../reports/reportCredits';
import { usePrintShortcut } from '../shared/usePrintShortcut';
import { CATEGORY_KEYS } from './castingTexts';
import { LiuyaoReportDocument } from '../reports/LiuyaoReportDocument';
import { debitEntitlements, readEntitlements, reportBalance, reportPrice, type Entitlements, type ReportTool } from './reportPrice';
import { dateTimeFormat } from '../shared/intlFormats';

const ReportCreditConfirmDialog = lazy(() => import('../reports/ReportCreditConfirmDialog'));
const ReportChatPanel = lazy(() => import('../reports/ReportChatPanel').then((module) => ({ default: module.ReportChatPanel })));

export type Translate = (key: string, options?: Record<string, unknown>) => string;

/** The props the workspace hands to every tool. */
export interface ToolProps {
  hasSession: boolean;
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
}

export const HOST_REQUIRED = 'ziweiDesktop.desktopHostRequired';

/** Fails like a host command when the call had no host to answer it. */
export async function required<T>(reply: Promise<T | undefined>): Promise<T> {
  const value = await reply;
  if (value === undefined) throw new Error(HOST_REQUIRED);
  return value;
}

export function errorText(t: Translate, failure: unknown, fallback: string, onSessionExpired: () => void): string {
  if (matchesErrorCode(failure, 'AUTH_EXPIRED')) {
    onSessionExpired();
    return t('record.sessionExpired');
  }
  if (matchesErrorCode(failure, 'AUTH_SESSION_CHANGED')) return t('record.sessionChanged');
  const message = failure instanceof Error ? failure.message : typeof failure === 'string' ? failure : '';
  if (message === HOST_REQUIRED) return t(HOST_REQUIRED);
  if (message && message !== '[object Object]' && [...message].length <= 240) return message;
  return t(fallback);
}

/** A time text in the language's medium date and short time; a text that is no time stays as it is. */
export function formatCastTime(text: string, language: string): string {
  const at = new Date(text);
  if (!text || Number.isNaN(at.getTime())) return text;
  return dateTimeFormat(language, { dateStyle: 'medium', timeStyle: 'short' }).format(at);
}

// --- records and the archive ---------------------------------------------

export interface CastRecord {
  id: number;
  status: number;
  matter: string;
  qikeTime: string;
  method: number;
  categoryKey: string | null;
  estimatedEndTime?: string | null;
  answerContent?: unknown;
}

export interface RecordPage<R> {
  hasMore: boolean;
  items: R[];
  lastId: number | null;
  total: number;
}

export interface DeleteSummary {
  skipped?: number[];
}

export type StatusPhase = 'completed' | 'generating' | 'failed' | 'archived' | 'saved';

export function statusPhase(status: number): StatusPhase {
  return status === 2 ? 'completed' : status === 1 ? 'generating' : status === -1 ? 'failed' : status === -2 ? 'archived' : 'saved';
}

/** Merges a page into the shown records: one copy per id (the later wins), highest id first. */
export function mergeRecords<R extends { id: number }>(shown: readonly R[], incoming: readonly R[]): R[] {
  const byId = new Map<number, R>();
  for (const record of [...shown, ...incoming]) byId.set(record.id, record);
  return [...byId.values()].sort((a, b) => b.id - a.id);
}

interface ArchiveState<R> {
  scope: string;
  items: R[];
  total: number;
  loaded: boolean;
  loading: boolean;
  hasMore: boolean;
  lastId: number | null;
  error: string;
  deleting: number | null;
}

const emptyArchive = <R,>(scope: string): ArchiveState<R> => ({ scope, items: [], total: 0, loaded: false, loading: false, hasMore: false, lastId: null, error: '', deleting: null });

export interface ArchiveCommands<R> {
  list: (lastId: number | null, locale: string) => Promise<RecordPage<R> | undefined>;
  remove: (id: number, locale: string) => Promise<DeleteSummary | undefined>;
}

export interface ArchiveTexts {
  failed: string;
  deleteConfirm: (record: CastRecord) => string;
  deleted: string;
  deleteFailed: string;
}

export interface Archive<R extends CastRecord> {
  items: R[];
  total: number;
  loaded: boolean;
  loading: boolean;
  hasMore: boolean;
  error: string;
  deleting: number | null;
  loadFirst: () => void;
  loadMore: () => void;
  /** Puts a saved or opened record first, replacing an older copy. */
  upsert: (record: R) => void;
  /** Asks, deletes and answers whether the record left the list. */
  remove: (record: R) => Promise<boolean>;
}

export function useArchive<R extends CastRecord>(
  hasSession: boolean,
  language: SupportedLanguage,
  commands: ArchiveCommands<R>,
  texts: ArchiveTexts,
  notify: (text: string) => void,
  onSessionExpired: () => void,
): Archive<R> {
  const { t } = useTranslation();
  const scope = `${hasSession ? 'in' : 'out'}|${language}`;
  const [stored, setState] = useState<ArchiveState<R>>(() => emptyArchive(scope));
  // A change of session or language starts from an empty archive.
  const state = stored.scope === scope ? stored : emptyArchive<R>(scope);
  const live = useRef({ scope, state, commands, texts, notify, onSessionExpired, t });
  useEffect(() => {
    live.current = { scope, state, commands, texts, notify, onSessionExpired, t };
  });
  const update = useCallback((forScope: string, change: (previous: ArchiveState<R>) => Partial<ArchiveState<R>>) => {
    setState((previous) => {
      const base = previous.scope === forScope ? previous : emptyArchive<R>(forScope);
      if (forScope !== live.current.scope) return previous;
      return { ...base, ...change(base) };
    });
  }, []);

  const load = useCallback(
    (more: boolean) => {
      const { scope: at, state: now } = live.current;
      if (now.loading) return;
      if (more && now.lastId == null) return;
      update(at, () => ({ loading: true, error: '' }));
      live.current.commands
        .list(more ? now.lastId : null, at.split('|')[1]!)
        .then((page) => {
          if (!page) throw new Error(HOST_REQUIRED);
          update(at, (previous) => {
            const items = more ? mergeRecords(previous.items, page.items) : mergeRecords([], page.items);
            return {
              items,
              loading: false,
              loaded: true,
              hasMore: page.hasMore,
              lastId: page.lastId,
              total: more ? Math.max(previous.total, items.length) : Math.max(page.total, page.items.length),
            };
          });
        })
        .catch((failure: unknown) => {
          const { t: tr, texts: tx, onSessionExpired: expired } = live.current;
          update(at, () => ({ loading: false, error: errorText(tr, failure, tx.failed, expired) }));
        });
    },
    [update],
  );

  const upsert = useCallback(
    (record: R) => {
      update(live.current.scope, (previous) => {
        const known = previous.items.some((item) => item.id === record.id);
        return {
          items: [record, ...previous.items.filter((item) => item.id !== record.id)],
          total: previous.loaded && !known ? previous.total + 1 : previous.total,
        };
      });
    },
    [update],
  );

  const remove = useCallback(
    async (record: R) => {
      const { scope: at, state: now, texts: tx } = live.current;
      if (record.status === 1 || now.deleting != null) return false;
      if (!window.confirm(tx.deleteConfirm(record))) return false;
      update(at, () => ({ deleting: record.id, error: '' }));
      try {
        const summary = await live.current.commands.remove(record.id, at.split('|')[1]!);
        if (!summary) throw new Error(HOST_REQUIRED);
        if (summary.skipped?.includes(record.id)) {
          update(at, () => ({ deleting: null, error: live.current.t('workshop.cloud.deleteGenerating') }));
          return false;
        }
        update(at, (previous) => ({
          deleting: null,
          items: previous.items.filter((item) => item.id !== record.id),
          total: Math.max(0, previous.total - 1),
        }));
        live.current.notify(live.current.t(tx.deleted));
        return true;
      } catch (failure) {
        update(at, () => ({ deleting: null, error: errorText(live.current.t, failure, tx.deleteFailed, live.current.onSessionExpired) }));
        return false;
      }
    },
    [update],
  );

  return {
    items: state.items,
    total: state.total,
    loaded: state.loaded,
    loading: state.loading,
    hasMore: state.hasMore,
    error: state.error,
    deleting: state.deleting,
    loadFirst: useCallback(() => load(false), [load]),
    loadMore: useCallback(() => load(true), [load]),
    upsert,
    remove,
  };
}

export function ArchiveButton({ hasSession, archive, onOpen, onRequireAuth }: { hasSession: boolean; archive: Archive<CastRecord>; onOpen: () => void; onRequireAuth: () => void }) {
  const { t } = useTranslation();
  const label = !hasSession
    ? t('workshop.cloud.signInSync')
    : archive.loading
      ? t('workshop.cloud.historyLoading')
      : archive.loaded
        ? t('workshop.cloud.historyCount', { count: archive.total })
        : t('workshop.cloud.historyTapToLoad');
  return (
    <button
      type="button"
      className="workshop-archive-button"
      onClick={() => {
        if (!hasSession) {
          onRequireAuth();
          return;
        }
        onOpen();
        archive.loadFirst();
      }}
    >
      {label}
    </button>
  );
}

export interface ArchiveRow {
  symbol: string;
  title: string;
  subtitle: string;
}

export function ArchiveView<R extends CastRecord>({
  archive,
  toolName,
  row,
  onBack,
  onOpen,
  onDelete,
  onReadReport,
  busy,
}: {
  archive: Archive<R>;
  toolName: string;
  row: (record: R) => ArchiveRow;
  onBack: () => void;
  onOpen: (record: R) => void;
  onDelete: (record: R) => void;
  onReadReport: (record: R) => void;
  busy: boolean;
}) {
  const { t } = useTranslation();
  return (
    <section className="workshop-archive" aria-busy={archive.loading}>
      <header className="workshop-archive-head">
        <button type="button" className="workshop-back" onClick={onBack}>
          {t('workshop.cloud.backToChart')}
        </button>
        <span className="workshop-eyebrow">{t('workshop.cloud.cloudArchive')}</span>
        <h3>{t('workshop.cloud.historyTitleGeneric', { tool: toolName })}</h3>
        {archive.loaded ? <p className="workshop-archive-summary">{t('workshop.cloud.historySummaryGeneric', { count: archive.total })}</p> : null}
      </header>
      {archive.error ? (
        <p className="workshop-error" role="alert">
          {archive.error}
        </p>
      ) : null}
      {archive.loaded && archive.items.length === 0 ? (
        <div className="workshop-empty">
          <strong>{t('workshop.cloud.noHistoryGeneric')}</strong>
          <p>{t('workshop.cloud.noHistoryDescGeneric')}</p>
        </div>
      ) : null}
      <ul className="workshop-archive-list">
        {archive.items.map((record) => {
          const shown = row(record);
          const phase = statusPhase(record.status);
          return (
            <li key={record.id} className="workshop-archive-row" data-id={record.id}>
              <button type="button" className="workshop-archive-open" disabled={busy} onClick={() => onOpen(record)}>
                <span className="workshop-archive-symbol">{shown.symbol}</span>
                <span className="workshop-archive-text">
                  <strong className="workshop-archive-title">{shown.title}</strong>
                  <span className={`workshop-status workshop-status-${phase}`}>{t(`workshop.cloud.status.${phase}`)}</span>
                  <span className="workshop-archive-matter">{record.matter}</span>
                  <span className="workshop-archive-subtitle">{shown.subtitle}</span>
                </span>
              </button>
              {record.status === 2 ? (
                <button type="button" className="workshop-archive-report" disabled={busy} onClick={() => onReadReport(record)}>
                  {t('workshop.cloud.readReport')}
                </button>
              ) : null}
              {record.status !== 1 ? (
                <button type="button" className="workshop-archive-delete" disabled={busy || archive.deleting != null} onClick={() => onDelete(record)}>
                  {t('workshop.cloud.delete')}
                </button>
              ) : null}
            </li>
          );
        })}
      </ul>
      {archive.hasMore ? (
        <button type="button" className="workshop-load-more" disabled={archive.loading} onClick={archive.loadMore}>
          {t('workshop.cloud.loadMore')}
        </button>
      ) : null}
    </section>
  );
}

// --- the reveal -----------------------------------------------------------

export type CeremonyVariant = 'liuyao-coin' | 'liuyao-lines' | 'meihua';

interface RevealRun {
  variant: CeremonyVariant;
  finish: () => void;
}

export interface Reveal {
  running: CeremonyVariant | null;
  /** Shows the ceremony for `delay` ms (80 ms with reduced motion), then runs `done`. */
  start: (variant: CeremonyVariant, delay: number, done: () => void) => void;
  skip: () => void;
}

function prefersReducedMotion(): boolean {
  return typeof window !== 'undefined' && typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}

export function useReveal(): Reveal {
  const [running, setRunning] = useState<RevealRun | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const current = useRef<RevealRun | null>(null);
  const clear = () => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
  };
  useEffect(() => clear, []);
  const end = useCallback((run: RevealRun) => {
    if (current.current !== run) return;
    clear();
    current.current = null;
    setRunning(null);
    run.finish();
  }, []);
  const start = useCallback(
    (variant: CeremonyVariant, delay: number, done: () => void) => {
      clear();
      const run: RevealRun = { variant, finish: done };
      current.current = run;
      setRunning(run);
      timer.current = setTimeout(() => end(run), prefersReducedMotion() ? 80 : delay);
    },
    [end],
  );
  const skip = useCallback(() => {
    if (current.current) end(current.current);
  }, [end]);
  return { running: running?.variant ?? null, start, skip };
}

const CEREMONY_KEYS: Readonly<Record<CeremonyVariant, string>> = {
  'liuyao-coin': 'workshop.ceremony.liuyaoCoin',
  'liuyao-lines': 'workshop.ceremony.liuyao',
  meihua: 'workshop.ceremony.meihua',
};

export function Ceremony({ variant, onSkip, coinFace }: { variant: CeremonyVariant; onSkip: () => void; coinFace?: string }) {
  const { t } = useTranslation();
  const pieces = variant === 'liuyao-coin' ? 3 : variant === 'liuyao-lines' ? 6 : 5;
  return (
    <div className="workshop-ceremony" data-variant={variant} role="status">
      <div className="workshop-ceremony-pieces" aria-hidden="true">
        {Array.from({ length: pieces }, (_, i) =>
          variant === 'liuyao-coin' && coinFace ? <img key={i} src={coinFace} alt="" className="workshop-ceremony-coin" /> : <span key={i} className="workshop-ceremony-piece" />,
        )}
      </div>
      <strong>{t(`${CEREMONY_KEYS[variant]}.title`)}</strong>
      <p>{t(`${CEREMONY_KEYS[variant]}.detail`)}</p>
      <button type="button" className="workshop-ceremony-skip" onClick={onSkip}>
        {t('workshop.ceremony.skip')}
      </button>
    </div>
  );
}

// --- form fields ----------------------------------------------------------

export const MATTER_LIMIT = 300;

/** "YYYY-MM-DDTHH:mm" of a time in local time, as the date-time field wants it. */
export function localInputValue(date: Date): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}T${pad(date.getHours())}:${pad(date.getMinutes())}`;
}

/** The local time of a date-time field's value, or null when it is none. */
export function parseLocalInput(value: string): Date | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/.exec(value);
  if (!match) return null;
  const [year, month, day, hour, minute] = match.slice(1).map(Number) as [number, number, number, number, number];
  const date = new Date(year, month - 1, day, hour, minute);
  return date.getFullYear() === year && date.getMonth() === month - 1 && date.getDate() === day && date.getHours() === hour ? date : null;
}

export function MatterField({ value, onChange }: { value: string; onChange: (value: string) => void }) {
  const { t } = useTranslation();
  return (
    <label className="workshop-field workshop-matter">
      <span>{t('workshop.form.matter')}</span>
      <textarea name="matter" value={value} maxLength={MATTER_LIMIT} placeholder={t('workshop.form.matterPlaceholder')} onChange={(event) => onChange([...event.target.value].slice(0, MATTER_LIMIT).join(''))} />
      <small className="workshop-count">{t('workshop.form.count', { count: [...value].length })}</small>
    </label>
  );
}

export function TimeField({ value, onChange }: { value: string; onChange: (value: string) => void }) {
  const { t } = useTranslation();
  return (
    <label className="workshop-field">
      <span>{t('workshop.form.time')}</span>
      <input type="datetime-local" name="castTime" value={value} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}

export function CategoryField({ namespace, value, onChange }: { namespace: 'liuyao' | 'meihua' | 'xiaoliuren'; value: string; onChange: (value: string) => void }) {
  const { t } = useTranslation();
  return (
    <label className="workshop-field">
      <span>{t('workshop.form.category')}</span>
      <select name="category" value={value} onChange={(event) => onChange(event.target.value)}>
        <option value="">{t(`${namespace}:basic.categoryEmpty`)}</option>
        {CATEGORY_KEYS.map((key) => (
          <option key={key} value={key}>
            {t(`${namespace}:category.${key}`)}
          </option>
        ))}
      </select>
    </label>
  );
}

export function MethodSwitch<M extends number>({ methods, value, label, onChange }: { methods: readonly M[]; value: M; label: (method: M) => string; onChange: (method: M) => void }) {
  const { t } = useTranslation();
  return (
    <div className="workshop-method-switch" role="radiogroup" aria-label={t('workshop.form.method')}>
      {methods.map((method) => (
        <button key={method} type="button" role="radio" data-method={method} aria-checked={value === method} className={value === method ? 'selected' : ''} onClick={() => onChange(method)}>
          {label(method)}
        </button>
      ))}
    </div>
  );
}

export function EmptyResult() {
  const { t } = useTranslation();
  return (
    <div className="workshop-empty workshop-empty-result">
      <strong>{t('workshop.empty.title')}</strong>
      <p>{t('workshop.empty.description')}</p>
    </div>
  );
}

export function Facts({ rows }: { rows: readonly (readonly [string, ReactNode])[] }) {
  return (
    <dl className="workshop-facts">
      {rows.map(([label, value]) => (
        <div key={label}>
          <dt>{label}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}

// --- action bar and report -------------------------------------------------

export function ActionBar({
  hasSession,
  record,
  saving,
  busy,
  archiveButton,
  onSave,
  onRequireAuth,
  onReadReport,
  onRequestReport,
  price,
  language,
}: {
  hasSession: boolean;
  record: CastRecord | null;
  saving: boolean;
  busy: boolean;
  archiveButton: ReactNode;
  onSave: () => void;
  onRequireAuth: () => void;
  onReadReport: () => void;
  onRequestReport: () => void;
  /** The report's price in credits; null while unknown. */
  price: number | null;
  language: string;
}) {
  const { t } = useTranslation();
  return (
    <div className="workshop-actions">
      {archiveButton}
      {!hasSession ? (
        <button type="button" className="workshop-save" onClick={onRequireAuth}>
          {t('workshop.cloud.signInSave')}
        </button>
      ) : !record ? (
        <button type="button" className="workshop-save" disabled={busy} onClick={onSave}>
          {saving ? t('workshop.cloud.saving') : t('workshop.cloud.save')}
        </button>
      ) : null}
      {hasSession && (!record || ['saved', 'failed'].includes(statusPhase(record.status))) ? (
        <button type="button" className="workshop-request-report" data-focus-next disabled={busy} onClick={onRequestReport}>
          {price == null ? t('workshop.cloud.aiReport') : price === 0 ? t('workshop.cloud.memberFree') : t('workshop.cloud.credits', { price, count: price })}
        </button>
      ) : null}
      {record?.status === 2 ? (
        <button type="button" className="workshop-read-report" data-focus-next disabled={busy} onClick={onReadReport}>
          {t('workshop.cloud.readReport')}
        </button>
      ) : null}
      {record?.status === 1 ? (
        <div className="workshop-progress" role="status">
          <strong>{t('workshop.cloud.generating')}</strong>
          <span>{record.estimatedEndTime ? t('workshop.cloud.estimatedAt', { time: formatCastTime(record.estimatedEndTime, language) }) : t('workshop.cloud.generatingDesc')}</span>
        </div>
      ) : null}
    </div>
  );
}

/** The follow-up chat under a finished report, for the methods that have one. */
export interface ReportChatOptions {
  refType: string;
  title: string;
  onSessionExpired: () => void;
}

export function ReportView({
  record,
  symbol,
  reportType,
  language,
  onBack,
  onNotify,
  eyebrowKey,
  titleKey,
  chat,
}: {
  record: CastRecord;
  symbol: string;
  reportType?: string;
  language: string;
  onBack: () => void;
  onNotify: (text: string) => void;
  eyebrowKey: string;
  titleKey: string;
  chat?: ReportChatOptions;
}) {
  const { t } = useTranslation();
  const print = usePrintShortcut('liuyao-report', true, () => onNotify(t('canvas.printFailed')));
  return (
    <section className="workshop-report">
      <div className="workshop-report-toolbar">
        <button type="button" className="workshop-back" onClick={onBack}>
          {t('workshop.cloud.backToChart')}
        </button>
        <button type="button" className="workshop-print" onClick={print}>
          {t('ziweiDesktop.printReport')}
        </button>
      </div>
      <span className="workshop-eyebrow">{t(eyebrowKey)}</span>
      <h3>{t(titleKey)}</h3>
      <p className="workshop-report-line">
        {record.matter} · {formatCastTime(record.qikeTime, language)}
      </p>
      {/* The part that goes on paper. */}
      <div className="liuyao-report-document">
        <LiuyaoReportDocument content={record.answerContent} symbol={symbol} reportType={reportType} eyebrow={t(eyebrowKey)} title={t(titleKey)} />
      </div>
      {chat && record.status === 2 ? (
        <Suspense fallback={null}>
          <ReportChatPanel refId={record.id} refType={chat.refType} title={chat.title} onSessionExpired={chat.onSessionExpired} />
        </Suspense>
      ) : null}
    </section>
  );
}

/** Polls a record every 5 seconds while its report is being written. */
export function useReportPolling<R extends CastRecord>(record: R | null, fetch: (id: number) => Promise<R>, onUpdate: (record: R) => void, onReady: () => void, onFailed: () => void) {
  const live = useRef({ fetch, onUpdate, onReady, onFailed });
  useEffect(() => {
    live.current = { fetch, onUpdate, onReady, onFailed };
  });
  const id = record?.id;
  const generating = record?.status === 1;
  useEffect(() => {
    if (id == null || !generating) return;
    let alive = true;
    const timer = setInterval(() => {
      live.current
        .fetch(id)
        .then((fresh) => {
          if (!alive) return;
          live.current.onUpdate(fresh);
          if (fresh.status === 2) live.current.onReady();
        })
        .catch(() => {
          if (alive) live.current.onFailed();
        });
    }, 5000);
    return () => {
      alive = false;
      clearInterval(timer);
    };
  }, [id, generating]);
}

// --- a tool's saved records -----------------------------------------------

/** The account's figures; null for a reply that holds none. */
async function fetchEntitlements(locale: string): Promise<Entitlements | null> {
  return readEntitlements(await required(getAccountEntitlements({ locale })));
}

/** The record commands and the report request of one casting method, with the interface language. */
export interface RecordCommandSet {
  list: (lastId: number | null, locale: string) => Promise<unknown>;
  get: (id: number, locale: string) => Promise<unknown>;
  remove: (id: number, locale: string) => Promise<unknown>;
  save: (input: Record<string, unknown>, locale: string) => Promise<unknown>;
  generate: (id: number, locale: string) => Promise<DesktopDivinationGenerateSummary | undefined>;
  /** Which report price applies. */
  tool: ReportTool;
}

/** The `desktop` keys a method reads for its record steps. */
export interface RecordTextKeys {
  failed: string;
  deleted: string;
  deleteFailed: string;
  saved: string;
  saveFailed: string;
  reportReady: string;
  deleteConfirm: (t: Translate, record: CastRecord) => string;
}

export type ToolView = 'chart' | 'history' | 'report';

/**
 * The current record of a tool and everything done with it: the archive,
 * saving, opening (chart or report), deleting and the report polling.
 */
export function useCastRecords<R extends CastRecord>({ hasSession, onNotify, onRequireAuth, onSessionExpired }: ToolProps, language: SupportedLanguage, commands: RecordCommandSet, texts: RecordTextKeys) {
  const { t } = useTranslation();
  const [record, setRecord] = useState<R | null>(null);
  const [view, setView] = useState<ToolView>('chart');
  const [saving, setSaving] = useState(false);
  const [opening, setOpening] = useState(false);
  const [error, setError] = useState('');
  const archive = useArchive<R>(
    hasSession,
    language,
    useMemo(
      () => ({
        list: (lastId: number | null, locale: string) => commands.list(lastId, locale) as Promise<RecordPage<R> | undefined>,
        remove: (id: number, locale: string) => commands.remove(id, locale) as Promise<DeleteSummary | undefined>,
      }),
      [commands],
    ),
    useMemo(
      () => ({ failed: texts.failed, deleted: texts.deleted, deleteFailed: texts.deleteFailed, deleteConfirm: (r: CastRecord) => texts.deleteConfirm(t, r) }),
      [texts, t],
    ),
    onNotify,
    onSessionExpired,
  );
  const fetchRecord = useCallback((id: number) => required(commands.get(id, language) as Promise<R | undefined>), [commands, language]);
  useReportPolling(
    hasSession ? record : null,
    fetchRecord,
    (fresh) => {
      setRecord(fresh);
      archive.upsert(fresh);
    },
    () => onNotify(t(texts.reportReady)),
    () => onNotify(t('workshop.cloud.refreshFailed')),
  );

  // The account's credits, kept while signed in; a request debits this copy.
  const [entitlements, setEntitlements] = useState<Entitlements | null>(null);
  const entitlementsFailed = useRef({ onNotify, t });
  useEffect(() => {
    entitlementsFailed.current = { onNotify, t };
  });
  useEffect(() => {
    if (!hasSession) return;
    let live = true;
    fetchEntitlements(language).then(
      (read) => {
        if (!live) return;
        if (read) setEntitlements(read);
        else entitlementsFailed.current.onNotify(entitlementsFailed.current.t('workshop.cloud.entitlementsFailed'));
      },
      () => {
        if (live) entitlementsFailed.current.onNotify(entitlementsFailed.current.t('workshop.cloud.entitlementsFailed'));
      },
    );
    return () => {
      live = false;
      // Another account or language reads its own figures.
      setEntitlements(null);
    };
  }, [hasSession, language]);
  const price = entitlements ? reportPrice(entitlements, commands.tool) : null;
  const [confirming, setConfirming] = useState<{ record: R; balance: number; price: number; context: string } | null>(null);
  const [requesting, setRequesting] = useState(false);

  /** Saves what `input` builds; null from it means there is nothing to save yet. Answers the saved record. */
  const save = async (input: () => Promise<Record<string, unknown> | null> | Record<string, unknown> | null): Promise<R | null> => {
    if (!hasSession) {
      onRequireAuth();
      return null;
    }
    setError('');
    setSaving(true);
    try {
      const built = await input();
      if (!built) {
        setError(t('workshop.cloud.castBeforeSave'));
        return null;
      }
      const saved = await required(commands.save(built, language) as Promise<R | undefined>);
      setRecord(saved);
      archive.upsert(saved);
      onNotify(t(texts.saved));
      return saved;
    } catch (failure) {
      setError(errorText(t, failure, texts.saveFailed, onSessionExpired));
      return null;
    } finally {
      setSaving(false);
    }
  };

  /** Takes the current record (saving the cast first when there is none) and asks to confirm the price. */
  const prepareReport = async (saveCast: () => Promise<R | null>, context: (record: R) => string) => {
    if (!hasSession) return onRequireAuth();
    const target = record ?? (await saveCast());
    if (!target) return;
    setRequesting(true);
    setError('');
    try {
      let current = entitlements;
      if (!current) {
        current = await fetchEntitlements(language);
        if (!current) {
          setError(t('workshop.cloud.prepareFailed'));
          return;
        }
        setEntitlements(current);
      }
      setConfirming({ record: target, balance: reportBalance(current), price: reportPrice(current, commands.tool), context: context(target) });
    } catch (failure) {
      setError(errorText(t, failure, 'workshop.cloud.prepareFailed', onSessionExpired));
    } finally {
      setRequesting(false);
    }
  };

  const confirmReport = async (restore: (full: R) => (() => void) | null) => {
    if (!confirming || !canSpendCredits(confirming.balance, confirming.price)) return;
    setRequesting(true);
    try {
      const summary = await required(commands.generate(confirming.record.id, language));
      const updated: R = { ...confirming.record, status: summary.status, estimatedEndTime: summary.estimatedEndTime };
      setRecord(updated);
      archive.upsert(updated);
      setEntitlements((copy) => (copy ? debitEntitlements(copy, confirming.price) : copy));
      setConfirming(null);
      if (summary.status === 2) {
        onNotify(t('workshop.cloud.reportReadyGeneric'));
        void open(updated, true, restore);
      } else {
        onNotify(t('workshop.cloud.reportQueuedGeneric'));
      }
    } catch (failure) {
      setConfirming(null);
      setError(errorText(t, failure, 'workshop.cloud.generateFailedGeneric', onSessionExpired));
    } finally {
      setRequesting(false);
    }
  };

  /**
   * Fetches a record and shows its chart, or its report when asked. `restore`
   * answers how to show the record's cast, or null for a record without one.
   */
  const open = async (chosen: R, wantReport: boolean, restore: (full: R) => (() => void) | null) => {
    setOpening(true);
    setError('');
    try {
      const full = await fetchRecord(chosen.id);
      archive.upsert(full);
      if (wantReport && full.status !== 2) {
        setError(t('workshop.cloud.reportNotReadyGeneric'));
        return;
      }
      const apply = restore(full);
      if (!apply && !wantReport) {
        setError(t('workshop.cloud.legacyChartUnavailable'));
        return;
      }
      apply?.();
      setRecord(full);
      setView(wantReport ? 'report' : 'chart');
    } catch (failure) {
      setError(errorText(t, failure, 'workshop.cloud.openFailedGeneric', onSessionExpired));
    } finally {
      setOpening(false);
    }
  };

  const remove = async (chosen: R) => {
    const gone = await archive.remove(chosen);
    if (gone && record?.id === chosen.id) setRecord(null);
  };

  const busy = saving || opening || requesting;
  return {
    archive,
    record,
    setRecord,
    view,
    setView,
    saving,
    busy,
    error,
    setError,
    save,
    open,
    /** The result side of a tool: error line, archive, report, ceremony or the cast, and the action bar. */
    panel: (options: {
      toolName: string;
      /** The translation namespace whose `result.method.N` names the method. */
      namespace: string;
      row: (record: R) => Omit<ArchiveRow, 'subtitle'>;
      /** What follows the time in a row's subtitle; the method's name when absent. */
      rowDetail?: (record: R) => string;
      restore: (full: R) => (() => void) | null;
      report: { symbol: string; reportType?: string; eyebrowKey: string; titleKey: string };
      /** The line under the price confirmation; the tool name and the question when absent. */
      reportContext?: (record: R) => string;
      /** The follow-up chat under a finished report, for methods that have one. */
      chat?: (record: R) => { refType: string; title: string };
      ceremony?: ReactNode;
      result: ReactNode | null;
      /** Saves the shown cast and answers the saved record. */
      onSave: () => Promise<R | null>;
    }) => (
      <div className="workshop-result" data-view={view}>
        {error ? (
          <p className="workshop-error" role="alert">
            {error}
          </p>
        ) : null}
        {view === 'history' ? (
          <ArchiveView
            archive={archive}
            toolName={options.toolName}
            busy={busy}
            row={(r) => ({ ...options.row(r), subtitle: `${formatCastTime(r.qikeTime, language)} · ${options.rowDetail ? options.rowDetail(r) : t(`${options.namespace}:result.method.${r.method}`)}` })}
            onBack={() => setView('chart')}
            onOpen={(r) => void open(r, false, options.restore)}
            onReadReport={(r) => void open(r, true, options.restore)}
            onDelete={(r) => void remove(r)}
          />
        ) : view === 'report' && record ? (
          <ReportView
            record={record}
            language={language}
            onBack={() => setView('chart')}
            onNotify={onNotify}
            chat={options.chat ? { ...options.chat(record), onSessionExpired } : undefined}
            {...options.report}
          />
        ) : (
          (options.ceremony ?? options.result ?? <EmptyResult />)
        )}
        {view === 'chart' && !options.ceremony ? (
          <ActionBar
            hasSession={hasSession}
            record={record}
            saving={saving}
            busy={busy || options.result == null}
            archiveButton={<ArchiveButton hasSession={hasSession} archive={archive as unknown as Archive<CastRecord>} onOpen={() => setView('history')} onRequireAuth={onRequireAuth} />}
            onSave={() => void options.onSave()}
            onRequireAuth={onRequireAuth}
            onReadReport={() => record && void open(record, true, options.restore)}
            onRequestReport={() => void prepareReport(options.onSave, options.reportContext ?? ((r) => `${options.toolName} · ${r.matter}`))}
            price={price}
            language={language}
          />
        ) : null}
        {confirming ? (
          <Suspense fallback={null}>
            <ReportCreditConfirmDialog
              dialogId="workshop-report-confirm"
              balance={confirming.balance}
              price={confirming.price}
              context={confirming.context}
              busy={requesting}
              onCancel={() => setConfirming(null)}
              onConfirm={() => void confirmReport(options.restore)}
            />
          </Suspense>
        ) : null}
      </div>
    ),
  };
}

/** The texts of a method that uses the shared wording with its tool name. */
export function genericRecordTexts(toolTitleKey: string): RecordTextKeys {
  return {
    failed: 'workshop.cloud.historyFailedGeneric',
    deleted: 'workshop.cloud.deletedGeneric',
    deleteFailed: 'workshop.cloud.deleteFailedGeneric',
    saved: 'workshop.cloud.savedGeneric',
    saveFailed: 'workshop.cloud.saveFailedGeneric',
    reportReady: 'workshop.cloud.reportReadyGeneric',
    deleteConfirm: (t, record) => t('workshop.cloud.deleteConfirmGeneric', { tool: t(toolTitleKey), matter: record.matter }),
  };
}

export interface CastingFormProps<M extends number> {
  namespace: 'liuyao' | 'meihua' | 'xiaoliuren';
  methods: readonly M[];
  method: M;
  category: string;
  matter: string;
  timeText: string;
  castDisabled?: boolean;
  /** A change of method or time, which drops the result. */
  onMethod: (method: M) => void;
  onTime: (value: string) => void;
  /** A change of category or question, which forgets the saved record. */
  onCategory: (value: string) => void;
  onMatter: (value: string) => void;
  onCast: () => void;
  children?: ReactNode;
}

/** The form every tool starts with: method, category, question, time, the tool's own fields and the cast button. */
export function CastingForm<M extends number>(props: CastingFormProps<M>) {
  const { t } = useTranslation();
  return (
    <form
      className="workshop-form"
      onSubmit={(event) => {
        event.preventDefault();
        props.onCast();
      }}
    >
      <MethodSwitch methods={props.methods} value={props.method} label={(m) => t(`${props.namespace}:result.method.${m}`)} onChange={props.onMethod} />
      <CategoryField namespace={props.namespace} value={props.category} onChange={props.onCategory} />
      <MatterField value={props.matter} onChange={props.onMatter} />
      <TimeField value={props.timeText} onChange={props.onTime} />
      {props.children}
      <button type="submit" className="workshop-cast" disabled={props.castDisabled}>
        {t('workshop.form.cast')}
      </button>
    </form>
  );
}

/**
 * The shared form values of a tool. A change of method or time drops the
 * result and the saved record (`dropResult`); a change of category or
 * question only forgets the saved record.
 */
export function useCastForm<M extends number>(initial: M, clearResult: (value: null) => void, clearRecord: (value: null) => void) {
  const forgetRecord = () => clearRecord(null);
  const dropResult = () => {
    clearResult(null);
    clearRecord(null);
  };
  const [method, setMethod] = useState<M>(initial);
  const [category, setCategory] = useState('');
  const [matter, setMatter] = useState('');
  const [timeText, setTimeText] = useState(() => localInputValue(new Date()));
  return {
    method,
    category,
    matter,
    timeText,
    setMethod,
    setCategory,
    setMatter,
    setTimeText,
    dropResult,
    /** What `CastingForm` takes of them. */
    fields: {
      method,
      category,
      matter,
      timeText,
      onMethod: (value: M) => {
        setMethod(value);
        dropResult();
      },
      onTime: (value: string) => {
        setTimeText(value);
        dropResult();
      },
      onCategory: (value: string) => {
        setCategory(value);
        forgetRecord();
      },
      onMatter: (value: string) => {
        setMatter(value);
        forgetRecord();
      },
    },
  };
}
