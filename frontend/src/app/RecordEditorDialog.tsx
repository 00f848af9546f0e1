// A plain record editor: name, gender, category, the solar birth time with its
// zone, the birthplace and a note. It builds the full save input; the chart
// text is left for the service to compute whenever the birth data changes.
// The complete editor (lunar and four-pillar input, region picker, options)
// replaces this one with the same properties.
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { instantToZonedWallClock, isValidTimeZone, zonedWallClockToInstant, type ChartRecord } from '../bazi/engine';
import { Icon } from '../shared/Icon';
import { CategoryOptions } from './RecordSidebar';

export interface RecordEditorDialogProps {
  mode: 'create' | 'edit';
  record?: ChartRecord | null;
  /** Answers whether the record was saved; the dialog then closes itself. */
  onSave: (input: Record<string, unknown>) => Promise<boolean>;
  onClose: () => void;
}

interface EditorForm {
  name: string;
  gender: 'male' | 'female';
  category: string;
  birthLocal: string;
  birthTimezone: string;
  birthLocation: string;
  note: string;
}

const WALL_CLOCK = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}$/;
const FALLBACK_ZONE = 'Asia/Shanghai';
const codePoints = (text: string) => Array.from(text).length;

function systemZone(): string {
  try {
    const zone = Intl.DateTimeFormat().resolvedOptions().timeZone;
    return zone && isValidTimeZone(zone) ? zone : FALLBACK_ZONE;
  } catch {
    return FALLBACK_ZONE;
  }
}

export function initialForm(record: ChartRecord | null | undefined, now: Date = new Date()): EditorForm {
  const zone = record?.birthTimezone || systemZone();
  const recorded = record ? record.birthDate.replace(' ', 'T') : '';
  const birthLocal = WALL_CLOCK.test(recorded) ? recorded : instantToZonedWallClock(now.toISOString(), zone).slice(0, 16);
  const shown = (text: string | undefined) => (text === undefined || text === '—' ? '' : text);
  return {
    name: shown(record?.name),
    gender: record?.gender === '女' ? 'female' : 'male',
    category: record?.category || 'default',
    birthLocal,
    birthTimezone: zone,
    birthLocation: shown(record?.birthPlace),
    note: record?.note ?? '',
  };
}

export type EditorBuild = { input: Record<string, unknown> } | { refusal: string };

/** The save input from the form, or the validation key that refuses it. */
export function buildRecordInput(form: EditorForm, record: ChartRecord | null | undefined, id: string, initial: EditorForm): EditorBuild {
  const name = form.name.trim();
  if (name === '') return { refusal: 'nameRequired' };
  if (codePoints(name) > 50) return { refusal: 'nameTooLong' };
  const birthLocation = form.birthLocation.trim();
  if (codePoints(birthLocation) > 200) return { refusal: 'locationTooLong' };
  const category = form.category.trim() || 'default';
  if (codePoints(category) > 64) return { refusal: 'categoryTooLong' };
  const note = form.note.trim();
  if (codePoints(note) > 2000) return { refusal: 'noteTooLong' };
  const zone = form.birthTimezone.trim();
  if (!isValidTimeZone(zone)) return { refusal: 'timezoneInvalid' };
  const birthTime = zonedWallClockToInstant(form.birthLocal, zone);
  if (!birthTime) return { refusal: 'birthInvalid' };
  const latitude = record?.birthLatitude ?? 0;
  const longitude = record?.birthLongitude ?? 0;
  const isSolarTime = record?.isSolarTime ?? false;
  if (isSolarTime && Math.abs(longitude) < 2 ** -52) return { refusal: 'longitudeRequired' };
  // The kept solar time only stands while the birth data is unchanged.
  const recalculate = !record || form.birthLocal !== initial.birthLocal || zone !== initial.birthTimezone.trim();
  const solarTime = !recalculate && record?.solarTime ? record.solarTime : birthTime;
  return {
    input: {
      bazi: recalculate ? '' : (record?.bazi ?? '').replace(/\s+/gu, ''),
      birthLatitude: latitude,
      birthLocation,
      birthLongitude: longitude,
      birthTime,
      birthTimezone: zone,
      category,
      gender: form.gender,
      id,
      isDST: isSolarTime ? false : (record?.isDST ?? false),
      isSolarTime,
      isSouth: latitude < 0,
      isUnknownTime: record?.isUnknownTime ?? false,
      location: birthLocation,
      name,
      note,
      solarTime,
    },
  };
}

const sameForm = (a: EditorForm, b: EditorForm) => (Object.keys(a) as (keyof EditorForm)[]).every((key) => a[key] === b[key]);

