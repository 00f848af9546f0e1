// Stand-in for the workspace frame on the demo page (?view=bazi-demo): it
// holds what the App will hold (tab, settings, inspection, fortune context,
// toast) around the canvas for one fixed record.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { BaziChartCanvas } from './BaziChartCanvas';
import type { BaziChartTab, FortuneContext, Inspection } from './canvasTypes';
import { demoChartRecord } from './demoRecord';
import { applyChartSettings } from './engine';
import { useBaziSettings } from './useBaziSettings';

const TOAST_MS = 2600;

export function BaziCanvasDemo() {
  const [selected] = useState(demoChartRecord);
  const [toast, setToast] = useState<{ text: string; serial: number } | null>(null);
  const toastTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const notify = useCallback((text: string) => {
    clearTimeout(toastTimer.current);
    setToast((previous) => ({ text, serial: (previous?.serial ?? 0) + 1 }));
    toastTimer.current = setTimeout(() => setToast(null), TOAST_MS);
  }, []);
  useEffect(() => () => clearTimeout(toastTimer.current), []);

  const { settings } = useBaziSettings(selected, notify);
  const record = useMemo(
    () => applyChartSettings(selected, { forceSouthHemisphere: settings.forceSouthHemisphere, lateZiSect: settings.lateZiSect }),
    [selected, settings.forceSouthHemisphere, settings.lateZiSect],
  );
  const [tab, setTab] = useState<BaziChartTab>('basic');
  const [inspection, setInspection] = useState<Inspection | null>(null);
  const [fortuneContext, setFortuneContext] = useState<FortuneContext | null>(null);
  // An inspection of another record is ignored.
  const shownInspection = inspection && inspection.recordId === record.id ? inspection : null;

  return (
    <main
      className="bazi-demo"
      data-testid="bazi-demo"
      data-inspection={shownInspection?.key ?? ''}
      data-fortune-levels={fortuneContext?.periods.map((period) => period.level).join(' ') ?? ''}
    >
      <BaziChartCanvas
        activeTab={tab}
        onTabChange={setTab}
        settings={settings}
        inspection={shownInspection}
        record={record}
        recordSource="demo"
        mutationPending={false}
        onInspect={setInspection}
        onNotify={notify}
        onEditRecord={() => undefined}
        onDeleteRecord={() => undefined}
        onOpenParameters={() => undefined}
        onFortuneContextChange={setFortuneContext}
      />
      <div className={toast ? 'toast visible' : 'toast'} role="status" aria-live="polite">
        {toast?.text}
      </div>
    </main>
  );
}
