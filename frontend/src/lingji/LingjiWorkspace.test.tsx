import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { FrameWorkspaceProps as FrameProps } from '../shared/workspace';
import type { ChartRecord } from '../bazi/engine/types';
import type { LibrarySource } from '../bazi/records';
import LingjiWorkspace from './LingjiWorkspace';

type FrameWorkspaceProps = FrameProps<ChartRecord, LibrarySource>;

vi.mock('react-i18next', () => {
  const t = (key: string) => key;
  return { useTranslation: () => ({ t, i18n: { language: 'en' } }) };
});
vi.mock('../i18n/useCurrentLanguage', () => ({ useCurrentLanguage: () => 'en' }));
vi.mock('./HaomaView', () => ({ default: () => <div className="stub-view">haoma</div> }));
vi.mock('./DreamView', () => ({ default: () => <div className="stub-view">dream</div> }));
vi.mock('./QimingView', () => ({ default: () => <div className="stub-view">qiming</div> }));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const record = { id: 'r1', name: 'Lin' } as ChartRecord;

describe('the tool hub', () => {
  let root: Root;
  let host: HTMLDivElement;
  const calls: string[] = [];
  const props = (fields: Partial<FrameWorkspaceProps> = {}) =>
    ({
      hasSession: true,
      records: [record],
      recordSource: 'server',
      selectedRecord: record,
      onNotify: (text: string) => calls.push(`notify ${text}`),
      onRequireAuth: () => calls.push('auth'),
      onOpenNavigation: (id: string) => calls.push(`nav ${id}`),
      onOpenBaziReport: (type: string) => calls.push(`report ${type}`),
      ...fields,
    }) as unknown as FrameWorkspaceProps;
  const render = async (fields?: Partial<FrameWorkspaceProps>) => {
    await act(async () => root.render(<LingjiWorkspace {...props(fields)} />));
  };
  const click = async (tool: string) => {
    await act(async () => (host.querySelector(`.lingji-card[data-tool=${tool}]`) as HTMLButtonElement).click());
  };
  const view = () => host.querySelector('.stub-view')?.textContent ?? null;

  beforeEach(() => {
    calls.length = 0;
    host = document.createElement('div');
    root = createRoot(host);
  });
  afterEach(() => act(() => root.unmount()));

  it('hands tools over, asks for sign-in or a record, and opens views', async () => {
    await render({ hasSession: false, selectedRecord: null });
    await click('haoma');
    await click('dailyHexagram');
    await render({ selectedRecord: null });
    await click('liunian');
    await click('zeji');
    await render();
    await click('liunian');
    expect(calls).toEqual(['auth', 'nav divination', 'notify record.createFirstDescription', 'nav calendar', 'report liunian_analysis']);
    await click('haoma');
    expect(view()).toBe('haoma');
  });

  it('steps a record view aside while no record is selected and brings it back', async () => {
    await render();
    await click('qiming');
    expect(view()).toBe('qiming');
    await render({ selectedRecord: null });
    expect(view()).toBeNull();
    expect(host.querySelectorAll('.lingji-card')).toHaveLength(17);
    await render();
    expect(view()).toBe('qiming');
  });

  it('keeps the dream view open without a record', async () => {
    await render({ selectedRecord: null });
    await click('jiemeng');
    expect(view()).toBe('dream');
    await render({ selectedRecord: null, records: [] });
    expect(view()).toBe('dream');
  });
});
