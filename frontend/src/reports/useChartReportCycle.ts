// The life of a chart report panel (bazi and ziwei): loading the chart's
// reports with the account's credits, polling the reports being written every
// 5 seconds, queuing a request with its placeholder, and opening a report.
// Each panel brings its own commands; only the latest load and the latest
// open count, and a stopped poll cycle's answers are dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { BaziGenerateReportSummary, DesktopBaziReportDetail, DesktopZiweiReportProgress } from '../host/types';
import {
  anyWritten,
  queuedReport,
  readProgressRound,
  REPORT_POLL_MS,
  withFinishedStatuses,
  withQueuedReport,
  type ChartReportSummary,
  type QueuedReportFields,
} from './chartReportCycle';
import { debitReportCredits, readReportEntitlements, reportCreditPrice, type ReportEntitlements } from './reportCredits';

const HOST_REQUIRED = 'ziweiDesktop.desktopHostRequired';

/** A chart's reports and the account's credits, as one load answers them. */
export interface ReportListing {
  reports: ChartReportSummary[];
  rights: unknown;
  /** Whatever else the panel keeps of the answer; runs only for the latest load. */
  keep?: () => void;
}

export interface ChartReportCycleOptions<Item extends { reportId: number }> {
  /** A new value (another record, sign-in state, language) starts the panel afresh and loads again. */
  loadKey: string;
  /** Lists the reports and credits; null while the panel may not ask (signed out, say). */
  fetchReports: (() => Promise<ReportListing | undefined>) | null;
  loadFailureText: (failure: unknown) => string;
  /** What the panel resets of its own when it starts afresh; runs while rendering. */
  onRestart: () => void;
  /** The reports being written, as a key: a new set starts a new poll cycle. */
  watchKey: (reports: readonly ChartReportSummary[]) => string;
  /** The progress questions a watch key names. */
  watched: (key: string) => readonly Item[];
  /** Besides a new watch key, what starts a new poll cycle (what the questions carry). */
  cycleKey: string;
  askProgress: (item: Item) => Promise<DesktopZiweiReportProgress | undefined>;
  /** The one notice of a poll in which reports got written. */
  readyText: string;
  /** Whether such a poll also lists the reports again (once). */
  reloadWhenReady: boolean;
  onNotify: (text: string) => void;
}

export interface QueuedRequest extends QueuedReportFields {
  send: () => Promise<BaziGenerateReportSummary | undefined>;
  failureText: (failure: unknown) => string;
}

