// Palm and face readings: consent, then the system picker uploads a photo
// (free); a confirmed report is charged and followed by progress polls; the
// narrative is read beside the photo. Earlier readings sit in the history.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { recordCategoryKey, type LibrarySource } from '../../bazi/records';
import type { ChartRecord } from '../../bazi/engine/types';
import { useDialogFocus } from '../../shared/useDialogFocus';
import {
  deleteBiometricRecords,
  generateBiometricReport,
  getAccountEntitlements,
  getBiometricProgress,
  getBiometricReport,
  listBiometricRecords,
  loadBiometricImage,
  uploadBiometricImage,
} from '../../host/commands';
import { isDesktopHost } from '../../host/invoke';
import { Icon } from '../../shared/Icon';
import { SafeRichText } from '../../shared/SafeRichText';
import { usePrintShortcut } from '../../shared/usePrintShortcut';
import { HOST_REQUIRED, required } from '../recordRules';
import { debitToolCredits, isBalanceShort, readToolEntitlements, toolBalance, toolReportPrice, type ToolEntitlements } from '../toolCredits';
import { ToolHeader } from '../ToolHeader';
import { ToolDateRange } from '../ToolViewParts';
import {
  applyProgress,
  biometricFailure,
  biometricListQuery,
  biometricStatusName,
  biometricTime,
  BIOMETRIC_STATUS_VALUES,
  cleanNote,
  DEFAULT_BIOMETRIC_PRICE,
  elapsedSeconds,
  formatElapsed,
  hasReport,
  mergeBiometric,
  NO_BIOMETRIC_FILTERS,
  NOTE_LIMIT,
  passesBiometricFilters,
  remainingSeconds,
  startProgressPolling,
  type BiometricFilters,
  type BiometricModule,
  type BiometricPage,
  type BiometricRecord,
  type BiometricUploadSummary,
} from './biometricModel';
import { FaceGuidePicture, PalmGuidePicture } from './guidePictures';

export interface BiometricWorkspaceProps {
  hasSession: boolean;
  module: BiometricModule;
  locale: string;
  onBack: () => void;
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
  records: ChartRecord[];
  recordSource: LibrarySource;
}

type Busy = 'history' | 'load-more' | 'image' | 'open' | 'upload' | 'generate' | 'delete' | null;

const eligibleCharts = (records: readonly ChartRecord[], source: LibrarySource) =>
  source === 'server' ? records.filter((record) => typeof record.serverId === 'number' && Number.isInteger(record.serverId) && record.serverId > 0) : [];

function GuidePicture({ module, title }: { module: BiometricModule; title: string }) {
  return module === 'palmistry' ? <PalmGuidePicture title={title} /> : <FaceGuidePicture title={title} />;
}

