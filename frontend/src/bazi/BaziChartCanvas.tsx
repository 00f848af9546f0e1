// The centre of the bazi workspace: the selected record's chart as a table of
// pillars, the luck navigator, the time explorer and tai ji views, and the
// chart's PNG export and print.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { localizeGanZhi } from '../i18n/terms';
import { Icon } from '../shared/Icon';
import { exportElementToPng } from '../shared/imageExport';
import { clearPrintView, printView } from '../shared/print';
import { isPrintShortcut } from '../shared/usePrintShortcut';
import {
  birthHourSlot,
  cellInspection,
  chartColumns,
  chooseLuck,
  dayChangeKey,
  EXPLORE_DAY_OFFSETS,
  EXPLORE_HOUR_SLOTS,
  exploreBaseDate,
  exploreWallClock,
  fortuneContextFor,
  LATE_ZI_SLOT,
  NATAL_TIME_KEYS,
  recordIdentity,
  resolveLuck,
  selectedLuckCells,
  shiftDateKey,
  sourceLabelKey,
  timeStandardKey,
  type ChartColumn,
  type ChartRowName,
  type LuckLevel,
  type LuckSelection,
} from './canvasModel';
import type {
  BaziChartTab,
  BaziSettings,
  FortuneContext,
  Inspection,
  RecordSource,
  RelationInspectionKind,
} from './canvasTypes';
import { ChartSheet, usePillarLabel } from './ChartSheet';
import { useFortuneModule, useLunarBirthText } from './engineHooks';
import {
  auxiliaryPillars,
  branchRelations,
  chartAtWallClock,
  decoratePillar,
  displayBirthDate,
  lunarDayLabel,
  seasonStrength,
  stemRelations,
  type ChartRecord,
} from './engine';
import { FortunePanel, type FortunePanelState } from './FortunePanel';
import { ExplorePanel, TaiJiPanel, type ExploreDay, type ExploreHour } from './ModePanels';
import { dateTimeFormat } from '../shared/intlFormats';
import { TabList } from '../shared/TabList';

export const BAZI_PRINT_VIEW = 'bazi-chart';

export interface BaziChartCanvasProps {
  activeTab: BaziChartTab;
  onTabChange: (tab: BaziChartTab) => void;
  settings: BaziSettings;
  /** The App's current inspection; one of another record is ignored. */
  inspection: Inspection | null;
  /** The selected record after `applyChartSettings`. */
  record: ChartRecord;
  recordSource: RecordSource;
  mutationPending: boolean;
  onInspect: (inspection: Inspection | null) => void;
  onNotify: (text: string) => void;
  onEditRecord: () => void;
  onDeleteRecord: () => void;
  onOpenParameters: () => void;
  onFortuneContextChange: (context: FortuneContext | null) => void;
}

type CanvasMode = 'normal' | 'explore' | 'taiJi';

interface ModeState {
  identity: string;
  mode: CanvasMode;
  offset: number;
  slot: number;
  pivot: string;
}

function initialModeState(record: ChartRecord): ModeState {
  return { identity: recordIdentity(record), mode: 'normal', offset: 0, slot: birthHourSlot(record), pivot: record.pillars[2]?.stem ?? '' };
}

const pillarPair = (chart: ChartRecord, index: number) => `${chart.pillars[index]?.stem ?? '—'}${chart.pillars[index]?.branch ?? '—'}`;

function removeExportMark(surface: HTMLElement | null): void {
  if (surface?.getAttribute('data-exporting') === 'true') surface.removeAttribute('data-exporting');
}

