// The parts every record-based tool view is built from: header, sign-in
// panel, history panel with its filters and deletion, the result panel with
// its report states and printing, the action row and the credit confirmation.
import { useRef, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useDialogFocus } from '../shared/useDialogFocus';
import { Icon, type IconName } from '../shared/Icon';
import { usePrintShortcut } from '../shared/usePrintShortcut';
import { formatToolTime, STATUS_FILTER_VALUES, statusLabel, type ToolRecordBase } from './recordRules';
import { ReportContentRenderer } from './ReportContentRenderer';
import { ToolHeader } from './ToolHeader';
import type { ToolRecordsState } from './useToolRecords';

export { ToolHeader };

/** The printing of a tool report: the shell's print shortcut under its report name. */
export const useReportPrintShortcut = usePrintShortcut;

/** The keys of one view's texts in the shared parts. */
export interface ToolViewTexts {
  statusPrefix: string;
  cloudArchive: string;
  historyTitle: string;
  newReading: string;
  search: string;
  statusFilter: string;
  allStatuses: string;
  startDate: string;
  endDate: string;
  selectedCount: string;
  delete: string;
  loadingHistory: string;
  noMatch: string;
  emptyHistory: string;
  selectRecord: string;
  loadMore: string;
  loadingMore: string;
  backToCompose: string;
  analysisEyebrow: string;
  resultTitle: string;
  loadingReport: string;
  savedTitle: string;
  savedHint: string;
  generate: string;
  generating: string;
  estimatedAt: string;
  generatingHint: string;
  generateFailed: string;
  failedHint: string;
  retry: string;
  confirmTitle: string;
  confirmDescription: string;
  insufficient: string;
  cancel: string;
  priceLoading: string;
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any
type AnyTool = ToolRecordsState<any, any>;

export function ToolSignIn(props: { mark: ReactNode; title: string; description: string; onRequireAuth: () => void }) {
  const { t } = useTranslation();
  return (
    <section className="tool-sign-in">
      <span className="tool-mark" aria-hidden="true">
        {props.mark}
      </span>
      <h2>{props.title}</h2>
      <p>{props.description}</p>
      <button type="button" className="tool-primary" onClick={props.onRequireAuth}>
        {t('lingji.signIn')}
      </button>
    </section>
  );
}

export function ErrorLine({ text, className = 'tool-error' }: { text: string; className?: string }) {
  if (!text) return null;
  return (
    <p className={className} role="alert">
      <Icon name="more" size={14} />
      <span>{text}</span>
    </p>
  );
}

export function SyncNote({ title, description }: { title: string; description: string }) {
  return (
    <aside className="tool-sync-note">
      <Icon name="cloud" />
      <div>
        <strong>{title}</strong>
        <p>{description}</p>
      </div>
    </aside>
  );
}

export function StatusBadge({ prefix, status }: { prefix: string; status: number }) {
  const { t } = useTranslation();
  const label = statusLabel(status);
  return (
    <span className="tool-status" data-status={label}>
      {t(`${prefix}${label}`)}
    </span>
  );
}

/**
 * A history's date range. An empty date field names itself: the engine would
 * draw today's date in grey, which reads as a filter already set.
 */
export function ToolDateRange(props: { startLabel: string; endLabel: string; startDate: string; endDate: string; onChange: (range: { startDate?: string; endDate?: string }) => void }) {
  const { startDate, endDate, onChange } = props;
  return (
    <div className="tool-date-range">
      <span className="tool-date" data-empty={startDate === '' || undefined}>
        <input type="date" name="start-date" aria-label={props.startLabel} max={endDate || undefined} value={startDate} onChange={(event) => onChange({ startDate: event.target.value })} />
        <span aria-hidden="true">{props.startLabel}</span>
      </span>
      <span>—</span>
      <span className="tool-date" data-empty={endDate === '' || undefined}>
        <input type="date" name="end-date" aria-label={props.endLabel} min={startDate || undefined} value={endDate} onChange={(event) => onChange({ endDate: event.target.value })} />
        <span aria-hidden="true">{props.endLabel}</span>
      </span>
    </div>
  );
}

export function ToolHistoryPanel<R extends ToolRecordBase>(props: {
  tool: AnyTool;
  texts: ToolViewTexts;
  locale: string;
  onNewReading: () => void;
  onOpen: (record: R) => void;
  rowContent: (record: R) => ReactNode;
  extraFilters?: ReactNode;
}) {
  const { t } = useTranslation();
  const { tool, texts, locale } = props;
  const filters = tool.filters;
  const visible = tool.visible as R[];
  const setFilter = (patch: Partial<typeof filters>) => tool.setFilters({ ...filters, ...patch });
  const emptyText = tool.busy === 'history' && tool.history.length === 0 ? texts.loadingHistory : tool.history.length > 0 ? texts.noMatch : texts.emptyHistory;
  return (
    <aside className="tool-history">
      <div className="tool-history-head">
        <div>
          <small>{t(texts.cloudArchive)}</small>
          <h2>{t(texts.historyTitle)}</h2>
        </div>
        <button type="button" className="tool-icon-button tool-new-reading" aria-label={t(texts.newReading)} title={t(texts.newReading)} onClick={props.onNewReading}>
          <Icon name="plus" />
        </button>
      </div>
      <label className="tool-search">
        <Icon name="search" size={15} />
        <input type="search" name="history-search" aria-label={t(texts.search)} placeholder={t(texts.search)} value={filters.query} onChange={(event) => setFilter({ query: event.target.value })} />
      </label>
      <div className="tool-filters">
        {props.extraFilters}
        <select name="status-filter" aria-label={t(texts.statusFilter)} value={String(filters.status)} onChange={(event) => setFilter({ status: event.target.value === 'all' ? 'all' : Number(event.target.value) })}>
          <option value="all">{t(texts.allStatuses)}</option>
          {STATUS_FILTER_VALUES.map((value) => (
            <option key={value} value={value}>
              {t(`${texts.statusPrefix}${statusLabel(value)}`)}
            </option>
          ))}
        </select>
        <ToolDateRange startLabel={t(texts.startDate)} endLabel={t(texts.endDate)} startDate={filters.startDate} endDate={filters.endDate} onChange={setFilter} />
      </div>
      {tool.selection.size > 0 ? (
        <div className="tool-selection-bar">
          <span>{t(texts.selectedCount, { count: tool.selection.size })}</span>
          <button type="button" className="tool-delete" disabled={tool.busy === 'delete'} onClick={tool.removeSelected}>
            <Icon name="trash" size={15} />
            <span>{t(texts.delete)}</span>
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
            <li key={record.id} className="tool-history-row" data-id={record.id} data-status={statusLabel(record.status)} aria-current={tool.current?.id === record.id ? 'true' : undefined}>
              <input
                type="checkbox"
                aria-label={t(texts.selectRecord)}
                checked={tool.selection.has(record.id)}
                disabled={record.status === 1}
                onChange={() => tool.toggleSelected(record.id)}
              />
              <button type="button" className="tool-history-open" onClick={() => props.onOpen(record)}>
                {props.rowContent(record)}
                <span className="tool-history-meta">
                  <time>{formatToolTime(record.createdAt, locale)}</time>
                  <StatusBadge prefix={texts.statusPrefix} status={record.status} />
                </span>
              </button>
            </li>
          ))
        )}
      </ul>
      {tool.hasMore ? (
        <button type="button" className="tool-load-more" disabled={tool.busy === 'load-more'} onClick={tool.loadMore}>
          {t(tool.busy === 'load-more' ? texts.loadingMore : texts.loadMore)}
        </button>
      ) : null}
    </aside>
  );
}

