import { memo, type RefObject } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChartRecord } from '../bazi/engine';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import { formatRecordUpdated, RECORD_CATEGORIES, recordCategoryKey, type LibrarySource, type RecordView } from '../bazi/records';

export type ChartSystem = 'bazi' | 'ziwei';

export interface RecordSidebarProps {
  activeCategory: string;
  activeSystem: ChartSystem;
  activeView: RecordView;
  allRecordCount: number;
  canLoadMore: boolean;
  hasSession: boolean;
  isLoadingMore: boolean;
  onAddRecord: () => void;
  onCategoryChange: (category: string) => void;
  onLoadMore: () => void;
  onQueryChange: (query: string) => void;
  onSelectRecord: (id: string) => void;
  onSystemChange: (system: ChartSystem) => void;
  onViewChange: (view: RecordView) => void;
  query: string;
  recordSource: LibrarySource;
  /** The visible list. */
  records: readonly ChartRecord[];
  searchInputRef: RefObject<HTMLInputElement | null>;
  selectedRecordId: string;
  /** The clock the cards' update times are told against. */
  now: number;
}

const VIEWS: readonly RecordView[] = ['all', 'recent', 'pending'];
const SYSTEMS: readonly { id: ChartSystem; icon: 'workspace' | 'ziwei' }[] = [
  { id: 'bazi', icon: 'workspace' },
  { id: 'ziwei', icon: 'ziwei' },
];

export interface RecordCardProps {
  active: boolean;
  now: number;
  onSelect: (id: string) => void;
  record: ChartRecord;
}

export const RecordCard = memo(function RecordCard({ active, now, onSelect, record }: RecordCardProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  return (
    <button type="button" className="record-card" aria-pressed={active} data-record-id={record.id} onClick={() => onSelect(record.id)}>
      <span className="record-avatar" aria-hidden="true">
        {record.name.charAt(0)}
      </span>
      <span className="record-copy">
        <span className="record-title-row">
          <strong>{record.name}</strong>
          <span>{formatRecordUpdated(record.updatedAt, language, now)}</span>
        </span>
        <span className="record-meta">
          {t(record.gender === '女' ? 'gender.female' : 'gender.male')} · {record.birthDate.slice(0, 10)}
        </span>
        <span className="record-tag-row">
          <span className={`record-state state-${record.status}`}>{t(`record.status.${record.status}`)}</span>
          {record.isDefault && <span className="record-tag">{t('record.self')}</span>}
          {record.tags.slice(0, 2).map((tag, index) => (
            <span key={`${index}-${tag}`} className="record-tag">
              {tag}
            </span>
          ))}
        </span>
      </span>
      <Icon name="chevron" size={14} className="record-chevron" />
    </button>
  );
});

/** The record categories as the options of a select, in menu order. */
export function CategoryOptions() {
  const { t } = useTranslation();
  return RECORD_CATEGORIES.map((category) => (
    <option key={category} value={category}>
      {t(recordCategoryKey(category) ?? category)}
    </option>
  ));
}

function sourceLabel(source: LibrarySource, hasSession: boolean): string {
  if (source === 'server') return 'record.serverData';
  if (source === 'loading') return 'record.syncing';
  return hasSession ? 'record.serverData' : 'record.sourceSignedOut';
}

export function RecordSidebar({ searchInputRef, ...props }: RecordSidebarProps) {
  const { t } = useTranslation();
  const searching = props.query.trim() !== '';
  const emptyText = searching ? 'record.empty' : props.hasSession ? 'record.emptyLibrary' : 'record.sidebarSignedOut';
  return (
    <aside className="record-sidebar">
      <header className="sidebar-heading">
        <div>
          <p className="eyebrow">{t('record.eyebrow').toLocaleUpperCase()}</p>
          <h2>{t('record.title')}</h2>
        </div>
        <button
          type="button"
          className="icon-button elevated"
          aria-label={t('record.new')}
          title={t('record.newTitle')}
          onClick={props.onAddRecord}
        >
          <Icon name="plus" size={17} />
        </button>
      </header>

      <div className="metaphysics-system-switch" role="group" aria-label={t('record.systemAria')}>
        {SYSTEMS.map((system) => (
          <button
            key={system.id}
            type="button"
            data-system={system.id}
            aria-pressed={props.activeSystem === system.id}
            onClick={() => props.onSystemChange(system.id)}
          >
            <Icon name={system.icon} size={15} />
            {t(`record.system.${system.id}`)}
          </button>
        ))}
      </div>

      <label className="search-field">
        <Icon name="search" size={16} />
        <span className="visually-hidden">{t('record.search')}</span>
        <input
          ref={searchInputRef}
          type="search"
          value={props.query}
          placeholder={t('record.searchPlaceholder')}
          onChange={(event) => props.onQueryChange(event.target.value)}
        />
        <kbd>Ctrl K</kbd>
      </label>

      <div className="sidebar-filter-row">
        {VIEWS.map((view) => (
          <button
            key={view}
            type="button"
            className={props.activeView === view ? 'filter-pill active' : 'filter-pill'}
            data-view={view}
            aria-pressed={props.activeView === view}
            onClick={() => props.onViewChange(view)}
          >
            {t(`record.${view}`)}
          </button>
        ))}
        <label className={props.activeCategory === 'default' ? 'filter-more' : 'filter-more active'} title={t('record.moreFilters')}>
          <Icon name="sliders" size={14} />
          <span className="visually-hidden">{t('record.categoryFilter')}</span>
          <select
            aria-label={t('record.categoryFilter')}
            value={props.activeCategory}
            onChange={(event) => props.onCategoryChange(event.target.value)}
          >
            <CategoryOptions />
          </select>
        </label>
      </div>

      <div className="record-list">
        {props.records.length > 0 && (
          <div className="record-list-items" role="list">
            {props.records.map((record) => (
              <div key={record.id} role="listitem">
                <RecordCard active={record.id === props.selectedRecordId} now={props.now} onSelect={props.onSelectRecord} record={record} />
              </div>
            ))}
          </div>
        )}
        {props.records.length === 0 && (
          <div className="empty-records">
            <p>{t(emptyText)}</p>
            {searching && (
              <button type="button" className="text-button" onClick={() => props.onQueryChange('')}>
                {t('record.clearSearch')}
              </button>
            )}
          </div>
        )}
        {props.canLoadMore && (
          <button type="button" className="record-load-more" disabled={props.isLoadingMore} onClick={props.onLoadMore}>
            {t(props.isLoadingMore ? 'record.loadingMore' : 'record.loadMore')}
          </button>
        )}
      </div>

      <footer className="sidebar-foot">
        <span>{t('record.count', { count: props.allRecordCount })}</span>
        <span>
          <i className={`source-${props.recordSource}`} />
          {t(sourceLabel(props.recordSource, props.hasSession))}
        </span>
      </footer>
    </aside>
  );
}
