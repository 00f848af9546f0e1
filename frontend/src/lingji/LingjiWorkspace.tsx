// The life-reading hub: the catalogue of tools by category and search, and
// the one tool view open in its place. Tools of other workspaces hand over.
import { lazy, Suspense, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChartRecord } from '../bazi/engine';
import type { LibrarySource } from '../bazi/records';
import type { FrameWorkspaceProps } from '../shared/workspace';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import { ModuleBoundary } from '../shared/ModuleBoundary';
import {
  categoryCount,
  categoryNameKey,
  connectedCount,
  filterTools,
  needsSelectedRecord,
  openAction,
  TOOL_CATALOGUE,
  TOOL_CATEGORIES,
  toolDescriptionKey,
  toolNameKey,
  type CategoryFilter,
  type ToolEntry,
} from './catalogue';
import { ToolHeader } from './ToolHeader';

const DreamView = lazy(() => import('./DreamView'));
const HaomaView = lazy(() => import('./HaomaView'));
const QimingView = lazy(() => import('./QimingView'));
const HehunView = lazy(() => import('./HehunView'));
const HehuoView = lazy(() => import('./HehuoView'));
const BiometricWorkspace = lazy(() => import('./biometric/BiometricWorkspace'));
const TaohuaView = lazy(() => import('./TaohuaView'));
const KlineView = lazy(() => import('./KlineView'));
const ChengguView = lazy(() => import('./ChengguView'));

function ToolCard({ tool, hasSession, onOpen }: { tool: ToolEntry; hasSession: boolean; onOpen: () => void }) {
  const { t } = useTranslation();
  const planned = tool.route.kind === 'planned';
  const badge = planned ? 'planned' : tool.requiresAuth && !hasSession ? 'locked' : 'ready';
  return (
    <button type="button" className={`lingji-card${tool.featured ? ' featured' : ''}`} data-tool={tool.id} disabled={planned} onClick={onOpen}>
      <span className="lingji-card-badge" data-badge={badge}>
        {badge === 'planned' ? t('lingji.plannedBadge') : null}
        {badge === 'locked' ? (
          <>
            <Icon name="cloud" size={13} />
            {t('lingji.signIn')}
          </>
        ) : null}
        {badge === 'ready' ? (
          <>
            <Icon name="check" size={13} />
            {t('lingji.connectedBadge')}
          </>
        ) : null}
      </span>
      <span className="lingji-card-icon">
        <Icon name={tool.icon} size={22} />
      </span>
      <strong>{t(toolNameKey(tool.id))}</strong>
      <p>{t(toolDescriptionKey(tool.id))}</p>
      <span className="lingji-card-foot">
        {planned ? t('lingji.migrating') : t('lingji.open')}
        <Icon name="arrow" size={14} />
      </span>
    </button>
  );
}

/** A tool whose view is not in this build yet: its header and a clear line. */
function ComingView({ tool, onBack }: { tool: ToolEntry; onBack: () => void }) {
  const { t } = useTranslation();
  return (
    <div className="lingji-workspace dream-workspace" data-tool={tool.id} data-coming="true">
      <ToolHeader eyebrow={t(categoryNameKey(tool.category))} title={t(toolNameKey(tool.id))} description={t(toolDescriptionKey(tool.id))} mark={<Icon name={tool.icon} />} onBack={onBack} />
      <section className="tool-sign-in lingji-coming">
        <Icon name="clock" size={28} />
        <h2>{t('lingji.comingTitle')}</h2>
        <p>{t('lingji.comingDescription')}</p>
        <button type="button" className="tool-primary" onClick={onBack}>
          {t('lingji.backToCatalog')}
        </button>
      </section>
    </div>
  );
}