/** The save and generate buttons with the price line under the second. */
export function ToolActions(props: {
  tool: AnyTool;
  saveLabel: string;
  savingLabel: string;
  generateLabel: string;
  generatingLabel: string;
  priceKey: string;
  priceLoadingKey: string;
  disabled?: boolean;
  /** The generate button's icon; sparkles unless the view names another. */
  generateIcon?: IconName;
  onSave: () => void;
  onGenerate: () => void;
}) {
  const { t } = useTranslation();
  const { tool } = props;
  const blocked = tool.busy != null || props.disabled === true;
  return (
    <div className="tool-actions">
      <button type="button" className="tool-save" disabled={blocked} onClick={props.onSave}>
        <Icon name="save" />
        <span>{t(tool.busy === 'save' ? props.savingLabel : props.saveLabel)}</span>
      </button>
      <div className="tool-generate-block">
        <button type="button" className="tool-primary tool-generate" disabled={blocked} onClick={props.onGenerate}>
          <Icon name={props.generateIcon ?? 'sparkles'} />
          <span>{t(tool.busy === 'generate' ? props.generatingLabel : props.generateLabel)}</span>
        </button>
        <small className="tool-price">{tool.price == null ? t(props.priceLoadingKey) : t(props.priceKey, { amount: tool.price, count: tool.price })}</small>
      </div>
    </div>
  );
}

