import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDesktopPreferences, setDesktopBaziPreferences, withDefaultPreferences } from '../host/commands';
import { initI18n } from '../i18n/setup';
import { DEFAULT_BAZI_SETTINGS } from './canvasTypes';
import { mergeSettings, useBaziSettings, type BaziSettingsState } from './useBaziSettings';

vi.mock('../host/commands', async (original) => ({
  ...(await original<typeof import('../host/commands')>()),
  getDesktopPreferences: vi.fn(),
  setDesktopBaziPreferences: vi.fn(),
}));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

describe('merging a settings change', () => {
  it.each([
    ['the southern rule alone is not stored', { forceSouthHemisphere: true }, null],
    [
      'any other flag stores all six, without the southern rule',
      { showLiuShi: true, forceSouthHemisphere: true },
      { isMangPai: false, lateZiSect: false, reverseZhuOrder: false, showLiuShi: true, showShenSha: true, showTmsZhu: false },
    ],
  ])('%s', (_case, change, stored) => {
    const { next, store } = mergeSettings(DEFAULT_BAZI_SETTINGS, change);
    expect(next).toEqual({ ...DEFAULT_BAZI_SETTINGS, ...change });
    expect(store).toEqual(stored);
  });
});

describe('useBaziSettings', () => {
  let i18n: I18n;
  let host: HTMLDivElement;
  let root: Root;
  let state: BaziSettingsState;
  const notify = vi.fn<(text: string) => void>();

  function Probe({ record }: { record: { id: string; isSouth: boolean } }) {
    state = useBaziSettings(record, notify);
    return null;
  }

  const render = async (record: { id: string; isSouth: boolean }) => {
    await act(async () => {
      root.render(
        <I18nextProvider i18n={i18n}>
          <Probe record={record} />
        </I18nextProvider>,
      );
    });
  };

  beforeAll(() => {
    i18n = initI18n(i18next.createInstance(), 'en');
  });

  beforeEach(() => {
    notify.mockReset();
    vi.mocked(getDesktopPreferences).mockResolvedValue(
      withDefaultPreferences({ baziShowTmsZhu: true, baziLateZiSect: true, baziInspectorWidth: 400, baziInspectorCollapsed: true }),
    );
    vi.mocked(setDesktopBaziPreferences).mockReset().mockResolvedValue(withDefaultPreferences({}));
    host = document.createElement('div');
    root = createRoot(host);
  });

  afterEach(() => act(() => root.unmount()));

  it('starts from the stored preferences and the record’s hemisphere', async () => {
    await render({ id: 'a', isSouth: true });
    expect(state.settings).toEqual({ ...DEFAULT_BAZI_SETTINGS, showTmsZhu: true, lateZiSect: true, forceSouthHemisphere: true });
    expect([state.inspectorCollapsed, state.inspectorWidth]).toEqual([true, 400]);
  });

  it('keeps the defaults when the preferences cannot be read', async () => {
    vi.mocked(getDesktopPreferences).mockRejectedValue(new Error('DESKTOP_HOST_REQUIRED'));
    await render({ id: 'a', isSouth: false });
    expect(state.settings).toEqual(DEFAULT_BAZI_SETTINGS);
    expect(notify).not.toHaveBeenCalled();
  });

  it('stores a changed flag and keeps the change when storing fails', async () => {
    vi.mocked(setDesktopBaziPreferences).mockRejectedValue(new Error('PREFERENCES_WRITE_FAILED'));
    await render({ id: 'a', isSouth: false });
    await act(async () => state.changeSettings({ showLiuShi: true }));
    expect(setDesktopBaziPreferences).toHaveBeenCalledWith(expect.objectContaining({ showLiuShi: true, showTmsZhu: true }));
    expect(state.settings.showLiuShi).toBe(true);
    expect(notify).toHaveBeenCalledWith(i18n.t('parameters.preferenceSaveFailed'));
  });

  it('keeps the southern rule for the window and resets it with the next record', async () => {
    await render({ id: 'a', isSouth: false });
    await act(async () => state.changeSettings({ forceSouthHemisphere: true }));
    expect(setDesktopBaziPreferences).not.toHaveBeenCalled();
    expect(state.settings.forceSouthHemisphere).toBe(true);
    await render({ id: 'b', isSouth: false });
    expect(state.settings.forceSouthHemisphere).toBe(false);
  });
});
