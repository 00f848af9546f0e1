import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FrameWorkspaceProps } from '../shared/workspace';
import { getDesktopPreferences, setDesktopDivinationTool } from '../host/commands';
import type { DesktopPreferences } from '../host/types';
import { initI18n } from '../i18n/setup';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import DivinationWorkspace, { DIVINATION_TOOLS } from './DivinationWorkspace';

vi.mock('../host/commands', () => ({
  getDesktopPreferences: vi.fn(),
  setDesktopDivinationTool: vi.fn(),
  setDesktopCoinCode: vi.fn(),
  getDailyHexagramState: vi.fn(async () => null),
  saveDailyHexagramState: vi.fn(),
  getDailyHexagramAnalysis: vi.fn(),
  getHexagramContent: vi.fn(async () => undefined),
  getHexagramImage: vi.fn(async () => undefined),
  listXiaoLiuRenRecords: vi.fn(),
  listMeihuaRecords: vi.fn(),
  listLiuyaoRecords: vi.fn(),
}));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});

let container: HTMLDivElement;
let root: Root;
const notices: string[] = [];
beforeEach(() => {
  container = document.createElement('div');
  root = createRoot(container);
  notices.length = 0;
  vi.mocked(setDesktopDivinationTool).mockReset().mockImplementation(async (divinationTool) => ({ divinationTool }) as DesktopPreferences);
});
// The shown tool's module loads lazily; it settles inside act before the
// root goes, so React never reports it after the file's workers are closed.
afterEach(async () => {
  await act(async () => {
    await vi.dynamicImportSettled();
  });
  await act(() => root.unmount());
});

const props = { hasSession: false, onNotify: (text: string) => notices.push(text), onRequireAuth: () => undefined, onSessionExpired: () => undefined } as unknown as FrameWorkspaceProps;
const shown = () => container.querySelector('.divination-workspace')?.getAttribute('data-tool');
const mount = () =>
  act(async () => {
    root.render(
      <I18nextProvider i18n={i18n}>
        <DivinationWorkspace {...props} />
      </I18nextProvider>,
    );
  });
const click = (tool: string) => act(async () => container.querySelector<HTMLButtonElement>(`.divination-ribbon-tool[data-tool=${tool}]`)!.click());

describe('the divination workspace', () => {
  it('starts on yijing and switches to the stored tool', async () => {
    vi.mocked(getDesktopPreferences).mockResolvedValue({ divinationTool: 'meihua' } as DesktopPreferences);
    await mount();
    expect(shown()).toBe('meihua');
    expect([...container.querySelectorAll('.divination-ribbon-tool')].map((b) => b.getAttribute('data-tool'))).toEqual(['yijing', 'xiaoliuren', 'liuyao', 'meihua', 'qimen']);
  });

  it('gives each ribbon tool its accent and icon through the style sheet, never an inline custom property', async () => {
    vi.mocked(getDesktopPreferences).mockResolvedValue({ divinationTool: 'qimen' } as DesktopPreferences);
    await mount();
    const ribbon = [...container.querySelectorAll<HTMLElement>('.divination-ribbon-tool')].map((b) => [
      b.getAttribute('data-tool'),
      b.getAttribute('data-icon'),
    ]);
    expect(ribbon).toEqual([
      ['yijing', 'academy'],
      ['xiaoliuren', 'clock'],
      ['liuyao', 'more'],
      ['meihua', 'sparkles'],
      ['qimen', 'workspace'],
    ]);
    expect(DIVINATION_TOOLS.map((entry) => [entry.id, entry.accent])).toEqual([
      ['yijing', '#a54531'],
      ['xiaoliuren', '#9b5a32'],
      ['liuyao', '#2f7471'],
      ['meihua', '#9c4054'],
      ['qimen', '#4859a8'],
    ]);
    // Each accent stands in the sheet for the ribbon entry and the open workspace alike.
    const sheet = readFileSync(join(import.meta.dirname, 'tools.css'), 'utf8');
    for (const { id, accent } of DIVINATION_TOOLS) {
      expect(sheet).toContain(`.divination-workspace[data-tool="${id}"], .divination-ribbon-tool[data-tool="${id}"] { --tool-accent: ${accent}; }`);
    }
    expect(container.querySelector('.divination-workspace')!.getAttribute('data-tool')).toBe('qimen');
    expect([...container.querySelectorAll('.divination-workspace, .divination-ribbon-tool')].filter((el) => el.hasAttribute('style'))).toEqual([]);
  });

  it('keeps a tool clicked before the preferences arrive', async () => {
    let answer: (value: DesktopPreferences) => void = () => undefined;
    vi.mocked(getDesktopPreferences).mockReturnValue(new Promise((resolve) => (answer = resolve)));
    await mount();
    expect(shown()).toBe('yijing');
    await click('xiaoliuren');
    await act(async () => answer({ divinationTool: 'meihua' } as DesktopPreferences));
    expect(shown()).toBe('xiaoliuren');
    expect(setDesktopDivinationTool).toHaveBeenCalledWith('xiaoliuren');
  });

  it('keeps the switch and tells when the choice cannot be stored', async () => {
    vi.mocked(getDesktopPreferences).mockRejectedValue(new Error('broken'));
    vi.mocked(setDesktopDivinationTool).mockRejectedValue(new Error('broken'));
    await mount();
    await click('liuyao');
    await act(async () => {
      await vi.dynamicImportSettled();
    });
    expect(shown()).toBe('liuyao');
    // The workspace tells both of its failures; the liuyao tool, once loaded, its coin style's.
    expect(notices).toEqual([i18n.t('workshop.tool.preferenceFailed'), i18n.t('workshop.tool.preferenceFailed'), i18n.t('workshop.coin.preferenceFailed')]);
  });
});
