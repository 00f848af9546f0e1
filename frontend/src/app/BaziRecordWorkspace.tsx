// The record workspace's chart area for the bazi system: the selected record
// under the window's settings on the chart canvas, and the inspector column.
// A module of its own, so that the chart engines load after the first paint.
import { useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import { BaziChartCanvas } from '../bazi/BaziChartCanvas';
import type { BaziChartTab, BaziSettings, FortuneContext, Inspection } from '../bazi/canvasTypes';
import { applyChartSettings, type ChartRecord } from '../bazi/engine';
import { Icon } from '../shared/Icon';
import type { LibrarySource } from './records';

export interface BaziRecordWorkspaceProps {
  record: ChartRecord;
  settings: BaziSettings;
  activeTab: BaziChartTab;
  onTabChange: (tab: BaziChartTab) => void;
  inspection: Inspection | null;
  onInspect: (inspection: Inspection | null) => void;
  onFortuneContextChange: (context: FortuneContext | null) => void;
  recordSource: LibrarySource;
  mutationPending: boolean;
  onNotify: (text: string) => void;
  onEditRecord: () => void;
  onDeleteRecord: () => void;
  onOpenParameters: () => void;
  inspectorCollapsed: boolean;
  onCollapsedChange: (collapsed: boolean) => void;
}

export function BaziRecordWorkspace(props: BaziRecordWorkspaceProps) {
  const { t } = useTranslation();
  const { record, settings } = props;
  const chart = useMemo(
    () => applyChartSettings(record, { forceSouthHemisphere: settings.forceSouthHemisphere, lateZiSect: settings.lateZiSect }),
    [record, settings.forceSouthHemisphere, settings.lateZiSect],
  );
  return (
    <>
      <BaziChartCanvas
        activeTab={props.activeTab}
        onTabChange={props.onTabChange}
        settings={settings}
        inspection={props.inspection && props.inspection.recordId === record.id ? props.inspection : null}
        record={chart}
        recordSource={props.recordSource}
        mutationPending={props.mutationPending}
        onInspect={props.onInspect}
        onNotify={props.onNotify}
        onEditRecord={props.onEditRecord}
        onDeleteRecord={props.onDeleteRecord}
        onOpenParameters={props.onOpenParameters}
        onFortuneContextChange={props.onFortuneContextChange}
      />
      {/* The analysis, parameters, reports and history panels arrive with the inspector. */}
      <aside className="bazi-inspector frame-inspector-pending" data-collapsed={props.inspectorCollapsed}>
        <button
          type="button"
          className="bazi-inspector-collapse"
          aria-expanded={!props.inspectorCollapsed}
          aria-label={t('modules.inspector.title')}
          onClick={() => props.onCollapsedChange(!props.inspectorCollapsed)}
        >
          <Icon name={props.inspectorCollapsed ? 'back' : 'chevron'} size={14} />
        </button>
        {!props.inspectorCollapsed && (
          <div className="frame-inspector-note">
            <Icon name="sliders" size={20} />
            <h2>{t('modules.inspector.title')}</h2>
            <p>{t('modules.inspector.description')}</p>
          </div>
        )}
      </aside>
    </>
  );
}