function Dialog(props: { id: string; onClose: () => void; className: string; children: React.ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  useDialogFocus(ref, props.onClose);
  return (
    <div className="tool-confirm-backdrop">
      <div className={`tool-confirm ${props.className}`} role="dialog" aria-modal="true" aria-labelledby={`${props.id}-title`} id={props.id} ref={ref}>
        {props.children}
      </div>
    </div>
  );
}

export default function BiometricWorkspace(props: BiometricWorkspaceProps) {
  const { t } = useTranslation();
  const { hasSession, module, locale } = props;
  const glyph = module === 'palmistry' ? '掌' : '相';
  // A category the menu does not offer is shown as the service named it.
  const categoryName = (category: string) => {
    const key = recordCategoryKey(category);
    return key ? t(key) : category;
  };
  const kind = module === 'palmistry' ? 'palm' : 'facial';
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });

  const [mode, setMode] = useState<'compose' | 'result'>('compose');
  const [current, setCurrent] = useState<BiometricRecord | null>(null);
  const [uploaded, setUploaded] = useState<BiometricRecord | null>(null);
  const [busy, setBusyState] = useState<Busy>(null);
  const busyRef = useRef<Busy>(null);
  const [pending, setPending] = useState<number | null>(null);
  const [consentOpen, setConsentOpen] = useState(false);
  const [guideOpen, setGuideOpen] = useState(false);
  const [photos, setPhotos] = useState<Readonly<Record<number, string>>>({});
  // Records whose stored photo failed to load: not tried again until the user reopens one.
  const [photoFailed, setPhotoFailed] = useState<ReadonlySet<number>>(new Set());
  const photoFailedRef = useRef<ReadonlySet<number>>(photoFailed);
  const [chart, setChart] = useState('');
  const [note, setNote] = useState('');
  const [progress, setProgress] = useState(0);
  const [error, setError] = useState('');
  const [entitlements, setEntitlements] = useState<ToolEntitlements | null>(null);
  const [history, setHistory] = useState<BiometricRecord[]>([]);
  const [more, setMore] = useState<{ hasMore: boolean; cursor: number | null }>({ hasMore: false, cursor: null });
  const [selection, setSelection] = useState<ReadonlySet<number>>(new Set());
  const [filters, setFilters] = useState<BiometricFilters>(NO_BIOMETRIC_FILTERS);
  const historyRef = useRef<BiometricRecord[]>([]);
  const currentRef = useRef<BiometricRecord | null>(null);
  const uploadedRef = useRef<BiometricRecord | null>(null);
  const filtersRef = useRef(filters);
  useLayoutEffect(() => {
    historyRef.current = history;
    currentRef.current = current;
    uploadedRef.current = uploaded;
    filtersRef.current = filters;
  });
  // Bumped on a new session, language or module: late answers are dropped.
  const epoch = useRef(0);

  const setBusy = useCallback((action: Busy) => {
    busyRef.current = action;
    setBusyState(action);
  }, []);

  const fail = useCallback(
    (failure: unknown, fallback: string) => {
      const outcome = biometricFailure(failure, fallback);
      if (outcome.kind === 'expired') latest.current.onSessionExpired();
      else if (outcome.kind === 'changed') latest.current.onNotify(t('record.sessionChanged'));
      else setError(outcome.kind === 'key' ? t(outcome.key) : outcome.text);
    },
    [t],
  );

  const merge = useCallback((record: BiometricRecord) => setHistory((old) => mergeBiometric(old, record)), []);

  /** One action at a time; undefined when another runs or the view moved on. */
  const run = useCallback(
    async (action: Exclude<Busy, null>, work: (valid: () => boolean) => Promise<void>, fallback: string) => {
      if (busyRef.current) return;
      setBusy(action);
      setError('');
      const mine = epoch.current;
      const valid = () => epoch.current === mine;
      try {
        await work(valid);
      } catch (failure) {
        if (valid()) fail(failure, fallback);
      } finally {
        if (valid() && busyRef.current === action) setBusy(null);
      }
    },
    [fail, setBusy],
  );

  const loadPage = useCallback(
    (first: boolean) => {
      const cursor = first ? null : more.cursor;
      void run(
        first ? 'history' : 'load-more',
        async (valid) => {
          const query = biometricListQuery(module, filtersRef.current, cursor);
          const page = (await required(listBiometricRecords({ locale, ...query }))) as BiometricPage;
          if (!valid()) return;
          setHistory((old) => {
            let next = first ? [] : old;
            for (const item of page.items) next = mergeBiometric(next, item);
            return next;
          });
          setMore({ hasMore: page.hasMore, cursor: page.lastId });
        },
        'lingji.dream.historyLoadFailed',
      );
    },
    [more.cursor, module, locale, run],
  );

  // Entering, and on a change of session, language or module: start over.
  const scope = `${hasSession ? 'in' : 'out'}|${locale}|${module}`;
  const [seenScope, setSeenScope] = useState('');
  if (seenScope !== scope) {
    setSeenScope(scope);
    setBusyState(hasSession ? 'history' : null);
    setMode('compose');
    setCurrent(null);
    setUploaded(null);
    setPhotos({});
    setPhotoFailed(new Set());
    setHistory([]);
    setMore({ hasMore: false, cursor: null });
    setSelection(new Set());
    setPending(null);
    setError('');
    setEntitlements(null);
  }
  useEffect(() => {
    epoch.current += 1;
    busyRef.current = null;
    photoFailedRef.current = new Set();
    if (!hasSession) return undefined;
    const mine = epoch.current;
    loadPage(true);
    required(getAccountEntitlements({ locale })).then(
      (reply) => epoch.current === mine && setEntitlements(readToolEntitlements(reply)),
      (failure: unknown) => epoch.current === mine && fail(failure, 'lingji.dream.entitlementsFailed'),
    );
    return () => {
      epoch.current += 1;
    };
    // Only a new session, language or module starts over.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [hasSession, locale, module]);

  // The elapsed time runs on while a report is being written.
  const [now, setNow] = useState(() => Date.now());
  const ticking = mode === 'result' && current != null && current.startTime != null && current.endTime == null;
  useEffect(() => {
    if (!ticking) return undefined;
    const timer = setInterval(() => setNow(Date.now()), 1_000);
    return () => clearInterval(timer);
  }, [ticking]);

  const price = toolReportPrice(entitlements, 'defaultHighAnalysisPrice', DEFAULT_BIOMETRIC_PRICE);
  const balance = toolBalance(entitlements);
  const short = isBalanceShort(balance, price);
  const charts = useMemo(() => eligibleCharts(props.records, props.recordSource), [props.records, props.recordSource]);
  const chosenChart = charts.find((record) => record.id === chart) ?? null;

  /** Loads the full record; it becomes current when still shown. */
  const loadFull = useCallback(
    async (id: number) => {
      const full = (await required(getBiometricReport({ module, recordId: id, locale }))) as BiometricRecord;
      setCurrent((old) => (old && old.id === id ? full : old));
      merge(full);
    },
    [module, locale, merge],
  );

  const markPhotoFailed = useCallback((id: number, failed: boolean) => {
    const next = new Set(photoFailedRef.current);
    if (failed) next.add(id);
    else next.delete(id);
    photoFailedRef.current = next;
    setPhotoFailed(next);
  }, []);

  const openRecord = (record: BiometricRecord) => {
    if (busyRef.current) return;
    // Reopening is the one way to try a failed photo again.
    if (photoFailedRef.current.has(record.id)) markPhotoFailed(record.id, false);
    setCurrent(record);
    setMode('result');
    setError('');
    setProgress(record.status === 1 ? 8 : record.status >= 2 ? 100 : 0);
    if (record.status === 0 || record.status === -2) return;
    void run(
      'open',
      async (valid) => {
        const full = (await required(getBiometricReport({ module, recordId: record.id, locale }))) as BiometricRecord;
        if (!valid()) return;
        setCurrent(full);
        merge(full);
      },
      'lingji.biometric.reportLoadFailed',
    );
  };

  // Progress polls while the current record generates.
  const pollId = hasSession && current?.status === 1 ? current.id : null;
  useEffect(() => {
    if (pollId == null) return undefined;
    return startProgressPolling({
      poll: () => required(getBiometricProgress({ module, recordId: pollId, locale })),
      onAnswer: (answer) => {
        setProgress(answer.progress);
        const base = currentRef.current;
        if (!base || base.id !== pollId) return;
        const next = applyProgress(base, answer);
        currentRef.current = next;
        setCurrent(next);
        merge(next);
      },
      onFinal: () => {
        loadFull(pollId).catch(() => undefined);
      },
      onSessionEnd: () => latest.current.onSessionExpired(),
    });
  }, [pollId, module, locale, merge, loadFull]);

  // The stored photo of the shown record, tried once per opening: a failure is kept, not retried.
  const photoId = mode === 'result' && current?.hasImage && photos[current.id] == null && !photoFailed.has(current.id) ? current.id : null;
  useEffect(() => {
    // Waits for a running action; the busy change runs it again.
    if (photoId == null || busy != null) return;
    const mine = epoch.current;
    const failed = () => {
      if (epoch.current === mine) markPhotoFailed(photoId, true);
    };
    void Promise.resolve()
      .then(() => {
        if (epoch.current !== mine || busyRef.current || photoFailedRef.current.has(photoId)) return null;
        setBusy('image');
        return required(loadBiometricImage({ module, recordId: photoId, locale }));
      })
      .then((reply) => {
        if (epoch.current !== mine || !reply) return;
        if (reply.dataUrl) setPhotos((old) => ({ ...old, [photoId]: reply.dataUrl ?? '' }));
        else if (reply.expired) {
          const base = currentRef.current?.id === photoId ? currentRef.current : historyRef.current.find((item) => item.id === photoId);
          if (!base) return;
          const gone = { ...base, hasImage: false, imageDeletedAt: base.imageDeletedAt ?? new Date().toISOString() };
          setCurrent((old) => (old && old.id === photoId ? gone : old));
          merge(gone);
        } else failed();
      })
      .catch(failed)
      .finally(() => {
        if (epoch.current === mine && busyRef.current === 'image') setBusy(null);
      });
  }, [photoId, busy, module, locale, merge, setBusy, markPhotoFailed]);

  const pick = () => {
    if (!hasSession) {
      props.onRequireAuth();
      return;
    }
    setConsentOpen(true);
  };

  const upload = () => {
    setConsentOpen(false);
    const input: Record<string, unknown> = { aiConsent: true, module };
    if (chosenChart?.serverId) input.baziId = chosenChart.serverId;
    const message = cleanNote(note);
    if (message) input.userMessage = message;
    void run(
      'upload',
      async (valid) => {
        const reply = (await required(uploadBiometricImage({ input, locale }))) as BiometricUploadSummary;
        if (!valid() || reply.cancelled) return;
        if (!reply.record) throw new Error('BIOMETRIC_UPLOAD_INVALID_RESPONSE');
        const record = reply.record;
        setUploaded(record);
        merge(record);
        if (reply.previewDataUrl) setPhotos((old) => ({ ...old, [record.id]: reply.previewDataUrl ?? '' }));
      },
      'biometric:upload.failed',
    );
  };

  const confirm = () => {
    const target = pending;
    if (target == null || !entitlements || price == null || short) return;
    setPending(null);
    void run(
      'generate',
      async (valid) => {
        const summary = await required(generateBiometricReport({ module, recordId: target, locale }));
        if (!valid()) return;
        const base =
          historyRef.current.find((item) => item.id === target) ??
          (uploadedRef.current?.id === target ? uploadedRef.current : null) ??
          (currentRef.current?.id === target ? currentRef.current : null);
        if (!base) throw new Error('BIOMETRIC_RECORD_NOT_FOUND');
        const status = typeof summary.status === 'number' && summary.status >= 2 ? summary.status : 1;
        const record: BiometricRecord = {
          ...base,
          estimatedEndTime: summary.estimatedEndTime ?? base.estimatedEndTime,
          startTime: base.startTime ?? new Date().toISOString(),
          status,
        };
        setEntitlements((old) => (old ? debitToolCredits(old, Math.max(0, price), 'extraAccount') : old));
        merge(record);
        setUploaded(null);
        setCurrent(record);
        setProgress(status >= 2 ? 100 : 8);
        setMode('result');
        latest.current.onNotify(t('lingji.biometric.generationStarted'));
      },
      'biometric:generate.failed',
    );
  };

  const removeSelected = () => {
    const ids = [...selection];
    if (ids.length === 0 || busyRef.current) return;
    if (!window.confirm(t('biometric:history.deleteBatchConfirm', { count: ids.length }))) return;
    void run(
      'delete',
      async (valid) => {
        if (!isDesktopHost()) throw new Error(HOST_REQUIRED);
        await deleteBiometricRecords({ module, ids, locale });
        if (!valid()) return;
        const gone = new Set(ids);
        setHistory((old) => old.filter((item) => !gone.has(item.id)));
        setPhotos((old) => Object.fromEntries(Object.entries(old).filter(([id]) => !gone.has(Number(id)))));
        if (currentRef.current && gone.has(currentRef.current.id)) {
          setCurrent(null);
          setMode('compose');
        }
        if (uploadedRef.current && gone.has(uploadedRef.current.id)) setUploaded(null);
        setSelection(new Set());
        latest.current.onNotify(t('lingji.biometric.deletedSuccess'));
      },
      'biometric:history.deleteFailed',
    );
  };

  const newAnalysis = () => {
    setCurrent(null);
    setUploaded(null);
    setChart('');
    setNote('');
    setProgress(0);
    setError('');
    setMode('compose');
  };

  const toggle = (id: number) =>
    setSelection((old) => {
      const next = new Set(old);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const printable = mode === 'result' && current != null && hasReport(current.status);
  const print = usePrintShortcut('biometric-report', printable, () => props.onNotify(t('canvas.printFailed')));

  const title = t(`biometric:${module}.title`);
  const intro = t(`biometric:${module}.intro`);
  const statusLabel = (status: number) => t(`biometric:status.${biometricStatusName(status)}`);

  if (!hasSession) {
    return (
      <div className="lingji-workspace dream-workspace biometric-workspace" data-tool={kind} data-module={module}>
        <ToolHeader eyebrow={t('lingji.biometric.eyebrow')} title={title} description={intro} mark={glyph} onBack={props.onBack} />
        <section className="tool-sign-in">
          <span className="tool-mark" aria-hidden="true">
            {glyph}
          </span>
          <h2>{t('lingji.dream.signInTitle')}</h2>
          <p>{t('biometric:auth.needLogin')}</p>
          <button type="button" className="tool-primary" onClick={props.onRequireAuth}>
            {t('lingji.signIn')}
          </button>
        </section>
      </div>
    );
  }

  const visible = history.filter((record) => passesBiometricFilters(record, filters, module, locale));
  const emptyText = busy === 'history' && history.length === 0 ? 'lingji.dream.loadingHistory' : history.length > 0 ? 'lingji.dream.noMatch' : 'biometric:history.empty';
  const errorLine = error ? (
    <p className="tool-error" role="alert">
      <Icon name="more" size={14} />
      <span>{error}</span>
    </p>
  ) : null;

  const historyPanel = (
    <aside className="tool-history">
      <div className="tool-history-head">
        <div>
          <small>{t('lingji.biometric.historyEyebrow')}</small>
          <h2>{t('biometric:history.title')}</h2>
        </div>
        <button type="button" className="tool-icon-button tool-new-reading" aria-label={t('lingji.biometric.newAnalysis')} title={t('lingji.biometric.newAnalysis')} onClick={newAnalysis}>
          <Icon name="plus" />
        </button>
      </div>
      <label className="tool-search">
        <Icon name="search" size={15} />
        <input type="search" name="history-search" aria-label={t('lingji.dream.search')} placeholder={t('lingji.dream.search')} value={filters.query} onChange={(event) => setFilters({ ...filters, query: event.target.value })} />
      </label>
      <div className="tool-filters">
        <select name="status-filter" aria-label={t('lingji.dream.statusFilter')} value={String(filters.status)} onChange={(event) => setFilters({ ...filters, status: event.target.value === 'all' ? 'all' : Number(event.target.value) })}>
          <option value="all">{t('lingji.dream.allStatuses')}</option>
          {BIOMETRIC_STATUS_VALUES.map((value) => (
            <option key={value} value={value}>
              {statusLabel(value)}
            </option>
          ))}
        </select>
        <ToolDateRange startLabel={t('lingji.dream.startDate')} endLabel={t('lingji.dream.endDate')} startDate={filters.startDate} endDate={filters.endDate} onChange={(range) => setFilters({ ...filters, ...range })} />
        <button type="button" className="biometric-apply" disabled={busy === 'history'} onClick={() => loadPage(true)}>
          {t('lingji.biometric.applyFilter')}
        </button>
      </div>
      {selection.size > 0 ? (
        <div className="tool-selection-bar">
          <span>{t('biometric:history.selectedCount', { count: selection.size })}</span>
          <button type="button" className="tool-delete" disabled={busy === 'delete'} onClick={removeSelected}>
            <Icon name="trash" size={15} />
            <span>{t('lingji.dream.delete')}</span>
          </button>
        </div>
      ) : null}
      <ul className="tool-history-list">
        {visible.length === 0 ? (
          <li className="tool-history-empty">
            <Icon name="history" />
            <span>{t(emptyText)}</span>
          </li>
        ) : (
          visible.map((record) => (
            <li key={record.id} className="tool-history-row" data-id={record.id} data-status={biometricStatusName(record.status)} aria-current={current?.id === record.id ? 'true' : undefined}>
              <input type="checkbox" aria-label={t('lingji.dream.selectRecord')} checked={selection.has(record.id)} disabled={record.status === 1} onChange={() => toggle(record.id)} />
              <button type="button" className="tool-history-open" onClick={() => openRecord(record)}>
                <span className="tool-history-title">{record.baziSnapshot?.name || `${title} #${record.id}`}</span>
                <span className="tool-history-meta">
                  <time>{biometricTime(record.createdAt, locale)}</time>
                  <span className="tool-status" data-status={biometricStatusName(record.status)}>
                    {statusLabel(record.status)}
                  </span>
                </span>
              </button>
            </li>
          ))
        )}
      </ul>
      {more.hasMore ? (
        <button type="button" className="tool-load-more" disabled={busy === 'load-more'} onClick={() => loadPage(false)}>
          {t(busy === 'load-more' ? 'lingji.dream.loadingMore' : 'lingji.dream.loadMore')}
        </button>
      ) : null}
    </aside>
  );

  const uploadedPhoto = uploaded ? photos[uploaded.id] : undefined;
  const compose = (
    <section className="tool-compose biometric-compose">
      <div className="tool-intro">
        <span className="tool-glyph">{glyph}</span>
        <div>
          <small>{t(`biometric:${module}.aiVersion`)}</small>
          <h2>{title}</h2>
          <p>{intro}</p>
          <ul className="biometric-tags">
            <li>{t('biometric:tags.privacy')}</li>
            <li>{t('biometric:tags.ai')}</li>
            <li>{t('biometric:tags.bazi')}</li>
          </ul>
        </div>
      </div>
      <section className="biometric-step" data-step="01">
        <span className="biometric-step-number">01</span>
        <h3>{t('biometric:guide.upload')}</h3>
        <p>{t(module === 'palmistry' ? 'lingji.biometric.uploadHintPalm' : 'lingji.biometric.uploadHintFace')}</p>
        <div className="biometric-frame" data-uploaded={uploaded ? 'true' : undefined}>
          {uploadedPhoto ? <img src={uploadedPhoto} alt={title} /> : <GuidePicture module={module} title={t('biometric:upload.placeholderTitle')} />}
          {busy === 'upload' ? <span className="biometric-overlay">{t('biometric:upload.uploading')}</span> : null}
          {uploaded ? <span className="biometric-badge">{`#${uploaded.id}`}</span> : null}
        </div>
        <button type="button" className="tool-primary biometric-pick" disabled={busy != null} onClick={pick}>
          <Icon name="plus" size={15} />
          <span>{t(uploaded ? 'biometric:upload.reselect' : 'lingji.biometric.nativePicker')}</span>
        </button>
        <small className="biometric-formats">JPG · PNG · WebP · ≤ 8 MB</small>
      </section>
      <section className="biometric-step" data-step="02">
        <span className="biometric-step-number">02</span>
        <h3>{t('biometric:bazi.title')}</h3>
        <p>{t('biometric:bazi.placeholder')}</p>
        <label className="tool-field">
          <span>{t('biometric:bazi.selectButton')}</span>
          <select
            name="linked-chart"
            value={chart}
            onChange={(event) => {
              setChart(event.target.value);
              setUploaded(null);
              setNote('');
              setError('');
            }}
          >
            <option value="">{t('lingji.biometric.unlinked')}</option>
            {charts.map((record) => (
              <option key={record.id} value={record.id}>
                {`${record.name} · ${record.birthDate}`}
              </option>
            ))}
          </select>
        </label>
        {chosenChart ? (
          <div className="biometric-chart">
            <span className="biometric-chart-initial">{[...chosenChart.name][0] ?? ''}</span>
            <strong>{chosenChart.name}</strong>
            <span>{chosenChart.pillars.map((pillar) => `${pillar.stem}${pillar.branch}`).join(' · ')}</span>
            <small>{chosenChart.isDefault ? t('lingji.biometric.selfProfile') : categoryName(chosenChart.category)}</small>
          </div>
        ) : null}
      </section>
      <section className="biometric-step" data-step="03">
        <span className="biometric-step-number">03</span>
        <h3>{t('lingji.biometric.optionalContext')}</h3>
        <p>{t('lingji.biometric.contextHint')}</p>
        <textarea name="biometric-note" rows={4} maxLength={NOTE_LIMIT} placeholder={t('lingji.biometric.messagePlaceholder')} value={note} onChange={(event) => setNote(event.target.value)} />
        <small className="tool-counter">{`${note.length} / ${NOTE_LIMIT}`}</small>
      </section>
      <aside className="biometric-privacy">
        <strong>{t('lingji.biometric.privacyTitle')}</strong>
        <p>{t('biometric:upload.privacy')}</p>
      </aside>
      {errorLine}
      <footer className="biometric-footer">
        <span>{t('biometric:generate.cost', { amount: price ?? '—', count: price ?? undefined })}</span>
        <span className="biometric-balance">{balance == null ? t('lingji.dream.priceLoading') : t('lingji.biometric.balance', { balance, count: balance })}</span>
        <button type="button" className="tool-primary biometric-generate" disabled={!uploaded || busy != null} onClick={() => uploaded && setPending(uploaded.id)}>
          <Icon name="sparkles" size={15} />
          <span>{t('biometric:generate.button')}</span>
        </button>
      </footer>
    </section>
  );

  let result: React.ReactNode = null;
  if (mode === 'result' && current) {
    const photo = photos[current.id];
    const expired = !photo && (!current.hasImage || current.imageDeletedAt != null);
    let body: React.ReactNode;
    if (busy === 'open') body = <p className="tool-result-loading">{t('lingji.dream.loadingReport')}</p>;
    else if (current.status === 0)
      body = (
        <div className="tool-result-state" data-state="pending">
          <strong>{t('lingji.biometric.pendingTitle')}</strong>
          <p>{t('lingji.biometric.pendingHint')}</p>
          <button type="button" className="tool-primary tool-result-generate" disabled={busy != null} onClick={() => setPending(current.id)}>
            {t('biometric:generate.button')}
          </button>
        </div>
      );
    else if (current.status === 1)
      body = (
        <div className="tool-result-state" data-state="processing">
          <strong>{t('biometric:generate.processing')}</strong>
          <div className="biometric-progress" role="progressbar" aria-valuenow={progress} aria-valuemin={0} aria-valuemax={100}>
            <span style={{ width: `${Math.max(6, Math.min(100, progress))}%` }} />
          </div>
          <p>
            {current.estimatedEndTime
              ? t('lingji.dream.estimatedAt', { time: biometricTime(current.estimatedEndTime, locale) })
              : t('biometric:generate.estimatedTime', { seconds: remainingSeconds(progress), count: remainingSeconds(progress) })}
          </p>
        </div>
      );
    else if (current.status === -1)
      body = (
        <div className="tool-result-state" data-state="failed">
          <strong>{t('biometric:generate.failed')}</strong>
          <button type="button" className="tool-primary tool-result-retry" disabled={busy != null} onClick={() => setPending(current.id)}>
            {t('lingji.dream.retry')}
          </button>
        </div>
      );
    else if (current.status === -2) body = <p className="tool-result-state" data-state="cancelled">{t('biometric:generate.cancelled')}</p>;
    else if (current.narrativeMarkdown)
      body = (
        <div className="tool-report" data-state="completed">
          <SafeRichText content={current.narrativeMarkdown} />
        </div>
      );
    else
      body = (
        <div className="tool-result-state" data-state="loading">
          <p>{t('lingji.dream.loadingReport')}</p>
          <button type="button" className="tool-result-reopen" onClick={() => openRecord(current)}>
            {t('lingji.dream.retry')}
          </button>
        </div>
      );
    result = (
      <section className="tool-result biometric-result" data-record={current.id} data-status={biometricStatusName(current.status)}>
        <div className="dream-result-toolbar">
          <button type="button" className="tool-back-to-compose" onClick={() => setMode('compose')}>
            <Icon name="back" />
            <span>{t('lingji.biometric.backToUpload')}</span>
          </button>
          <button type="button" className="tool-result-new" onClick={newAnalysis}>
            <Icon name="plus" />
            <span>{t('lingji.biometric.newAnalysis')}</span>
          </button>
          {hasReport(current.status) && current.narrativeMarkdown ? (
            <button type="button" className="tool-print" onClick={print}>
              <Icon name="download" />
              <span>{t('ziweiDesktop.printReport')}</span>
            </button>
          ) : null}
        </div>
        <div className="biometric-result-body">
          <aside className="biometric-source">
            <div className="biometric-frame" data-expired={photo ? undefined : 'true'}>
              {photo ? <img src={photo} alt={title} /> : <GuidePicture module={module} title={t('biometric:upload.placeholderTitle')} />}
              {photo && current.status === 1 ? <span className="biometric-scan" aria-hidden="true" /> : null}
              {expired ? <span className="biometric-overlay biometric-expired">{t('biometric:upload.imageExpired')}</span> : null}
              {busy === 'image' ? <span className="biometric-overlay">{t('ziweiDesktop.loading')}</span> : null}
            </div>
            <dl>
              <div>
                <dt>{t('biometric:bazi.linkedHint')}</dt>
                <dd>{current.baziSnapshot?.name || t('lingji.biometric.unlinked')}</dd>
              </div>
              <div>
                <dt>{t('biometric:result.elapsed')}</dt>
                <dd>{formatElapsed(elapsedSeconds(current.startTime, current.endTime, now))}</dd>
              </div>
              <div>
                <dt>{t('lingji.biometric.createdAt')}</dt>
                <dd>{biometricTime(current.createdAt, locale)}</dd>
              </div>
            </dl>
            <p className="biometric-privacy-line">{t('biometric:upload.privacy')}</p>
          </aside>
          <div className="tool-analysis">
            <span className="tool-glyph">{glyph}</span>
            <small>{t('lingji.biometric.reportEyebrow')}</small>
            <h2>{t('biometric:result.reportTitle')}</h2>
            <p className="biometric-record-line">{`#${current.id} · ${statusLabel(current.status)}`}</p>
            {body}
            {errorLine}
          </div>
        </div>
      </section>
    );
  }

  const known = price != null && balance != null;
  return (
    <div className="lingji-workspace dream-workspace biometric-workspace" data-tool={kind} data-module={module}>
      <ToolHeader eyebrow={t('lingji.biometric.eyebrow')} title={title} description={intro} mark={glyph} onBack={props.onBack}>
        <button type="button" className="biometric-guide-open" onClick={() => setGuideOpen(true)}>
          {t('lingji.biometric.guide')}
        </button>
      </ToolHeader>
      <div className="tool-body">
        {historyPanel}
        <main className="tool-main">{result ?? compose}</main>
      </div>
      {consentOpen ? (
        <Dialog id="biometric-consent" className="biometric-consent" onClose={() => setConsentOpen(false)}>
          <small>{t('lingji.biometric.privacyTitle')}</small>
          <h3 id="biometric-consent-title">{t('lingji.biometric.consentTitle')}</h3>
          <p>{t('lingji.biometric.consentDescription')}</p>
          <ul>
            <li>{t('lingji.biometric.consentSelf')}</li>
            <li>{t('lingji.biometric.consentProvider')}</li>
            <li>{t('lingji.biometric.consentRetention')}</li>
          </ul>
          <div className="tool-confirm-actions">
            <button type="button" className="tool-confirm-cancel" onClick={() => setConsentOpen(false)}>
              {t('common:normal.cancel')}
            </button>
            <button type="button" className="tool-primary biometric-consent-accept" onClick={upload}>
              {t('lingji.biometric.consentAccept')}
            </button>
          </div>
        </Dialog>
      ) : null}
      {pending != null ? (
        <Dialog id="biometric-confirm" className="biometric-confirm" onClose={() => setPending(null)}>
          <span className="tool-mark" aria-hidden="true">
            {glyph}
          </span>
          <h3 id="biometric-confirm-title">{t('lingji.biometric.confirmTitle')}</h3>
          <p>{t('lingji.biometric.confirmDescription')}</p>
          <p className="tool-confirm-price">{known ? t('ziweiDesktop.creditExact', { amount: price, balance, count: price }) : t('lingji.dream.priceLoading')}</p>
          {short ? (
            <p className="tool-confirm-short" role="alert">
              {t('ziweiDesktop.insufficientCredits')}
            </p>
          ) : null}
          <div className="tool-confirm-actions">
            <button type="button" className="tool-confirm-cancel" onClick={() => setPending(null)}>
              {t('common:normal.cancel')}
            </button>
            <button type="button" className="tool-primary tool-confirm-go" disabled={short || price == null || busy != null} onClick={confirm}>
              {t('ziweiDesktop.confirmGenerate')}
            </button>
          </div>
        </Dialog>
      ) : null}
      {guideOpen ? (
        <Dialog id="biometric-guide" className="biometric-guide" onClose={() => setGuideOpen(false)}>
          <button type="button" className="biometric-guide-close" aria-label={t('lingji.biometric.close')} onClick={() => setGuideOpen(false)}>
            ×
          </button>
          <div className="biometric-guide-mark" aria-hidden="true">
            {[1, 2, 3, 4].map((n) => (
              <span key={n}>{t(`biometric:guide.${kind}.brandChar${n}`)}</span>
            ))}
          </div>
          <GuidePicture module={module} title={t(`biometric:guide.${kind}.title`)} />
          <h3 id="biometric-guide-title">{t(`biometric:guide.${kind}.title`)}</h3>
          <h4>{t(`biometric:guide.${kind}.whatIsTitle`)}</h4>
          <p>{t(`biometric:guide.${kind}.whatIsDesc`)}</p>
          <ul className="biometric-checklist">
            {(kind === 'palm' ? [0, 1, 2, 3, 4, 5, 6] : [1, 2, 3, 4, 5, 6]).map((n) => (
              <li key={n}>{t(`biometric:guide.${kind}.cl${n}`)}</li>
            ))}
          </ul>
        </Dialog>
      ) : null}
    </div>
  );
}
