// The calendar workspace: a month grid in three calendar modes, the selected
// day's almanac and double hours, and the signed-in user's notes of the day.
// Almanac values are computed here; the host keeps favourites and notes.
import { lazy, Suspense, useEffect, useMemo, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteCalendarNote, getDesktopAlmanacState, listCalendarNotes, saveCalendarNote } from '../host/commands';
import { matchesErrorCode } from '../host/invoke';
import type { DesktopAlmanacState } from '../host/types';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import { useRovingFocus } from '../shared/useRovingFocus';
import { lookupActivity, useActivityTables } from './activities/activityTable';
import {
  buildMonthGrid,
  CALENDAR_MODES,
  dayAlmanac,
  hourAlmanac,
  initialHourSlot,
  lunarDateLine,
  scoreColor,
  usesChineseLunarNames,
  type CalendarMode,
  type HourSlotKey,
} from './almanac';
import { CalendarNoteDialog } from './CalendarNoteDialog';
import { dateKey, dayRange, monthStart, noonDate, shiftMonth, tryParseDateKey } from './dateKeys';
import { defaultEventDate, eventDay, noteErrorText, noteTimeOfDay, readNotes, type CalendarNote, type CalendarNoteMutationInput } from './notes';
import type { AlmanacType } from './planner';
import { dateTimeFormat } from '../shared/intlFormats';

const AlmanacPlannerDialog = lazy(() => import('./AlmanacPlannerDialog'));

export interface CalendarWorkspaceProps {
  hasSession: boolean;
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
}

interface FinderRequest {
  tab: 'planner' | 'favorites';
  type: AlmanacType;
  activityKey?: string;
}

type Editing = { kind: 'new' } | { kind: 'note'; note: CalendarNote } | null;

function todayNoon(): Date {
  const now = new Date();
  return noonDate(now.getFullYear(), now.getMonth(), now.getDate());
}

function Fact({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div>
      <dt>{label}</dt>
      <dd>{children}</dd>
    </div>
  );
}

