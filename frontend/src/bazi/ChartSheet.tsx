// The pillar table, with the relation notes, seasonal strength and element
// legend under it.
import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { SupportedLanguage } from '../i18n/languages';
import { useRovingFocus } from '../shared/useRovingFocus';
import {
  localizeElement,
  localizeGanZhi,
  localizeGrowthPhase,
  localizeRelation,
  localizeSeasonStrength,
  localizeShenSha,
  localizeSoundElement,
  localizeTenGod,
} from '../i18n/terms';
import type { RelationInspectionKind } from './canvasTypes';
import { cellKey, ELEMENT_ORDER, elementTint, PILLAR_LABEL_KEYS, type ChartColumn, type ChartRowName } from './canvasModel';
import type { SeasonStrength } from './engine';

const DAY_MASTER = '日主';
const NONE = '—';

type SelectableRow = Exclude<ChartRowName, 'void'>;

export interface ChartSheetProps {
  columns: ChartColumn[];
  showShenSha: boolean;
  taiJi: boolean;
  /** The key of the pressed cell, when the inspection belongs to the shown record. */
  pressedKey: string | null;
  stemRelations: string[];
  branchRelations: string[];
  season: SeasonStrength[];
  language: SupportedLanguage;
  onSelect: (row: SelectableRow, column: ChartColumn, value: string, displayValue: string, rowLabel: string) => void;
  onPivot: (stem: string) => void;
  onViewRelations: (kind: RelationInspectionKind, relations: string[]) => void;
}

// A blank cell ("—") has no element of its own to colour or name.
const glyphTint = (character: string, element: string) => (character === NONE ? undefined : elementTint(element));

/** The heading's text for a pillar label; labels without a key show as they are. */
export function usePillarLabel(): (label: string) => string {
  const { t } = useTranslation();
  return (label) => {
    const key = PILLAR_LABEL_KEYS[label];
    return key ? t(key) : label;
  };
}

