// The luck navigator: from the decades down to single hours.
import type { CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { localizeGanZhi, localizeSolarTerm, localizeTenGod } from '../i18n/terms';
import type { SupportedLanguage } from '../i18n/languages';
import { elementColor, type LuckLevel, type LuckLevels } from './canvasModel';
import { luckStartText } from './luckStart';
import { elementOf, tenGodOf, type FortuneCell, type FortuneModel } from './engine';

const LATE_ZI = '晚子时';

const LEVEL_LABEL_KEYS: Readonly<Record<LuckLevel, string>> = {
  decade: 'chart.pillar.decade',
  year: 'chart.pillar.annual',
  month: 'chart.pillar.fortuneMonth',
  day: 'chart.pillar.fortuneDay',
  hour: 'chart.pillar.fortuneHour',
};

export type FortunePanelState =
  | { state: 'loading' }
  | { state: 'unavailable' }
  | { state: 'ready'; model: FortuneModel; levels: LuckLevels };

export interface FortunePanelProps {
  panel: FortunePanelState;
  referenceStem: string;
  showLiuShi: boolean;
  expanded: boolean;
  language: SupportedLanguage;
  onToggleExpanded: () => void;
  onChoose: (level: LuckLevel, index: number) => void;
  onToday: () => void;
}

const colorOf = (character: string): CSSProperties => ({ color: elementColor(elementOf(character)) });

function Pair({ cell, language }: { cell: FortuneCell; language: SupportedLanguage }) {
  return (
    <span className="fortune-card-pair">
      <span style={colorOf(cell.stem)}>{localizeGanZhi(cell.stem, language)}</span>
      <span style={colorOf(cell.branch)}>{localizeGanZhi(cell.branch, language)}</span>
    </span>
  );
}

/** A card's label: solar terms are names to translate, the rest are figures. */
function cellLabel(cell: FortuneCell, language: SupportedLanguage): string {
  return cell.level === 'month' ? localizeSolarTerm(cell.label, language) : cell.label;
}

export function FortunePanel(props: FortunePanelProps) {
  const { t } = useTranslation();
  const { panel, language, showLiuShi, referenceStem } = props;

  const header = (
    <div className="fortune-header">
      <div>
        <p className="eyebrow">{t('fortune.eyebrow').toLocaleUpperCase(language)}</p>
        <h2 className="fortune-title">{t('fortune.title')}</h2>
        {panel.state === 'ready' && (
          <p className="fortune-qiyun">
            {luckStartText(t, panel.model.qiYun)}
          </p>
        )}
      </div>
      {panel.state === 'ready' && (
        <div className="fortune-actions" data-export-exclude="true">
          <button type="button" className="secondary-button" onClick={props.onToday}>
            {t('fortune.today')}
          </button>
          <button type="button" className="secondary-button" aria-expanded={props.expanded} onClick={props.onToggleExpanded}>
            {t(props.expanded ? 'fortune.collapse' : 'fortune.expand')}
          </button>
        </div>
      )}
    </div>
  );

  if (panel.state !== 'ready') {
    return (
      <section className="bazi-luck-panel" aria-label={t('fortune.title')} data-state={panel.state}>
        {header}
        <p className="fortune-message">{t(panel.state === 'loading' ? 'fortune.loading' : 'fortune.calculationUnavailable')}</p>
      </section>
    );
  }

  const { levels } = panel;
  const { indices } = levels;
  const lists: ReadonlyArray<readonly [LuckLevel, FortuneCell[], number]> = [
    ['decade', levels.decades, indices.decade],
    ['year', levels.years, indices.year],
    ['month', levels.months, indices.month],
    ['day', levels.days, indices.day],
    ...(showLiuShi ? [['hour', levels.hours, indices.hour] as const] : []),
  ];
  const selected = (list: FortuneCell[], index: number) => list[index];
  const decade = selected(levels.decades, indices.decade);
  const year = selected(levels.years, indices.year);
  const pathText = (cell: FortuneCell | undefined) =>
    cell ? `${cellLabel(cell, language)} ${localizeGanZhi(cell.ganZhi, language)}` : '—';

  const trackHints: Readonly<Record<LuckLevel, string>> = {
    decade: t('fortune.decadeTrackHint'),
    year: t('fortune.starting', { year: decade?.startYear ?? '—' }),
    month: t('fortune.monthTrackHint'),
    day: t('fortune.dayTrackHint'),
    hour: t('fortune.hourTrackHint'),
  };

  const cardDetail = (cell: FortuneCell): string | null => {
    if (cell.startAge !== undefined) return t('chart.age', { age: cell.startAge, count: cell.startAge });
    if (cell.level === 'year' && cell.detail) return t('fortune.minorLuck', { value: localizeGanZhi(cell.detail, language) });
    if (cell.detail === LATE_ZI) return t('fortune.lateZi');
    return cell.detail || null;
  };

  return (
    <section className="bazi-luck-panel" aria-label={t('fortune.title')} data-state="ready">
      {header}
      <ol className="fortune-path" data-testid="fortune-path">
        <li>{t('fortune.natal')}</li>
        <li>{t('fortune.decade', { value: decade ? localizeGanZhi(decade.ganZhi, language) : '—' })}</li>
        <li>{t('fortune.annual', { value: year ? `${year.label} ${localizeGanZhi(year.ganZhi, language)}` : '—' })}</li>
        <li>{pathText(selected(levels.months, indices.month))}</li>
        <li>{pathText(selected(levels.days, indices.day))}</li>
        {showLiuShi && <li>{pathText(selected(levels.hours, indices.hour))}</li>}
      </ol>

      <div className="fortune-selectors">
        {lists.map(([level, list, index]) => (
          <label key={level} className="fortune-selector">
            {t(LEVEL_LABEL_KEYS[level])}
            <select
              value={list.length > 0 ? index : ''}
              disabled={list.length === 0}
              data-level={level}
              onChange={(event) => props.onChoose(level, Number(event.target.value))}
            >
              {list.length === 0 && <option value="">—</option>}
              {list.map((cell, i) => (
                <option key={cell.id} value={i}>
                  {`${cellLabel(cell, language)} · ${localizeGanZhi(cell.ganZhi, language)}`}
                </option>
              ))}
            </select>
          </label>
        ))}
      </div>

      {props.expanded && (
        <div className="fortune-tracks">
          {lists.map(([level, list, index]) => (
            <div key={level}>
              <p className="fortune-track-hint">{trackHints[level]}</p>
              <div className="fortune-track" role="group" aria-label={t(LEVEL_LABEL_KEYS[level])}>
                {list.map((cell, i) => {
                  const detail = cardDetail(cell);
                  return (
                    <button
                      key={cell.id}
                      type="button"
                      className="fortune-card"
                      data-level={level}
                      aria-pressed={i === index}
                      onClick={() => props.onChoose(level, i)}
                    >
                      <span>{cellLabel(cell, language)}</span>
                      {detail && <small>{detail}</small>}
                      <Pair cell={cell} language={language} />
                      <span className="fortune-card-god">{localizeTenGod(tenGodOf(referenceStem, cell.stem), language)}</span>
                    </button>
                  );
                })}
              </div>
            </div>
          ))}
        </div>
      )}
    </section>
  );
}