export function CalendarWorkspace({ hasSession, onNotify, onRequireAuth, onSessionExpired }: CalendarWorkspaceProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const [mode, setMode] = useState<CalendarMode>('ganzhi');
  const [selected, setSelected] = useState(todayNoon);
  const [visibleMonth, setVisibleMonth] = useState(() => monthStart(todayNoon()));
  const [hourSlot, setHourSlot] = useState<HourSlotKey>(() => initialHourSlot(new Date().getHours()));
  const [almanacState, setAlmanacState] = useState<DesktopAlmanacState>({ favorites: [], recentQueries: [], version: 1 });
  const [finder, setFinder] = useState<FinderRequest | null>(null);
  const [editing, setEditing] = useState<Editing>(null);
  const [saving, setSaving] = useState(false);
  const [notesReload, setNotesReload] = useState(0);
  const [notesAnswer, setNotesAnswer] = useState<{ day: string; notes: CalendarNote[] } | null>(null);
  const tables = useActivityTables(language);

  const selectedKey = dateKey(selected);
  const todayKey = dateKey(new Date());
  const cells = useMemo(() => buildMonthGrid(visibleMonth.getFullYear(), visibleMonth.getMonth() + 1, mode), [visibleMonth, mode]);
  const weeks = useMemo(() => Array.from({ length: cells.length / 7 }, (_, week) => cells.slice(week * 7, week * 7 + 7)), [cells]);
  // The month is one Tab stop; the arrow keys move between its days.
  const [dayGroup, dayKeys] = useRovingFocus('button.calendar-cell', '.calendar-cell.selected');
  const day = useMemo(() => dayAlmanac(selected), [selected]);
  const hours = useMemo(() => hourAlmanac(selected), [selected]);
  const hour = hours.find((item) => item.key === hourSlot) ?? hours[6];
  const chineseNames = usesChineseLunarNames(language);

  useEffect(() => {
    let live = true;
    getDesktopAlmanacState().then(
      (state) => live && setAlmanacState(state),
      () => live && onNotify(t('almanac.planner.localLoadFailed')),
    );
    return () => {
      live = false;
    };
    // Read once when the view mounts.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // Notes of the selected day; a newer request makes the older answer stale.
  const notesDay = `${selectedKey}|${hasSession}|${language}`;
  useEffect(() => {
    if (!hasSession) return;
    let live = true;
    const range = dayRange(selected);
    listCalendarNotes({ ...range, locale: language }).then(
      (reply) => live && setNotesAnswer({ day: notesDay, notes: readNotes(reply) }),
      (failure: unknown) => {
        if (!live) return;
        setNotesAnswer({ day: notesDay, notes: [] });
        onNotify(noteErrorText(failure, t('almanac.notes.loadFailed'), t, onSessionExpired));
      },
    );
    return () => {
      live = false;
    };
    // The day's key stands for the selected date.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [notesDay, notesReload]);
  const notesLoading = hasSession && notesAnswer?.day !== notesDay;
  const notes = hasSession && notesAnswer?.day === notesDay ? notesAnswer.notes : [];

  const selectDate = (date: Date) => {
    setSelected(noonDate(date.getFullYear(), date.getMonth(), date.getDate()));
    setVisibleMonth(monthStart(date));
    setHourSlot('wu');
  };
  const stepMonth = (delta: number) => selectDate(shiftMonth(visibleMonth, selected.getDate(), delta));
  const reloadNotes = () => setNotesReload((value) => value + 1);

  const saveNote = async (input: CalendarNoteMutationInput) => {
    setSaving(true);
    try {
      await saveCalendarNote({ input: { ...input }, locale: language });
      setEditing(null);
      const moment = eventDay(input.eventDate);
      if (moment && dateKey(moment) !== selectedKey) selectDate(moment);
      else reloadNotes();
      onNotify(input.uuid ? t('common:notes.editSuccess') : t('common:notes.createSuccess'));
    } catch (failure) {
      // The service may have stored the note before its reply went wrong: show
      // what it holds rather than invite a second save that would duplicate it.
      if (matchesErrorCode(failure, 'CALENDAR_NOTE_INVALID_RESPONSE')) {
        setEditing(null);
        reloadNotes();
      }
      onNotify(noteErrorText(failure, t('common:notes.editFail'), t, onSessionExpired));
    } finally {
      setSaving(false);
    }
  };

  const deleteNote = async (note: CalendarNote) => {
    setSaving(true);
    try {
      await deleteCalendarNote({ uuid: note.uuid, locale: language });
      setEditing(null);
      reloadNotes();
      onNotify(t('common:notes.deleteSuccess'));
    } catch (failure) {
      onNotify(noteErrorText(failure, t('common:notes.deleteFail'), t, onSessionExpired));
    } finally {
      setSaving(false);
    }
  };

  const formats = useMemo(
    () => ({
      weekday: dateTimeFormat(language, { weekday: 'short' }),
      month: dateTimeFormat(language, { month: 'long', year: 'numeric' }),
      dayTitle: dateTimeFormat(language, { weekday: 'long', day: 'numeric', month: 'long', year: 'numeric' }),
      long: dateTimeFormat(language, { dateStyle: 'long' }),
    }),
    [language],
  );
  const weekdays = Array.from({ length: 7 }, (_, index) => formats.weekday.format(noonDate(2024, 0, 7 + index)));
  const lunarLine = lunarDateLine(day, language, t('almanac.monthSuffix'), t('almanac.lunar'));
  const activityLabel = (term: string) => lookupActivity(tables, term)?.label ?? term;
  const observances = mode === 'buddhist' ? day.buddhistObservances : day.taoistObservances;

  const terms = (list: readonly string[], type: AlmanacType, empty: string) =>
    list.length === 0 ? (
      <p className="almanac-empty-terms">{empty}</p>
    ) : (
      <div className={`almanac-terms ${type === 0 ? 'yi' : 'ji'}`}>
        {list.map((term) => (
          <button key={term} type="button" title={t('common:yiji.glossary')} onClick={() => setFinder({ tab: 'planner', type, activityKey: term })}>
            {activityLabel(term)}
          </button>
        ))}
      </div>
    );

  return (
    <section className="calendar-workspace">
      <header className="calendar-header">
        <div>
          <span className="eyebrow">{t('almanac.eyebrow')}</span>
          <h1>{t('almanac.title')}</h1>
          <p>{t('almanac.description')}</p>
        </div>
        <div className="calendar-header-actions">
          <button type="button" className="primary-button" onClick={() => setFinder({ tab: 'planner', type: 0 })}>
            <Icon name="sparkles" size={15} />
            {t('common:yiji.selectAuspicious')}
          </button>
          <button type="button" className="secondary-button" onClick={() => setFinder({ tab: 'favorites', type: 0 })}>
            <Icon name="heart" size={15} />
            {t('common:yiji.myFavorite')} <span className="calendar-count">{almanacState.favorites.length}</span>
          </button>
        </div>
        <aside className="calendar-scope">
          <strong>{t('almanac.scopeTitle')}</strong>
          <span>{t('almanac.scopeDescription')}</span>
        </aside>
      </header>

      <div className="calendar-body">
        <section className="calendar-month-card">
          <div className="calendar-month-toolbar">
            <div className="calendar-mode-switch" role="group" aria-label={t('almanac.modeAria')}>
              {CALENDAR_MODES.map((item) => (
                <button key={item} type="button" className={mode === item ? 'selected' : undefined} aria-pressed={mode === item} onClick={() => setMode(item)}>
                  {t(`almanac.mode.${item}`)}
                </button>
              ))}
            </div>
            <div className="calendar-month-nav">
              <button type="button" aria-label={t('almanac.previousMonth')} onClick={() => stepMonth(-1)}>
                <Icon name="back" size={14} />
              </button>
              <h2>{formats.month.format(visibleMonth)}</h2>
              <button type="button" aria-label={t('almanac.nextMonth')} onClick={() => stepMonth(1)}>
                <Icon name="chevron" size={14} />
              </button>
              <button type="button" className="secondary-button" disabled={selectedKey === todayKey} onClick={() => selectDate(todayNoon())}>
                {t('almanac.today')}
              </button>
              <input
                type="date"
                aria-label={t('almanac.selectDate')}
                value={selectedKey}
                onChange={(event) => {
                  const date = tryParseDateKey(event.target.value);
                  if (date) selectDate(date);
                }}
              />
            </div>
          </div>
          <div className="calendar-weekdays" aria-hidden="true">
            {weekdays.map((name) => (
              <span key={name}>{name}</span>
            ))}
          </div>
          <div
            ref={dayGroup}
            className="calendar-grid"
            role="grid"
            aria-label={t('almanac.gridAria')}
            {...dayKeys}
          >
            {weeks.map((week) => (
              <div key={week[0]?.dateKey} className="calendar-week" role="row">
                {week.map((cell) => {
                  const lunarText = chineseNames ? cell.lunarDay : String(cell.lunarDayNumber);
                  const selectedCell = cell.dateKey === selectedKey;
                  const classes = ['calendar-cell', cell.isCurrentMonth ? '' : 'outside-month', cell.isToday ? 'today' : '', selectedCell ? 'selected' : ''].filter(Boolean).join(' ');
                  return (
                    <div key={cell.dateKey} className="calendar-day" role="gridcell" aria-selected={selectedCell}>
                      <button
                        type="button"
                        className={classes}
                        aria-label={`${formats.long.format(cell.date)}, ${t('almanac.lunar')} ${cell.lunarDay}`}
                        aria-current={cell.isToday ? 'date' : undefined}
                        data-date={cell.dateKey}
                        onClick={() => selectDate(cell.date)}
                      >
                        <span className="calendar-cell-day">{cell.day}</span>
                        <span className={cell.festival ? 'calendar-cell-festival' : 'calendar-cell-lunar'}>{cell.festival || lunarText}</span>
                        <small>{cell.secondary || '\u00a0'}</small>
                      </button>
                    </div>
                  );
                })}
              </div>
            ))}
          </div>
        </section>

        <section className="calendar-day-card" aria-labelledby="calendar-day-title">
          <div className="calendar-day-head">
            <div className="calendar-medallion">
              <strong>{selected.getDate()}</strong>
              <span>{day.dayGanZhi}</span>
            </div>
            <div>
              <span className="eyebrow">{t('almanac.detailEyebrow')}</span>
              <h2 id="calendar-day-title">{formats.dayTitle.format(selected)}</h2>
              <p>
                {lunarLine} · {t('almanac.week', { week: day.weekInYear })}
              </p>
            </div>
          </div>
          <dl className="calendar-pillars">
            <Fact label={t('almanac.yearPillar')}>{day.yearGanZhi}</Fact>
            <Fact label={t('almanac.monthPillar')}>{day.monthGanZhi}</Fact>
            <Fact label={t('almanac.dayPillar')}>{day.dayGanZhi}</Fact>
          </dl>
          {day.festivals.length > 0 && (
            <ul className="calendar-festivals">
              {day.festivals.map((festival) => (
                <li key={festival}>{festival}</li>
              ))}
            </ul>
          )}
          <dl className="calendar-facts">
            <Fact label={t('almanac.zodiac')}>{day.dayZodiac}</Fact>
            <Fact label={t('almanac.deity')}>{`${day.dayTianShen} · ${day.dayTianShenType} · ${day.dayTianShenLuck}`}</Fact>
            <Fact label={t('almanac.jianchu')}>{day.zhiXing}</Fact>
            <div>
              <dt>{t('almanac.stars')}</dt>
              <dd>
                {`${day.xiu} · ${day.xiuLuck}`}
                <small>{day.xiuMeta}</small>
              </dd>
            </div>
            <Fact label={t('almanac.chongSha')}>{`${day.chong} · ${day.sha}`}</Fact>
            <Fact label={t('almanac.pengzu')}>{day.pengZu.join(' ')}</Fact>
          </dl>
          <dl className="calendar-positions">
            {day.positions.map((position) => (
              <div key={position.key}>
                <dt>{t(`almanac.position.${position.key}`)}</dt>
                <dd>{position.value}</dd>
              </div>
            ))}
          </dl>
          {mode !== 'ganzhi' && (
            <p className="calendar-observances">
              <strong>{mode === 'buddhist' ? t('almanac.buddhistYear', { year: day.buddhistYear }) : t('almanac.taoistYear', { year: day.taoistYear })}</strong>
              <span>{observances.length > 0 ? observances.join(' · ') : t('almanac.noObservances')}</span>
            </p>
          )}
          <div className="calendar-yiji">
            <h3 className="yi">{t('almanac.yi')}</h3>
            {terms(day.yi, 0, t('almanac.noYi'))}
            <h3 className="ji">{t('almanac.ji')}</h3>
            {terms(day.ji, 1, t('almanac.noJi'))}
          </div>
        </section>

        <section className="calendar-hours-card" aria-labelledby="calendar-hours-title">
          <span className="eyebrow">{t('almanac.hourEyebrow')}</span>
          <h2 id="calendar-hours-title">{t('almanac.hourTitle')}</h2>
          <p>{t('almanac.hourDescription')}</p>
          <div className="calendar-hour-list" role="listbox" aria-label={t('almanac.hourAria')}>
            {hours.map((item) => (
              <button key={item.key} type="button" role="option" aria-selected={item.key === hourSlot} className={item.key === hourSlot ? 'selected' : undefined} onClick={() => setHourSlot(item.key)}>
                <strong>{t(`almanac.hour.${item.key}`)}</strong>
                <small>{item.range}</small>
                <span>{item.ganZhi}</span>
              </button>
            ))}
          </div>
          {hour && (
            <div className="calendar-hour-detail">
              <p>
                <strong>{`${hour.range} · ${t(`almanac.hour.${hour.key}`)} · ${hour.ganZhi}`}</strong> <span>{hour.tianShenLuck}</span>
              </p>
              <dl className="calendar-facts">
                <Fact label={t('almanac.timeClash')}>{hour.chong || t('almanac.none')}</Fact>
                <Fact label={t('almanac.deity')}>{`${hour.tianShen} · ${hour.tianShenType}`}</Fact>
                <Fact label={t('almanac.zodiac')}>{hour.zodiac}</Fact>
              </dl>
              <div className="calendar-yiji">
                <h3 className="yi">{t('almanac.yi')}</h3>
                {terms(hour.yi, 0, t('almanac.noYi'))}
                <h3 className="ji">{t('almanac.ji')}</h3>
                {terms(hour.ji, 1, t('almanac.noJi'))}
              </div>
            </div>
          )}
        </section>

        <section className="calendar-notes-card" aria-labelledby="calendar-notes-title">
          <span className="eyebrow">{t('almanac.notes.eyebrow')}</span>
          <h2 id="calendar-notes-title">{t('common:notes.today')}</h2>
          <p>{t('almanac.notes.description')}</p>
          {hasSession ? (
            <>
              <button type="button" className="primary-button" onClick={() => setEditing({ kind: 'new' })}>
                <Icon name="plus" size={14} />
                {t('common:notes.add')}
              </button>
              {notesLoading ? (
                <p className="calendar-notes-loading">{t('almanac.notes.loading')}</p>
              ) : notes.length === 0 ? (
                <button type="button" className="calendar-notes-empty" onClick={() => setEditing({ kind: 'new' })}>
                  <strong>{t('common:notes.empty')}</strong>
                  <span>{t('almanac.notes.emptyDescription')}</span>
                </button>
              ) : (
                <ul className="calendar-note-list">
                  {notes.map((note) => (
                    <li key={note.uuid}>
                      <button type="button" onClick={() => setEditing({ kind: 'note', note })}>
                        <span className="calendar-note-bar" style={{ background: scoreColor(note.score) }} />
                        <strong>{note.title}</strong>
                        <time>{noteTimeOfDay(note.eventDate)}</time>
                        <p>{note.content}</p>
                        <small>{`${t('common:notes.score')} ${note.score} · ${note.fortune}`}</small>
                        {note.tags.length > 0 && (
                          <span className="calendar-note-tags-line">
                            {note.tags.map((tag) => (
                              <span key={tag}>{`#${tag}`}</span>
                            ))}
                          </span>
                        )}
                      </button>
                    </li>
                  ))}
                </ul>
              )}
            </>
          ) : (
            <div className="calendar-notes-signin">
              <strong>{t('almanac.notes.signInTitle')}</strong>
              <p>{t('almanac.notes.signInDescription')}</p>
              <button type="button" className="primary-button" onClick={onRequireAuth}>
                {t('auth.form.signIn')}
              </button>
            </div>
          )}
        </section>
      </div>

      {finder && (
        <Suspense fallback={null}>
          <AlmanacPlannerDialog
            key={`${finder.tab}|${finder.type}|${finder.activityKey ?? ''}|${selectedKey}`}
            initialActivityKey={finder.activityKey}
            initialTab={finder.tab}
            initialType={finder.type}
            referenceDateKey={selectedKey}
            state={almanacState}
            onClose={() => setFinder(null)}
            onNotify={onNotify}
            onSelectDate={(key) => {
              const date = tryParseDateKey(key);
              if (date) selectDate(date);
            }}
            onStateChange={setAlmanacState}
          />
        </Suspense>
      )}
      {editing && (
        <CalendarNoteDialog
          key={editing.kind === 'note' ? editing.note.uuid : `new|${selectedKey}`}
          defaultEventDate={defaultEventDate(selected, new Date())}
          note={editing.kind === 'note' ? editing.note : null}
          saving={saving}
          onSave={(input) => void saveNote(input)}
          onDelete={(note) => void deleteNote(note)}
          onClose={() => setEditing(null)}
        />
      )}
    </section>
  );
}

export default CalendarWorkspace;