/** The result panel of the current record: toolbar, the view's source card, the report by status. */
export function ToolResult<R extends ToolRecordBase>(props: {
  tool: AnyTool;
  record: R;
  texts: ToolViewTexts;
  reportType: string;
  locale: string;
  sourceCard: ReactNode;
  analysis?: ReactNode;
  /** The view's analysis draws the report itself (the matching views). */
  analysisHasReport?: boolean;
  onNewReading: () => void;
  onReopen: () => void;
  onNotify: (text: string) => void;
}) {
  const { t } = useTranslation();
  const { tool, record, texts } = props;
  const done = record.status === 2;
  const print = useReportPrintShortcut(`${props.reportType}-report`, done, () => props.onNotify(t('canvas.printFailed')));
  const hasAnswer = record.answerContent != null && record.answerContent !== '';
  let body: ReactNode;
  if (tool.busy === 'open') {
    body = <p className="tool-result-loading">{t(texts.loadingReport)}</p>;
  } else if (record.status === 0) {
    body = (
      <div className="tool-result-state" data-state="saved">
        <Icon name="save" />
        <strong>{t(texts.savedTitle)}</strong>
        <p>{t(texts.savedHint)}</p>
        <button type="button" className="tool-primary tool-result-generate" data-focus-next disabled={tool.busy != null} onClick={() => tool.generate(record)}>
          {t(texts.generate)}
        </button>
      </div>
    );
  } else if (record.status === 1) {
    body = (
      <div className="tool-result-state" data-state="generating">
        <span className="tool-spinner" aria-hidden="true" />
        <strong>{t(texts.generating)}</strong>
        <p>{record.estimatedEndTime ? t(texts.estimatedAt, { time: formatToolTime(record.estimatedEndTime, props.locale) }) : t(texts.generatingHint)}</p>
      </div>
    );
  } else if (record.status === -1) {
    body = (
      <div className="tool-result-state" data-state="failed">
        <strong>{t(texts.generateFailed)}</strong>
        <p>{t(texts.failedHint)}</p>
        <button type="button" className="tool-primary tool-result-retry" data-focus-next disabled={tool.busy != null} onClick={() => tool.generate(record)}>
          {t(texts.retry)}
        </button>
      </div>
    );
  } else if (!hasAnswer && props.analysis == null) {
    body = (
      <div className="tool-result-state" data-state="loading">
        <p>{t(texts.loadingReport)}</p>
        <button type="button" className="tool-result-reopen" onClick={props.onReopen}>
          {t(texts.retry)}
        </button>
      </div>
    );
  } else {
    body = (
      <div className="tool-report" data-state="completed">
        {props.analysis}
        {hasAnswer && !props.analysisHasReport ? <ReportContentRenderer content={record.answerContent} reportType={props.reportType} /> : null}
      </div>
    );
  }
  return (
    <section className="dream-result tool-result" data-record={record.id} data-status={statusLabel(record.status)}>
      <div className="dream-result-toolbar">
        <button type="button" className="tool-back-to-compose" onClick={tool.backToCompose}>
          <Icon name="back" />
          <span>{t(texts.backToCompose)}</span>
        </button>
        <button type="button" className="tool-result-new" onClick={props.onNewReading}>
          <Icon name="plus" />
          <span>{t(texts.newReading)}</span>
        </button>
        {done ? (
          <button type="button" className="tool-print" onClick={print}>
            <Icon name="download" />
            <span>{t('ziweiDesktop.printReport')}</span>
          </button>
        ) : null}
      </div>
      {props.sourceCard}
      <div className="tool-analysis">
        <small>{t(texts.analysisEyebrow)}</small>
        <h2>{t(texts.resultTitle)}</h2>
        {body}
        <ErrorLine text={tool.error} />
      </div>
    </section>
  );
}

/** The credit confirmation before a report is asked for. */
export function ToolConfirmDialog(props: { tool: AnyTool; texts: ToolViewTexts; mark: ReactNode; dialogId: string }) {
  // Mounted only while open: the focus moves in as it opens and back as it closes.
  return props.tool.confirmTarget != null ? <ToolConfirmBox {...props} /> : null;
}

function ToolConfirmBox(props: { tool: AnyTool; texts: ToolViewTexts; mark: ReactNode; dialogId: string }) {
  const { t } = useTranslation();
  const { tool, texts } = props;
  const ref = useRef<HTMLDivElement>(null);
  useDialogFocus(ref, tool.cancelConfirm);
  const known = tool.price != null && tool.balance != null;
  return (
    <div className="tool-confirm-backdrop">
      <div className="tool-confirm" role="dialog" aria-modal="true" aria-labelledby={`${props.dialogId}-title`} id={props.dialogId} ref={ref}>
        <span className="tool-mark" aria-hidden="true">
          {props.mark}
        </span>
        <h3 id={`${props.dialogId}-title`}>{t(texts.confirmTitle)}</h3>
        <p>{t(texts.confirmDescription)}</p>
        <p className="tool-confirm-price">{known ? t('ziweiDesktop.creditExact', { amount: tool.price, balance: tool.balance, count: tool.price }) : t(texts.priceLoading)}</p>
        {tool.short ? (
          <p className="tool-confirm-short" role="alert">
            {t(texts.insufficient)}
          </p>
        ) : null}
        <div className="tool-confirm-actions">
          <button type="button" className="tool-confirm-cancel" onClick={tool.cancelConfirm}>
            {t(texts.cancel)}
          </button>
          <button type="button" className="tool-primary tool-confirm-go" disabled={tool.short || tool.price == null || tool.busy != null} onClick={tool.confirm}>
            {t('ziweiDesktop.confirmGenerate')}
          </button>
        </div>
      </div>
    </div>
  );
}

