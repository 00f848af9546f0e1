// The ziwei reports of the open chart: four report cards, a confirmation
// with the price before each request, a poll every 5 seconds while any report
// is being written, the chart's paged history, and a reader with the
// structured report, printing and the follow-up chat.
import { useCallback, useEffect, useMemo, useRef, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChartRecord } from '../bazi/engine';
import { useDialogFocus } from '../shared/useDialogFocus';
import { generateZiweiReport, getAccountEntitlements, getZiweiReport, getZiweiReportProgress, listZiweiReports } from '../host/commands';
import type { DesktopZiweiReportPage, DesktopZiweiReportSummary } from '../host/types';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon, type IconName } from '../shared/Icon';
import { usePrintShortcut } from '../shared/usePrintShortcut';
import { ChartReportReader, ReportCardActions, ReportGate, SignInReportGate } from '../reports/ChartReportParts';
import { REPORT_POLL_MS } from '../reports/chartReportCycle';
import { reportCreditBalance, reportCreditPrice } from '../reports/reportCredits';
import { ReportDocument } from '../reports/ReportDocument';
import { useChartReportCycle } from '../reports/useChartReportCycle';
import type { ZiweiChart } from './ziweiChart';
import {
  ZIWEI_REPORT_TYPES,
  existingZiweiReport,
  mergeZiweiReports,
  ziweiBirthInfoFromRecord,
  ziweiFailureText,
  ziweiHistory,
  ziweiLayerLabel,
  ziweiReportBaziId,
  ziweiReportCards,
  ziweiReportCardTitle,
  ziweiReportDate,
  ziweiReportStatusText,
  ziweiWatchedReports,
  ziweiWatchKey,
  type ZiweiReportCard,
  type ZiweiReportLayer,
  type ZiweiReportType,
} from './ziweiReportModel';

export { ReportDocument };
export { ziweiBirthInfoFromRecord, ziweiReportBaziId };

export const ZIWEI_REPORT_POLL_MS = REPORT_POLL_MS;
export const ZIWEI_REPORT_PAGE_LIMIT = 50;
const HOST_REQUIRED = 'ziweiDesktop.desktopHostRequired';
const SEPARATOR = ' · ';

export interface ZiweiReportsPanelProps {
  chart: ZiweiChart;
  dayDivide: string;
  hasSession: boolean;
  mode: 'reports' | 'history';
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
  record: ChartRecord;
  targetDate: string;
}

interface PageState {
  page: number;
  total: number;
  totalPages: number;
}

type PageStates = Partial<Record<ZiweiReportType, PageState>>;

const LAYER_ICONS: Record<ZiweiReportLayer, IconName> = { natal: 'sparkles', decadal: 'clock', yearly: 'calendar', monthly: 'calendar' };

function pageStateOf(page: DesktopZiweiReportPage): PageState {
  return { page: page.page, total: page.total, totalPages: page.totalPages };
}

