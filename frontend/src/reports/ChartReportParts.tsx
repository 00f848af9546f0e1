// View pieces the chart report panels (bazi and ziwei) share: the gate in
// place of the cards, and the reader of one report with printing and the
// follow-up chat.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { DesktopBaziReportDetail, DesktopBaziReportSummary } from '../host/types';
import { Icon, type IconName } from '../shared/Icon';
import { ReportChatPanel, type ReportChatVariant } from './ReportChatPanel';
import { ReportDocument } from './ReportDocument';

export function ReportGate({ icon, title, line, children }: { icon: IconName; title: string; line: string; children?: ReactNode }) {
  return (
    <div className="ziwei-report-gate">
      <Icon name={icon} size={26} />
      <h3>{title}</h3>
      <p>{line}</p>
      {children}
    </div>
  );
}

/** The gate of a signed-out panel, with its sign-in button. */
export function SignInReportGate({ title, line, onRequireAuth }: { title: string; line: string; onRequireAuth: () => void }) {
  const { t } = useTranslation();
  return (
    <ReportGate icon="cloud" title={title} line={line}>
      <button type="button" className="ziwei-report-gate-action" onClick={onRequireAuth}>
        {t('auth.form.signIn')}
      </button>
    </ReportGate>
  );
}

export interface ChartReportReaderProps {
  className: string;
  report: DesktopBaziReportDetail;
  eyebrow: string;
  heading: string;
  subline: string;
  printHint: string;
  chatTitle: string;
  chatVariant?: ReportChatVariant;
  onBack: () => void;
  onPrint: () => void;
  onSessionExpired: () => void;
}

export function ChartReportReader(props: ChartReportReaderProps) {
  const { report } = props;
  const { t } = useTranslation();
  return (
    <div className={props.className}>
      <header className="ziwei-report-reader-header">
        <button type="button" className="ziwei-report-back" aria-label={t('ziweiDesktop.backToReports')} title={t('ziweiDesktop.backToReports')} onClick={props.onBack}>
          <Icon name="back" size={16} />
        </button>
        <div className="ziwei-report-reader-title">
          <p className="eyebrow">{props.eyebrow}</p>
          <h2>{props.heading}</h2>
          <p>{props.subline}</p>
        </div>
        <button type="button" className="ziwei-report-print" title={props.printHint} onClick={props.onPrint}>
          <Icon name="download" size={16} />
          {t('ziweiDesktop.printReport')}
        </button>
      </header>
      <div className="ziwei-report-reader-scroll">
        <ReportDocument content={report.answerContent} reportType={report.reportType} />
        <ReportChatPanel
          refId={report.id}
          refType={report.reportType}
          title={props.chatTitle}
          variant={props.chatVariant}
          onSessionExpired={props.onSessionExpired}
        />
      </div>
    </div>
  );
}

export interface ReportCardActionsProps {
  /** The card's written report, or null while there is none. */
  written: DesktopBaziReportSummary | null;
  writing: boolean;
  busy: boolean;
  labels: { regenerate: string; view: string; generate: string; generating: string };
  onRequest: () => void;
  onView: (report: DesktopBaziReportSummary) => void;
}

/** A card's buttons: request (again) and, once written, read. */
export function ReportCardActions({ written, writing, busy, labels, onRequest, onView }: ReportCardActionsProps) {
  return (
    <div className="ziwei-report-card-actions">
      {written ? (
        <>
          <button type="button" className="ziwei-report-regenerate" disabled={busy} onClick={onRequest}>
            {labels.regenerate}
          </button>
          <button type="button" className="ziwei-report-view" onClick={() => onView(written)}>
            {labels.view}
          </button>
        </>
      ) : (
        <button type="button" className="ziwei-report-generate" disabled={writing || busy} onClick={onRequest}>
          {writing ? labels.generating : labels.generate}
        </button>
      )}
    </div>
  );
}
