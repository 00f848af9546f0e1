// The right-hand column of the bazi workspace: the local analysis of the
// selected cell, the chart's reports, its calculation parameters with the live
// settings, and its prediction notes. It folds away and is resized by its
// left edge; both are stored by the App.
import { lazy, Suspense, useEffect, useRef, useState, type KeyboardEvent, type PointerEvent as ReactPointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useCurrentLanguage } from '../../i18n/useCurrentLanguage';
import { Icon } from '../../shared/Icon';
import { ModuleBoundary } from '../../shared/ModuleBoundary';
import { useFocusableWhenEmpty } from '../../shared/useFocusableWhenEmpty';
import type { BaziSettings, FortuneContext, Inspection, RecordSource } from '../canvasTypes';
import type { ChartRecord } from '../engine';
import { BaziAnalysisPanel } from './BaziAnalysisPanel';
import { BaziParametersPanel } from './BaziParametersPanel';
import {
  clampInspectorWidth,
  draggedInspectorWidth,
  INSPECTOR_DEFAULT_WIDTH,
  INSPECTOR_TABS,
  type InspectorTab,
} from './inspectorModel';
import { useBaziDictionary, type DictionaryState } from './useBaziDictionary';
import { TabList } from '../../shared/TabList';

// Fetched the first time their tab is opened.
const BaziPredictionNotes = lazy(() => import('../notes/BaziPredictionNotes'));
const BaziReportsPanel = lazy(() => import('./BaziReportsPanel'));

export const RESIZING_BODY_CLASS = 'is-resizing-inspector';
const KEYBOARD_STEP = 16;

export interface BaziInspectorProps {
  settings: BaziSettings;
  collapsed: boolean;
  width: number;
  /** Both of the shown record; the App passes null for another record's. */
  fortuneContext: FortuneContext | null;
  inspection: Inspection | null;
  hasSession: boolean;
  initialTab?: InspectorTab;
  initialReportType?: string;
  /** Raised each time the canvas asks for the parameters. */
  parameterRequest: number;
  /** The shown chart, after the chart settings. */
  record: ChartRecord;
  recordSource: RecordSource;
  onSettingsChange: (change: Partial<BaziSettings>) => void;
  onCollapsedChange: (collapsed: boolean) => void;
  /** The width while dragging: shown, not stored. */
  onWidthPreview: (width: number) => void;
  /** The width at the end of a drag or on reset: stored. */
  onWidthCommit: (width: number) => void;
  onEditRecord: () => void;
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
}

function AnalysisTab({ record, inspection, dictionary }: { record: ChartRecord; inspection: Inspection | null; dictionary: DictionaryState }) {
  const { t } = useTranslation();
  if (dictionary !== 'ready') {
    return (
      <p className="inspector-status-line" data-dictionary={dictionary}>
        {t(dictionary === 'loading' ? 'analysis.referenceLoading' : 'analysis.referenceLoadFailed')}
      </p>
    );
  }
  return <BaziAnalysisPanel record={record} inspection={inspection} />;
}

/** Resizing by the left edge: the pointer drags, a double click resets, the arrow keys step. */
function useResizeHandle(width: number, onWidthPreview: (w: number) => void, onWidthCommit: (w: number) => void) {
  const endDrag = useRef<(() => void) | null>(null);
  useEffect(() => () => endDrag.current?.(), []);

  const onPointerDown = (event: ReactPointerEvent<HTMLElement>) => {
    if (event.button !== 0) return;
    event.preventDefault();
    endDrag.current?.();
    const startX = event.clientX;
    const startWidth = width;
    let last = clampInspectorWidth(width);
    const move = (moved: PointerEvent) => {
      last = draggedInspectorWidth(startWidth, startX, moved.clientX);
      onWidthPreview(last);
    };
    const stop = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', finish);
      window.removeEventListener('pointercancel', finish);
      document.body.classList.remove(RESIZING_BODY_CLASS);
      endDrag.current = null;
    };
    const finish = () => {
      stop();
      onWidthCommit(Math.round(last));
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', finish);
    window.addEventListener('pointercancel', finish);
    document.body.classList.add(RESIZING_BODY_CLASS);
    endDrag.current = stop;
  };

  const onDoubleClick = () => onWidthCommit(INSPECTOR_DEFAULT_WIDTH);

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    const step = event.key === 'ArrowLeft' ? KEYBOARD_STEP : event.key === 'ArrowRight' ? -KEYBOARD_STEP : 0;
    if (!step) return;
    event.preventDefault();
    onWidthCommit(Math.round(clampInspectorWidth(width + step)));
  };

  return { onPointerDown, onDoubleClick, onKeyDown };
}

