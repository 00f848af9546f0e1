// The record editor: a modal form that creates or edits one bazi record. The
// birth moment is entered as a solar time, a lunar date or four pillars found
// by reverse lookup; all three end as the same solar wall clock in the birth
// zone, which is what the save input carries.
import { lazy, Suspense, useMemo, useRef, useState, type FormEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { SEXAGENARY_CYCLE, type ChartRecord, type LunarWallClock } from '../bazi/engine';
import { LUNAR_YEAR_MAX, LUNAR_YEAR_MIN, lunarDayCount, lunarMonthsForYear, lunarWallClockToSolar, solarWallClockToLunar } from '../bazi/engine/lunar';
import type { RegionPlace } from '../calendar/RegionPickerDialog';
import { useDialogFocus } from '../shared/useDialogFocus';
import type { BaziRecordMutationInput } from '../host/types';
import { Icon } from '../shared/Icon';
import { showText, textKey, type ShownText } from '../shared/shownText';
import {
  adjustLunar,
  allowedHourPillars,
  allowedMonthPillars,
  buildRecordInput,
  choosePillar,
  codePoints,
  initialForm,
  initialPillars,
  isDirty,
  lunarOf,
  needsRecalculation,
  pillarCandidates,
  pillarsForSwitch,
  type EditorForm,
  type EditorMode,
  type InputMode,
  type PillarChoice,
} from './recordEditorModel';
import { CategoryOptions } from './RecordSidebar';

const RegionPickerDialog = lazy(() => import('../calendar/RegionPickerDialog').then((m) => ({ default: m.RegionPickerDialog })));

export interface RecordEditorDialogProps {
  mode: EditorMode;
  record?: ChartRecord | null;
  /** Answers whether the record was saved; the dialog then closes itself. */
  onSave: (input: BaziRecordMutationInput) => Promise<boolean>;
  onClose: () => void;
}

const INPUT_MODES: readonly InputMode[] = ['solar', 'lunar', 'bazi'];
const PILLAR_SLOTS: readonly (keyof PillarChoice)[] = ['year', 'month', 'day', 'hour'];
const LUNAR_YEARS = Array.from({ length: LUNAR_YEAR_MAX - LUNAR_YEAR_MIN + 1 }, (_, index) => LUNAR_YEAR_MIN + index);
const pad = (value: number) => String(value).padStart(2, '0');
export function RecordEditorDialog({ mode, record, onSave, onClose }: RecordEditorDialogProps) {
  const { t } = useTranslation();
  const [initial] = useState(() => initialForm(mode === 'edit' ? record : null));
  const [form, setForm] = useState(initial);
  const [inputMode, setInputMode] = useState<InputMode>('solar');
  const [lunar, setLunar] = useState<LunarWallClock>(() => lunarOf(initial.birthLocal));
  const [pillars, setPillars] = useState<PillarChoice>(() => initialPillars(initial));
  const [chosen, setChosen] = useState<string | null>(initial.birthLocal);
  const [saving, setSaving] = useState(false);
  const [pickerOpen, setPickerOpen] = useState(false);
  // Kept as its key, so that it follows a change of language.
  const [message, setMessage] = useState<ShownText>('');
  const nameRef = useRef<HTMLInputElement>(null);
  const dialogRef = useRef<HTMLFormElement>(null);
  const savingRef = useRef(false);

  const currentYear = new Date().getFullYear();
  const candidates = useMemo(() => pillarCandidates(pillars, currentYear), [pillars, currentYear]);
  const chosenCandidate = chosen === null ? undefined : candidates.find((candidate) => candidate.wallClock === chosen);
  const recalculate = needsRecalculation(mode, form, initial);
  const dirty = isDirty(form, initial);

  const change = <K extends keyof EditorForm>(key: K, value: EditorForm[K]) => {
    setMessage('');
    setForm((old) => ({ ...old, [key]: value }));
  };

  const requestClose = () => {
    if (savingRef.current) return;
    if (dirty && !window.confirm(t('editor.discardConfirm'))) return;
    onClose();
  };

  useDialogFocus(dialogRef, requestClose, () => nameRef.current, !pickerOpen);

  // ---- input modes ------------------------------------------------------------

  const switchMode = (next: InputMode) => {
    setMessage('');
    if (next === 'lunar') {
      const converted = solarWallClockToLunar(form.birthLocal);
      if (!converted) {
        setMessage(textKey('editor.validation.lunarInvalid'));
        return;
      }
      setLunar(converted);
    } else if (next === 'bazi') {
      const switched = pillarsForSwitch(form, initial);
      setPillars(switched);
      const found = pillarCandidates(switched, currentYear);
      setChosen(found.some((candidate) => candidate.wallClock === form.birthLocal) ? form.birthLocal : null);
    }
    setInputMode(next);
  };

  const changeSolar = (value: string) => {
    change('birthLocal', value);
    const converted = solarWallClockToLunar(value);
    if (converted) setLunar(converted);
  };

  const changeLunar = (patch: Partial<LunarWallClock>) => {
    const adjusted = adjustLunar({ ...lunar, ...patch });
    setLunar(adjusted);
    const solar = lunarWallClockToSolar(adjusted);
    if (!solar) {
      setMessage(textKey('editor.validation.lunarInvalid'));
      return;
    }
    setMessage('');
    setForm((old) => ({ ...old, birthLocal: solar }));
  };

  const changePillar = (slot: keyof PillarChoice, value: string) => {
    setMessage('');
    setChosen(null);
    setPillars((old) => choosePillar(old, slot, value));
  };

  const chooseCandidate = (wallClock: string) => {
    const candidate = candidates.find((entry) => entry.wallClock === wallClock);
    if (!candidate) return;
    setMessage('');
    setChosen(candidate.wallClock);
    setForm((old) => ({ ...old, birthLocal: candidate.wallClock, bazi: candidate.bazi, isUnknownTime: false }));
    const converted = solarWallClockToLunar(candidate.wallClock);
    if (converted) setLunar(converted);
  };

  // ---- options and place ---------------------------------------------------------

  const toggleSolarTime = (on: boolean) => {
    setMessage('');
    setForm((old) => ({ ...old, isSolarTime: on, isDST: on ? false : old.isDST }));
  };

  const confirmPlace = (place: RegionPlace) => {
    setMessage('');
    setForm((old) => ({
      ...old,
      birthLatitude: String(place.latitude),
      birthLongitude: String(place.longitude),
      birthLocation: place.label,
      birthTimezone: place.timezone,
    }));
    setPickerOpen(false);
  };

  // ---- saving ------------------------------------------------------------------

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (savingRef.current) return;
    if (inputMode === 'bazi' && !chosenCandidate) {
      setMessage(textKey('editor.validation.baziDateRequired'));
      return;
    }
    const id = mode === 'edit' && record ? record.id : crypto.randomUUID();
    const built = buildRecordInput(form, id, recalculate);
    if ('refusal' in built) {
      setMessage(textKey(`editor.validation.${built.refusal}`));
      return;
    }
    savingRef.current = true;
    setSaving(true);
    setMessage('');
    const saved = await onSave(built.input).catch(() => false);
    savingRef.current = false;
    setSaving(false);
    if (saved) onClose();
    else setMessage(textKey('editor.saveFailed'));
  };

  // ---- keyboard ------------------------------------------------------------------

  // ---- view ----------------------------------------------------------------------

  const months = lunarMonthsForYear(lunar.year);
  const dayCount = lunarDayCount(lunar.year, lunar.month);
  const monthChoices = allowedMonthPillars(pillars.year);
  const hourChoices = allowedHourPillars(pillars.day);
  const allPillars = PILLAR_SLOTS.every((slot) => pillars[slot] !== '');
  const pillarOptions: Record<keyof PillarChoice, readonly string[]> = {
    year: SEXAGENARY_CYCLE,
    month: monthChoices,
    day: SEXAGENARY_CYCLE,
    hour: hourChoices,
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
        data-input-mode={inputMode}
        noValidate
        onSubmit={(event) => void submit(event)}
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
          <fieldset className="record-editor-choice">
            <legend>{t('editor.gender')}</legend>
            {(['female', 'male'] as const).map((gender) => (
              <label key={gender}>
                <input type="radio" name="gender" value={gender} checked={form.gender === gender} onChange={() => change('gender', gender)} />
                {t(`gender.${gender}`)}
              </label>
            ))}
          </fieldset>
          <label>
            <span>{t('editor.category')}</span>
            <select name="category" value={form.category} onChange={(event) => change('category', event.target.value)}>
              <CategoryOptions />
            </select>
          </label>

          <div className="record-editor-wide record-editor-modes">
            <span id="record-editor-calendar">{t('editor.calendarType')}</span>
            <div role="group" aria-labelledby="record-editor-calendar">
              {INPUT_MODES.map((entry) => (
                <button key={entry} type="button" data-input-mode={entry} aria-pressed={inputMode === entry} onClick={() => switchMode(entry)}>
                  {t(`editor.calendar.${entry}`)}
                </button>
              ))}
            </div>
            <small>{t('editor.calendarHint')}</small>
          </div>

          {inputMode === 'solar' && (
            <label className="record-editor-wide">
              <span>{t('editor.birthTime')}</span>
              <input name="birthLocal" type="datetime-local" step={60} required value={form.birthLocal} onChange={(event) => changeSolar(event.target.value)} />
            </label>
          )}

          {inputMode === 'lunar' && (
            <fieldset className="record-editor-wide record-editor-lunar">
              <legend>{t('editor.lunarDate')}</legend>
              <label>
                <span>{t('editor.lunarYear')}</span>
                <select name="lunarYear" value={lunar.year} onChange={(event) => changeLunar({ year: Number(event.target.value) })}>
                  {LUNAR_YEARS.map((year) => (
                    <option key={year} value={year}>
                      {year}
                    </option>
                  ))}
                </select>
              </label>
              <label>
                <span>{t('editor.lunarMonthLabel')}</span>
                <select name="lunarMonth" value={lunar.month} onChange={(event) => changeLunar({ month: Number(event.target.value) })}>
                  {months.map((month) => (
                    <option key={month} value={month}>
                      {month < 0 ? t('editor.lunarLeapMonth', { month: -month }) : t('editor.lunarMonth', { month })}
                    </option>
                  ))}
                </select>
              </label>
              <label>
                <span>{t('editor.lunarDayLabel')}</span>
                <select name="lunarDay" value={lunar.day} onChange={(event) => changeLunar({ day: Number(event.target.value) })}>
                  {Array.from({ length: dayCount }, (_, index) => index + 1).map((day) => (
                    <option key={day} value={day}>
                      {t('editor.lunarDay', { day })}
                    </option>
                  ))}
                </select>
              </label>
              <label>
                <span>{t('editor.lunarTime')}</span>
                <input
                  name="lunarTime"
                  type="time"
                  disabled={form.isUnknownTime}
                  value={`${pad(lunar.hour)}:${pad(lunar.minute)}`}
                  onChange={(event) => {
                    const [hour, minute] = event.target.value.split(':').map(Number);
                    if (Number.isInteger(hour) && Number.isInteger(minute)) changeLunar({ hour, minute });
                  }}
                />
              </label>
              <small>{t(form.isUnknownTime ? 'editor.lunarUnknownHint' : 'editor.lunarHint')}</small>
            </fieldset>
          )}

          {inputMode === 'bazi' && (
            <fieldset className="record-editor-wide record-editor-pillars">
              <legend>{t('editor.baziDate')}</legend>
              {PILLAR_SLOTS.map((slot) => (
                <label key={slot}>
                  <span>{t(`chart.pillar.${slot}`)}</span>
                  <select
                    name={`pillar-${slot}`}
                    value={pillars[slot]}
                    disabled={(slot === 'month' && pillars.year === '') || (slot === 'hour' && pillars.day === '')}
                    onChange={(event) => changePillar(slot, event.target.value)}
                  >
                    <option value="">{t('editor.baziChoose')}</option>
                    {pillarOptions[slot].map((pair) => (
                      <option key={pair} value={pair}>
                        {pair}
                      </option>
                    ))}
                  </select>
                </label>
              ))}
              <small>
                {t('editor.baziHint')} {t('editor.baziRange', { year: currentYear })}
              </small>
              <div className="record-editor-candidates" aria-live="polite">
                {!allPillars ? (
                  <p>{t('editor.baziPickOne')}</p>
                ) : candidates.length === 0 ? (
                  <p>{t('editor.baziNoMatches')}</p>
                ) : (
                  <>
                    <p>{t('editor.baziMatches', { count: candidates.length })}</p>
                    {candidates.map((candidate) => (
                      <button
                        key={candidate.wallClock}
                        type="button"
                        className="record-editor-candidate"
                        data-wall-clock={candidate.wallClock}
                        aria-pressed={chosen === candidate.wallClock}
                        onClick={() => chooseCandidate(candidate.wallClock)}
                      >
                        {chosen === candidate.wallClock && <Icon name="check" size={14} />}
                        <span>
                          {t('editor.calendar.solar')} {candidate.solarLabel}
                        </span>
                        <span>
                          {t('editor.calendar.lunar')} {candidate.lunarLabel}
                        </span>
                      </button>
                    ))}
                    {chosenCandidate && <p className="record-editor-selected">{t('editor.baziSelected')}</p>}
                  </>
                )}
              </div>
            </fieldset>
          )}

          <label className="record-editor-wide">
            <span>{t('editor.timezone')}</span>
            <input name="birthTimezone" required value={form.birthTimezone} placeholder="Asia/Shanghai" onChange={(event) => change('birthTimezone', event.target.value)} />
          </label>

          <fieldset className="record-editor-wide record-editor-options">
            <legend>{t('editor.calculationOptions')}</legend>
            <label>
              <input type="checkbox" name="isSolarTime" checked={form.isSolarTime} onChange={(event) => toggleSolarTime(event.target.checked)} />
              <span>
                <strong>{t('editor.trueSolarTime')}</strong>
                <small>{t('editor.trueSolarTimeHint')}</small>
              </span>
            </label>
            <label>
              <input
                type="checkbox"
                name="isDST"
                checked={form.isDST}
                disabled={form.isSolarTime}
                onChange={(event) => change('isDST', event.target.checked)}
              />
              <span>
                <strong>{t('editor.dst')}</strong>
                <small>{t('editor.dstHint')}</small>
              </span>
            </label>
            <label>
              <input
                type="checkbox"
                name="isUnknownTime"
                checked={form.isUnknownTime}
                disabled={inputMode === 'bazi'}
                onChange={(event) => change('isUnknownTime', event.target.checked)}
              />
              <span>
                <strong>{t('editor.unknownTime')}</strong>
                <small>{t('editor.unknownTimeHint')}</small>
              </span>
            </label>
          </fieldset>

          {form.isSolarTime && (
            <>
              <label>
                <span>{t('editor.longitude')}</span>
                <input
                  name="birthLongitude"
                  type="number"
                  min={-180}
                  max={180}
                  step="any"
                  required
                  value={form.birthLongitude}
                  placeholder="120.1551"
                  onChange={(event) => change('birthLongitude', event.target.value)}
                />
              </label>
              <label>
                <span>{t('editor.latitude')}</span>
                <input
                  name="birthLatitude"
                  type="number"
                  min={-90}
                  max={90}
                  step="any"
                  value={form.birthLatitude}
                  placeholder="30.2741"
                  onChange={(event) => change('birthLatitude', event.target.value)}
                />
              </label>
              <small className="record-editor-wide">{t('editor.coordinatesHint')}</small>
            </>
          )}

          <div className="record-editor-wide record-editor-place">
            <label>
              <span>{t('editor.birthLocation')}</span>
              <input
                name="birthLocation"
                maxLength={200}
                value={form.birthLocation}
                placeholder={t('editor.birthLocationPlaceholder')}
                onChange={(event) => change('birthLocation', event.target.value)}
              />
            </label>
            <button type="button" className="secondary-button" disabled={saving} onClick={() => setPickerOpen(true)}>
              <Icon name="map" size={15} />
              {t('editor.selectRegion')}
            </button>
          </div>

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
            <small className="record-editor-count">{t('editor.noteCount', { count: codePoints(form.note) })}</small>
          </label>
        </div>

        <aside className="record-editor-notice" data-recalculate={recalculate}>
          <Icon name="sparkles" size={16} />
          <div>
            <strong>{t(recalculate ? 'editor.recalculateTitle' : 'editor.preserveTitle')}</strong>
            <p>{t(recalculate ? 'editor.recalculateDetail' : 'editor.preserveDetail')}</p>
          </div>
        </aside>

        <p className="record-editor-message" role="status" aria-live="polite">
          {showText(t, message)}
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
      {pickerOpen && (
        <Suspense fallback={null}>
          <RegionPickerDialog currentLabel={form.birthLocation} onClose={() => setPickerOpen(false)} onConfirm={confirmPlace} />
        </Suspense>
      )}
    </div>
  );
}