export default function LingjiWorkspace(props: FrameWorkspaceProps<ChartRecord, LibrarySource>) {
  const { t } = useTranslation();
  const locale = useCurrentLanguage();
  const [category, setCategory] = useState<CategoryFilter>('all');
  const [search, setSearch] = useState('');
  const [openTool, setOpenTool] = useState<ToolEntry | null>(null);

  const shown = filterTools(TOOL_CATALOGUE, category, search, t, locale);
  const back = () => setOpenTool(null);

  const open = (tool: ToolEntry) => {
    const action = openAction(tool, props.hasSession, props.selectedRecord != null);
    switch (action.kind) {
      case 'requireAuth':
        props.onRequireAuth();
        break;
      case 'createFirst':
        props.onNotify(t('record.createFirstDescription'));
        break;
      case 'navigation':
        props.onOpenNavigation(action.view);
        break;
      case 'baziReport':
        props.onOpenBaziReport(action.reportType);
        break;
      case 'view':
        setOpenTool(action.tool);
        break;
      default:
        break;
    }
  };

  // A view that needs the selected record steps aside while there is none.
  const viewShown = openTool != null && !(needsSelectedRecord(openTool.route.kind) && props.selectedRecord == null);
  if (openTool && viewShown) {
    const common = {
      hasSession: props.hasSession,
      locale,
      onBack: back,
      onNotify: props.onNotify,
      onRequireAuth: props.onRequireAuth,
      onSessionExpired: props.onSessionExpired,
    };
    const records = { records: props.records, recordSource: props.recordSource, selectedRecord: props.selectedRecord };
    let view: ReactNode;
    if (openTool.route.kind === 'jiemeng') view = <DreamView {...common} />;
    else if (openTool.route.kind === 'haoma') view = <HaomaView {...common} {...records} />;
    else if (openTool.route.kind === 'qiming') view = <QimingView {...common} {...records} />;
    else if (openTool.route.kind === 'hehun') view = <HehunView {...common} {...records} />;
    else if (openTool.route.kind === 'hehuo') view = <HehuoView {...common} {...records} />;
    else if (openTool.route.kind === 'biometric') view = <BiometricWorkspace {...common} module={openTool.route.module} records={props.records} recordSource={props.recordSource} />;
    else if (openTool.route.kind === 'taohua') view = <TaohuaView {...common} {...records} />;
    else if (openTool.route.kind === 'kline') view = <KlineView {...common} {...records} />;
    else if (openTool.route.kind === 'chenggu') view = <ChengguView hasSession={props.hasSession} onBack={back} {...records} />;
    else view = <ComingView tool={openTool} onBack={back} />;
    const loading = <p className="lingji-loading">{t('ziweiDesktop.loading')}</p>;
    return (
      <ModuleBoundary fallback={<ComingView tool={openTool} onBack={back} />}>
        <Suspense fallback={loading}>{view}</Suspense>
      </ModuleBoundary>
    );
  }

  const categoryTitle = category === 'all' ? t('lingji.allTools') : t(categoryNameKey(category));
  return (
    <div className="lingji-hub">
      <header className="lingji-hub-header">
        <div>
          <small>{t('lingji.eyebrow')}</small>
          <h1>{t('lingji.title')}</h1>
          <p>{t('lingji.description')}</p>
        </div>
        <dl className="lingji-counts">
          <div>
            <dt>{t('lingji.connected')}</dt>
            <dd>{connectedCount(TOOL_CATALOGUE)}</dd>
          </div>
          <div>
            <dt>{t('lingji.catalog')}</dt>
            <dd>{TOOL_CATALOGUE.length}</dd>
          </div>
        </dl>
      </header>
      <aside className="lingji-boundary">
        <Icon name="check" />
        <div>
          <strong>{t('lingji.boundaryTitle')}</strong>
          <p>{t('lingji.boundaryDescription')}</p>
        </div>
      </aside>
      <div className="lingji-hub-body">
        <nav className="lingji-rail" aria-label={t('lingji.intentNavigation')}>
          <h2>{t('lingji.intentNavigation')}</h2>
          <button type="button" className="lingji-chip" data-category="all" aria-pressed={category === 'all'} onClick={() => setCategory('all')}>
            <span className="lingji-chip-verb">全</span>
            <span>{t('lingji.allTools')}</span>
            <small>{TOOL_CATALOGUE.length}</small>
          </button>
          {TOOL_CATEGORIES.map((item) => (
            <button key={item.id} type="button" className="lingji-chip" data-category={item.id} aria-pressed={category === item.id} onClick={() => setCategory(item.id)}>
              <span className="lingji-chip-verb">{item.verb}</span>
              <span>{t(categoryNameKey(item.id))}</span>
              <small>{categoryCount(TOOL_CATALOGUE, item.id)}</small>
            </button>
          ))}
        </nav>
        <section className="lingji-catalogue">
          <div className="lingji-toolbar">
            <h2>{categoryTitle}</h2>
            <span className="lingji-result-count">{t('lingji.resultCount', { count: shown.length })}</span>
            <label className="tool-search">
              <Icon name="search" size={15} />
              <input type="search" name="tool-search" aria-label={t('lingji.search')} placeholder={t('lingji.search')} value={search} onChange={(event) => setSearch(event.target.value)} />
            </label>
          </div>
          {shown.length === 0 ? (
            <div className="lingji-empty">
              <strong>{t('lingji.noResults')}</strong>
              <p>{t('lingji.noResultsDescription')}</p>
              <button
                type="button"
                className="lingji-clear-search"
                onClick={() => {
                  setSearch('');
                  setCategory('all');
                }}
              >
                {t('lingji.clearSearch')}
              </button>
            </div>
          ) : (
            <div className="lingji-grid">
              {shown.map((tool) => (
                <ToolCard key={tool.id} tool={tool} hasSession={props.hasSession} onOpen={() => open(tool)} />
              ))}
            </div>
          )}
        </section>
      </div>
    </div>
  );
}
