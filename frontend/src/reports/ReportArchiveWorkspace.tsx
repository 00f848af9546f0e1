// The report archive: every report of the account across the chart, tool and
// divination families in one searchable list, with generating reports
// followed, a reader with print and chat, and a notification's report opened
// on arrival. Loaded lazily into the frame's reports slot.
import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { FrameWorkspaceProps } from '../shared/workspace';
import { LiuyaoReportDocument } from './LiuyaoReportDocument';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import { KlineReportDocument } from '../shared/KlineReportDocument';
import { SafeRichText } from '../shared/SafeRichText';
import { usePrintShortcut } from '../shared/usePrintShortcut';
import { useRovingFocus } from '../shared/useRovingFocus';
import { registerZiweiResources } from './ziweiResources';
import { ReportChatPanel } from './ReportChatPanel';
import { ReportDocument } from './ReportDocument';
import {
  ARCHIVE_FAMILIES,
  archiveItemKey,
  archiveKind,
  archiveStatusTone,
  kindsOfFamily,
  type ArchiveFamily,
  type ArchiveReportItem,
  type ArchiveReportKind,
} from './reportArchiveKinds';
import {
  archiveCounts,
  filterArchiveItems,
  formatArchiveDate,
  typeListCounts,
  type ArchiveFamilyFilter,
  type ArchiveStatusFilter,
} from './reportArchiveList';
import { useReportArchive } from './reportArchiveState';


const FAMILY_LABELS: Readonly<Record<ArchiveFamilyFilter, string>> = {
  all: 'reportArchive.all',
  bazi: 'reportArchive.bazi',
  ziwei: 'reportArchive.ziwei',
  lingji: 'reportArchive.lingji',
  divination: 'reportArchive.divination',
};

const FAMILY_GLYPHS: Readonly<Record<ArchiveFamily, string>> = { bazi: '八', ziwei: '紫', lingji: '灵', divination: '卦' };

const STATUS_FILTERS: readonly [ArchiveStatusFilter, string][] = [
  ['all', 'reportArchive.statusAll'],
  ['completed', 'reportArchive.statusCompleted'],
  ['generating', 'reportArchive.statusGenerating'],
];

const TONE_LABELS = {
  completed: 'reportArchive.statusCompleted',
  generating: 'reportArchive.statusGenerating',
  failed: 'reportArchive.statusFailed',
  none: 'reportArchive.statusNone',
} as const;

/** The reports that carry a follow-up chat. */
const CHAT_FAMILIES: ReadonlySet<ArchiveFamily> = new Set(['bazi', 'ziwei', 'divination']);

const shownIndex = (index: string) => index !== '' && index !== '0';

type ArchiveWorkspaceProps = Pick<FrameWorkspaceProps, 'hasSession' | 'initialTarget' | 'onRequireAuth' | 'onSessionExpired'>;

function Hero({ figures }: { figures: [string, string][] | null }) {
  const { t } = useTranslation();
  return (
    <header className="report-archive-hero">
      <div className="report-archive-intro">
        <span className="report-archive-mark" aria-hidden="true">
          <Icon name="reports" size={22} />
        </span>
        <div>
          <span className="eyebrow">{t('modules.reports.eyebrow')}</span>
          <h1>{t('modules.reports.title')}</h1>
          <p>{t('reportArchive.description')}</p>
        </div>
      </div>
      {figures && (
        <dl className="report-archive-metrics" aria-label={t('reportArchive.summary')}>
          {figures.map(([label, value]) => (
            <div key={label}>
              <dt>{label}</dt>
              <dd>{value}</dd>
            </div>
          ))}
        </dl>
      )}
    </header>
  );
}