export function RecordEditorDialog({ mode, record, onSave, onClose }: RecordEditorDialogProps) {
  const { t } = useTranslation();
  const [initial] = useState(() => initialForm(mode === 'edit' ? record : null));
  const [form, setForm] = useState(initial);
  const [saving, setSaving] = useState(false);
  const [message, setMessage] = useState('');
  const nameRef = useRef<HTMLInputElement>(null);
  const dialogRef = useRef<HTMLFormElement>(null);

  useEffect(() => {
    const previous = document.activeElement as HTMLElement | null;
    const frame = requestAnimationFrame(() => nameRef.current?.focus());
    return () => {
      cancelAnimationFrame(frame);
      previous?.focus?.();
    };
  }, []);

  const requestClose = () => {
    if (saving) return;
    if (!sameForm(form, initial) && !window.confirm(t('editor.discardConfirm'))) return;
    onClose();
  };

  const change = <K extends keyof EditorForm>(key: K, value: EditorForm[K]) => {
    setMessage('');
    setForm((old) => ({ ...old, [key]: value }));
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    const id = mode === 'edit' && record ? record.id : crypto.randomUUID();
    const built = buildRecordInput(form, mode === 'edit' ? record : null, id, initial);
    if ('refusal' in built) {
      setMessage(t(`editor.validation.${built.refusal}`));
      return;
    }
    setSaving(true);
    setMessage('');
    const saved = await onSave(built.input).catch(() => false);
    setSaving(false);
    if (saved) onClose();
    else setMessage(t('editor.saveFailed'));
  };

  return (
    <div
      className="record-editor-backdrop"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) requestClose();
      }}
    >
      <form
        ref={dialogRef}
        className="record-editor-dialog"
        role="dialog"
        aria-modal="true"
        aria-busy={saving}
        aria-labelledby="record-editor-title"
        data-mode={mode}
        onSubmit={(event) => void submit(event)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.preventDefault();
            requestClose();
          }
        }}
      >
        <button type="button" className="auth-close" aria-label={t('editor.close')} disabled={saving} onClick={requestClose}>
          ×
        </button>
        <header className="record-editor-heading">
          <Icon name={mode === 'create' ? 'plus' : 'records'} size={20} />
          <div>
            <p className="eyebrow">{t('editor.eyebrow').toLocaleUpperCase()}</p>
            <h2 id="record-editor-title">{t(`editor.${mode}.title`)}</h2>
            <p>{t(`editor.${mode}.subtitle`)}</p>
          </div>
        </header>
        <div className="record-editor-fields">
          <label className="record-editor-wide">
            <span>{t('editor.name')}</span>
            <input
              ref={nameRef}
              name="name"
              required
              maxLength={50}
              value={form.name}
              placeholder={t('editor.namePlaceholder')}
              onChange={(event) => change('name', event.target.value)}
            />
          </label>
          <label>
            <span>{t('editor.gender')}</span>
            <select name="gender" value={form.gender} onChange={(event) => change('gender', event.target.value === 'female' ? 'female' : 'male')}>
              <option value="male">{t('gender.male')}</option>
              <option value="female">{t('gender.female')}</option>
            </select>
          </label>
          <label>
            <span>{t('editor.category')}</span>
            <select name="category" value={form.category} onChange={(event) => change('category', event.target.value)}>
              <CategoryOptions />
            </select>
          </label>
          <label>
            <span>{t('editor.birthTime')}</span>
            <input
              name="birthLocal"
              type="datetime-local"
              required
              value={form.birthLocal}
              onChange={(event) => change('birthLocal', event.target.value)}
            />
          </label>
          <label>
            <span>{t('editor.timezone')}</span>
            <input
              name="birthTimezone"
              required
              value={form.birthTimezone}
              placeholder="Asia/Shanghai"
              onChange={(event) => change('birthTimezone', event.target.value)}
            />
          </label>
          <label className="record-editor-wide">
            <span>{t('editor.birthLocation')}</span>
            <input
              name="birthLocation"
              maxLength={200}
              value={form.birthLocation}
              placeholder={t('editor.birthLocationPlaceholder')}
              onChange={(event) => change('birthLocation', event.target.value)}
            />
          </label>
          <label className="record-editor-wide">
            <span>{t('editor.note')}</span>
            <textarea
              name="note"
              rows={3}
              maxLength={2000}
              value={form.note}
              placeholder={t('editor.notePlaceholder')}
              onChange={(event) => change('note', event.target.value)}
            />
          </label>
        </div>
        <p className="record-editor-message" role="status" aria-live="polite">
          {message}
        </p>
        <footer className="record-editor-actions">
          <button type="button" className="secondary-button" disabled={saving} onClick={requestClose}>
            {t('editor.cancel')}
          </button>
          <button type="submit" className="primary-button" disabled={saving}>
            <Icon name="save" size={15} />
            {t(saving ? 'editor.saving' : 'editor.save')}
          </button>
        </footer>
      </form>
    </div>
  );
}
