// The record workspace's chart area for the bazi system: the selected record
// under the window's settings on the chart canvas, and the right-hand column.
// A module of its own, so that the chart engines load after the first paint.
import { useMemo } from 'react';
import { BaziChartCanvas } from '../bazi/BaziChartCanvas';
import type { BaziChartTab, BaziSettings, FortuneContext, Inspection } from '../bazi/canvasTypes';
import { applyChartSettings, type ChartRecord } from '../bazi/engine';
import { BaziInspector } from '../bazi/inspector/BaziInspector';
import type { LibrarySource } from '../bazi/records';

export interface BaziRecordWorkspaceProps {
  record: ChartRecord;
  settings: BaziSettings;
  activeTab: BaziChartTab;
  onTabChange: (tab: BaziChartTab) => void;
  inspection: Inspection | null;
  onInspect: (inspection: Inspection | null) => void;
  onFortuneContextChange: (context: FortuneContext | null) => void;
  /** The selected luck periods of this record, else null. */
  fortuneContext: FortuneContext | null;
  hasSession: boolean;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
  recordSource: LibrarySource;
  mutationPending: boolean;
  onNotify: (text: string) => void;
  onEditRecord: () => void;
  onDeleteRecord: () => void;
  onOpenParameters: () => void;
  inspectorCollapsed: boolean;
  onCollapsedChange: (collapsed: boolean) => void;
  inspectorWidth: number;
  /** While the inspector's edge is dragged: shown only. */
  onInspectorWidthPreview: (width: number) => void;
  /** At the end of a drag or on reset: stored. */
  onInspectorWidthCommit: (width: number) => void;
  /** Raised by each "check parameters"; switches the inspector to its parameters. */
  parameterRequest: number;
  /** The report the inspector was opened for, if any. */
  reportTarget: { nonce: number; reportType: string } | null;
  onSettingsChange: (change: Partial<BaziSettings>) => void;
}

export function BaziRecordWorkspace(props: BaziRecordWorkspaceProps) {
  const { record, settings } = props;
  const inspection = props.inspection && props.inspection.recordId === record.id ? props.inspection : null;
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
        inspection={inspection}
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
      {/* A new record or a new report request starts a fresh inspector. */}
      <BaziInspector
        key={`${record.id}\u0000${props.reportTarget?.nonce ?? ''}`}
        settings={settings}
        collapsed={props.inspectorCollapsed}
        width={props.inspectorWidth}
        fortuneContext={props.fortuneContext}
        inspection={inspection}
        hasSession={props.hasSession}
        initialTab={props.reportTarget ? 'reports' : undefined}
        initialReportType={props.reportTarget?.reportType}
        parameterRequest={props.parameterRequest}
        record={chart}
        recordSource={props.recordSource}
        onSettingsChange={props.onSettingsChange}
        onCollapsedChange={props.onCollapsedChange}
        onWidthPreview={props.onInspectorWidthPreview}
        onWidthCommit={props.onInspectorWidthCommit}
        onEditRecord={props.onEditRecord}
        onNotify={props.onNotify}
        onRequireAuth={props.onRequireAuth}
        onSessionExpired={props.onSessionExpired}
      />
    </>
  );
}
