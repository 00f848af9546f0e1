// The bone-weight tool: computed on this machine from an archive chart or
// from a date, time and gender a guest types; nothing is sent anywhere.
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Icon } from '../shared/Icon';
import { showText, textKey, type ShownText } from '../shared/shownText';
import { chengguReading, chengguRecordReading, type ChengguGender, type ChengguResult } from './chenggu';
import { ToolHeader } from './ToolHeader';
import type { ArchiveProps } from './tenDecadeParts';

export interface ChengguViewProps extends ArchiveProps {
  hasSession: boolean;
  onBack: () => void;
}

const PILLAR_KEYS = ['chenggu:yearPillar', 'chenggu:monthPillar', 'chenggu:dayPillar', 'chenggu:timePillar'] as const;

function ChengguResultCard({ result, subject }: { result: ChengguResult; subject: string }) {
  const { t } = useTranslation();
  const title = result.fortune.title || t('lingji.chenggu.classicTitle');
  const cells = [
    [PILLAR_KEYS[0], result.parts.yearGanZhi, result.parts.yearQian],
    [PILLAR_KEYS[1], result.parts.lunarMonth, result.parts.monthQian],
    [PILLAR_KEYS[2], result.parts.lunarDay, result.parts.dayQian],
    [PILLAR_KEYS[3], result.parts.timeZhi, result.parts.hourQian],
  ] as const;
  return (
    <article className="chenggu-result" data-grade={result.grade}>
      <header className="chenggu-seal">
        <div className="chenggu-stamp">
          <small className="chenggu-stamp-label">{t('chenggu:boneWeight')}</small>
          <strong className="chenggu-stamp-weight">{t('lingji.chenggu.weightFormat', { liang: result.liang, qian: result.qian })}</strong>
          <span className="chenggu-grade">{t(`lingji.chenggu.grade.${result.grade}`)}</span>
        </div>
        <div className="chenggu-heading">
          <small>{t('lingji.chenggu.resultEyebrow')}</small>
          <h2>{title}</h2>
          <p>
            {subject} · {result.lunarText}
          </p>
          <span className="tool-tag">{t('lingji.localCalculation')}</span>
        </div>
      </header>
      <section className="chenggu-formula" aria-label={t('lingji.chenggu.formula')}>
        {cells.map(([key, value, qian], i) => (
          <span key={key} className="chenggu-cell-wrap">
            {i > 0 ? <span className="chenggu-op">＋</span> : null}
            <span className="chenggu-cell">
              <small>{t(key)}</small>
              <strong>{value}</strong>
              <span>{t('lingji.chenggu.qian', { count: qian })}</span>
            </span>
          </span>
        ))}
        <span className="chenggu-op">＝</span>
        <span className="chenggu-cell chenggu-total">
          <small>{t('lingji.chenggu.total')}</small>
          <strong>{result.weightKey}</strong>
          <span>
            {result.totalQian} {t('lingji.chenggu.qianUnit')}
          </span>
        </span>
      </section>
      <section className="chenggu-chart">
        <h3>
          {t('chenggu:bazi')} <small>{t('chenggu:ganzhiInfo')}</small>
        </h3>
        <div className="tool-pillars">
          {PILLAR_KEYS.map((key, i) => (
            <div key={key} className="tool-pillar" data-day={i === 2 ? 'true' : undefined}>
              <small>{t(key)}</small>
              <strong>{result.bazi[2 * i] ?? '—'}</strong>
              <strong>{result.bazi[2 * i + 1] ?? '—'}</strong>
            </div>
          ))}
        </div>
      </section>
      <section className="chenggu-verse">
        <span className="tool-glyph">骨</span>
        <small>{t('lingji.chenggu.original')}</small>
        <h3>{title}</h3>
        {result.fortune.verse ? (
          <p className="chenggu-verse-lines">
            {result.fortune.verse.split('\n').map((line) => (
              <span key={line}>{line}</span>
            ))}
          </p>
        ) : (
          <p className="chenggu-verse-lines">{t('lingji.chenggu.classicUnavailable')}</p>
        )}
        {result.fortune.notes ? <p className="chenggu-notes">{result.fortune.notes}</p> : null}
      </section>
      {result.leapMonth.isLeap ? (
        <p className="chenggu-leap">{t(result.leapMonth.shiftedAfterFifteenth ? 'lingji.chenggu.leapShifted' : 'lingji.chenggu.leapKept')}</p>
      ) : null}
      <p className="chenggu-disclaimer">{t('lingji.chenggu.disclaimer')}</p>
    </article>
  );
}

