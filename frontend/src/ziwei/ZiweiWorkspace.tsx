// The ziwei chart of the selected record: the 4 × 4 board with its layers and
// relationship lines, the palace inspector with its reading, the reports
// tabs, the late-Zi preference, printing and PNG export.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { calculationWallClock, displayBirthDate, type ChartRecord } from '../bazi/engine';
import { getDesktopPreferences, getZiweiPalaceReading, setDesktopZiweiDayDivide } from '../host/commands';
import { matchesErrorCode } from '../host/invoke';
import { i18n } from '../i18n/setup';
import type { SupportedLanguage } from '../i18n/languages';
import { localizeGanZhi } from '../i18n/terms';
import { useCurrentLanguage } from '../i18n/useCurrentLanguage';
import { Icon } from '../shared/Icon';
import { showText, textKey, type ShownText } from '../shared/shownText';
import { exportElementToPng } from '../shared/imageExport';
import { clearPrintView, printView } from '../shared/print';
import { SafeRichText } from '../shared/SafeRichText';
import { isPrintShortcut } from '../shared/usePrintShortcut';
import {
  HUA_ORDER,
  PALACE_GRID,
  SELF_TRANSFORMATION_RADIUS,
  ZIWEI_LINE_MODES,
  buildZiweiChart,
  parseAnalysisDate,
  relationshipBranches,
  relationshipLines,
  starTransformation,
  todayDateKey,
  type RelationshipLine,
  type ZiweiChart,
  type ZiweiDayDivide,
  type ZiweiLineMode,
  type ZiweiPalace,
  type ZiweiPeriod,
  type ZiweiStar,
} from './ziweiChart';
import { ZiweiReportsPanel } from './ZiweiReportsPanel';
import { ZIWEI_LAYER_LABEL_KEYS, ziweiBirthInfoFromRecord, ziweiReportBaziId, ZIWEI_ERROR_TEXT_LIMIT } from './ziweiReportModel';
import { registerZiweiResources } from '../reports/ziweiResources';
import { TabList } from '../shared/TabList';

registerZiweiResources(i18n);

type ZiweiLayer = 'natal' | 'decadal' | 'yearly' | 'monthly';
const ZIWEI_LAYERS: readonly ZiweiLayer[] = ['natal', 'decadal', 'yearly', 'monthly'];
const NATIVE_TERM_LOCALES: readonly SupportedLanguage[] = ['ja', 'ko', 'zh-Hans', 'zh-Hant'];
const BOARD_CHINESE_LOCALES: readonly SupportedLanguage[] = ['en', 'es', 'th'];
const CLASS_TRANSLATED_LOCALES: readonly SupportedLanguage[] = ['ko', 'en', 'es', 'th'];

const MAJOR_STAR_COLORS: Readonly<Record<string, string>> = {
  紫微: '#7654a0',
  太阳: '#bb4a3b',
  廉贞: '#bb4a3b',
  天府: '#9b681d',
  武曲: '#9b681d',
  七杀: '#9b681d',
  天梁: '#9b681d',
  天机: '#347866',
  贪狼: '#347866',
  天同: '#39709e',
  天相: '#39709e',
  太阴: '#39709e',
  巨门: '#39709e',
  破军: '#39709e',
};

const ZIWEI_PRINT_VIEW = 'ziwei-chart';

type SideTab = 'palace' | 'reports' | 'history';

interface PalaceReadingEntry {
  content: string;
  source: 'server' | 'local';
}

interface ZiweiWorkspaceProps {
  record: ChartRecord;
  hasSession: boolean;
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
}

type ChartResult = { chart: ZiweiChart; error?: undefined } | { chart?: undefined; error: 'unknown' | 'invalid' };

function dayDivideOf(value: unknown): ZiweiDayDivide {
  return value === 'current' ? 'current' : 'forward';
}

function periodOf(chart: ZiweiChart, layer: ZiweiLayer): ZiweiPeriod | null {
  return layer === 'natal' ? null : chart.horoscope[layer];
}

function selectedPalaceOf(chart: ZiweiChart, branch: string, period: ZiweiPeriod | null): ZiweiPalace | undefined {
  const at = (wanted: string) => (wanted ? chart.palaces.find((palace) => palace.earthlyBranch === wanted) : undefined);
  return at(branch) ?? at(period?.earthlyBranch ?? '') ?? at(chart.earthlyBranchOfSoulPalace) ?? chart.palaces[0];
}

