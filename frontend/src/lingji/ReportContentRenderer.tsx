// Draws a tool record's report value: text through the safe renderer, JSON in
// a text read as structure, structure as its plain texts in reading order.
import { useTranslation } from 'react-i18next';
import { SafeRichText } from '../shared/SafeRichText';

const MAX_JSON_TEXT = 4_194_304;

/** The report value as structure when it is JSON (or JSON written in a text), else null. */
function structured(content: unknown): unknown {
  if (typeof content === 'object' && content !== null) return content;
  if (typeof content !== 'string' || content.length > MAX_JSON_TEXT) return null;
  const text = content.trim();
  if (!text.startsWith('{') && !text.startsWith('[')) return null;
  try {
    const parsed: unknown = JSON.parse(text);
    return typeof parsed === 'object' && parsed !== null ? parsed : null;
  } catch {
    return null;
  }
}

/** The texts of a structured report, as markdown-like lines: keys become headings, texts paragraphs. */
export function structuredLines(value: unknown, depth = 0, out: string[] = []): string[] {
  if (depth > 12) return out;
  if (typeof value === 'string') {
    if (value.trim()) out.push(value.trim());
  } else if (typeof value === 'number' || typeof value === 'boolean') {
    out.push(String(value));
  } else if (Array.isArray(value)) {
    for (const item of value) {
      if (typeof item === 'string' || typeof item === 'number') out.push(`- ${String(item).trim()}`);
      else structuredLines(item, depth + 1, out);
    }
  } else if (typeof value === 'object' && value !== null) {
    for (const [key, item] of Object.entries(value)) {
      if (item == null || item === '') continue;
      if (typeof item === 'object') {
        out.push(`${'#'.repeat(Math.min(6, depth + 3))} ${key}`);
        structuredLines(item, depth + 1, out);
      } else {
        out.push(`**${key}**: ${String(item).trim()}`);
      }
    }
  }
  return out;
}

export function isEmptyReport(content: unknown): boolean {
  if (content == null) return true;
  if (typeof content === 'string') return content.trim() === '';
  const value = structured(content);
  return value == null || structuredLines(value).length === 0;
}

export interface ReportContentRendererProps {
  content: unknown;
  reportType: string;
}

export function ReportContentRenderer({ content, reportType }: ReportContentRendererProps) {
  const { t } = useTranslation();
  if (isEmptyReport(content)) return <p className="tool-report-empty">{t('lingji.reportEmpty')}</p>;
  const value = structured(content);
  const text = value == null ? String(content) : structuredLines(value).join('\n\n');
  return (
    <div className="tool-report-content" data-report-type={reportType}>
      <SafeRichText content={text} />
    </div>
  );
}
