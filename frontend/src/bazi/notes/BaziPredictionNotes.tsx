// The prediction notes of the open record: listed page by page, filtered to
// the luck path selected in the chart, added for the natal chart or one level
// of that path, edited and deleted. Notes live on the service only.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import {
  createBaziPredictionNote,
  deleteBaziPredictionNote,
  listBaziPredictionNotes,
  updateBaziPredictionNote,
} from '../../host/commands';
import { matchesErrorCode } from '../../host/invoke';
import type { DesktopBaziPredictionNote, PredictionJudgment } from '../../host/types';
import { localizeGanZhi } from '../../i18n/terms';
import { useCurrentLanguage } from '../../i18n/useCurrentLanguage';
import type { FortuneContext } from '../canvasTypes';
import type { ChartRecord } from '../engine';
import {
  editNoteForm,
  filterNotes,
  JUDGMENTS,
  localDateKey,
  mergeNotes,
  newNoteForm,
  NOTE_TEXT_MAX,
  noteChartId,
  noteDates,
  notePairs,
  NOTES_PAGE_SIZE,
  noteSaveOf,
  pairsToScope,
  putFirst,
  readNote,
  readNotePage,
  scopeList,
  type NoteFilter,
  type NoteForm,
  type ScopeEntry,
} from './notesModel';

export interface BaziPredictionNotesProps {
  record: Pick<ChartRecord, 'isDefault' | 'serverId'>;
  recordSource: string;
  fortuneContext?: FortuneContext | null;
  hasSession: boolean;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
}

type Phase = 'loading' | 'ready' | 'error';
// The message is kept as its key, so that it follows a change of language.
type MessageKey = '' | 'notesDesktop.contentRequired' | 'notesDesktop.invalidDates' | 'notesDesktop.saveFailed' | 'notesDesktop.deleteFailed' | 'notesDesktop.loadMoreFailed';

const HOST_REQUIRED = 'DESKTOP_HOST_REQUIRED';
const sessionLost = (failure: unknown) => matchesErrorCode(failure, 'AUTH_EXPIRED') || matchesErrorCode(failure, 'AUTH_REQUIRED');
const FILTERS: readonly NoteFilter[] = ['current', 'all'];
const utf16Length = (text: string) => text.length;

function required<T>(reply: T | undefined): T {
  if (reply === undefined) throw new Error(HOST_REQUIRED);
  return reply;
}