export function BaziChartCanvas(props: BaziChartCanvasProps) {
  const { t } = useTranslation();
  const language = useCurrentLanguage();
  const pillarLabel = usePillarLabel();
  const { record, settings, activeTab, inspection, onInspect, onNotify } = props;
  const professional = activeTab === 'professional';

  // Mode, explorer day and hour, tai ji pivot: reset whenever a new record arrives.
  const identity = recordIdentity(record);
  const [storedMode, setStoredMode] = useState<ModeState>(() => initialModeState(record));
  const modeState = storedMode.identity === identity ? storedMode : initialModeState(record);
  const [luck, setLuck] = useState<LuckSelection | null>(null);
  const [expanded, setExpanded] = useState(false);
  const [exporting, setExporting] = useState(false);
  const exportingRef = useRef(false);
  const surfaceRef = useRef<HTMLDivElement>(null);

  const exploring = modeState.mode === 'explore';
  const taiJi = modeState.mode === 'taiJi';
  const chartSettings = useMemo(
    () => ({ forceSouthHemisphere: record.isSouth, lateZiSect: settings.lateZiSect }),
    [record.isSouth, settings.lateZiSect],
  );

  // Time explorer: the chart at the chosen day and hour; nothing is saved.
  const baseDate = exploreBaseDate(displayBirthDate(record));
  const chosenDate = shiftDateKey(baseDate, modeState.offset);
  const shownChart = useMemo(
    () => (exploring ? chartAtWallClock(record, exploreWallClock(chosenDate, modeState.slot), chartSettings) : record),
    [exploring, record, chosenDate, modeState.slot, chartSettings],
  );
  const exploreDays = useMemo<ExploreDay[]>(() => {
    if (!exploring) return [];
    const format = dateTimeFormat(language, { month: 'numeric', day: 'numeric', timeZone: 'UTC' });
    return EXPLORE_DAY_OFFSETS.map((offset) => {
      const dateKey = shiftDateKey(baseDate, offset);
      return {
        offset,
        dateKey,
        dateLabel: format.format(new Date(`${dateKey}T00:00:00Z`)),
        lunarLabel: lunarDayLabel(dateKey),
        pillar: pillarPair(chartAtWallClock(record, `${dateKey}T12:00`, chartSettings), 2),
      };
    });
  }, [exploring, baseDate, language, record, chartSettings]);
  const exploreHours = useMemo<ExploreHour[]>(() => {
    if (!exploring) return [];
    return EXPLORE_HOUR_SLOTS.map((slot, index) => ({
      slot: index,
      label: index === LATE_ZI_SLOT ? t('fortune.lateZi') : t('canvas.timeExploreHour', { branch: localizeGanZhi(slot.branch, language) }),
      range: slot.range,
      pillar: pillarPair(chartAtWallClock(record, exploreWallClock(chosenDate, index), chartSettings), 3),
    }));
  }, [exploring, chosenDate, record, chartSettings, t, language]);

  const originalDayStem = shownChart.pillars[2]?.stem ?? '';
  const referenceStem = taiJi ? modeState.pivot : originalDayStem;

  // Luck navigator: the module arrives the first time the professional tab is shown.
  const fortune = useFortuneModule(professional);
  const fortuneApi = fortune.state === 'ready' ? fortune.module : null;
  const model = useMemo(
    () =>
      fortuneApi && professional
        ? fortuneApi.buildFortuneModel(shownChart, new Date().getFullYear(), { isMangPai: settings.isMangPai, lateZiSect: settings.lateZiSect })
        : null,
    [fortuneApi, professional, shownChart, settings.isMangPai, settings.lateZiSect],
  );
  // "Today" follows the clock each time the model is built again.
  const today = useMemo(() => (fortuneApi && model ? fortuneApi.currentFortuneIndices(model) : null), [fortuneApi, model]);
  const levels = useMemo(
    () => (fortuneApi && model && today ? resolveLuck(fortuneApi, model, referenceStem, luck, record.id, today) : null),
    [fortuneApi, model, today, referenceStem, luck, record.id],
  );
  const panel: FortunePanelState =
    fortune.state === 'loading'
      ? { state: 'loading' }
      : levels && model
        ? { state: 'ready', model, levels }
        : { state: 'unavailable' };

  const columns = useMemo<ChartColumn[]>(
    () =>
      chartColumns({
        tab: activeTab,
        settings,
        chart: shownChart,
        referenceStem,
        taiJiPivot: taiJi ? modeState.pivot : null,
        natalTimeframes: NATAL_TIME_KEYS.map((key) => t(key)),
        decorate: decoratePillar,
        auxiliary: () => auxiliaryPillars(shownChart, settings.lateZiSect),
        moving: () =>
          fortuneApi && levels ? fortuneApi.movingPillarsForPeriods(referenceStem, selectedLuckCells(levels, settings.showLiuShi), shownChart.bazi) : [],
      }),
    [activeTab, settings, shownChart, referenceStem, taiJi, modeState.pivot, t, fortuneApi, levels],
  );
  const relations = useMemo(
    () => ({
      stem: stemRelations(columns.map((column) => column.pillar.stem)),
      branch: branchRelations(columns.map((column) => `${column.pillar.stem}${column.pillar.branch}`)),
    }),
    [columns],
  );
  const season = useMemo(() => seasonStrength(shownChart), [shownChart]);

  // The selected periods go to the notes and reports panels whenever they change.
  const fortuneContext = useMemo(
    () =>
      professional && fortuneApi && levels
        ? fortuneContextFor(levels, record.id, (year) => fortuneApi.fortuneMonths(referenceStem, year))
        : null,
    [professional, fortuneApi, levels, record.id, referenceStem],
  );
  const contextKey = JSON.stringify(fortuneContext);
  const onFortuneContextChange = props.onFortuneContextChange;
  const sentContext = useRef<string | null>(null);
  useEffect(() => {
    if (sentContext.current === contextKey) return;
    sentContext.current = contextKey;
    onFortuneContextChange(fortuneContext);
  }, [contextKey, fortuneContext, onFortuneContextChange]);

  const lunarText = useLunarBirthText(record);
  const birthDateText = displayBirthDate(record);
  const tabLabel = t(professional ? 'chart.tabs.professional' : 'chart.tabs.basic');
  const pressedKey = inspection && inspection.recordId === record.id ? inspection.key : null;

  // ---- state changes -------------------------------------------------------

  const changeMode = (next: Partial<Omit<ModeState, 'identity'>>) => {
    setStoredMode({ ...modeState, ...next, identity });
    setLuck(null);
    onInspect(null);
  };

  const toggleExplore = () => {
    if (taiJi) {
      onNotify(t('canvas.timeExploreExclusive'));
      return;
    }
    changeMode(exploring ? { mode: 'normal' } : { mode: 'explore', offset: 0, slot: birthHourSlot(record) });
  };

  const toggleTaiJi = () => {
    if (exploring) {
      onNotify(t('canvas.taiJiExclusive'));
      return;
    }
    changeMode(taiJi ? { mode: 'normal' } : { mode: 'taiJi', pivot: originalDayStem });
  };

  const setPivot = (stem: string) => setStoredMode({ ...modeState, pivot: stem, identity });

  const chooseTab = (tab: BaziChartTab) => {
    props.onTabChange(tab);
    onInspect(null);
  };

  const chooseLevel = (level: LuckLevel, index: number) => {
    if (!levels) return;
    setLuck(chooseLuck(levels.indices, level, index, record.id));
    onInspect(null);
    const value = (list: typeof levels.decades) => localizeGanZhi(list[index]?.ganZhi ?? '—', language);
    if (level === 'decade') onNotify(t('fortune.decadeSelected', { value: value(levels.decades) }));
    if (level === 'year') onNotify(t('fortune.annualSelected', { value: value(levels.years), year: levels.years[index]?.label ?? '—' }));
  };

  const backToToday = () => {
    setLuck(null);
    onInspect(null);
    onNotify(t('fortune.todayToast'));
  };

  const selectCell = (row: Exclude<ChartRowName, 'void'>, column: ChartColumn, value: string, displayValue: string, rowLabel: string) => {
    if (taiJi) return;
    const next = cellInspection({ row, column, recordId: record.id, value, displayValue, rowLabel, columnLabel: pillarLabel(column.pillar.label) });
    onInspect(next);
    onNotify(t('chart.selected', { label: next.label }));
  };

  const viewRelations = (kind: RelationInspectionKind, notes: string[]) => {
    if (taiJi) return;
    const label = t(kind === 'stemRelations' ? 'chart.relation.stem' : 'chart.relation.branch');
    onInspect({ key: kind, kind, label, recordId: record.id, relations: notes });
    onNotify(t('chart.selected', { label }));
  };

  const edit = () => {
    if (props.recordSource !== 'server') {
      onNotify(t('canvas.demoEditUnavailable'));
      return;
    }
    props.onEditRecord();
  };

  // ---- export and print ----------------------------------------------------

  const exportPng = async () => {
    const surface = surfaceRef.current;
    if (!surface || exportingRef.current) return;
    exportingRef.current = true;
    setExporting(true);
    try {
      const saved = await exportElementToPng(surface, `${t('app.brand')}-${record.name}-${tabLabel}.png`, { captureFullContent: true });
      if (!saved.cancelled) onNotify(t('canvas.exportSaved', { file: saved.fileName || t('canvas.export') }));
    } catch {
      onNotify(t('canvas.exportFailed'));
    } finally {
      exportingRef.current = false;
      setExporting(false);
    }
  };

  const print = useCallback(() => {
    const surface = surfaceRef.current;
    if (!surface) return;
    surface.setAttribute('data-exporting', 'true');
    printView(BAZI_PRINT_VIEW, { onClear: () => removeExportMark(surface) }).catch(() => {
      removeExportMark(surface);
      onNotify(t('canvas.printFailed'));
    });
  }, [onNotify, t]);

  // ⌘P / Ctrl+P, unless a report view's own shortcut already took the key.
  const printRef = useRef(print);
  useEffect(() => {
    printRef.current = print;
  });
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || !isPrintShortcut(event)) return;
      event.preventDefault();
      printRef.current();
    };
    window.addEventListener('keydown', onKeyDown);
    const surface = surfaceRef.current;
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      clearPrintView(BAZI_PRINT_VIEW);
      removeExportMark(surface);
    };
  }, []);

  // ---- view ----------------------------------------------------------------

  const genderText = t(record.gender === '女' ? 'gender.female' : 'gender.male');
  const birthLine = [birthDateText, record.birthPlace, lunarText].join(' · ');
  const badge = `${t(timeStandardKey(record))} · ${t(dayChangeKey(settings.lateZiSect))}`;
  const canDelete = props.recordSource === 'server' && !record.isDefault;

  return (
    <section className="bazi-chart-canvas" aria-label={t('canvas.exportChart')} data-record-id={record.id} data-mode={modeState.mode}>
      <header className="bazi-canvas-header">
        <div className="bazi-canvas-heading">
          <p className="bazi-canvas-breadcrumb">
            <span>{t('canvas.recordArchive')}</span>
            <span aria-hidden="true">›</span>
            <strong>{record.name}</strong>
          </p>
          <h1 className="bazi-canvas-title">
            <span data-testid="record-name">{record.name}</span>
            <span className="bazi-canvas-gender">{genderText}</span>
            <span className="bazi-canvas-source" data-source={props.recordSource}>
              {t(sourceLabelKey(props.recordSource))}
            </span>
          </h1>
          <p className="bazi-canvas-birth-line">{birthLine}</p>
        </div>
        <div className="bazi-canvas-actions">
          <button type="button" className="secondary-button" aria-pressed={exploring} onClick={toggleExplore}>
            <Icon name="clock" size={15} />
            {t('canvas.timeExplore')}
          </button>
          <button type="button" className="secondary-button" aria-pressed={taiJi} onClick={toggleTaiJi}>
            <Icon name="sparkles" size={15} />
            {t('canvas.taiJi')}
          </button>
          <button type="button" className="secondary-button" title={t('canvas.exportHint')} disabled={exporting} onClick={() => void exportPng()}>
            <Icon name="download" size={15} />
            {t(exporting ? 'canvas.exporting' : 'canvas.export')}
          </button>
          <button type="button" className="secondary-button" title={t('canvas.printHint')} onClick={print}>
            <Icon name="save" size={15} />
            {t('canvas.print')}
          </button>
          <button type="button" className="secondary-button" disabled={props.mutationPending} onClick={edit}>
            <Icon name="edit" size={15} />
            {t(record.isDefault ? 'canvas.editProfile' : 'canvas.edit')}
          </button>
          {canDelete && (
            <button type="button" className="secondary-button" disabled={props.mutationPending} onClick={props.onDeleteRecord}>
              <Icon name="trash" size={15} />
              {t('canvas.delete')}
            </button>
          )}
        </div>
      </header>

      <div className="bazi-canvas-toolbar">
        <TabList className="bazi-canvas-tabs" aria-label={t('chart.tabsAria')}>
          {(['basic', 'professional'] as const).map((tab) => (
            <button
              key={tab}
              type="button"
              role="tab"
              className="bazi-canvas-tab"
              data-tab={tab}
              aria-selected={activeTab === tab}
              onClick={() => chooseTab(tab)}
            >
              {t(tab === 'basic' ? 'chart.tabs.basic' : 'chart.tabs.professional')}
            </button>
          ))}
        </TabList>
        <span className="bazi-canvas-badge" data-testid="time-badge">
          {badge}
        </span>
      </div>

      <div className="bazi-canvas-scroll">
        <div className="bazi-export-surface" ref={surfaceRef} data-testid="bazi-export-surface">
          <div className="bazi-export-heading">
            <span className="bazi-export-mark" aria-hidden="true">
              命
            </span>
            <span className="bazi-export-brand">{`${t('app.brand')} · ${t('canvas.exportChart')}`}</span>
            <span className="bazi-export-name">{`${record.name} · ${tabLabel}`}</span>
            <span className="bazi-export-birth">{birthLine}</span>
          </div>

          <div className="bazi-calculation-strip">
            <dl className="calculation-item">
              <dt>{t('canvas.solar')}</dt>
              <dd>{birthDateText}</dd>
            </dl>
            <dl className="calculation-item">
              <dt>{t('canvas.lunar')}</dt>
              <dd data-testid="lunar-text">{lunarText}</dd>
            </dl>
            <dl className="calculation-item">
              <dt>{t('canvas.birthPlace')}</dt>
              <dd>{record.birthPlace}</dd>
            </dl>
            <button type="button" className="secondary-button bazi-check-parameters" data-export-exclude="true" onClick={props.onOpenParameters}>
              <Icon name="sliders" size={15} />
              {t('canvas.checkParameters')}
            </button>
          </div>

          {exploring && (
            <ExplorePanel
              days={exploreDays}
              hours={exploreHours}
              offset={modeState.offset}
              slot={modeState.slot}
              dayPillar={pillarPair(shownChart, 2)}
              hourPillar={record.isUnknownTime ? null : pillarPair(shownChart, 3)}
              language={language}
              onOffset={(offset) => changeMode({ offset })}
              onSlot={(slot) => changeMode({ slot })}
            />
          )}
          {taiJi && <TaiJiPanel pivot={modeState.pivot} original={originalDayStem} language={language} onPivot={setPivot} />}

          {professional && (
            <FortunePanel
              panel={panel}
              referenceStem={referenceStem}
              showLiuShi={settings.showLiuShi}
              expanded={expanded}
              language={language}
              onToggleExpanded={() => setExpanded((value) => !value)}
              onChoose={chooseLevel}
              onToday={backToToday}
            />
          )}

          <ChartSheet
            columns={columns}
            showShenSha={settings.showShenSha}
            taiJi={taiJi}
            pressedKey={pressedKey}
            stemRelations={relations.stem}
            branchRelations={relations.branch}
            season={season}
            language={language}
            onSelect={selectCell}
            onPivot={setPivot}
            onViewRelations={viewRelations}
          />
        </div>
      </div>
    </section>
  );
}