export function ChartSheet(props: ChartSheetProps) {
  const { t } = useTranslation();
  // The sheet is one Tab stop; the arrow keys move between its cells.
  const [cellGroup, cellKeys] = useRovingFocus('button.chart-cell', '.chart-cell[aria-pressed="true"]');
  const pillarLabel = usePillarLabel();
  const { columns, language, taiJi } = props;

  const rowLabels: Readonly<Record<ChartRowName, string>> = {
    tenGod: t('chart.row.tenGod'),
    stem: t('chart.row.stem'),
    branch: t('chart.row.branch'),
    hidden: t('chart.row.hidden'),
    growth: t('chart.row.growth'),
    selfSeat: t('chart.row.selfSeat'),
    melodicElement: t('chart.row.melodicElement'),
    void: t('chart.row.void'),
    shensha: t('chart.row.shensha'),
  };

  /** A selectable cell: a button, off in tai ji mode. */
  const cell = (row: SelectableRow, column: ChartColumn, value: string, displayValue: string, content: ReactNode) => {
    const key = cellKey(row, column.pillarIndex);
    return (
      <td key={key}>
        <button
          type="button"
          className="chart-cell"
          data-cell={key}
          disabled={taiJi}
          aria-pressed={!taiJi && props.pressedKey === key}
          onClick={() => props.onSelect(row, column, value, displayValue, rowLabels[row])}
        >
          {content}
        </button>
      </td>
    );
  };

  const tenGodCell = (column: ChartColumn) => {
    const dayMaster = column.natal && column.pillarIndex === 2 && !taiJi;
    const value = dayMaster ? DAY_MASTER : column.pillar.tenGod;
    const shown = dayMaster ? t('chart.dayMaster') : localizeTenGod(value, language);
    return cell('tenGod', column, value, shown, shown);
  };

  const stemCell = (column: ChartColumn) => {
    const { stem, element } = column.pillar;
    const glyph = (
      <>
        <span className="chart-glyph" data-tint={glyphTint(stem, element)}>
          {localizeGanZhi(stem, language)}
        </span>
        {stem !== NONE && <span className="chart-glyph-note">{localizeElement(element, language)}</span>}
      </>
    );
    if (taiJi) {
      const key = cellKey('stem', column.pillarIndex);
      return (
        <td key={key}>
          <button type="button" className="chart-cell" data-cell={key} onClick={() => props.onPivot(stem)}>
            {glyph}
          </button>
        </td>
      );
    }
    return cell('stem', column, stem, localizeGanZhi(stem, language), glyph);
  };

  const branchCell = (column: ChartColumn) => {
    const { branch, branchElement } = column.pillar;
    return cell(
      'branch',
      column,
      branch,
      localizeGanZhi(branch, language),
      <>
        <span className="chart-glyph" data-tint={glyphTint(branch, branchElement)}>
          {localizeGanZhi(branch, language)}
        </span>
        {branch !== NONE && <span className="chart-glyph-note">{localizeElement(branchElement, language)}</span>}
      </>,
    );
  };

  const hiddenCell = (column: ChartColumn) => {
    const hidden = column.pillar.hiddenStems;
    const key = cellKey('hidden', column.pillarIndex);
    if (hidden.length === 0) return cell('hidden', column, NONE, NONE, NONE);
    const line = (stem: (typeof hidden)[number]) => (
      <>
        {localizeGanZhi(stem.stem, language)}
        <small>{localizeTenGod(stem.tenGod, language)}</small>
      </>
    );
    if (taiJi) {
      return (
        <td key={key}>
          <div className="chart-hidden-list" data-cell={key}>
            {hidden.map((stem) => (
              <button key={stem.stem} type="button" className="chart-cell chart-hidden-stem" data-tint={elementTint(stem.element)} onClick={() => props.onPivot(stem.stem)}>
                <span>{line(stem)}</span>
              </button>
            ))}
          </div>
        </td>
      );
    }
    const value = hidden.map((stem) => stem.stem).join('');
    return cell(
      'hidden',
      column,
      value,
      localizeGanZhi(value, language),
      <span className="chart-hidden-list">
        {hidden.map((stem) => (
          <span key={stem.stem} className="chart-hidden-stem" data-tint={elementTint(stem.element)}>
            {line(stem)}
          </span>
        ))}
      </span>,
    );
  };

  const termCell = (row: 'growth' | 'selfSeat' | 'melodicElement', column: ChartColumn) => {
    const value = row === 'growth' ? column.pillar.growth : row === 'selfSeat' ? column.pillar.selfSeat : column.pillar.melodicElement;
    const shown = row === 'melodicElement' ? localizeSoundElement(value, language) : localizeGrowthPhase(value, language);
    return cell(row, column, value, shown, shown);
  };

  const shenShaCell = (column: ChartColumn) => {
    const stars = column.pillar.shenSha;
    const shown = stars.map((star) => localizeShenSha(star, language));
    return cell(
      'shensha',
      column,
      stars.length > 0 ? stars.join('、') : NONE,
      shown.length > 0 ? shown.join(' · ') : NONE,
      shown.length > 0 ? (
        <span className="chart-shensha-list">
          {shown.map((star, i) => (
            <span key={`${star}-${i}`}>{star}</span>
          ))}
        </span>
      ) : (
        NONE
      ),
    );
  };

  type RowRender = readonly [ChartRowName, (column: ChartColumn) => ReactNode];
  const rows: readonly RowRender[] = [
    ['tenGod', tenGodCell],
    ['stem', stemCell],
    ['branch', branchCell],
    ['hidden', hiddenCell],
    ['growth', (column) => termCell('growth', column)],
    ['selfSeat', (column) => termCell('selfSeat', column)],
    ['melodicElement', (column) => termCell('melodicElement', column)],
    [
      'void',
      (column) => (
        <td key={cellKey('void', column.pillarIndex)}>
          <div className="chart-cell-static">{localizeGanZhi(column.pillar.voidBranches, language)}</div>
        </td>
      ),
    ],
    ...(props.showShenSha ? [['shensha', shenShaCell] as const] : []),
  ];

  const relationRow = (kind: RelationInspectionKind, labelKey: string, notes: string[]) => {
    const key = kind;
    return (
      <div className="bazi-relation-row" data-relations={kind}>
        <span>{t(labelKey)}</span>
        <span className="bazi-relation-notes">
          {notes.length > 0 ? notes.map((note) => localizeRelation(note, language)).join(' · ') : t('chart.relation.none')}
        </span>
        <button
          type="button"
          className="secondary-button"
          data-export-exclude="true"
          disabled={taiJi}
          aria-pressed={!taiJi && props.pressedKey === key}
          onClick={() => props.onViewRelations(kind, notes)}
        >
          {t('chart.relation.view')}
        </button>
      </div>
    );
  };

  return (
    <>
      <div className="bazi-sheet" data-export-full-width="true">
        <table
          ref={cellGroup}
          className="chart-table"
          style={{ minWidth: `${96 + columns.length * 92}px` }}
          data-testid="chart-table"
          {...cellKeys}
        >
          <caption className="visually-hidden">{t('chart.sheetCaption')}</caption>
          <thead>
            <tr>
              <th scope="col" className="chart-row-label">
                <span className="visually-hidden">{t('chart.sheetCaption')}</span>
              </th>
              {columns.map((column) => (
                <th
                  key={column.pillarIndex}
                  scope="col"
                  className="chart-column-heading"
                  data-natal={column.natal}
                  data-pillar-index={column.pillarIndex}
                >
                  <span className="chart-column-label">{pillarLabel(column.pillar.label)}</span>
                  {column.pillar.timeframe && <span className="chart-column-time">{column.pillar.timeframe}</span>}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map(([name, render]) => (
              <tr key={name} data-row={name}>
                <th scope="row" className="chart-row-label">
                  {rowLabels[name]}
                </th>
                {columns.map(render)}
              </tr>
            ))}
          </tbody>
        </table>
      </div>

      {props.showShenSha && (
        <div className="bazi-relations">
          {relationRow('stemRelations', 'chart.relation.stem', props.stemRelations)}
          {relationRow('branchRelations', 'chart.relation.branch', props.branchRelations)}
        </div>
      )}

      <div className="bazi-rhythm">
        <span className="bazi-rhythm-title">{t('chart.seasonStrength')}</span>
        <ul className="bazi-season" data-testid="season-strength">
          {props.season.map((entry) => (
            <li key={entry.element} className="bazi-season-chip" data-tint={elementTint(entry.element)}>
              {localizeElement(entry.element, language)}
              <strong>{localizeSeasonStrength(entry.label, language)}</strong>
            </li>
          ))}
        </ul>
        <span className="bazi-rhythm-title">{t('chart.legend')}</span>
        <ul className="bazi-legend">
          {ELEMENT_ORDER.map((element) => (
            <li key={element} className="bazi-legend-item" data-tint={element}>
              {localizeElement(element, language)}
            </li>
          ))}
        </ul>
      </div>
    </>
  );
}
