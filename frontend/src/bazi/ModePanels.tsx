// The two exclusive modes of the canvas: exploring other birth days and hours,
// and re-reading the chart from another day master (转太极).
import { useTranslation } from 'react-i18next';
import type { SupportedLanguage } from '../i18n/languages';
import { localizeGanZhi } from '../i18n/terms';
import { elementTint } from './canvasModel';
import { elementOf, STEMS } from './engine';

export interface ExploreDay {
  offset: number;
  dateKey: string;
  dateLabel: string;
  lunarLabel: string;
  pillar: string;
}

export interface ExploreHour {
  slot: number;
  label: string;
  range: string;
  pillar: string;
}

export interface ExplorePanelProps {
  days: ExploreDay[];
  hours: ExploreHour[];
  offset: number;
  slot: number;
  dayPillar: string;
  /** Null when the record's hour is unknown. */
  hourPillar: string | null;
  language: SupportedLanguage;
  onOffset: (offset: number) => void;
  onSlot: (slot: number) => void;
}

export function ExplorePanel(props: ExplorePanelProps) {
  const { t } = useTranslation();
  const { language } = props;
  return (
    <section className="bazi-mode-panel bazi-explore-panel" aria-label={t('canvas.timeExplore')}>
      <p className="bazi-mode-title">{t('canvas.timeExplore').toLocaleUpperCase(language)}</p>
      <div className="bazi-explore-days" role="group" aria-label={t('chart.time.day')}>
        {props.days.map((day) => (
          <button
            key={day.offset}
            type="button"
            className="bazi-explore-button"
            data-offset={day.offset}
            aria-pressed={day.offset === props.offset}
            onClick={() => props.onOffset(day.offset)}
          >
            <span>
              {day.dateLabel}
              {day.offset === 0 && ` · ${t('canvas.timeExploreOrigin')} ·`}
            </span>
            <small>{day.lunarLabel}</small>
            <strong>{localizeGanZhi(day.pillar, language)}</strong>
          </button>
        ))}
      </div>
      <div className="bazi-explore-hours" role="group" aria-label={t('chart.time.hour')}>
        {props.hours.map((hour) => (
          <button
            key={hour.slot}
            type="button"
            className="bazi-explore-button"
            data-slot={hour.slot}
            aria-pressed={hour.slot === props.slot}
            onClick={() => props.onSlot(hour.slot)}
          >
            <span>{hour.label}</span>
            <small>{hour.range}</small>
            <strong>{localizeGanZhi(hour.pillar, language)}</strong>
          </button>
        ))}
      </div>
      <p className="bazi-mode-status" data-testid="explore-status">
        {t('canvas.timeExploreStatus', { day: localizeGanZhi(props.dayPillar, language) })}
        {props.hourPillar !== null && ` · ${t('canvas.timeExploreStatusHour', { hour: localizeGanZhi(props.hourPillar, language) })}`}{' '}
        <small>{t('canvas.timeExploreNote')}</small>
      </p>
    </section>
  );
}

export interface TaiJiPanelProps {
  pivot: string;
  original: string;
  language: SupportedLanguage;
  onPivot: (stem: string) => void;
}

export function TaiJiPanel({ pivot, original, language, onPivot }: TaiJiPanelProps) {
  const { t } = useTranslation();
  return (
    <section className="bazi-mode-panel bazi-taiji-panel" aria-label={t('canvas.taiJi')}>
      <p className="bazi-mode-title">{t('canvas.taiJi').toLocaleUpperCase(language)}</p>
      <div className="bazi-taiji-stems" role="group" aria-label={t('chart.row.stem')}>
        {STEMS.map((stem) => (
          <button
            key={stem}
            type="button"
            className="bazi-taiji-stem"
            data-stem={stem}
            aria-pressed={stem === pivot}
            data-tint={elementTint(elementOf(stem))}
            onClick={() => onPivot(stem)}
          >
            {localizeGanZhi(stem, language)}
          </button>
        ))}
      </div>
      <p className="bazi-mode-status" data-testid="taiji-status">
        {t('canvas.taiJiStatus', { pivot: localizeGanZhi(pivot, language) })}
        {' · '}
        <small>{t('canvas.taiJiHint', { original: localizeGanZhi(original, language) })}</small>
      </p>
    </section>
  );
}
