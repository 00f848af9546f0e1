// The note editor of the calendar: date and time, title, content, score and
// tags. It answers the record to save; the workspace talks to the host.
import { useRef, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../shared/Icon';
import { scoreBand } from './almanac';
import {
  addCustomTag,
  canSaveNote,
  characterCount,
  fromLocalInputValue,
  NOTE_CONTENT_MAX,
  NOTE_TAG_LENGTH_MAX,
  NOTE_TAG_MAX,
  NOTE_TITLE_MAX,
  TAG_PRESETS,
  toLocalInputValue,
  togglePresetTag,
  type CalendarNote,
  type CalendarNoteMutationInput,
} from './notes';
import { useDialogFocus } from '../shared/useDialogFocus';

export interface CalendarNoteDialogProps {
  defaultEventDate: string;
  note: CalendarNote | null;
  saving: boolean;
  onSave: (input: CalendarNoteMutationInput) => void;
  onDelete: (note: CalendarNote) => void;
  onClose: () => void;
}

export function CalendarNoteDialog({ defaultEventDate, note, saving, onSave, onDelete, onClose }: CalendarNoteDialogProps) {
  const { t } = useTranslation();
  const dialogRef = useRef<HTMLElement>(null);
  useDialogFocus(dialogRef, onClose, (root) => root.querySelector<HTMLElement>('input[name="title"]'));
  const [localDate, setLocalDate] = useState(() => toLocalInputValue(note?.eventDate ?? defaultEventDate));
  const [title, setTitle] = useState(note?.title ?? '');
  const [content, setContent] = useState(note?.content ?? '');
  const [score, setScore] = useState(note?.score ?? 50);
  const [tags, setTags] = useState<string[]>(() => [...(note?.tags ?? [])]);
  const [customTag, setCustomTag] = useState('');
  const [confirmDelete, setConfirmDelete] = useState(false);
  const bandText = t(`common:notes.${scoreBand(score)}`);
  const ready = canSaveNote({ title, content, localDate }, saving);

  const addTag = () => {
    setTags((current) => addCustomTag(current, customTag));
    setCustomTag('');
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const eventDate = fromLocalInputValue(localDate);
    if (!ready || eventDate === null) return;
    const input: CalendarNoteMutationInput = { content: content.trim(), eventDate, fortune: bandText, score, tags, title: title.trim() };
    if (note) input.uuid = note.uuid;
    onSave(input);
  };

  return (
    <div
      className="calendar-note-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && !saving) onClose();
      }}
    >
      <section ref={dialogRef} className="calendar-note-dialog" role="dialog" aria-modal="true" aria-labelledby="calendar-note-title">
        <header>
          <span className="eyebrow">{t('common:notes.today')}</span>
          <h2 id="calendar-note-title">{note ? t('almanac.notes.editTitle') : t('common:notes.add')}</h2>
          <button type="button" className="auth-close" aria-label={t('account.close')} onClick={onClose}>
            ×
          </button>
        </header>
        <form className="calendar-note-form" onSubmit={submit}>
          <label>
            <span>{t('almanac.notes.dateTime')}</span>
            <input type="datetime-local" name="eventDate" value={localDate} onChange={(event) => setLocalDate(event.target.value)} />
          </label>
          <label>
            <span>
              {t('almanac.notes.titleField')} <small>{`${characterCount(title)}/${NOTE_TITLE_MAX}`}</small>
            </span>
            <input name="title" value={title} maxLength={NOTE_TITLE_MAX} onChange={(event) => setTitle(event.target.value)} />
          </label>
          <label>
            <span>
              {t('almanac.notes.contentField')} <small>{`${characterCount(content)}/${NOTE_CONTENT_MAX}`}</small>
            </span>
            <textarea name="content" rows={5} value={content} maxLength={NOTE_CONTENT_MAX} onChange={(event) => setContent(event.target.value)} />
          </label>
          <label className="calendar-note-score">
            <span>
              {t('common:notes.score')} <strong>{score}</strong> {t('common:notes.scoreUnit')} · {bandText}
            </span>
            <input type="range" name="score" min={0} max={100} step={1} list="calendar-note-score-marks" value={score} onChange={(event) => setScore(Number(event.target.value))} />
            <datalist id="calendar-note-score-marks">
              <option value={0} />
              <option value={50} />
              <option value={100} />
            </datalist>
          </label>
          <fieldset className="calendar-note-tags">
            <legend>{t('almanac.notes.tags')}</legend>
            <div className="calendar-note-presets">
              {TAG_PRESETS.map((preset) => {
                const text = t(`common:notes.${preset}`);
                return (
                  <button key={preset} type="button" className={tags.includes(text) ? 'selected' : undefined} aria-pressed={tags.includes(text)} onClick={() => setTags((current) => togglePresetTag(current, text))}>
                    {text}
                  </button>
                );
              })}
            </div>
            <div className="calendar-note-custom-tag">
              <input
                name="customTag"
                value={customTag}
                maxLength={NOTE_TAG_LENGTH_MAX}
                disabled={tags.length >= NOTE_TAG_MAX}
                placeholder={t('almanac.notes.customTag')}
                onChange={(event) => setCustomTag(event.target.value)}
                onKeyDown={(event) => {
                  if (event.key === 'Enter') {
                    event.preventDefault();
                    addTag();
                  }
                }}
              />
              <button type="button" aria-label={t('almanac.notes.addTag')} disabled={tags.length >= NOTE_TAG_MAX} onClick={addTag}>
                <Icon name="plus" size={14} />
              </button>
            </div>
            {tags.length > 0 && (
              <ul className="calendar-note-chosen">
                {tags.map((tag) => (
                  <li key={tag}>
                    {`#${tag}`}
                    <button type="button" aria-label={t('almanac.notes.removeTag', { tag })} onClick={() => setTags((current) => current.filter((item) => item !== tag))}>
                      ×
                    </button>
                  </li>
                ))}
              </ul>
            )}
          </fieldset>
          <footer className="calendar-note-actions">
            {note && (
              <button type="button" className="secondary-button danger" disabled={saving} onClick={() => (confirmDelete ? onDelete(note) : setConfirmDelete(true))}>
                <Icon name="trash" size={14} />
                {confirmDelete ? t('common:notes.deleteTipMessage') : t('common:notes.delete')}
              </button>
            )}
            <button type="button" className="secondary-button" onClick={onClose}>
              {t('common:notes.cancel')}
            </button>
            <button type="submit" className="primary-button" disabled={!ready}>
              <Icon name="save" size={14} />
              {saving ? t('almanac.notes.saving') : note ? t('common:notes.edit') : t('common:notes.create')}
            </button>
          </footer>
        </form>
      </section>
    </div>
  );
}