export function ZiweiReportsPanel(props: ZiweiReportsPanelProps) {
  const { chart, dayDivide, hasSession, mode, record, targetDate } = props;
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const chartId = ziweiReportBaziId(record);
  const cards = useMemo(() => ziweiReportCards(chart, targetDate), [chart, targetDate]);

  // The latest callbacks, so the commands' failure texts always reach the current ones.
  const callbacks = useRef(props);
  useEffect(() => {
    callbacks.current = props;
  });
  const failureText = useCallback(
    (failure: unknown, fallback: string) => ziweiFailureText(t, failure, fallback, () => callbacks.current.onSessionExpired()),
    [t],
  );

  const [pages, setPages] = useState<PageStates>({});
  const [loadingMore, setLoadingMore] = useState(false);
  const [loadMoreError, setLoadMoreError] = useState('');
  const [pending, setPending] = useState<ZiweiReportCard | null>(null);
  const cycle = useChartReportCycle({
    loadKey: `${record.id}|${hasSession}|${language}`,
    fetchReports: hasSession
      ? () =>
          Promise.all([
            ...ZIWEI_REPORT_TYPES.map((reportType) => listZiweiReports({ limit: ZIWEI_REPORT_PAGE_LIMIT, locale: language, page: 1, reportType })),
            getAccountEntitlements({ locale: language }),
          ]).then((answers) => {
            if (answers.some((answer) => answer === undefined)) return undefined;
            const lists = answers.slice(0, ZIWEI_REPORT_TYPES.length) as (DesktopZiweiReportPage | undefined)[];
            const next: PageStates = {};
            ZIWEI_REPORT_TYPES.forEach((type, index) => {
              const page = lists[index];
              if (page) next[type] = pageStateOf(page);
            });
            return { reports: lists.flatMap((page) => page?.items ?? []), rights: answers[ZIWEI_REPORT_TYPES.length], keep: () => setPages(next) };
          })
      : null,
    loadFailureText: (failure) => failureText(failure, t('ziweiDesktop.reportLoadFailed')),
    onRestart: () => {
      setPending(null);
      setLoadMoreError('');
      if (!hasSession) setPages({});
    },
    watchKey: ziweiWatchKey,
    watched: ziweiWatchedReports,
    cycleKey: language,
    askProgress: ({ reportId }) => getZiweiReportProgress({ locale: language, reportId }),
    readyText: t('ziweiDesktop.reportReady'),
    reloadWhenReady: false,
    onNotify: (text) => callbacks.current.onNotify(text),
  });
  const { reports, progress, entitlements, loading, loadError, submitting, openReport, opening, openError } = cycle;

  const loadZiweiReports = (indicator: boolean) => {
    if (!hasSession) return;
    setLoadMoreError('');
    cycle.reload(indicator);
  };

  const loadMore = async () => {
    if (loadingMore) return;
    const types = ZIWEI_REPORT_TYPES.filter((type) => {
      const state = pages[type];
      return state !== undefined && state.page < state.totalPages;
    });
    if (types.length === 0) return;
    const current = cycle.loadTicket();
    setLoadingMore(true);
    setLoadMoreError('');
    try {
      const answers = await Promise.all(
        types.map((reportType) => listZiweiReports({ limit: ZIWEI_REPORT_PAGE_LIMIT, locale: language, page: (pages[reportType]?.page ?? 0) + 1, reportType })),
      );
      if (!current()) return;
      if (answers.some((answer) => answer === undefined)) setLoadMoreError(t(HOST_REQUIRED));
      else {
        cycle.setReports((held) => mergeZiweiReports(held, answers.flatMap((page) => page?.items ?? [])));
        setPages((current) => {
          const next = { ...current };
          types.forEach((type, index) => {
            const page = answers[index];
            if (page) next[type] = pageStateOf(page);
          });
          return next;
        });
      }
    } catch (failure) {
      if (current()) setLoadMoreError(failureText(failure, t('ziweiDesktop.historyLoadMoreFailed')));
    } finally {
      setLoadingMore(false);
    }
  };

  const requestReport = (card: ZiweiReportCard) => {
    const { onNotify, onRequireAuth } = callbacks.current;
    if (!hasSession) {
      onRequireAuth();
      onNotify(t('ziweiDesktop.signInForReports'));
      return;
    }
    if (chartId === null) {
      onNotify(t('ziwei:result.saveBeforeGenerateTip', { defaultValue: t('ziweiDesktop.saveForReports') }));
      return;
    }
    if (chartId === 0 && !ziweiBirthInfoFromRecord(record, dayDivide)) {
      onNotify(t('ziweiDesktop.invalidReportBirth'));
      return;
    }
    setPending(card);
  };

  const confirmRequest = async () => {
    const card = pending;
    if (!card || chartId === null) return;
    setPending(null);
    const birthInfo = ziweiBirthInfoFromRecord(record, dayDivide);
    await cycle.queueReport({
      baziId: chartId,
      baziName: record.name,
      reportIndex: card.index,
      reportType: card.type,
      send: () =>
        generateZiweiReport({
          input: { baziId: chartId, ...(birthInfo ? { birthInfo } : {}), dayDivide, reportIndex: card.index, reportType: card.type },
          locale: language,
        }),
      failureText: (failure) => failureText(failure, t('ziwei:result.generateFailed', { defaultValue: '生成失败' })),
    });
  };

  const open = async (report: DesktopZiweiReportSummary) => {
    if (report.status !== 2) return;
    await cycle.openWith(
      () => getZiweiReport({ locale: language, reportId: report.id }),
      (failure) => failureText(failure, t('ziweiDesktop.reportLoadFailed')),
    );
  };

  const print = usePrintShortcut('ziwei-report', openReport !== null, () => callbacks.current.onNotify(t('canvas.printFailed')));

  const cardOfType = (type: string) => cards.find((card) => card.type === type);

  if (openReport) {
    const card = cardOfType(openReport.reportType);
    const heading = openReport.title || record.name;
    return (
      <ChartReportReader
        className="ziwei-side-content ziwei-report-reader"
        report={openReport}
        eyebrow={t('ziweiDesktop.aiReport')}
        heading={heading}
        subline={ziweiReportDate(openReport.createdAt, language)}
        printHint={t('ziweiDesktop.printReportHint')}
        chatTitle={`${heading}${SEPARATOR}${ziweiLayerLabel(t, card?.layer ?? 'natal')}`}
        chatVariant="ziwei"
        onBack={cycle.closeReport}
        onPrint={print}
        onSessionExpired={() => callbacks.current.onSessionExpired()}
      />
    );
  }

  const gate = !hasSession ? (
    <SignInReportGate title={t('ziweiDesktop.signInForReports')} line={t('ziweiDesktop.signInForReportsDesc')} onRequireAuth={() => callbacks.current.onRequireAuth()} />
  ) : chartId === null ? (
    <ReportGate
      icon="save"
      title={t('ziwei:result.saveToUnlockTitle', { defaultValue: t('ziweiDesktop.saveForReports') })}
      line={t('ziwei:result.saveToUnlockDesc', { defaultValue: t('ziweiDesktop.saveForReportsDesc') })}
    />
  ) : null;

  const cardList = (
    <div className="ziwei-report-cards">
      {cards.map((card) => {
        const existing = existingZiweiReport(reports, card, chartId);
        const status = existing?.status ?? 0;
        const percentage = existing ? progress[existing.id] : undefined;
        const busy = submitting.has(card.type);
        return (
          <article key={card.type} className="ziwei-report-card" data-layer={card.layer} data-status={status}>
            <header className="ziwei-report-card-head">
              <Icon name={LAYER_ICONS[card.layer]} size={18} />
              <div>
                <h3>{ziweiReportCardTitle(t, card)}</h3>
                <p className="ziwei-report-status">{ziweiReportStatusText(t, status)}</p>
              </div>
              {status === 2 && <Icon name="check" size={15} className="ziwei-report-card-done" />}
            </header>
            <p className="ziwei-report-desc">{t(`ziwei:result.${card.descriptionKey}`)}</p>
            {entitlements && <p className="ziwei-report-card-cost">{t('ziweiDesktop.reportCost', { amount: reportCreditPrice(entitlements, card.type), count: reportCreditPrice(entitlements, card.type) })}</p>}
            {status === 1 && (
              <div className="ziwei-report-progress" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percentage ?? 0}>
                <span className="ziwei-report-progress-bar" style={{ '--report-fill': `${percentage ?? 8}%` } as CSSProperties}>
                  <i />
                </span>
                <small>{percentage ?? 0}%</small>
              </div>
            )}
            <ReportCardActions
              written={status === 2 ? (existing ?? null) : null}
              writing={status === 1}
              busy={busy}
              labels={{ regenerate: t('ziwei:result.regenerate'), view: t('ziwei:result.viewReport'), generate: t('ziwei:result.generate'), generating: t('ziwei:result.generating') }}
              onRequest={() => requestReport(card)}
              onView={(report) => void open(report)}
            />
          </article>
        );
      })}
    </div>
  );

  const history = ziweiHistory(reports, chartId);
  const hasMorePages = ZIWEI_REPORT_TYPES.some((type) => {
    const state = pages[type];
    return state !== undefined && state.page < state.totalPages;
  });
  const historyList = (
    <>
      {history.length === 0 ? (
        <p className="ziwei-history-empty">{t('ziwei:history.empty')}</p>
      ) : (
        <ul className="ziwei-report-history-list">
          {history.map((report) => {
            const card = cardOfType(report.reportType);
            const layer = card?.layer ?? 'natal';
            return (
              <li key={report.id}>
                <button type="button" data-layer={layer} data-report-id={report.id} disabled={report.status !== 2} onClick={() => void open(report)}>
                  <Icon name={LAYER_ICONS[layer]} size={16} />
                  <span className="ziwei-report-history-text">
                    <strong>{report.title || ziweiReportCardTitle(t, { layer, index: report.reportIndex })}</strong>
                    <small>
                      {ziweiReportDate(report.createdAt, language)}
                      {SEPARATOR}
                      {ziweiReportStatusText(t, report.status)}
                    </small>
                  </span>
                </button>
              </li>
            );
          })}
        </ul>
      )}
      {hasMorePages && (
        <button type="button" className="ziwei-history-load-more" disabled={loadingMore} onClick={() => void loadMore()}>
          {loadingMore ? t('record.loadingMore') : t('record.loadMore')}
        </button>
      )}
      {loadMoreError && <p className="ziwei-inline-error">{loadMoreError}</p>}
    </>
  );

  return (
    <div className="ziwei-side-content ziwei-reports-panel" data-mode={mode}>
      <header className="ziwei-reports-heading">
        <div>
          <p className="eyebrow">{mode === 'reports' ? t('ziweiDesktop.aiReport') : t('ziwei:history.title')}</p>
          <h3>{mode === 'reports' ? t('ziwei:result.aiAnalysis') : t('ziweiDesktop.reportHistory')}</h3>
          <p>{mode === 'reports' ? t('ziweiDesktop.reportPanelDesc') : t('ziweiDesktop.historyPanelDesc')}</p>
        </div>
        {hasSession && (
          <button type="button" className="ziwei-reports-refresh" disabled={loading} onClick={() => loadZiweiReports(true)}>
            <Icon name="refresh" size={14} />
            {t('ziweiDesktop.refreshReports')}
          </button>
        )}
      </header>
      <div className="ziwei-reports-scroll">
        {gate ??
          (loading ? (
            <p className="ziwei-panel-loading">{t('ziweiDesktop.loading')}</p>
          ) : loadError ? (
            <div className="ziwei-report-error">
              <p className="ziwei-inline-error">{loadError}</p>
              <button type="button" onClick={() => loadZiweiReports(true)}>
                {t('ziweiDesktop.retry')}
              </button>
            </div>
          ) : mode === 'reports' ? (
            cardList
          ) : (
            historyList
          ))}
        {opening && <p className="ziwei-panel-loading">{t('ziweiDesktop.loadingReport')}</p>}
        {openError && <p className="ziwei-inline-error">{openError}</p>}
      </div>
      {pending && (
        <ZiweiConfirmDialog
          title={ziweiReportCardTitle(t, pending)}
          price={entitlements ? reportCreditPrice(entitlements, pending.type) : null}
          balance={entitlements ? reportCreditBalance(entitlements) : null}
          onCancel={() => setPending(null)}
          onConfirm={() => void confirmRequest()}
        />
      )}
    </div>
  );
}