export function useChartReportCycle<Item extends { reportId: number }>(options: ChartReportCycleOptions<Item>) {
  const { loadKey, cycleKey } = options;
  const remote = options.fetchReports !== null;
  const { t } = useTranslation();

  // The latest options, so the load and poll cycles never restart for a new closure.
  const latest = useRef(options);
  useEffect(() => {
    latest.current = options;
  });

  const [reports, setReports] = useState<ChartReportSummary[]>([]);
  const [entitlements, setEntitlements] = useState<ReportEntitlements | null>(null);
  const [loading, setLoading] = useState(false);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [submitting, setSubmitting] = useState<ReadonlySet<string>>(new Set());
  const [progress, setProgress] = useState<Readonly<Record<number, number>>>({});
  const [openReport, setOpenReport] = useState<DesktopBaziReportDetail | null>(null);
  const [opening, setOpening] = useState(false);
  const [openError, setOpenError] = useState<string | null>(null);

  // Only the latest load's answers count; an older one arriving late is dropped.
  const loadSequence = useRef(0);
  const loadTicket = useCallback(() => {
    const sequence = loadSequence.current;
    return () => sequence === loadSequence.current;
  }, []);
  const startLoad = useCallback(() => {
    const sequence = ++loadSequence.current;
    const { fetchReports, loadFailureText } = latest.current;
    if (!fetchReports) return;
    const current = () => sequence === loadSequence.current;
    fetchReports().then(
      (listing) => {
        if (!current()) return;
        if (listing === undefined) setLoadError(t(HOST_REQUIRED));
        else {
          setEntitlements(readReportEntitlements(listing.rights));
          setReports(listing.reports);
          listing.keep?.();
        }
        setLoading(false);
      },
      (failure: unknown) => {
        if (!current()) return;
        setLoadError(loadFailureText(failure));
        setLoading(false);
      },
    );
  }, [t]);

  const reload = useCallback(
    (indicator: boolean) => {
      if (!latest.current.fetchReports) return;
      if (indicator) setLoading(true);
      setLoadError(null);
      startLoad();
    },
    [startLoad],
  );

  const [seenLoadKey, setSeenLoadKey] = useState<string | null>(null);
  if (seenLoadKey !== loadKey) {
    setSeenLoadKey(loadKey);
    setOpenReport(null);
    setOpenError(null);
    setProgress({});
    setLoadError(null);
    setLoading(remote);
    if (!remote) {
      setReports([]);
      setEntitlements(null);
    }
    options.onRestart();
  }
  useEffect(() => {
    startLoad();
  }, [loadKey, startLoad]);

  // Polling follows the reports being written; a new set starts a new cycle.
  const watchKey = options.watchKey(reports);
  useEffect(() => {
    const items = latest.current.watched(watchKey);
    if (items.length === 0) return undefined;
    const ids = items.map((item) => item.reportId);
    let active = true;
    let running = false;
    const poll = async () => {
      if (running || !active) return;
      running = true;
      try {
        const answers = await Promise.allSettled(items.map((item) => latest.current.askProgress(item)));
        if (!active) return;
        const round = readProgressRound(ids, answers);
        if (Object.keys(round.percentages).length > 0) setProgress((current) => ({ ...current, ...round.percentages }));
        if (round.finished.size > 0) setReports((current) => withFinishedStatuses(current, round.finished));
        if (anyWritten(round)) {
          const { onNotify, readyText, reloadWhenReady } = latest.current;
          onNotify(readyText);
          if (reloadWhenReady) reload(false);
        }
      } finally {
        running = false;
      }
    };
    void poll();
    const timer = window.setInterval(() => void poll(), REPORT_POLL_MS);
    return () => {
      active = false;
      window.clearInterval(timer);
    };
  }, [watchKey, cycleKey, reload]);

  const queueReport = async (request: QueuedRequest) => {
    const { reportType } = request;
    setSubmitting((current) => new Set(current).add(reportType));
    const { onNotify } = latest.current;
    try {
      const answer = await request.send();
      if (answer === undefined) onNotify(t(HOST_REQUIRED));
      else {
        const placeholder = queuedReport(request, answer);
        setReports((current) => withQueuedReport(current, placeholder));
        setProgress((current) => ({ ...current, [answer.reportId]: 0 }));
        setEntitlements((current) => (current ? debitReportCredits(current, reportCreditPrice(current, reportType)) : current));
        onNotify(t('ziweiDesktop.reportQueued'));
      }
    } catch (failure) {
      onNotify(request.failureText(failure));
    } finally {
      setSubmitting((current) => {
        const next = new Set(current);
        next.delete(reportType);
        return next;
      });
    }
  };

  // Only the latest open shows; an earlier one answering late is dropped.
  const openSequence = useRef(0);
  const openWith = async (fetch: () => Promise<DesktopBaziReportDetail | undefined>, failureText: (failure: unknown) => string) => {
    const sequence = ++openSequence.current;
    setOpening(true);
    setOpenError(null);
    try {
      const detail = await fetch();
      if (sequence !== openSequence.current) return;
      if (detail === undefined) setOpenError(t(HOST_REQUIRED));
      else setOpenReport(detail);
    } catch (failure) {
      if (sequence === openSequence.current) setOpenError(failureText(failure));
    } finally {
      if (sequence === openSequence.current) setOpening(false);
    }
  };

  return {
    reports,
    setReports,
    progress,
    entitlements,
    loading,
    loadError,
    submitting,
    openReport,
    opening,
    openError,
    closeReport: () => setOpenReport(null),
    reload,
    loadTicket,
    queueReport,
    openWith,
  };
}