export default function ChengguView(props: ChengguViewProps) {
  const { t } = useTranslation();
  const [chosenId, setChosenId] = useState<string | null>(null);
  const [date, setDate] = useState('');
  const [time, setTime] = useState('12:00');
  const [gender, setGender] = useState<ChengguGender>('male');
  const [guestResult, setGuestResult] = useState<ChengguResult | null>(null);
  // A failed check is kept as its key, drawn in the language shown.
  const [guestError, setGuestError] = useState<ShownText>('');

  const fallbackId = props.selectedRecord?.id ?? props.records[0]?.id ?? null;
  const id = chosenId != null && props.records.some((record) => record.id === chosenId) ? chosenId : fallbackId;
  const shown = props.records.find((record) => record.id === id) ?? props.selectedRecord;
  const profileMode = props.hasSession && shown != null;
  const profileResult = useMemo(() => (profileMode && shown ? chengguRecordReading(shown) : null), [profileMode, shown]);
  const result = profileMode ? profileResult : guestResult;

  const calculate = () => {
    const reading = chengguReading(`${date}T${time}`, gender);
    if (!reading) {
      setGuestResult(null);
      setGuestError(textKey('lingji.chenggu.invalidDate'));
    } else {
      setGuestError('');
      setGuestResult(reading);
    }
  };

  return (
    <div className="lingji-workspace chenggu-workspace" data-tool="chenggu">
      <ToolHeader eyebrow={t('lingji.chenggu.eyebrow')} title={t('chenggu:title')} description={t('chenggu:description')} mark={<Icon name="sliders" />} onBack={props.onBack} />
      <div className="chenggu-body">
        <section className="chenggu-input" data-mode={profileMode ? 'profile' : 'guest'}>
          <small>{t('lingji.chenggu.inputEyebrow')}</small>
          <h2>{t(profileMode ? 'lingji.chenggu.profileTitle' : 'lingji.chenggu.guestTitle')}</h2>
          {profileMode && shown ? (
            <>
              <label className="tool-field">
                <span>{t('chenggu:selectArchive')}</span>
                <select name="chenggu-profile" value={shown.id} onChange={(event) => setChosenId(event.target.value)}>
                  {props.records.map((record) => (
                    <option key={record.id} value={record.id}>
                      {record.name} · {record.birthDate}
                    </option>
                  ))}
                </select>
              </label>
              <div className="chenggu-summary">
                <strong>{shown.name}</strong>
                <p>
                  {shown.birthDate} · {shown.birthPlace}
                </p>
                <span>{shown.gender}</span>
              </div>
              {props.recordSource !== 'server' ? <p className="tool-source-note">{t('lingji.chenggu.sampleProfile')}</p> : null}
              {profileResult ? null : (
                <p className="tool-field-error" role="alert">
                  {t(shown.isUnknownTime ? 'lingji.chenggu.unknownHour' : 'lingji.chenggu.invalidProfile')}
                </p>
              )}
            </>
          ) : (
            <>
              <p>{t('lingji.chenggu.guestHint')}</p>
              <label className="tool-field">
                <span>{t('lingji.chenggu.birthDate')}</span>
                <input type="date" name="chenggu-date" min="1800-01-01" max="2050-12-31" value={date} onChange={(event) => setDate(event.target.value)} />
              </label>
              <label className="tool-field">
                <span>{t('lingji.chenggu.birthTime')}</span>
                <input type="time" name="chenggu-time" value={time} onChange={(event) => setTime(event.target.value)} />
              </label>
              <div className="chenggu-gender" role="radiogroup" aria-label={t('lingji.chenggu.gender')}>
                {(['male', 'female'] as const).map((value) => (
                  <button key={value} type="button" role="radio" aria-checked={gender === value} onClick={() => setGender(value)}>
                    {t(`lingji.chenggu.${value}`)}
                  </button>
                ))}
              </div>
              {guestError ? (
                <p className="tool-field-error" role="alert">
                  {showText(t, guestError)}
                </p>
              ) : null}
              <button type="button" className="tool-primary chenggu-calculate" onClick={calculate}>
                {t('lingji.chenggu.calculate')}
              </button>
            </>
          )}
          <aside className="chenggu-method">
            <strong>{t('lingji.localCalculation')}</strong>
            <p>{t('lingji.chenggu.method')}</p>
          </aside>
        </section>
        <section className="chenggu-output">
          {result ? (
            <ChengguResultCard result={result} subject={profileMode && shown ? shown.name : t('lingji.chenggu.guestSubject')} />
          ) : (
            <div className="chenggu-empty">
              <span className="tool-glyph">秤</span>
              <h2>{t('lingji.chenggu.emptyTitle')}</h2>
              <p>{t(props.hasSession ? 'lingji.chenggu.emptyProfile' : 'lingji.chenggu.emptyGuest')}</p>
            </div>
          )}
        </section>
      </div>
    </div>
  );
}