/** Key of a stored palace reading; a period layer's local reading also names the layer and its palace. */
function readingKeyOf(recordId: string, language: string, dayDivide: string, natalName: string, period?: { layer: string; name: string }): string {
  const base = [recordId, language, dayDivide, natalName].join(':');
  return period ? `${base}:${period.layer}:${period.name}` : base;
}

export default function ZiweiWorkspace(props: ZiweiWorkspaceProps) {
  const { record, hasSession, onNotify, onRequireAuth, onSessionExpired } = props;
  const { t } = useTranslation();
  const language = useCurrentLanguage();

  const [dayDivide, setDayDivide] = useState<ZiweiDayDivide>('forward');
  const [savingDayDivide, setSavingDayDivide] = useState(false);
  const [layer, setLayer] = useState<ZiweiLayer>('natal');
  const [lineMode, setLineMode] = useState<ZiweiLineMode>('sanhe');
  const [focus, setFocus] = useState(false);
  const [selectedBranch, setSelectedBranch] = useState('');
  const [sideTab, setSideTab] = useState<SideTab>('palace');
  const [analysisDate, setAnalysisDate] = useState(() => todayDateKey());
  const [dateDraft, setDateDraft] = useState(analysisDate);
  const [readings, setReadings] = useState<ReadonlyMap<string, PalaceReadingEntry>>(() => new Map());
  const [readingLoading, setReadingLoading] = useState(false);
  // Kept as its key (or the service's own words), drawn in the language shown.
  const [readingError, setReadingError] = useState<ShownText>('');
  const [exporting, setExporting] = useState(false);

  const boardRef = useRef<HTMLDivElement>(null);
  const mountedRef = useRef(true);
  const dayDivideTouched = useRef(false);
  const readingBusy = useRef(false);
  const savingBusy = useRef(false);
  const exportBusy = useRef(false);

  const wallClock = calculationWallClock(record);

  // A new record or rule starts from the life palace again; fetched readings stay.
  const resetKey = `${record.id}|${wallClock}|${dayDivide}`;
  const [seenResetKey, setSeenResetKey] = useState(resetKey);
  if (seenResetKey !== resetKey) {
    setSeenResetKey(resetKey);
    setSelectedBranch('');
    setFocus(false);
    setSideTab('palace');
  }

  useEffect(() => {
    mountedRef.current = true;
    getDesktopPreferences()
      .then((preferences) => {
        if (mountedRef.current && !dayDivideTouched.current) setDayDivide(dayDivideOf(preferences.ziweiDayDivide));
      })
      .catch(() => undefined);
    return () => {
      mountedRef.current = false;
    };
  }, []);

  const result = useMemo<ChartResult>(() => {
    if (record.isUnknownTime) return { error: 'unknown' };
    try {
      return { chart: buildZiweiChart(parseAnalysisDate(analysisDate), wallClock, dayDivide, record.gender) };
    } catch {
      return { error: 'invalid' };
    }
  }, [record.isUnknownTime, record.gender, wallClock, dayDivide, analysisDate]);

  // Selection, lines and highlights follow the chart, layer, selection and mode only.
  const view = useMemo(() => {
    const chart = result.chart;
    if (!chart) return null;
    const period = periodOf(chart, layer);
    const selected = selectedPalaceOf(chart, selectedBranch, period);
    const branch = selected?.earthlyBranch ?? '';
    const activeStem = period?.heavenlyStem || (Array.from(chart.chineseDate.trim())[0] ?? '');
    return {
      chart,
      period,
      selected,
      branch,
      lines: relationshipLines(activeStem, chart, lineMode, branch),
      highlighted: relationshipBranches(activeStem, chart, lineMode, branch),
    };
  }, [result, layer, selectedBranch, lineMode]);
  const chart = view?.chart;
  const period = view?.period ?? null;
  const selected = view?.selected;
  const selectedBranchOfPalace = view?.branch ?? '';
  const lines = view?.lines ?? [];
  const highlighted: ReadonlySet<string> = view?.highlighted ?? new Set<string>();

  // ---- texts -----------------------------------------------------------------

  const native = NATIVE_TERM_LOCALES.includes(language);
  const glossary = (term: string) => t(`ziwei:glossary.${term}`, { defaultValue: term });
  const boardTerm = (term: string) => (native ? glossary(term) : term);
  const palaceText = (name: string) => t(`ziwei:palace.${name}`, { defaultValue: name });
  const boardPalace = (name: string) => (BOARD_CHINESE_LOCALES.includes(language) ? name : palaceText(name));
  const fiveElements = (name: string) =>
    CLASS_TRANSLATED_LOCALES.includes(language) ? t(`ziwei:fiveElementsClass.${name}`, { defaultValue: name }) : name;
  const ganZhi = (text: string) => localizeGanZhi(text, language);
  const layerName = (value: ZiweiLayer) => t(`ziwei:controls.${ZIWEI_LAYER_LABEL_KEYS[value]}`);
  const modeName = (mode: ZiweiLineMode) => t(`ziwei:controls.${mode}`);

  // ---- actions ---------------------------------------------------------------

  const chooseLayer = (next: ZiweiLayer) => {
    setLayer(next);
    setSelectedBranch('');
  };

  const chooseMode = (mode: ZiweiLineMode) => {
    setLineMode(mode);
    setFocus(true);
  };

  const changeDate = (text: string) => {
    setDateDraft(text);
    // Only a real day is taken; the chart keeps the last valid one meanwhile.
    try {
      parseAnalysisDate(text);
      setAnalysisDate(text);
    } catch {
      /* keep the last valid date */
    }
  };

  const toToday = () => {
    const today = todayDateKey();
    setDateDraft(today);
    setAnalysisDate(today);
  };

  const toggleDayDivide = () => {
    if (savingBusy.current) return;
    const previous = dayDivide;
    const next: ZiweiDayDivide = previous === 'current' ? 'forward' : 'current';
    dayDivideTouched.current = true;
    savingBusy.current = true;
    setDayDivide(next);
    setSavingDayDivide(true);
    setDesktopZiweiDayDivide(next)
      .then((preferences) => {
        if (!mountedRef.current) return;
        setDayDivide(dayDivideOf(preferences.ziweiDayDivide));
        onNotify(t('ziweiDesktop.settingSaved'));
      })
      .catch(() => {
        if (!mountedRef.current) return;
        setDayDivide(previous);
        onNotify(t('account.preferences.saveFailed'));
      })
      .finally(() => {
        savingBusy.current = false;
        if (mountedRef.current) setSavingDayDivide(false);
      });
  };

  const selectPalace = (branch: string) => {
    setSelectedBranch(branch);
    setSideTab('palace');
  };

  const baziId = ziweiReportBaziId(record);
  const periodPalaceName = selected && period ? (period.palaceNames[selected.index] ?? '') : '';
  const natalKey = selected ? readingKeyOf(record.id, language, dayDivide, selected.name) : '';
  const periodKey = selected && period ? readingKeyOf(record.id, language, dayDivide, selected.name, { layer, name: periodPalaceName }) : '';
  const reading = (periodKey ? readings.get(periodKey) : undefined) ?? readings.get(natalKey);

  const storeReading = (key: string, entry: PalaceReadingEntry) => {
    setReadings((current) => new Map(current).set(key, entry));
  };

  const readPalace = async () => {
    if (readingBusy.current || !selected) return;
    if (!hasSession) {
      onRequireAuth();
      setReadingError(textKey('ziweiDesktop.signInForPalaceReading'));
      return;
    }
    const birthInfo = ziweiBirthInfoFromRecord(record, dayDivide);
    if (baziId === null || (baziId === 0 && !birthInfo)) {
      setReadingError(textKey('ziweiDesktop.saveForPalaceReading'));
      return;
    }
    // The answer belongs to the palace asked about, wherever the user is by then.
    const palace = selected;
    const localPeriod = period ? { layer, name: periodPalaceName } : undefined;
    const keyAtStart = natalKey;
    const localKey = localPeriod ? periodKey : natalKey;
    const asked = language;
    readingBusy.current = true;
    setReadingError('');
    setReadingLoading(true);
    try {
      const answer = await getZiweiPalaceReading({
        input: { baziId, ...(birthInfo ? { birthInfo } : {}), palace: palace.name },
        locale: asked,
      });
      if (!answer) setReadingError(textKey('ziweiDesktop.desktopHostRequired'));
      else storeReading(keyAtStart, { content: answer.content, source: 'server' });
    } catch (failure) {
      if (matchesErrorCode(failure, 'AUTH_EXPIRED')) {
        onSessionExpired();
      } else {
        const local = asked === 'zh-Hans' ? await localReading(palace, localPeriod?.name ?? '') : '';
        if (local) storeReading(localKey, { content: local, source: 'local' });
        else if (matchesErrorCode(failure, 'AUTH_SESSION_CHANGED')) setReadingError(textKey('record.sessionChanged'));
        else {
          const text = failure instanceof Error ? failure.message : String(failure ?? '');
          setReadingError(text && text.length <= ZIWEI_ERROR_TEXT_LIMIT ? text : textKey('ziweiDesktop.palaceReadingFailed'));
        }
      }
    } finally {
      readingBusy.current = false;
      if (mountedRef.current) setReadingLoading(false);
    }
  };

  const print = useCallback(() => {
    printView(ZIWEI_PRINT_VIEW).catch(() => onNotify(t('canvas.printFailed')));
  }, [onNotify, t]);

  const printRef = useRef(print);
  useEffect(() => {
    printRef.current = print;
  });
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      // The open report reader prints itself.
      if (event.defaultPrevented || !isPrintShortcut(event) || document.querySelector('.ziwei-report-reader')) return;
      event.preventDefault();
      printRef.current();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => {
      window.removeEventListener('keydown', onKeyDown);
      clearPrintView(ZIWEI_PRINT_VIEW);
    };
  }, []);

  const exportPng = async () => {
    const board = boardRef.current;
    if (!board || exportBusy.current) return;
    exportBusy.current = true;
    setExporting(true);
    try {
      const name = [t('app.brand'), record.name, layer, analysisDate].join('-');
      const saved = await exportElementToPng(board, `${name}.png`);
      if (!saved.cancelled) onNotify(t('ziweiDesktop.exportPngSaved', { file: saved.fileName || t('ziweiDesktop.exportPng') }));
    } catch {
      onNotify(t('ziweiDesktop.exportPngFailed'));
    } finally {
      exportBusy.current = false;
      if (mountedRef.current) setExporting(false);
    }
  };

  // ---- view ------------------------------------------------------------------

  if (!chart) {
    return (
      <section className="ziwei-workspace ziwei-unavailable" data-state={result.error}>
        <Icon name="ziwei" size={27} />
        <p className="eyebrow">{t('ziweiDesktop.eyebrow')}</p>
        <h2>{t('ziweiDesktop.title')}</h2>
        <p className="ziwei-unavailable-text">{t(result.error === 'unknown' ? 'ziweiDesktop.unknownHour' : 'ziweiDesktop.invalidBirth')}</p>
        <p className="ziwei-unavailable-record">
          <strong>{record.name}</strong> <span>{displayBirthDate(record)}</span>
        </p>
      </section>
    );
  }

  const genderText = t(chart.gender === '女' ? 'ziwei:report.genderFemale' : 'ziwei:report.genderMale');
  const hua = (star: ZiweiStar) => starTransformation(star, period);

  const starChip = (star: ZiweiStar, major: boolean) => {
    const transformation = hua(star);
    return (
      <span key={`${star.scope}-${star.name}`} className={major ? 'ziwei-star major' : 'ziwei-star'}>
        <span className="ziwei-star-name" style={major && MAJOR_STAR_COLORS[star.name] ? { color: MAJOR_STAR_COLORS[star.name] } : undefined}>
          {boardTerm(star.name)}
        </span>
        {star.brightness && <small className="ziwei-star-brightness">{boardTerm(star.brightness)}</small>}
        {transformation && (
          <em className="ziwei-hua-badge" data-hua={transformation}>
            {boardTerm(transformation)}
          </em>
        )}
      </span>
    );
  };

  const palaceCell = (palace: ZiweiPalace) => {
    const cell = PALACE_GRID[palace.earthlyBranch];
    if (!cell) return null;
    const isSelected = palace.earthlyBranch === selectedBranchOfPalace;
    const isPeriodFocus = period !== null && palace.earthlyBranch === period.earthlyBranch;
    const isRelated = focus && highlighted.has(palace.earthlyBranch);
    const isDimmed = focus && !highlighted.has(palace.earthlyBranch);
    const className = [
      'ziwei-palace',
      isSelected ? 'selected' : '',
      isPeriodFocus ? 'period-focus' : '',
      isRelated ? 'relationship' : '',
      isDimmed ? 'dimmed' : '',
    ]
      .filter(Boolean)
      .join(' ');
    const periodName = period ? (period.palaceNames[palace.index] ?? '') : '';
    const periodStars = period ? (period.stars[palace.index] ?? []).slice(0, 3) : [];
    const others = [...palace.minorStars, ...palace.adjectiveStars].slice(0, 4);
    return (
      <button
        key={palace.earthlyBranch}
        type="button"
        className={className}
        style={{ gridColumn: cell[0], gridRow: cell[1] }}
        data-branch={palace.earthlyBranch}
        aria-pressed={isSelected}
        onClick={() => selectPalace(palace.earthlyBranch)}
      >
        <span className="ziwei-palace-top">
          <span className="ziwei-palace-ganzhi">{ganZhi(`${palace.heavenlyStem}${palace.earthlyBranch}`)}</span>
          <span className="ziwei-palace-range">
            {palace.decadal.min}–{palace.decadal.max}
          </span>
        </span>
        <span className="ziwei-palace-name">
          {boardPalace(period ? periodName : palace.name)}
          {period && <small className="ziwei-palace-natal-name">{boardPalace(palace.name)}</small>}
        </span>
        <span className="ziwei-palace-major">
          {palace.majorStars.length > 0 ? (
            palace.majorStars.map((star) => starChip(star, true))
          ) : (
            <span className="ziwei-borrow-note">{t('ziweiDesktop.borrowOpposite')}</span>
          )}
        </span>
        {periodStars.length > 0 && <span className="ziwei-palace-flow">{periodStars.map((star) => starChip(star, false))}</span>}
        {others.length > 0 && <span className="ziwei-palace-minor">{others.map((star) => starChip(star, false))}</span>}
        <span className="ziwei-palace-badges">
          {palace.isBodyPalace && <span className="ziwei-badge body">{t('ziwei:sheet.bodyPalace')}</span>}
          {palace.isOriginalPalace && <span className="ziwei-badge origin">{t('ziweiDesktop.originPalace')}</span>}
          {isPeriodFocus && <span className="ziwei-badge period">{layerName(layer)}</span>}
        </span>
      </button>
    );
  };

  const overlay = lines.length > 0 && (
    <svg className={focus ? 'ziwei-relationship-lines active' : 'ziwei-relationship-lines'} viewBox="0 0 100 100" preserveAspectRatio="none" aria-hidden="true">
      {lines.map((line, index) => overlayItem(line, index))}
    </svg>
  );

  const centre = (
    <div className="ziwei-centre" style={{ gridColumn: '2 / 4', gridRow: '2 / 4' }}>
      <p className="ziwei-centre-name">
        <strong>{record.name}</strong> <span>{genderText}</span>
      </p>
      <p>
        {chart.solarDate} {chart.time} <small>{chart.timeRange}</small>
      </p>
      <p>{chart.lunarDate}</p>
      <p className="ziwei-centre-pillars">{ganZhi(chart.chineseDate)}</p>
      <dl className="ziwei-centre-facts">
        <div>
          <dt>{t('ziwei:result.soulLabel')}</dt>
          <dd>{glossary(chart.soul)}</dd>
        </div>
        <div>
          <dt>{t('ziwei:result.bodyLabel')}</dt>
          <dd>{glossary(chart.body)}</dd>
        </div>
        <div>
          <dt>{t('ziwei:result.fiveElementsLabel')}</dt>
          <dd>{fiveElements(chart.fiveElementsClass)}</dd>
        </div>
        <div>
          <dt>{t('ziweiDesktop.zodiacSign')}</dt>
          <dd>
            {chart.zodiac} · {chart.sign}
          </dd>
        </div>
      </dl>
      {period && (
        <p className="ziwei-centre-period">
          {layerName(layer)} · {analysisDate} · {ganZhi(`${period.heavenlyStem}${period.earthlyBranch}`)}
        </p>
      )}
    </div>
  );

  return (
    <section className="ziwei-workspace" data-layer={layer} data-record-id={record.id}>
      <div className="ziwei-control-bar">
        <div className="ziwei-segmented" role="group" aria-label={t('ziweiDesktop.layerAria')}>
          {ZIWEI_LAYERS.map((value) => (
            <button key={value} type="button" data-layer={value} aria-pressed={layer === value} onClick={() => chooseLayer(value)}>
              {layerName(value)}
            </button>
          ))}
        </div>
        <div className="ziwei-segmented" role="group" aria-label={t('ziweiDesktop.lineModeAria')}>
          {ZIWEI_LINE_MODES.map((mode) => (
            <button key={mode} type="button" data-mode={mode} aria-pressed={lineMode === mode} onClick={() => chooseMode(mode)}>
              {modeName(mode)}
            </button>
          ))}
        </div>
        <label className="ziwei-date-field">
          <span>{t('ziweiDesktop.analysisDate')}</span>
          <input type="date" value={dateDraft} disabled={layer === 'natal'} onChange={(event) => changeDate(event.target.value)} />
        </label>
        <button type="button" className="ziwei-today" onClick={toToday}>
          {t('ziwei:controls.today')}
        </button>
        <label className="ziwei-late-zi">
          <input type="checkbox" role="switch" checked={dayDivide === 'current'} disabled={savingDayDivide} onChange={toggleDayDivide} />
          <span>{t('ziwei:lateZi.toggleLabel')}</span>
        </label>
      </div>

      <div className="ziwei-board-shell" data-layer={layer}>
        <header className="ziwei-board-header">
          <div className="ziwei-board-heading">
            <p className="eyebrow">{t('ziweiDesktop.eyebrow')}</p>
            <h2>
              {t('ziweiDesktop.title')} · {record.name}
            </h2>
            <p className="ziwei-board-description">{t('ziweiDesktop.description')}</p>
            <p className="ziwei-scope-note">
              <strong>{t('ziweiDesktop.scopeTitle')}</strong> {t('ziweiDesktop.scopeDescription')}
            </p>
          </div>
          <div className="ziwei-header-actions">
            <button type="button" className="ziwei-print" title={t('ziweiDesktop.printChartHint')} onClick={print}>
              <Icon name="download" size={15} />
              {t('ziweiDesktop.printChart')}
            </button>
            <button type="button" className="ziwei-export" title={t('ziweiDesktop.exportPngHint')} disabled={exporting} onClick={() => void exportPng()}>
              <Icon name="image" size={15} />
              {exporting ? t('ziweiDesktop.exportingPng') : t('ziweiDesktop.exportPng')}
            </button>
          </div>
        </header>
        {/* The stage is the room left under the header: the board scales to fit it. */}
        <div className="ziwei-board-stage">
          <div className="ziwei-board" ref={boardRef} role="group" aria-label={t('ziweiDesktop.chartAria')} data-mode={lineMode} data-focus={focus ? 'true' : 'false'}>
            {chart.palaces.map(palaceCell)}
            {centre}
            {overlay}
          </div>
        </div>
      </div>

      {selected && (
        <aside className="ziwei-inspector" aria-label={t('ziweiDesktop.sidePanelAria')}>
          <TabList className="ziwei-side-tabs">
            {(['palace', 'reports', 'history'] as const).map((tab) => (
              <button key={tab} type="button" role="tab" data-tab={tab} aria-selected={sideTab === tab} onClick={() => setSideTab(tab)}>
                {tab === 'palace' ? t('ziweiDesktop.palaceDetail') : tab === 'reports' ? t('ziwei:tabs.aiAnalysis') : t('ziwei:history.title')}
              </button>
            ))}
          </TabList>
          {sideTab === 'palace' ? (
            <PalaceInspector
              chart={chart}
              palace={selected}
              period={period}
              layerLabel={layerName(layer)}
              periodName={periodPalaceName}
              modeLabel={modeName(lineMode)}
              focus={focus}
              highlighted={highlighted}
              reading={reading}
              readingLoading={readingLoading}
              readingError={readingError}
              onRead={() => void readPalace()}
              onToggleFocus={() => setFocus((value) => !value)}
              glossary={glossary}
              palaceText={palaceText}
              ganZhi={ganZhi}
            />
          ) : (
            <ZiweiReportsPanel
              chart={chart}
              dayDivide={dayDivide}
              hasSession={hasSession}
              mode={sideTab}
              onNotify={onNotify}
              onRequireAuth={onRequireAuth}
              onSessionExpired={onSessionExpired}
              record={record}
              targetDate={analysisDate}
            />
          )}
        </aside>
      )}
    </section>
  );
}