export function BaziPredictionNotes({ record, recordSource, fortuneContext, hasSession, onRequireAuth, onSessionExpired }: BaziPredictionNotesProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const chartId = noteChartId(record, recordSource);
  const isDefault = record.isDefault;

  const [phase, setPhase] = useState<Phase>('loading');
  const [notes, setNotes] = useState<DesktopBaziPredictionNote[]>([]);
  const [hasMore, setHasMore] = useState(false);
  const [lastId, setLastId] = useState<number | null>(null);
  const [filter, setFilter] = useState<NoteFilter>('current');
  const [form, setForm] = useState<NoteForm | null>(null);
  const [saving, setSaving] = useState(false);
  const [deletingId, setDeletingId] = useState<number | null>(null);
  const [loadingMore, setLoadingMore] = useState(false);
  const [messageKey, setMessageKey] = useState<MessageKey>('');
  const [reloads, setReloads] = useState(0);

  const generation = useRef(0);
  const busy = useRef({ saving: false, deleting: false, loadingMore: false });
  const latest = useRef({ chartId, hasMore, lastId, language, onSessionExpired });
  useLayoutEffect(() => {
    latest.current = { chartId, hasMore, lastId, language, onSessionExpired };
  });

  // A new chart, session, language or retry starts over from the first page.
  const loadKey = `${chartId}|${hasSession}|${language}|${isDefault}|${reloads}`;
  const [loadedKey, setLoadedKey] = useState(loadKey);
  if (loadedKey !== loadKey) {
    setLoadedKey(loadKey);
    setPhase('loading');
    setNotes([]);
    setHasMore(false);
    setLastId(null);
    setLoadingMore(false);
  }

  useEffect(() => {
    const current = ++generation.current;
    busy.current.loadingMore = false;
    if (!hasSession || chartId === null) return undefined;
    listBaziPredictionNotes({ baziId: chartId, limit: NOTES_PAGE_SIZE, locale: language })
      .then((reply) => {
        if (generation.current !== current) return;
        const page = readNotePage(required(reply));
        if (!page) throw new Error('PREDICTION_NOTES_INVALID_RESPONSE');
        setNotes(page.items);
        setHasMore(page.hasMore);
        setLastId(page.lastId);
        setPhase('ready');
      })
      .catch((failure: unknown) => {
        if (generation.current !== current) return;
        if (sessionLost(failure)) onSessionExpired();
        else setPhase('error');
      });
    return () => {
      // A load overtaken by a newer one, or by the panel closing, is dropped.
      generation.current += 1;
    };
  }, [chartId, hasSession, language, onSessionExpired, isDefault, reloads]);

  const today = localDateKey();
  const scopes = useMemo(() => scopeList(fortuneContext, today), [fortuneContext, today]);
  const shown = useMemo(() => filterNotes(notes, filter, fortuneContext), [notes, filter, fortuneContext]);

  const pathText = useCallback((pairs: string[]) => (pairs.length === 0 ? t('notesDesktop.scope.original') : pairs.map((pair) => localizeGanZhi(pair, language)).join(' → ')), [language, t]);

  const loadMore = () => {
    const { chartId: id, hasMore: more, lastId: cursor, language: locale } = latest.current;
    if (!more || cursor === null || id === null || busy.current.loadingMore) return;
    const current = generation.current;
    busy.current.loadingMore = true;
    setLoadingMore(true);
    listBaziPredictionNotes({ baziId: id, lastId: cursor, limit: NOTES_PAGE_SIZE, locale })
      .then((reply) => {
        if (generation.current !== current) return;
        const page = readNotePage(required(reply));
        if (!page) throw new Error('PREDICTION_NOTES_INVALID_RESPONSE');
        setNotes((old) => mergeNotes(old, page.items));
        setHasMore(page.hasMore);
        setLastId(page.lastId);
      })
      .catch((failure: unknown) => {
        if (generation.current !== current) return;
        if (sessionLost(failure)) latest.current.onSessionExpired();
        else setMessageKey('notesDesktop.loadMoreFailed');
      })
      .finally(() => {
        if (generation.current !== current) return;
        busy.current.loadingMore = false;
        setLoadingMore(false);
      });
  };

  const openAdd = () => {
    setMessageKey('');
    setForm(newNoteForm(scopes));
  };
  const openEdit = (note: DesktopBaziPredictionNote) => {
    setMessageKey('');
    setForm(editNoteForm(note));
  };
  const closeForm = () => {
    setMessageKey('');
    setForm(null);
  };

  const save = async (event: FormEvent) => {
    event.preventDefault();
    const id = latest.current.chartId;
    if (!form || busy.current.saving || id === null) return;
    const plan = noteSaveOf(form, id, fortuneContext);
    if ('refusal' in plan) {
      setMessageKey(plan.refusal);
      return;
    }
    // A reload (new language) keeps the answer; another record drops it.
    const stale = () => latest.current.chartId !== id;
    busy.current.saving = true;
    setSaving(true);
    setMessageKey('');
    try {
      const locale = latest.current.language;
      const reply =
        plan.kind === 'update'
          ? await updateBaziPredictionNote({ id: plan.id, input: { ...plan.input }, locale })
          : await createBaziPredictionNote({ input: { ...plan.input }, locale });
      if (stale()) return;
      const saved = readNote(required(reply));
      if (!saved) throw new Error('PREDICTION_NOTE_INVALID_RESPONSE');
      setNotes((old) => putFirst(old, saved));
      setForm(null);
    } catch (failure) {
      if (stale()) return;
      if (sessionLost(failure)) latest.current.onSessionExpired();
      else setMessageKey('notesDesktop.saveFailed');
    } finally {
      busy.current.saving = false;
      setSaving(false);
    }
  };

  const remove = async (note: DesktopBaziPredictionNote) => {
    if (busy.current.deleting) return;
    if (!window.confirm(t('notesDesktop.deleteConfirm'))) return;
    const id = latest.current.chartId;
    const stale = () => latest.current.chartId !== id;
    busy.current.deleting = true;
    setDeletingId(note.id);
    try {
      await deleteBaziPredictionNote({ id: note.id, locale: latest.current.language });
      if (stale()) return;
      setNotes((old) => old.filter((entry) => entry.id !== note.id));
      setForm((old) => (old?.editing?.id === note.id ? null : old));
    } catch (failure) {
      if (stale()) return;
      if (sessionLost(failure)) latest.current.onSessionExpired();
      else setMessageKey('notesDesktop.deleteFailed');
    } finally {
      busy.current.deleting = false;
      setDeletingId(null);
    }
  };

  const message = messageKey === '' ? '' : t(messageKey);

  // ---- views ---------------------------------------------------------------------

  if (!hasSession) {
    return (
      <section className="prediction-notes prediction-notes-prompt" data-state="signed-out">
        <h3>{t('notesDesktop.signInTitle')}</h3>
        <p>{t('notesDesktop.signInDetail')}</p>
        <button type="button" className="primary-button" onClick={onRequireAuth}>
          {t('notesDesktop.signIn')}
        </button>
      </section>
    );
  }
  if (chartId === null) {
    return (
      <section className="prediction-notes prediction-notes-prompt" data-state="unsaved">
        <h3>{t('notesDesktop.saveRecordTitle')}</h3>
        <p>{t('notesDesktop.saveRecordDetail')}</p>
      </section>
    );
  }
  if (phase === 'loading') {
    return (
      <section className="prediction-notes prediction-notes-prompt" data-state="loading" aria-busy="true">
        <span className="prediction-notes-spinner" aria-hidden="true" />
        <p>{t('notesDesktop.loading')}</p>
      </section>
    );
  }
  if (phase === 'error') {
    return (
      <section className="prediction-notes prediction-notes-prompt" data-state="error">
        <p>{t('notesDesktop.loadFailed')}</p>
        <button type="button" className="secondary-button" onClick={() => setReloads((n) => n + 1)}>
          {t('notesDesktop.retry')}
        </button>
      </section>
    );
  }
  if (form) {
    return (
      <NoteEditor
        form={form}
        scopes={scopes}
        saving={saving}
        message={message}
        pathText={form.editing ? pathText(notePairs(form.editing)) : pathText(Object.values(pairsToScope(fortuneContext, form.scope)))}
        onChange={(patch) => {
          setMessageKey('');
          setForm((old) => (old ? { ...old, ...patch } : old));
        }}
        onCancel={closeForm}
        onSubmit={(event) => void save(event)}
      />
    );
  }

  return (
    <section className="prediction-notes" data-state="ready">
      <header className="prediction-notes-heading">
        <div>
          <p className="eyebrow">{t('notesDesktop.eyebrow').toLocaleUpperCase()}</p>
          <h3>{t('notesDesktop.title')}</h3>
          <p>{t('notesDesktop.subtitle')}</p>
        </div>
        <button type="button" className="primary-button prediction-notes-add" onClick={openAdd}>
          {t('notesDesktop.add')}
        </button>
      </header>
      <div className="prediction-notes-filter" role="group" aria-label={t('notesDesktop.filterAria')}>
        {FILTERS.map((entry) => (
          <button key={entry} type="button" data-filter={entry} aria-pressed={filter === entry} onClick={() => setFilter(entry)}>
            {t(entry === 'current' ? 'notesDesktop.currentPath' : 'notesDesktop.all')}
          </button>
        ))}
      </div>
      {message && (
        <p className="prediction-notes-message" role="status">
          {message}
        </p>
      )}
      {shown.length === 0 ? (
        <div className="prediction-notes-empty">
          <strong>{t('notesDesktop.empty')}</strong>
          <p>{t(filter === 'current' ? 'notesDesktop.emptyCurrentDetail' : 'notesDesktop.emptyDetail')}</p>
          <button type="button" className="secondary-button" onClick={openAdd}>
            {t('notesDesktop.add')}
          </button>
        </div>
      ) : (
        <ol className="prediction-note-list">
          {shown.map((note) => (
            <li key={note.id} className="prediction-note" data-note-id={note.id} data-judgment={note.predictionJudgment}>
              <div className="prediction-note-meta">
                <span className="prediction-note-path">{pathText(notePairs(note))}</span>
                <span className="prediction-note-dates">{noteDates(note)}</span>
              </div>
              <p className="prediction-note-content">
                <strong>{t(`notesDesktop.judgment.${note.predictionJudgment}`)}</strong>
                {note.predictionContent === '' ? t('notesDesktop.emptyContent') : note.predictionContent}
              </p>
              {note.feedbackContent && (
                <p className="prediction-note-feedback">
                  <strong>{t('notesDesktop.feedback')}</strong>
                  {note.feedbackContent}
                </p>
              )}
              <div className="prediction-note-actions">
                <button type="button" className="text-button" data-action="edit" disabled={deletingId === note.id} onClick={() => openEdit(note)}>
                  {t('notesDesktop.edit')}
                </button>
                <button type="button" className="text-button" data-action="delete" disabled={deletingId === note.id} onClick={() => void remove(note)}>
                  {t(deletingId === note.id ? 'notesDesktop.deleting' : 'notesDesktop.delete')}
                </button>
              </div>
            </li>
          ))}
        </ol>
      )}
      {hasMore && filter === 'all' && (
        <button type="button" className="secondary-button prediction-notes-more" disabled={loadingMore} onClick={loadMore}>
          {t(loadingMore ? 'notesDesktop.loadingMore' : 'notesDesktop.loadMore')}
        </button>
      )}
      <p className="prediction-notes-disclosure">{t('notesDesktop.syncDisclosure')}</p>
    </section>
  );
}