function ArchiveDocument({ item, content }: { item: ArchiveReportItem; content: unknown }) {
  if (item.reportType === 'najia_liuyao') return <LiuyaoReportDocument content={content} />;
  if (item.reportType === 'palmistry' || item.reportType === 'physiognomy') {
    return <SafeRichText content={typeof content === 'string' ? content : ''} className="biometric-archive-document" />;
  }
  if (item.reportType === 'kline') return <KlineReportDocument content={content} />;
  return <ReportDocument content={content} reportType={item.reportType} />;
}

export default function ReportArchiveWorkspace(props: ArchiveWorkspaceProps) {
  const { t, i18n } = useTranslation();
  // The ziwei kind names live in the ziwei texts, added once per page.
  useMemo(() => registerZiweiResources(i18n), [i18n]);
  const language = useCurrentLanguage();
  const archive = useReportArchive(props.hasSession, language, props.initialTarget, { onSessionExpired: props.onSessionExpired });
  const { filters } = archive;
  const readerOpen = archive.opened !== null;
  const print = usePrintShortcut('archive-report', readerOpen, () => archive.setDetailError(t('canvas.printFailed')));

  // A tool whose texts are not in this build yet is named by its type.
  const kindName = useCallback((kind: ArchiveReportKind) => t(kind.labelKey, { defaultValue: kind.reportType }), [t]);
  const shown = useMemo(() => filterArchiveItems(archive.items, filters, kindName, language), [archive.items, filters, kindName, language]);
  const counts = useMemo(() => archiveCounts(archive.items, archive.metas, filters), [archive.items, archive.metas, filters]);
  const typeCounts = useMemo(() => typeListCounts(archive.metas, filters.family), [archive.metas, filters.family]);
  // Each filter group is one Tab stop; the arrow keys move inside it.
  const [familyGroup, familyKeys] = useRovingFocus('button', '[aria-pressed="true"]');
  const [typeGroup, typeKeys] = useRovingFocus('button', '[aria-pressed="true"]');
  const [statusGroup, statusKeys] = useRovingFocus('button', '[aria-pressed="true"]');

  const subject = (item: ArchiveReportItem, reader: boolean) => {
    if (item.family === 'lingji') return reader && item.title ? item.title : kindName(archiveKind(item.reportType));
    if (item.family === 'divination') return item.title ?? t('reportArchive.divinationUntitled');
    if (item.baziId === 0) return t('reportArchive.self');
    return item.baziName ?? t('reportArchive.archiveNumber', { id: item.baziId });
  };
  const detailError = archive.detailError ? (
    <p className="report-archive-detail-error" role="alert">
      {archive.detailError}
    </p>
  ) : null;
  const dateText = (item: ArchiveReportItem) => formatArchiveDate(item.createdAt, language) ?? t('reportArchive.noDate');

  if (!props.hasSession) {
    return (
      <section className="report-archive-workspace">
        <Hero figures={null} />
        <div className="report-archive-gate">
          <Icon name="cloud" size={28} />
          <h2>{t('reportArchive.signInTitle')}</h2>
          <p>{t('reportArchive.signInDescription')}</p>
          <button type="button" className="primary-button" onClick={props.onRequireAuth}>
            {t('auth.form.signIn')}
          </button>
        </div>
      </section>
    );
  }

  if (archive.opened) {
    const { item, content } = archive.opened;
    const kind = archiveKind(item.reportType);
    const who = subject(item, true);
    return (
      <section className="report-archive-workspace report-archive-reading" data-family={item.family} data-layer={kind.layer}>
        <header className="report-archive-reader-header">
          <button type="button" className="secondary-button" onClick={archive.closeReader}>
            <Icon name="back" size={16} />
            {t('reportArchive.back')}
          </button>
          <div>
            <span className="eyebrow">{t(FAMILY_LABELS[item.family])}</span>
            <h1>{kindName(kind)}</h1>
            <p>{[who, shownIndex(item.reportIndex) ? item.reportIndex : null, dateText(item)].filter(Boolean).join(' · ')}</p>
          </div>
          <button type="button" className="report-archive-print" onClick={print}>
            <Icon name="download" size={16} />
            {t('ziweiDesktop.printReport')}
          </button>
        </header>
        {detailError}
        <div className="report-archive-reader-scroll">
          <article className="report-archive-document" data-report-type={item.reportType}>
            <ArchiveDocument item={item} content={content} />
          </article>
          {CHAT_FAMILIES.has(item.family) && (
            <ReportChatPanel
              key={archiveItemKey(item)}
              refId={item.id}
              refType={item.reportType}
              title={`${who} · ${kindName(kind)}`}
              onSessionExpired={props.onSessionExpired}
            />
          )}
        </div>
      </section>
    );
  }

  const figure = (value: number) => (archive.loading ? '—' : String(value));
  const filtering = filters.search.trim() !== '' || filters.status !== 'all';
  const heading = filters.kind === 'all' ? t(FAMILY_LABELS[filters.family]) : kindName(archiveKind(filters.kind));
  const familyButton = (family: ArchiveFamilyFilter) => {
    const selected = filters.family === family;
    return (
      <button
        key={family}
        type="button"
        className={selected ? 'report-archive-family selected' : 'report-archive-family'}
        data-family={family}
        aria-pressed={selected}
        onClick={() => archive.setFamily(family)}
      >
        <span className="report-archive-family-glyph" aria-hidden="true">
          {family === 'all' ? <Icon name="reports" size={16} /> : FAMILY_GLYPHS[family]}
        </span>
        {t(FAMILY_LABELS[family])}
      </button>
    );
  };
  const typeButton = (type: 'all' | string, label: string, count: number, layer?: string) => (
    <button
      key={type}
      type="button"
      data-type={type}
      data-layer={layer}
      aria-pressed={filters.kind === type}
      className={filters.kind === type ? 'selected' : undefined}
      onClick={() => archive.setKind(type)}
    >
      <span>{label}</span>
      <span>{count}</span>
    </button>
  );
  const entry = (item: ArchiveReportItem) => {
    const kind = archiveKind(item.reportType);
    const key = archiveItemKey(item);
    const tone = archiveStatusTone(item);
    const opening = archive.openingKey === key;
    const who = subject(item, false);
    const percent = archive.percents[key] ?? 12;
    return (
      <li key={key}>
        <button
          type="button"
          data-family={item.family}
          data-layer={kind.layer}
          data-status={tone}
          data-key={key}
          data-message-target={archive.isTarget(item) ? 'true' : undefined}
          disabled={tone !== 'completed' || archive.openingKey !== null}
          onClick={() => void archive.open(item)}
        >
          <span className="report-archive-item-icon" aria-hidden="true">
            {kind.glyph}
          </span>
          <span className="report-archive-item-copy">
            <strong>
              {kindName(kind)}
              {shownIndex(item.reportIndex) && <em>{item.reportIndex}</em>}
            </strong>
            <span>
              {who} · {dateText(item)}
            </span>
            {item.title && item.title !== who && <span className="report-archive-item-title">{item.title}</span>}
          </span>
          <span className={`report-archive-item-status ${tone}`}>{t(opening ? 'reportArchive.opening' : TONE_LABELS[tone])}</span>
          {tone === 'generating' && (
            <span className="report-archive-item-progress" aria-hidden="true">
              <span style={{ width: `${percent}%` }} />
            </span>
          )}
          {tone === 'completed' && (
            <span className="report-archive-item-arrow" aria-hidden="true">
              <Icon name="arrow" size={16} />
            </span>
          )}
        </button>
      </li>
    );
  };

  let body;
  if (archive.listError) {
    body = (
      <div className="report-archive-error" role="alert">
        <p>{archive.listError}</p>
        <button type="button" onClick={() => void archive.fullLoad()}>
          {t('reportArchive.retry')}
        </button>
      </div>
    );
  } else if (archive.loading) {
    body = (
      <div className="report-archive-loading" aria-live="polite">
        <span className="report-archive-dots" aria-hidden="true">
          <i />
          <i />
          <i />
        </span>
        {t('reportArchive.loading')}
      </div>
    );
  } else if (shown.length === 0) {
    body = (
      <div className="report-archive-empty">
        <Icon name="search" size={24} />
        <h3>{t(filtering ? 'reportArchive.noMatches' : 'reportArchive.empty')}</h3>
        <p>{t(filtering ? 'reportArchive.noMatchesDescription' : 'reportArchive.emptyDescription')}</p>
      </div>
    );
  } else {
    body = (
      <>
        <div className="report-archive-result-heading">
          <h2>{heading}</h2>
          <span>{t('reportArchive.loaded', { count: shown.length, total: counts.total })}</span>
          {filtering && (
            <button type="button" className="secondary-button" onClick={archive.clearSearch}>
              {t('reportArchive.clear')}
            </button>
          )}
        </div>
        <ul className="report-archive-list">{shown.map(entry)}</ul>
        {detailError}
        <footer className="report-archive-pagination">
          {archive.canLoadMore ? (
            <button type="button" disabled={archive.loadingMore} onClick={() => void archive.loadMore()}>
              {t(archive.loadingMore ? 'reportArchive.loadingMore' : 'reportArchive.loadMore')}
            </button>
          ) : (
            <span>
              <Icon name="check" size={16} />
              {t('reportArchive.allLoaded')}
            </span>
          )}
        </footer>
      </>
    );
  }

  return (
    <section className="report-archive-workspace">
      <Hero
        figures={[
          [t('reportArchive.total'), figure(counts.total)],
          [t('reportArchive.loadedCompleted'), figure(counts.completed)],
          [t('reportArchive.generating'), figure(counts.generating)],
        ]}
      />
      <div className="report-archive-body">
        <aside className="report-archive-sidebar">
          <nav ref={familyGroup} aria-label={t('reportArchive.family')} {...familyKeys}>
            {(['all', ...ARCHIVE_FAMILIES] as const).map(familyButton)}
          </nav>
          <div
            ref={typeGroup}
            className="report-archive-type-list"
            role="group"
            aria-labelledby="report-archive-types"
            {...typeKeys}
          >
            <h3 id="report-archive-types">{t('reportArchive.reportTypes')}</h3>
            {typeButton('all', t('reportArchive.allTypes'), typeCounts.all)}
            {kindsOfFamily(filters.family).map((kind) => typeButton(kind.reportType, kindName(kind), typeCounts.byType[kind.reportType] ?? 0, kind.layer))}
          </div>
        </aside>
        <div className="report-archive-main">
          <div className="report-archive-toolbar">
            <label className="report-archive-search">
              <Icon name="search" size={16} />
              <input
                type="search"
                value={filters.search}
                placeholder={t('reportArchive.search')}
                aria-label={t('reportArchive.search')}
                onChange={(event) => archive.setSearch(event.target.value)}
              />
            </label>
            <div
              ref={statusGroup}
              className="report-archive-status"
              role="group"
              aria-label={t('reportArchive.status')}
              {...statusKeys}
            >
              {STATUS_FILTERS.map(([status, label]) => (
                <button
                  key={status}
                  type="button"
                  data-status={status}
                  aria-pressed={filters.status === status}
                  onClick={() => archive.setStatus(status)}
                >
                  {t(label)}
                </button>
              ))}
            </div>
            <button type="button" className="report-archive-refresh" disabled={archive.loading} onClick={() => void archive.fullLoad()}>
              <Icon name="history" size={16} />
              {t('reportArchive.refresh')}
            </button>
          </div>
          {archive.failed.size > 0 && !archive.listError && (
            <p className="report-archive-warning" role="status">
              {t('reportArchive.partial', { count: archive.failed.size })}
            </p>
          )}
          {body}
        </div>
      </div>
    </section>
  );
}
