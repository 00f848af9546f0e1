// A test page for the report chat until a report reader carries it: a
// stand-in reader of two reports with the print shortcut and the chat under
// its text. Buttons switch the report and close the reader; other listeners
// of the page count the print keys that reach them.
import { StrictMode, useState } from 'react';
import { createRoot } from 'react-dom/client';
// The workspaces' texts, as the page's start-up registers them.
import '../../src/app/texts';
import { initI18n } from '../../src/i18n/setup';
import { ReportChatPanel } from '../../src/reports/ReportChatPanel';
import { usePrintShortcut } from '../../src/reports/reportChat';
import '../../src/styles/app.css';

export interface ReportChatPageProbe {
  otherPrintKeys: number;
  sessionExpired: number;
}

const REPORTS = [
  { refId: 57, refType: 'bazi_analysis', title: '张三 · 命盘' },
  { refId: 58, refType: 'liunian_analysis', title: '张三 · 流年' },
] as const;

const probe: ReportChatPageProbe = { otherPrintKeys: 0, sessionExpired: 0 };
(window as unknown as { __page: ReportChatPageProbe }).__page = probe;
const countPrintKey = (event: KeyboardEvent) => {
  if (event.key.toLowerCase() === 'p') probe.otherPrintKeys += 1;
};
window.addEventListener('keydown', countPrintKey);
document.addEventListener('keydown', countPrintKey, true);

function Reader() {
  const [index, setIndex] = useState(0);
  const [open, setOpen] = useState(true);
  const [printFailed, setPrintFailed] = useState(false);
  const print = usePrintShortcut('bazi-report', open, () => setPrintFailed(true));
  const report = REPORTS[index] ?? REPORTS[0];
  return (
    <main>
      <nav>
        {REPORTS.map((entry, at) => (
          <button key={entry.refId} type="button" data-report={at} onClick={() => setIndex(at)}>
            {entry.title}
          </button>
        ))}
        <button type="button" data-reader-toggle onClick={() => setOpen((was) => !was)}>
          reader
        </button>
      </nav>
      {open && (
        <article className="ziwei-report-reader">
          <header className="ziwei-report-reader-header">
            <button type="button" className="ziwei-report-print" onClick={print}>
              print
            </button>
          </header>
          <p className="report-text">{report.title}</p>
          {printFailed && <p className="print-failed">print failed</p>}
          <ReportChatPanel
            refId={report.refId}
            refType={report.refType}
            title={report.title}
            onSessionExpired={() => {
              probe.sessionExpired += 1;
            }}
          />
        </article>
      )}
    </main>
  );
}

initI18n();
const root = document.getElementById('root');
if (!root) throw new Error('no root element');
createRoot(root).render(
  <StrictMode>
    <Reader />
  </StrictMode>,
);