/** The compose intro: the tool's glyph, eyebrow, title and hint. */
export function ToolIntro(props: { glyph: ReactNode; eyebrow: string; title: string; hint: string }) {
  return (
    <div className="tool-intro">
      <span className="tool-glyph">{props.glyph}</span>
      <div>
        <small>{props.eyebrow}</small>
        <h2>{props.title}</h2>
        <p>{props.hint}</p>
      </div>
    </div>
  );
}

/** The end of every compose form: the error line, the two actions and the sync note. */
export function ToolComposeFooter(props: Parameters<typeof ToolActions>[0] & { syncTitle: string; syncDescription: string }) {
  const { syncTitle, syncDescription, ...actions } = props;
  return (
    <>
      <ErrorLine text={props.tool.error} />
      <ToolActions {...actions} />
      <SyncNote title={syncTitle} description={syncDescription} />
    </>
  );
}

export interface ToolRecordViewProps<R extends ToolRecordBase> {
  toolId: string;
  className: string;
  glyph: ReactNode;
  headerMark: ReactNode;
  eyebrow: string;
  title: string;
  description: string;
  signedOutDescription: string;
  signInTitle: string;
  signInDescription: string;
  hasSession: boolean;
  locale: string;
  tool: AnyTool;
  texts: ToolViewTexts;
  /** The result panel's texts for a record, where they depend on it. */
  resultTexts?: (record: R) => ToolViewTexts;
  reportType: string;
  dialogId: string;
  onBack: () => void;
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onNewReading: () => void;
  onOpen: (record: R) => void;
  rowContent: (record: R) => ReactNode;
  extraFilters?: ReactNode;
  /** The source card's own lines between its status header and its time. */
  sourceLines: (record: R) => ReactNode;
  analysis?: (record: R) => ReactNode;
  analysisHasReport?: boolean;
  compose: ReactNode;
}

/** A whole record-based tool view: header, sign-in panel or history beside the form or result, and the confirmation. */
export function ToolRecordView<R extends ToolRecordBase>(props: ToolRecordViewProps<R>) {
  const header = (description: string) => (
    <ToolHeader eyebrow={props.eyebrow} title={props.title} description={description} mark={props.headerMark} onBack={props.onBack} />
  );
  const className = `lingji-workspace dream-workspace ${props.className}`;
  if (!props.hasSession) {
    return (
      <div className={className} data-tool={props.toolId}>
        {header(props.signedOutDescription)}
        <ToolSignIn mark={props.headerMark} title={props.signInTitle} description={props.signInDescription} onRequireAuth={props.onRequireAuth} />
      </div>
    );
  }
  const current = props.tool.current as R | null;
  return (
    <div className={className} data-tool={props.toolId}>
      {header(props.description)}
      <div className="tool-body">
        <ToolHistoryPanel<R>
          tool={props.tool}
          texts={props.texts}
          locale={props.locale}
          onNewReading={props.onNewReading}
          onOpen={props.onOpen}
          rowContent={props.rowContent}
          extraFilters={props.extraFilters}
        />
        <main className="tool-main">
          {current ? (
            <ToolResult
              tool={props.tool}
              record={current}
              texts={props.resultTexts?.(current) ?? props.texts}
              reportType={props.reportType}
              locale={props.locale}
              onNewReading={props.onNewReading}
              onReopen={() => props.onOpen(current)}
              onNotify={props.onNotify}
              analysis={props.analysis?.(current)}
              analysisHasReport={props.analysisHasReport}
              sourceCard={
                <article className="dream-source-card">
                  <header>
                    <span className="tool-glyph">{props.glyph}</span>
                    <StatusBadge prefix={props.texts.statusPrefix} status={current.status} />
                  </header>
                  {props.sourceLines(current)}
                  <footer>
                    <Icon name="calendar" size={14} />
                    <time>{formatToolTime(current.createdAt, props.locale)}</time>
                  </footer>
                </article>
              }
            />
          ) : (
            <section className="tool-compose">{props.compose}</section>
          )}
        </main>
      </div>
      <ToolConfirmDialog tool={props.tool} texts={props.texts} mark={props.glyph} dialogId={props.dialogId} />
    </div>
  );
}
