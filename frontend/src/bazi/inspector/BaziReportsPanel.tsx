// The reports of the open bazi chart: five priced cards (four on another
// chart), a credit confirmation before each request, a poll every 5 seconds
// while any report is being written, the chart's history, and a reader with
// the structured report, printing and the follow-up chat.
import { useCallback, useEffect, useMemo, useRef, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import type { FortuneContext, RecordSource } from '../canvasTypes';
import type { ChartRecord } from '../engine/types';
import { generateBaziDailyReport, generateBaziReport, getAccountEntitlements, getBaziReport, getBaziReportProgress, listBaziReports } from '../../host/commands.generated';
import type { DesktopBaziReportSummary } from '../../host/types';
import { useCurrentLanguage } from '../../i18n/useCurrentLanguage';
import { Icon, type IconName } from '../../shared/Icon';
import { usePrintShortcut } from '../../shared/usePrintShortcut';
import {
  baziReportCards,
  baziReportChartId,
  baziReportErrorText,
  baziReportHistory,
  baziReportRequestGate,
  baziReportSnapshot,
  baziReportWatchKey,
  cardStatusKey,
  DAILY_REPORT_TYPE,
  historyStatusKey,
  matchingBaziReport,
  REPORT_SEPARATOR,
  shownBaziReportCards,
  watchedReports,
  type BaziReportCard,
  type BaziReportLayer,
} from './baziReportsModel';
import { ChartReportReader, ReportCardActions, ReportGate, SignInReportGate } from '../../reports/ChartReportParts';
import { ReportCreditConfirmDialog } from '../../reports/ReportCreditConfirmDialog';
import { reportCreatedLabel, REPORT_POLL_MS } from '../../reports/chartReportCycle';
import { reportCreditBalance, reportCreditPrice } from '../../reports/reportCredits';
import { useChartReportCycle } from '../../reports/useChartReportCycle';

export const BAZI_REPORT_POLL_MS = REPORT_POLL_MS;

export interface BaziReportsPanelProps {
  fortuneContext?: FortuneContext | null;
  hasSession: boolean;
  initialReportType?: string;
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
  record: ChartRecord;
  recordSource: RecordSource;
}

const LAYER_ICONS: Record<BaziReportLayer, IconName> = { natal: 'sparkles', dayun: 'clock', liunian: 'calendar', liuyue: 'calendar', liuri: 'calendar' };

export function BaziReportsPanel(props: BaziReportsPanelProps) {
  const { record, recordSource, fortuneContext, hasSession, initialReportType } = props;
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const chartId = baziReportChartId(record, recordSource);

  // The latest callbacks, so the commands' failure texts always reach the current ones.
  const callbacks = useRef(props);
  useEffect(() => {
    callbacks.current = props;
  });
  const errorText = useCallback(
    (failure: unknown, fallbackKey: string) => baziReportErrorText(failure, fallbackKey, t, () => callbacks.current.onSessionExpired()),
    [t],
  );

  const snapshot = useMemo(() => baziReportSnapshot(record, fortuneContext), [record, fortuneContext]);
  const cards = useMemo(() => (snapshot ? shownBaziReportCards(baziReportCards(snapshot), chartId) : []), [snapshot, chartId]);

  const [pending, setPending] = useState<BaziReportCard | null>(null);
  const cycle = useChartReportCycle({
    loadKey: `${record.id}|${hasSession}|${chartId ?? ''}|${language}`,
    fetchReports:
      hasSession && chartId !== null
        ? () =>
            Promise.all([listBaziReports({ baziId: chartId, locale: language }), getAccountEntitlements({ locale: language })]).then(([list, rights]) =>
              list === undefined || rights === undefined ? undefined : { reports: Array.isArray(list) ? list : [], rights },
            )
        : null,
    loadFailureText: (failure) => errorText(failure, 'baziReports.loadFailed'),
    onRestart: () => setPending(null),
    watchKey: baziReportWatchKey,
    watched: watchedReports,
    cycleKey: `${hasSession}|${chartId ?? ''}|${language}`,
    askProgress: (item) => getBaziReportProgress({ ...item, locale: language }),
    readyText: t('baziReports.ready'),
    reloadWhenReady: true,
    onNotify: (text) => callbacks.current.onNotify(text),
  });
  const { reports, progress, entitlements, loading, loadError, submitting, openReport, opening, openError } = cycle;

  const requestBaziReport = (card: BaziReportCard) => {
    const { onNotify, onRequireAuth } = callbacks.current;
    const gate = baziReportRequestGate(hasSession, chartId, snapshot !== null, card);
    if (gate === null) return setPending(card);
    if (!hasSession) onRequireAuth();
    onNotify(t(gate));
  };

  const confirmRequest = async () => {
    const card = pending;
    if (!card || !snapshot || chartId === null) return;
    setPending(null);
    const daily = card.type === DAILY_REPORT_TYPE;
    await cycle.queueReport({
      baziId: daily ? 0 : chartId,
      baziName: null,
      reportIndex: card.index,
      reportType: card.type,
      send: () =>
        daily
          ? generateBaziDailyReport({ input: { ganZhi: snapshot.currentLiuRi.zhu, reportDate: card.index, user: snapshot }, locale: language })
          : generateBaziReport({ input: { baziId: chartId, reportIndex: card.index, reportType: card.type, user: snapshot }, locale: language }),
      failureText: (failure) => errorText(failure, 'baziReports.generateFailed'),
    });
  };

  const openBaziReport = async (report: DesktopBaziReportSummary) => {
    if (report.status !== 2 || chartId === null) return;
    await cycle.openWith(
      () => getBaziReport({ baziId: chartId, locale: language, reportId: report.id, reportType: report.reportType }),
      (failure) => errorText(failure, 'baziReports.loadFailed'),
    );
  };

  const print = usePrintShortcut('bazi-report', openReport !== null, () => callbacks.current.onNotify(t('canvas.printFailed')));

  // The card another view asked for comes into view once the list is there.
  const targetRef = useRef<HTMLElement | null>(null);
  const scrolledFor = useRef<string | null>(null);
  useEffect(() => {
    if (loading || !initialReportType || scrolledFor.current === initialReportType || !targetRef.current) return;
    scrolledFor.current = initialReportType;
    targetRef.current.scrollIntoView?.({ block: 'nearest' });
  }, [loading, initialReportType, cards]);

  const cardTitle = (card: BaziReportCard) => `${t(`baziReports.type.${card.layer}`)}${card.context ? `${REPORT_SEPARATOR}${card.context}` : ''}`;
  const cardOfType = (type: string) => cards.find((card) => card.type === type) ?? null;

  if (openReport) {
    const card = cardOfType(openReport.reportType);
    const date = reportCreatedLabel(openReport.createdAt, language);
    return (
      <ChartReportReader
        className="bazi-reports-panel ziwei-side-content ziwei-report-reader"
        report={openReport}
        eyebrow={t('baziReports.eyebrow')}
        heading={card ? cardTitle(card) : record.name}
        subline={`${record.name}${REPORT_SEPARATOR}${date}`}
        printHint={t('baziReports.printHint')}
        chatTitle={`${record.name}${REPORT_SEPARATOR}${card ? cardTitle(card) : t('baziReports.title')}`}
        onBack={cycle.closeReport}
        onPrint={print}
        onSessionExpired={() => callbacks.current.onSessionExpired()}
      />
    );
  }

  const gate = !hasSession ? (
    <SignInReportGate title={t('baziReports.signInTitle')} line={t('baziReports.signInDesc')} onRequireAuth={() => callbacks.current.onRequireAuth()} />
  ) : chartId === null ? (
    <ReportGate icon="save" title={t('baziReports.saveTitle')} line={t('baziReports.saveDesc')} />
  ) : !snapshot ? (
    <ReportGate icon="sliders" title={t('baziReports.invalidChart')} line={t('baziReports.invalidChartDesc')} />
  ) : null;

  const history = baziReportHistory(reports, chartId);
  const pendingReport = pending ? matchingBaziReport(reports, pending, chartId) : null;

  return (
    <div className="bazi-reports-panel ziwei-side-content ziwei-reports-panel">
      <header className="ziwei-reports-heading">
        <div>
          <p className="eyebrow">{t('baziReports.eyebrow')}</p>
          <h2>{t('baziReports.title')}</h2>
          <p>{t('baziReports.description')}</p>
        </div>
        {hasSession ? (
          <button
            type="button"
            className="ziwei-reports-refresh"
            aria-label={t('ziweiDesktop.refreshReports')}
            title={t('ziweiDesktop.refreshReports')}
            disabled={loading}
            onClick={() => cycle.reload(true)}
          >
            <Icon name="history" size={16} />
          </button>
        ) : null}
      </header>
      <div className="ziwei-reports-scroll">
        {gate ??
          (loading ? (
            <p className="ziwei-panel-loading">{t('ziweiDesktop.loading')}</p>
          ) : loadError !== null ? (
            <div className="ziwei-report-error" role="alert">
              <p>{loadError}</p>
              <button type="button" onClick={() => cycle.reload(true)}>
                {t('ziweiDesktop.retry')}
              </button>
            </div>
          ) : (
            <>
              <div className="ziwei-report-cards">
                {cards.map((card) => {
                  const existing = matchingBaziReport(reports, card, chartId);
                  const status = existing?.status ?? 0;
                  const writing = existing !== null && (status === 0 || status === 1);
                  const known = existing ? progress[existing.id] : undefined;
                  const busy = submitting.has(card.type);
                  const isTarget = card.type === initialReportType;
                  return (
                    <article
                      key={card.type}
                      className="ziwei-report-card"
                      data-layer={card.layer}
                      data-status={status}
                      data-lingji-target={isTarget ? '' : undefined}
                      ref={isTarget ? (node) => void (targetRef.current = node) : undefined}
                    >
                      <div className="ziwei-report-card-head">
                        <Icon name={LAYER_ICONS[card.layer]} size={18} />
                        <div>
                          <h3>{cardTitle(card)}</h3>
                          <p className="ziwei-report-card-status">{t(cardStatusKey(status, existing !== null))}</p>
                        </div>
                        {status === 2 ? <Icon name="check" size={16} className="ziwei-report-card-done" /> : null}
                      </div>
                      <p className="ziwei-report-card-desc">{t(`baziReports.desc.${card.layer}`)}</p>
                      {entitlements ? <p className="ziwei-report-card-cost">{t('ziweiDesktop.reportCost', { amount: reportCreditPrice(entitlements, card.type), count: reportCreditPrice(entitlements, card.type) })}</p> : null}
                      {writing ? (
                        <div className="ziwei-report-progress">
                          <div
                            className="ziwei-report-progress-bar"
                            role="progressbar"
                            aria-valuemin={0}
                            aria-valuemax={100}
                            aria-valuenow={known ?? 0}
                            style={{ '--report-fill': `${known ?? 8}%` } as CSSProperties}
                          >
                            <i />
                          </div>
                          <span>{`${Math.round(known ?? 0)}%`}</span>
                        </div>
                      ) : null}
                      <ReportCardActions
                        written={status === 2 ? existing : null}
                        writing={writing}
                        busy={busy}
                        labels={{ regenerate: t('baziReports.regenerate'), view: t('baziReports.view'), generate: t('baziReports.generate'), generating: t('baziReports.generating') }}
                        onRequest={() => requestBaziReport(card)}
                        onView={(report) => void openBaziReport(report)}
                      />
                    </article>
                  );
                })}
              </div>
              <section className="bazi-report-history">
                <h3>
                  {t('baziReports.historyTitle')} <span className="bazi-report-history-count">{history.length}</span>
                </h3>
                {history.length === 0 ? (
                  <p className="ziwei-history-empty">{t('baziReports.historyEmpty')}</p>
                ) : (
                  <ul className="ziwei-report-history-list">
                    {history.map((report) => {
                      const layer = cardOfType(report.reportType)?.layer ?? 'natal';
                      const date = reportCreatedLabel(report.createdAt, language);
                      return (
                        <li key={report.id}>
                          <button type="button" data-report-id={report.id} disabled={report.status !== 2} onClick={() => void openBaziReport(report)}>
                            <span className="ziwei-report-history-icon" data-layer={layer}>
                              <Icon name={LAYER_ICONS[layer]} size={16} />
                            </span>
                            <span className="ziwei-report-history-text">
                              <strong>{`${t(`baziReports.type.${layer}`)}${REPORT_SEPARATOR}${report.reportIndex}`}</strong>
                              <small>{`${date}${REPORT_SEPARATOR}${t(historyStatusKey(report.status))}`}</small>
                            </span>
                          </button>
                        </li>
                      );
                    })}
                  </ul>
                )}
              </section>
            </>
          ))}
        {opening ? <p className="ziwei-panel-loading">{t('ziweiDesktop.loadingReport')}</p> : null}
        {openError ? <p className="ziwei-inline-error">{openError}</p> : null}
      </div>
      {pending ? (
        <ReportCreditConfirmDialog
          dialogId="bazi-report-confirm-title"
          balance={entitlements ? reportCreditBalance(entitlements) : null}
          price={entitlements ? reportCreditPrice(entitlements, pending.type) : null}
          context={cardTitle(pending)}
          scene={pendingReport?.status === 2 ? 'regenerate' : 'generate'}
          busy={submitting.has(pending.type)}
          onCancel={() => setPending(null)}
          onConfirm={() => void confirmRequest()}
        />
      ) : null}
    </div>
  );
}

export default BaziReportsPanel;
