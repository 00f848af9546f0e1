// The window's chart settings: read once from the desktop preferences, stored
// again on every change of a persisted flag, and the southern-hemisphere rule
// following the selected record until the user changes it.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { getDesktopPreferences, setDesktopBaziPreferences } from '../host/commands';
import type { BaziPreferenceSettings, DesktopPreferences } from '../host/types';
import { DEFAULT_BAZI_SETTINGS, type BaziSettings } from './canvasTypes';
import type { ChartRecord } from './engine';

export const DEFAULT_INSPECTOR_WIDTH = 326;

/** The six stored flags and the inspector's two values from the preferences record. */
export function settingsFromPreferences(preferences: DesktopPreferences) {
  return {
    flags: {
      isMangPai: preferences.baziIsMangPai,
      lateZiSect: preferences.baziLateZiSect,
      reverseZhuOrder: preferences.baziReverseZhuOrder,
      showLiuShi: preferences.baziShowLiuShi,
      showShenSha: preferences.baziShowShenSha,
      showTmsZhu: preferences.baziShowTmsZhu,
    } satisfies BaziPreferenceSettings,
    inspectorCollapsed: preferences.baziInspectorCollapsed,
    inspectorWidth: preferences.baziInspectorWidth,
  };
}

/**
 * Merges a change; `store` holds the six flags to write, or null when only
 * the southern rule changed (it lives for this window only).
 */
export function mergeSettings(current: BaziSettings, change: Partial<BaziSettings>): { next: BaziSettings; store: BaziPreferenceSettings | null } {
  const next = { ...current, ...change };
  const persisted = Object.keys(change).some((key) => key !== 'forceSouthHemisphere');
  if (!persisted) return { next, store: null };
  return { next, store: storedFlags(next) };
}

function storedFlags(settings: BaziSettings): BaziPreferenceSettings {
  return {
    isMangPai: settings.isMangPai,
    lateZiSect: settings.lateZiSect,
    reverseZhuOrder: settings.reverseZhuOrder,
    showLiuShi: settings.showLiuShi,
    showShenSha: settings.showShenSha,
    showTmsZhu: settings.showTmsZhu,
  };
}

interface SouthOverride {
  key: string;
  value: boolean;
}

const recordKey = (record: Pick<ChartRecord, 'id' | 'isSouth'> | null) => (record ? `${record.id}\u0000${record.isSouth}` : '');

export interface BaziSettingsState {
  settings: BaziSettings;
  inspectorCollapsed: boolean;
  inspectorWidth: number;
  changeSettings: (change: Partial<BaziSettings>) => void;
}

export function useBaziSettings(selected: Pick<ChartRecord, 'id' | 'isSouth'> | null, notify: (text: string) => void): BaziSettingsState {
  const { t } = useTranslation();
  const [flags, setFlags] = useState<BaziPreferenceSettings>(() => storedFlags(DEFAULT_BAZI_SETTINGS));
  const [inspector, setInspector] = useState({ collapsed: false, width: DEFAULT_INSPECTOR_WIDTH });
  // The southern rule resets to the record's own whenever its id or isSouth changes.
  const key = recordKey(selected);
  const [south, setSouth] = useState<SouthOverride | null>(null);
  const forceSouthHemisphere = south && south.key === key ? south.value : (selected?.isSouth ?? false);
  const settings = useMemo<BaziSettings>(() => ({ ...flags, forceSouthHemisphere }), [flags, forceSouthHemisphere]);

  useEffect(() => {
    let live = true;
    getDesktopPreferences()
      .then((preferences) => {
        if (!live) return;
        const read = settingsFromPreferences(preferences);
        setFlags(read.flags);
        setInspector({ collapsed: read.inspectorCollapsed, width: read.inspectorWidth });
      })
      // Without stored preferences the defaults stay, silently.
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, []);

  const changeSettings = useCallback(
    (change: Partial<BaziSettings>) => {
      const { next, store } = mergeSettings(settings, change);
      setFlags(storedFlags(next));
      setSouth({ key, value: next.forceSouthHemisphere });
      // A failed write keeps the change for this window.
      if (store) setDesktopBaziPreferences(store).catch(() => notify(t('parameters.preferenceSaveFailed')));
    },
    [settings, key, notify, t],
  );

  return { settings, inspectorCollapsed: inspector.collapsed, inspectorWidth: inspector.width, changeSettings };
}
