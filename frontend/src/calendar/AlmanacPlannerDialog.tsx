// The date finder: days in a range on which an activity is suitable or
// unsuitable, the activity glossary, recent queries and favourite dates.
// The search runs here; favourites and recent queries live in the host.
import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { clearAlmanacFavorites, recordAlmanacQuery, toggleAlmanacFavorite } from '../host/commands';
import type { DesktopAlmanacState } from '../host/types';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import { lookupActivity, useActivityTables, type ActivityEntry, type ActivityTable } from './activities/activityTable';
import { lunarDateLine } from './almanac';
import { defaultEndDateKey, tryParseDateKey } from './dateKeys';
import {
  almanacFavorites,
  defaultActivityKey,
  favoriteToggleId,
  findAlmanacDates,
  groupActivities,
  isFavorited,
  recentEntries,
  relativeDay,
  type AlmanacType,
  type FoundDate,
} from './planner';
import { useDialogFocus } from '../shared/useDialogFocus';
import { dateTimeFormat } from '../shared/intlFormats';

export interface AlmanacPlannerDialogProps {
  initialActivityKey?: string;
  initialTab?: 'planner' | 'favorites';
  initialType?: AlmanacType;
  referenceDateKey: string;
  state: DesktopAlmanacState;
  onClose: () => void;
  onNotify: (text: string) => void;
  onSelectDate: (dateKey: string) => void;
  onStateChange: (state: DesktopAlmanacState) => void;
}

const NO_ENTRIES: ActivityTable = [];

type SearchOutcome = { ok: true; dates: FoundDate[] } | { ok: false; message: string };