function overlayItem(line: RelationshipLine, index: number) {
  const key = `${line.kind}-${line.from}-${line.to}-${line.hua ?? ''}-${index}`;
  return (
    <g key={key} data-hua={line.hua ?? ''} data-kind={line.kind}>
      {line.kind === 'self-transformation' ? (
        <circle className={line.kind} cx={line.x1} cy={line.y1} r={SELF_TRANSFORMATION_RADIUS} />
      ) : (
        <line className={line.kind} x1={line.x1} y1={line.y1} x2={line.x2} y2={line.y2} />
      )}
      {line.hua && line.labelX !== undefined && line.labelY !== undefined && (
        <text x={line.labelX} y={line.labelY}>
          {line.hua}
        </text>
      )}
    </g>
  );
}

async function localReading(palace: ZiweiPalace, periodName: string): Promise<string> {
  const { STAR_READINGS, palaceReadingField } = await import('./starReadings');
  // A period layer reads the field of the period's own (full) palace name.
  const field = palaceReadingField(periodName || palace.name);
  return palace.majorStars
    .map((star) => {
      const text = STAR_READINGS[star.name]?.[field];
      return text ? `${star.name}\n${text}` : '';
    })
    .filter(Boolean)
    .join('\n\n');
}

interface PalaceInspectorProps {
  chart: ZiweiChart;
  palace: ZiweiPalace;
  period: ZiweiPeriod | null;
  layerLabel: string;
  periodName: string;
  modeLabel: string;
  focus: boolean;
  highlighted: ReadonlySet<string>;
  reading: PalaceReadingEntry | undefined;
  readingLoading: boolean;
  readingError: ShownText;
  onRead: () => void;
  onToggleFocus: () => void;
  glossary: (term: string) => string;
  palaceText: (name: string) => string;
  ganZhi: (text: string) => string;
}