export function BaziInspector(props: BaziInspectorProps) {
  const { t } = useTranslation();
  const { collapsed, width, record, inspection } = props;
  // Fetched when the inspector is made and on each language change, whichever tab is shown.
  const dictionary = useBaziDictionary(useCurrentLanguage());
  const [tab, setTab] = useState<InspectorTab>(props.initialTab ?? 'analysis');
  // The reading holds no control: the panel itself takes the focus to scroll.
  const [panelRef, panelTabIndex] = useFocusableWhenEmpty();

  // A newly selected cell brings the analysis forward; a new parameters request the parameters.
  const [seenInspection, setSeenInspection] = useState(inspection);
  if (seenInspection !== inspection) {
    setSeenInspection(inspection);
    if (inspection) setTab('analysis');
  }
  const [seenRequest, setSeenRequest] = useState(props.parameterRequest);
  if (seenRequest !== props.parameterRequest) {
    setSeenRequest(props.parameterRequest);
    if (props.parameterRequest >= 1) setTab('parameters');
  }

  const resize = useResizeHandle(width, props.onWidthPreview, props.onWidthCommit);
  const remote = tab === 'reports' || tab === 'history';

  const panel = () => {
    switch (tab) {
      case 'analysis':
        return <AnalysisTab record={record} inspection={inspection} dictionary={dictionary} />;
      case 'parameters':
        return (
          <BaziParametersPanel record={record} settings={props.settings} onSettingsChange={props.onSettingsChange} onEditRecord={props.onEditRecord} />
        );
      case 'reports':
        return (
          <Suspense fallback={<p className="inspector-status-line">{t('ziweiDesktop.loading')}</p>}>
            <BaziReportsPanel
              record={record}
              recordSource={props.recordSource}
              fortuneContext={props.fortuneContext}
              hasSession={props.hasSession}
              initialReportType={props.initialReportType}
              onNotify={props.onNotify}
              onRequireAuth={props.onRequireAuth}
              onSessionExpired={props.onSessionExpired}
            />
          </Suspense>
        );
      case 'history':
        return (
          <Suspense fallback={<p className="inspector-status-line">{t('notesDesktop.loading')}</p>}>
            <BaziPredictionNotes
              record={record}
              recordSource={props.recordSource}
              fortuneContext={props.fortuneContext}
              hasSession={props.hasSession}
              onRequireAuth={props.onRequireAuth}
              onSessionExpired={props.onSessionExpired}
            />
          </Suspense>
        );
    }
  };

  return (
    <aside className="bazi-inspector" data-collapsed={collapsed} data-tab={tab} data-testid="bazi-inspector">
      {!collapsed && (
        <div
          className="bazi-inspector-resize"
          role="separator"
          aria-orientation="vertical"
          aria-label={t('inspector.resize')}
          aria-valuemin={260}
          aria-valuemax={520}
          aria-valuenow={Math.round(width)}
          tabIndex={0}
          onPointerDown={resize.onPointerDown}
          onDoubleClick={resize.onDoubleClick}
          onKeyDown={resize.onKeyDown}
        />
      )}
      <div className="inspector-top">
        {!collapsed && (
          <header className="inspector-header">
            <p className="eyebrow">{t('inspector.eyebrow').toLocaleUpperCase()}</p>
            <h2>{t('inspector.title')}</h2>
            <span className="inspector-source" data-remote={remote}>
              <i aria-hidden="true" />
              {t(remote ? 'notesDesktop.cloud' : 'inspector.local')}
            </span>
          </header>
        )}
        <button
          type="button"
          className="bazi-inspector-collapse"
          aria-expanded={!collapsed}
          aria-label={t(collapsed ? 'inspector.expand' : 'inspector.collapse')}
          title={t(collapsed ? 'inspector.expand' : 'inspector.collapse')}
          onClick={() => props.onCollapsedChange(!collapsed)}
        >
          <Icon name={collapsed ? 'back' : 'chevron'} size={14} />
        </button>
      </div>
      {!collapsed && (
        <>
          <TabList className="inspector-tabs" aria-label={t('inspector.title')}>
            {INSPECTOR_TABS.map((id) => (
              <button
                key={id}
                type="button"
                role="tab"
                id={`inspector-tab-${id}`}
                aria-selected={tab === id}
                aria-controls="inspector-tab-panel"
                data-tab={id}
                title={t(`inspector.tab.${id}`)}
                onClick={() => setTab(id)}
              >
                {t(`inspector.tab.${id}`)}
              </button>
            ))}
          </TabList>
          <div
            ref={panelRef}
            className="inspector-body"
            role="tabpanel"
            id="inspector-tab-panel"
            aria-labelledby={`inspector-tab-${tab}`}
            tabIndex={panelTabIndex}
          >
            <ModuleBoundary key={tab} fallback={<p className="inspector-status-line">{t('modules.loadFailed')}</p>}>
              {panel()}
            </ModuleBoundary>
          </div>
        </>
      )}
    </aside>
  );
}