interface ZiweiConfirmDialogProps {
  title: string;
  price: number | null;
  balance: number | null;
  onCancel: () => void;
  onConfirm: () => void;
}

function ZiweiConfirmDialog({ title, price, balance, onCancel, onConfirm }: ZiweiConfirmDialogProps) {
  const { t } = useTranslation();
  const dialogRef = useRef<HTMLDivElement>(null);
  useDialogFocus(dialogRef, onCancel);
  const known = price !== null && balance !== null;
  const insufficient = known && balance < price;
  return (
    <div className="ziwei-report-confirm" role="presentation">
      <div className="ziwei-confirm-dialog" role="dialog" aria-modal="true" aria-labelledby="ziwei-confirm-title" ref={dialogRef}>
        <Icon name="sparkles" size={22} />
        <h3 id="ziwei-confirm-title">{t('ziweiDesktop.confirmGenerateTitle')}</h3>
        <p>{t('ziweiDesktop.confirmGenerateDesc', { report: title })}</p>
        <small className="ziwei-confirm-credit">
          {known ? t('ziweiDesktop.creditExact', { amount: price, balance, count: price }) : t('ziweiDesktop.creditNotice')}
        </small>
        {insufficient && <p className="ziwei-confirm-error">{t('ziweiDesktop.insufficientCredits')}</p>}
        <footer>
          <button type="button" className="text-button" onClick={onCancel}>
            {t('ziweiDesktop.cancel')}
          </button>
          <button type="button" className="primary-button" disabled={insufficient} onClick={onConfirm}>
            {t('ziweiDesktop.confirmGenerate')}
          </button>
        </footer>
      </div>
    </div>
  );
}