function PalaceInspector(props: PalaceInspectorProps) {
  const { palace, period, glossary, palaceText, ganZhi } = props;
  const { t } = useTranslation();
  const isPeriodLife = period !== null && palace.earthlyBranch === period.earthlyBranch;
  const ownStars = period ? (period.stars[palace.index] ?? []) : [...palace.minorStars, ...palace.adjectiveStars];
  const spirits: [string, string][] = [
    [t('ziwei:sheet.changsheng'), palace.changsheng12],
    [t('ziwei:sheet.boshi'), palace.boshi12],
    [t('ziweiDesktop.jiangqian'), palace.jiangqian12],
    [t('ziweiDesktop.suiqian'), palace.suiqian12],
  ];
  const buttonText = props.readingLoading ? t('ziweiDesktop.loading') : props.reading ? t('ziweiDesktop.refreshReading') : t('ziweiDesktop.readPalace');
  return (
    <div className="ziwei-side-content ziwei-palace-inspector" data-branch={palace.earthlyBranch}>
      <header className="ziwei-inspector-header">
        <h3>
          {palaceText(period ? props.periodName : palace.name)} <small>{ganZhi(`${palace.heavenlyStem}${palace.earthlyBranch}`)}</small>
        </h3>
        {period && <p className="ziwei-inspector-natal">{t('ziweiDesktop.natalPalace', { palace: palaceText(palace.name) })}</p>}
        <p className="ziwei-palace-badges">
          {palace.isBodyPalace && <span className="ziwei-badge body">{t('ziwei:sheet.bodyPalace')}</span>}
          {palace.isOriginalPalace && <span className="ziwei-badge origin">{t('ziweiDesktop.originPalace')}</span>}
          {isPeriodLife && <span className="ziwei-badge period">{t('ziweiDesktop.periodLifePalace', { layer: props.layerLabel })}</span>}
        </p>
      </header>

      {period && (
        <section className="ziwei-period-card">
          <h4>
            {props.layerLabel} · {ganZhi(`${period.heavenlyStem}${period.earthlyBranch}`)}
          </h4>
          <p className="ziwei-period-mutagen" aria-label={t('ziwei:horoscope.mutagen')}>
            {period.mutagen.map((star, index) => {
              const transformation = HUA_ORDER[index];
              return (
                <span key={`${star}-${index}`} data-hua={transformation}>
                  {glossary(star)} <em>{transformation ? t(`ziwei:mutagen.${transformation}`, { defaultValue: transformation }) : ''}</em>
                </span>
              );
            })}
          </p>
        </section>
      )}

      <section className="ziwei-reading">
        <div className="ziwei-reading-head">
          <div>
            <h4>{t('ziweiDesktop.palaceReading')}</h4>
            <p>{t('ziweiDesktop.palaceReadingDesc')}</p>
          </div>
          <button type="button" className="ziwei-read-button" disabled={props.readingLoading} onClick={props.onRead}>
            <Icon name="sparkles" size={14} />
            {buttonText}
          </button>
        </div>
        {props.reading && (
          <div className="ziwei-reading-body" data-source={props.reading.source}>
            {props.reading.source === 'local' && <p className="ziwei-reading-note">{t('ziweiDesktop.localReadingFallback')}</p>}
            <SafeRichText content={props.reading.content} />
          </div>
        )}
        {props.readingError && (
          <p className="ziwei-inline-error" role="alert">
            {showText(t, props.readingError)}
          </p>
        )}
      </section>

      <section className="ziwei-star-section">
        <h4>{t('ziweiDesktop.majorStars')}</h4>
        <ZiweiStarList stars={palace.majorStars} period={period} major emptyText={t('ziwei:sheet.noMajorStar')} glossary={glossary} />
      </section>
      <section className="ziwei-star-section">
        <h4>{period ? t('ziweiDesktop.flowStars') : t('ziweiDesktop.minorStars')}</h4>
        <ZiweiStarList stars={ownStars} period={period} emptyText={t('ziweiDesktop.noStars')} glossary={glossary} />
      </section>

      <section className="ziwei-spirits">
        <h4>{t('ziwei:sheet.shenshaTitle')}</h4>
        <dl>
          {spirits.map(([label, value]) => (
            <div key={label}>
              <dt>{label}</dt>
              <dd>{value ? glossary(value) : '—'}</dd>
            </div>
          ))}
        </dl>
      </section>

      <section className="ziwei-limits">
        <h4>{t('ziweiDesktop.limits')}</h4>
        <p>{t('ziwei:sheet.decadalRange', { min: palace.decadal.min, max: palace.decadal.max, count: palace.decadal.max })}</p>
        <p>
          {t('ziweiDesktop.minorAges')}: {palace.ages.join(' · ')}
        </p>
      </section>

      <section className="ziwei-focus">
        <button type="button" className="ziwei-focus-button" aria-pressed={props.focus} onClick={props.onToggleFocus}>
          {props.focus ? t('ziweiDesktop.hideRelationship') : t('ziweiDesktop.focusRelationship')}
        </button>
        {props.focus && (
          <p className="ziwei-focus-note">
            {props.modeLabel}: {[...props.highlighted].join(' · ')}
          </p>
        )}
      </section>
    </div>
  );
}

interface ZiweiStarListProps {
  stars: readonly ZiweiStar[];
  period: ZiweiPeriod | null;
  emptyText: string;
  major?: boolean;
  glossary: (term: string) => string;
}

function ZiweiStarList({ stars, period, emptyText, major = false, glossary }: ZiweiStarListProps) {
  if (stars.length === 0) return <p className="ziwei-star-empty">{emptyText}</p>;
  return (
    <ul className="ziwei-star-list">
      {stars.map((star) => {
        const transformation = starTransformation(star, period);
        const colour = major ? MAJOR_STAR_COLORS[star.name] : undefined;
        return (
          <li key={`${star.scope}-${star.name}`}>
            <span className="ziwei-star-name" style={colour ? { color: colour } : undefined}>
              {glossary(star.name)}
            </span>
            {star.brightness && <small className="ziwei-star-brightness">{glossary(star.brightness)}</small>}
            {transformation && (
              <em className="ziwei-hua-badge" data-hua={transformation}>
                {glossary(transformation)}
              </em>
            )}
          </li>
        );
      })}
    </ul>
  );
}
