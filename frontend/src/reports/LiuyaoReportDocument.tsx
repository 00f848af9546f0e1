// A divination report's JSON drawn for screen and print: texts through the
// safe rich-text renderer, facts on one line, sections for lists and objects.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { SafeRichText } from '../shared/SafeRichText';

export interface LiuyaoReportDocumentProps {
  content: unknown;
  eyebrow?: string;
  reportType?: string;
  symbol?: string;
  title?: string;
}

const MAX_DEPTH = 5;
const MAX_ITEMS = 80;
const MAX_MEMBERS = 100;
const MAX_JSON = 4000;

/** A member name as a heading: "_" to spaces, a space before a capital that follows a small letter. */
export function reportLabel(name: string): string {
  return name.replace(/_/g, ' ').replace(/([a-z])([A-Z])/g, '$1 $2').trim();
}

/** The content as a value: a text holding JSON is parsed, other text stays text; blank is nothing. */
export function reportValue(content: unknown): unknown {
  if (typeof content !== 'string') return content ?? null;
  const text = content.trim();
  if (!text) return null;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return text;
  }
}

function isEmpty(value: unknown): boolean {
  return value == null || value === '';
}

function ReportValue({ value, label, depth }: { value: unknown; label: string | null; depth: number }): ReactNode {
  if (isEmpty(value)) return null;
  if (typeof value === 'string') {
    return (
      <div className="report-text">
        {label ? <h4>{label}</h4> : null}
        <SafeRichText content={value} />
      </div>
    );
  }
  if (typeof value === 'number' || typeof value === 'boolean') {
    return (
      <p className="report-fact">
        {label ? <span className="report-fact-label">{label} </span> : null}
        <span>{String(value)}</span>
      </p>
    );
  }
  if (depth >= MAX_DEPTH) return <SafeRichText content={JSON.stringify(value).slice(0, MAX_JSON)} />;
  if (Array.isArray(value)) {
    return (
      <section className="report-section">
        {label ? <h4>{label}</h4> : null}
        {value.slice(0, MAX_ITEMS).map((item, index) => (
          <ReportValue key={index} value={item} label={null} depth={depth + 1} />
        ))}
      </section>
    );
  }
  if (typeof value === 'object') {
    const members = Object.entries(value as Record<string, unknown>)
      .filter(([, member]) => !isEmpty(member))
      .slice(0, MAX_MEMBERS);
    return (
      <section className="report-section">
        {label ? <h4>{label}</h4> : null}
        {members.map(([name, member]) => (
          <ReportValue key={name} value={member} label={reportLabel(name)} depth={depth + 1} />
        ))}
      </section>
    );
  }
  return null;
}

export function LiuyaoReportDocument({ content, eyebrow, reportType = 'najia_liuyao', symbol = '易', title }: LiuyaoReportDocumentProps) {
  const { t } = useTranslation();
  const value = reportValue(content);
  if (isEmpty(value)) {
    return (
      <article className="report-document" data-report-type={reportType}>
        <p className="report-empty">{t('workshop.cloud.reportNoContent')}</p>
      </article>
    );
  }
  return (
    <article className="report-document" data-report-type={reportType}>
      <header className="report-document-head">
        <span className="report-symbol">{symbol}</span>
        <span className="report-eyebrow">{eyebrow ?? t('workshop.cloud.reportEyebrow')}</span>
        <h3>{title ?? t('workshop.cloud.reportTitle')}</h3>
      </header>
      <ReportValue value={value} label={null} depth={0} />
      <footer className="report-document-foot">
        <strong>{t('ziweiDesktop.disclaimer')}</strong>
        <p>{t('ziweiDesktop.disclaimerDefault')}</p>
      </footer>
    </article>
  );
}