export function AlmanacPlannerDialog({
  initialActivityKey = '',
  initialTab = 'planner',
  initialType = 0,
  referenceDateKey,
  state,
  onClose,
  onNotify,
  onSelectDate,
  onStateChange,
}: AlmanacPlannerDialogProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const tables = useActivityTables(language);
  const dialogRef = useRef<HTMLElement>(null);
  useDialogFocus(dialogRef, onClose, (root) => root.querySelector<HTMLElement>('.almanac-planner-close'));

  const [tab, setTab] = useState(initialTab);
  const [type, setType] = useState<AlmanacType>(initialType);
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState('');
  const [selectedKey, setSelectedKey] = useState(initialActivityKey);
  const [startKey, setStartKey] = useState(referenceDateKey);
  const [endKey, setEndKey] = useState(() => defaultEndDateKey(referenceDateKey));
  const [weekendOnly, setWeekendOnly] = useState(false);
  const pendingRef = useRef('');
  const [pending, setPending] = useState('');
  const [confirmClear, setConfirmClear] = useState(false);

  const table = tables?.table ?? NO_ENTRIES;
  const activityKey = tables ? defaultActivityKey(selectedKey, table, state, type) : selectedKey;
  const entry = lookupActivity(tables, activityKey);
  const lookup = (key: string) => lookupActivity(tables, key);
  const groups = useMemo(() => groupActivities(table, language, search), [table, language, search]);
  const shownGroups = category === '' ? groups : groups.filter((group) => group.category === category);
  const categories = useMemo(() => [...new Set(table.map((item) => item.category))], [table]);
  const recent = recentEntries(state, type, (key) => table.find((item) => item.key === key));
  const featured = table.filter((item) => item.feature);
  const favorites = almanacFavorites(state);

  const tablesReady = tables !== null;
  const outcome: SearchOutcome = useMemo(() => {
    // The activity is settled once the glossary has loaded.
    if (!tablesReady) return { ok: true, dates: [] };
    try {
      return { ok: true, dates: findAlmanacDates(activityKey, startKey, endKey, type, weekendOnly, new Date()) };
    } catch (failure) {
      return { ok: false, message: failure instanceof Error ? failure.message : String(failure) };
    }
  }, [tablesReady, activityKey, startKey, endKey, type, weekendOnly]);
  const errorLine = outcome.ok ? '' : /^[A-Z_]+$/.test(outcome.message) ? t(`almanac.planner.error.${outcome.message}`) : outcome.message;

  const formats = useMemo(
    () => ({
      dayMonth: dateTimeFormat(language, { day: 'numeric', month: 'short' }),
      weekdayYear: dateTimeFormat(language, { weekday: 'short', year: 'numeric' }),
      medium: dateTimeFormat(language, { dateStyle: 'medium' }),
    }),
    [language],
  );

  const choose = (item: ActivityEntry) => {
    setSelectedKey(item.key);
    recordAlmanacQuery(item.key, type).then(onStateChange, () => onNotify(t('almanac.planner.localSaveFailed')));
  };

  const toggleFavorite = async (dateKey: string, key: string, favoriteType: AlmanacType) => {
    // One toggle at a time: a second click while one is in flight is ignored.
    if (pendingRef.current !== '') return;
    const id = favoriteToggleId(dateKey, key, favoriteType);
    pendingRef.current = id;
    setPending(id);
    try {
      const summary = await toggleAlmanacFavorite({ activityKey: key, dateKey, type: favoriteType });
      onStateChange(summary.state);
      onNotify(summary.favorited ? t('common:yiji.favoriteSuccess') : t('common:yiji.unfavoriteSuccess'));
    } catch {
      onNotify(t('common:yiji.favoriteFailed'));
    } finally {
      pendingRef.current = '';
      setPending('');
    }
  };

  const clearFavorites = async () => {
    if (!confirmClear) {
      setConfirmClear(true);
      return;
    }
    try {
      onStateChange(await clearAlmanacFavorites());
      setConfirmClear(false);
      onNotify(t('almanac.planner.favoritesCleared'));
    } catch {
      onNotify(t('almanac.planner.localSaveFailed'));
    }
  };

  const pickDate = (dateKey: string) => {
    onSelectDate(dateKey);
    onClose();
  };

  const typeWord = (value: number) => (value === 0 ? t('common:yiji.auspicious') : t('common:yiji.inauspicious'));
  const entryButton = (item: ActivityEntry, prefix: string) => (
    <button key={`${prefix}-${item.key}`} type="button" aria-pressed={item.key === activityKey} className={item.key === activityKey ? 'selected' : undefined} onClick={() => choose(item)}>
      {item.label}
    </button>
  );
  const referenceFavorited = isFavorited(state, referenceDateKey, activityKey, type);

  return (
    <div
      className="almanac-planner-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <section ref={dialogRef} className="almanac-planner-dialog" role="dialog" aria-modal="true" aria-labelledby="almanac-planner-title">
        <header className="almanac-planner-header">
          <span className="almanac-planner-seal" aria-hidden="true">
            择
          </span>
          <div>
            <span className="eyebrow">{t('almanac.planner.eyebrow')}</span>
            <h2 id="almanac-planner-title">{t('almanac.planner.title')}</h2>
            <p>{t('almanac.planner.description')}</p>
          </div>
          <button type="button" className="auth-close almanac-planner-close" aria-label={t('almanac.planner.close')} onClick={onClose}>
            ×
          </button>
        </header>
        <nav className="almanac-planner-tabs">
          <button type="button" className={tab === 'planner' ? 'selected' : undefined} aria-current={tab === 'planner' ? 'true' : undefined} onClick={() => setTab('planner')}>
            {t('common:yiji.selectAuspicious')}
          </button>
          <button type="button" className={tab === 'favorites' ? 'selected' : undefined} aria-current={tab === 'favorites' ? 'true' : undefined} onClick={() => setTab('favorites')}>
            {t('common:yiji.myFavorite')} <span className="calendar-count">{favorites.length}</span>
          </button>
        </nav>

        {tab === 'planner' ? (
          <div className="almanac-planner-body">
            <div className="almanac-planner-left">
              <div className="almanac-type-switch" role="group">
                {([0, 1] as const).map((value) => (
                  <button key={value} type="button" aria-pressed={type === value} className={type === value ? 'selected' : undefined} onClick={() => setType(value)}>
                    {typeWord(value)}
                  </button>
                ))}
              </div>
              <label className="almanac-planner-search">
                <Icon name="search" size={14} />
                <input type="search" aria-label={t('almanac.planner.search')} placeholder={t('almanac.planner.search')} value={search} onChange={(event) => setSearch(event.target.value)} />
              </label>
              <select aria-label={t('almanac.planner.category')} value={category} onChange={(event) => setCategory(event.target.value)}>
                <option value="">{t('almanac.planner.allCategories')}</option>
                {categories.map((name) => (
                  <option key={name} value={name}>
                    {name}
                  </option>
                ))}
              </select>
              {search.trim() === '' && category === '' && (
                <>
                  {recent.length > 0 && (
                    <div className="almanac-entry-group">
                      <h3>{t('common:yiji.recentQueries')}</h3>
                      <div>{recent.map((item) => entryButton(item, 'recent'))}</div>
                    </div>
                  )}
                  <div className="almanac-entry-group">
                    <h3>{t('almanac.planner.featured')}</h3>
                    <div>{featured.map((item) => entryButton(item, 'featured'))}</div>
                  </div>
                </>
              )}
              {shownGroups.map((group) => (
                <div key={group.category} className="almanac-entry-group">
                  <h3>{group.category}</h3>
                  <div>{group.entries.map((item) => entryButton(item, 'group'))}</div>
                </div>
              ))}
              {tables && shownGroups.length === 0 && <p className="almanac-empty-terms">{t('common:yiji.noContent')}</p>}
            </div>

            <div className="almanac-planner-right">
              {entry && (
                <article className={`almanac-definition ${type === 0 ? 'yi' : 'ji'}`}>
                  <span className="eyebrow">{entry.category}</span>
                  <h3>
                    {entry.label} <small>{entry.key}</small>
                  </h3>
                  <p>{entry.note}</p>
                  <button type="button" className="secondary-button" disabled={pending !== ''} onClick={() => void toggleFavorite(referenceDateKey, activityKey, type)}>
                    <Icon name="heart" size={14} />
                    {referenceFavorited ? t('common:yiji.removeFavorite') : t('almanac.planner.favoriteCurrent', { date: referenceDateKey })}
                  </button>
                </article>
              )}
              <div className="almanac-range">
                <label>
                  <span>{t('almanac.planner.startDate')}</span>
                  <input type="date" name="start" value={startKey} max={tryParseDateKey(endKey) ? endKey : undefined} onChange={(event) => setStartKey(event.target.value)} />
                </label>
                <label>
                  <span>{t('almanac.planner.endDate')}</span>
                  <input type="date" name="end" value={endKey} min={tryParseDateKey(startKey) ? startKey : undefined} onChange={(event) => setEndKey(event.target.value)} />
                </label>
                <label className="almanac-weekend">
                  <input type="checkbox" checked={weekendOnly} onChange={(event) => setWeekendOnly(event.target.checked)} />
                  <span>{t('common:yiji.weekendOnly')}</span>
                </label>
              </div>
              <p className="almanac-result-summary">
                <span className="eyebrow">{t('almanac.planner.resultEyebrow')}</span>
                <strong>{t('almanac.planner.resultCount', { count: outcome.ok ? outcome.dates.length : 0 })}</strong>
                <small>{t('almanac.planner.rangeLimit')}</small>
              </p>
              {!outcome.ok && (
                <p className="almanac-planner-error" role="alert">
                  {errorLine}
                </p>
              )}
              {outcome.ok && outcome.dates.length === 0 && <p className="almanac-empty-terms">{t('almanac.planner.noDates')}</p>}
              {outcome.ok && outcome.dates.length > 0 && (
                <ul className="almanac-found-dates">
                  {outcome.dates.map((found) => {
                    const relative = relativeDay(found.daysFromToday);
                    const favorited = isFavorited(state, found.dateKey, activityKey, type);
                    return (
                      <li key={found.dateKey} data-date={found.dateKey}>
                        <button type="button" className="almanac-found-main" onClick={() => pickDate(found.dateKey)}>
                          <strong>{formats.dayMonth.format(found.date)}</strong>
                          <small>{formats.weekdayYear.format(found.date)}</small>
                          <span>{`${lunarDateLine(found, language, t('almanac.monthSuffix'), t('almanac.lunar'))} · ${found.dayGanZhi}`}</span>
                          <span>{`${t('almanac.deity')} ${found.dayTianShen} ${found.dayTianShenLuck}`}</span>
                          <span>{`${t('almanac.jianchu')} ${found.zhiXing} · ${t('almanac.stars')} ${found.xiu} ${found.xiuLuck}`}</span>
                          <em>{t(relative.key, { days: relative.days, count: relative.days })}</em>
                        </button>
                        <button
                          type="button"
                          className={favorited ? 'almanac-heart selected' : 'almanac-heart'}
                          aria-pressed={favorited}
                          aria-label={favorited ? t('common:yiji.removeFavorite') : t('almanac.planner.favoriteCurrent', { date: found.dateKey })}
                          disabled={pending !== ''}
                          onClick={() => void toggleFavorite(found.dateKey, activityKey, type)}
                        >
                          <Icon name="heart" size={14} />
                        </button>
                      </li>
                    );
                  })}
                </ul>
              )}
            </div>
          </div>
        ) : (
          <div className="almanac-favorites">
            <div className="almanac-favorites-head">
              <div>
                <span className="eyebrow">{t('common:yiji.favorite')}</span>
                <h3>{t('common:yiji.myFavorite')}</h3>
              </div>
              {favorites.length > 0 && (
                <button type="button" className="secondary-button" onClick={() => void clearFavorites()}>
                  <Icon name="trash" size={14} />
                  {confirmClear ? t('common:notes.emptyAllConfirm') : t('common:notes.emptyAll')}
                </button>
              )}
            </div>
            {favorites.length === 0 ? (
              <div className="almanac-favorites-empty">
                <strong>{t('common:notes.emptyFavorite')}</strong>
                <p>{t('almanac.planner.emptyFavoritesDescription')}</p>
              </div>
            ) : (
              <ul className="almanac-favorite-list">
                {favorites.map((favorite) => {
                  const item = lookup(favorite.activityKey);
                  const date = tryParseDateKey(favorite.dateKey);
                  if (!item) return null;
                  return (
                    <li key={`${favorite.dateKey}|${favorite.activityKey}|${favorite.type}`}>
                      <button type="button" className="almanac-favorite-card" onClick={() => pickDate(favorite.dateKey)}>
                        <span className={favorite.type === 0 ? 'yi' : 'ji'}>{typeWord(favorite.type)}</span>
                        <strong>{item.label}</strong>
                        <p>{item.note}</p>
                        <time>{date ? formats.medium.format(date) : favorite.dateKey}</time>
                      </button>
                      <button
                        type="button"
                        className="almanac-heart selected"
                        aria-label={t('common:yiji.removeFavorite')}
                        disabled={pending !== ''}
                        onClick={() => void toggleFavorite(favorite.dateKey, favorite.activityKey, favorite.type === 1 ? 1 : 0)}
                      >
                        <Icon name="heart" size={14} />
                      </button>
                    </li>
                  );
                })}
              </ul>
            )}
          </div>
        )}
      </section>
    </div>
  );
}

export default AlmanacPlannerDialog;