interface NoteEditorProps {
  form: NoteForm;
  scopes: readonly ScopeEntry[];
  saving: boolean;
  message: string;
  pathText: string;
  onChange: (patch: Partial<NoteForm>) => void;
  onCancel: () => void;
  onSubmit: (event: FormEvent) => void;
}

function JudgmentButtons({ name, value, onChange }: { name: string; value: PredictionJudgment; onChange: (value: PredictionJudgment) => void }) {
  const { t } = useTranslation();
  return (
    <div className="prediction-note-judgments" role="group" data-judgments={name}>
      {JUDGMENTS.map((judgment) => (
        <button key={judgment} type="button" data-judgment={judgment} aria-pressed={value === judgment} onClick={() => onChange(judgment)}>
          {t(`notesDesktop.judgment.${judgment}`)}
        </button>
      ))}
    </div>
  );
}

function NoteEditor({ form, scopes, saving, message, pathText, onChange, onCancel, onSubmit }: NoteEditorProps) {
  const { t } = useTranslation();
  const editing = form.editing !== null;
  const contentRef = useRef<HTMLTextAreaElement>(null);
  useEffect(() => {
    contentRef.current?.focus();
  }, []);
  return (
    <form className="prediction-notes prediction-note-editor" data-state="editor" data-mode={editing ? 'edit' : 'add'} onSubmit={onSubmit} noValidate>
      <header className="prediction-notes-heading">
        <button type="button" className="text-button" onClick={onCancel}>
          {t('notesDesktop.back')}
        </button>
        <div>
          <p className="eyebrow">{t(editing ? 'notesDesktop.editEyebrow' : 'notesDesktop.addEyebrow').toLocaleUpperCase()}</p>
          <h3>{t('notesDesktop.editorTitle')}</h3>
        </div>
      </header>
      <div className="prediction-note-field">
        <span>{t('notesDesktop.period')}</span>
        {!editing && scopes.length > 1 && (
          <div className="prediction-note-scopes" role="group">
            {scopes.map((entry) => (
              <button
                key={entry.scope}
                type="button"
                data-scope={entry.scope}
                aria-pressed={form.scope === entry.scope}
                onClick={() => onChange({ scope: entry.scope, startDate: entry.startDate, endDate: entry.endDate })}
              >
                {t(`notesDesktop.scope.${entry.scope}`)}
              </button>
            ))}
          </div>
        )}
        <strong className="prediction-note-path">{pathText}</strong>
      </div>
      <div className="prediction-note-dates-fields">
        <label>
          <span>{t('notesDesktop.startDate')}</span>
          <input type="date" name="startDate" min="1900-01-01" max="2200-12-31" required disabled={editing} value={form.startDate} onChange={(event) => onChange({ startDate: event.target.value })} />
        </label>
        <label>
          <span>{t('notesDesktop.endDate')}</span>
          <input type="date" name="endDate" min="1900-01-01" max="2200-12-31" required disabled={editing} value={form.endDate} onChange={(event) => onChange({ endDate: event.target.value })} />
        </label>
      </div>
      <div className="prediction-note-field">
        <span>{t('notesDesktop.prediction')}</span>
        <JudgmentButtons name="prediction" value={form.predictionJudgment} onChange={(predictionJudgment) => onChange({ predictionJudgment })} />
        <label>
          <span className="visually-hidden">{t('notesDesktop.predictionContent')}</span>
          <textarea
            ref={contentRef}
            name="predictionContent"
            rows={4}
            required
            maxLength={NOTE_TEXT_MAX}
            value={form.predictionContent}
            placeholder={t('notesDesktop.predictionPlaceholder')}
            onChange={(event) => onChange({ predictionContent: event.target.value })}
          />
        </label>
        <small className="prediction-note-count">{`${utf16Length(form.predictionContent)} / ${NOTE_TEXT_MAX}`}</small>
      </div>
      <div className="prediction-note-field">
        <span>{t('notesDesktop.feedback')}</span>
        <JudgmentButtons name="feedback" value={form.feedbackJudgment} onChange={(feedbackJudgment) => onChange({ feedbackJudgment })} />
        <label>
          <span className="visually-hidden">{t('notesDesktop.feedbackContent')}</span>
          <textarea
            name="feedbackContent"
            rows={3}
            maxLength={NOTE_TEXT_MAX}
            value={form.feedbackContent}
            placeholder={t('notesDesktop.feedbackPlaceholder')}
            onChange={(event) => onChange({ feedbackContent: event.target.value })}
          />
        </label>
        <small className="prediction-note-count">{`${utf16Length(form.feedbackContent)} / ${NOTE_TEXT_MAX}`}</small>
      </div>
      {message && (
        <p className="prediction-notes-message" role="status">
          {message}
        </p>
      )}
      <footer className="prediction-note-actions">
        <button type="button" className="secondary-button" disabled={saving} onClick={onCancel}>
          {t('notesDesktop.cancel')}
        </button>
        <button type="submit" className="primary-button" disabled={saving}>
          {t(saving ? 'notesDesktop.saving' : 'notesDesktop.save')}
        </button>
      </footer>
    </form>
  );
}

export default BaziPredictionNotes;
