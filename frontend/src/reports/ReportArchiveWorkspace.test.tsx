import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import * as commands from '../host/commands';
import { initI18n } from '../i18n/setup';
import ReportArchiveWorkspace from './ReportArchiveWorkspace';

vi.mock('../host/commands', () => {
  const names = [
    'listBaziReportsByType', 'listZiweiReports', 'listLiuyaoRecords', 'listDreamRecords', 'listQimingRecords', 'listHaomaRecords',
    'listTaohuaRecords', 'listHehunRecords', 'listHehuoRecords', 'listKlineRecords', 'listBiometricRecords', 'getBaziReportProgress',
    'getZiweiReportProgress', 'getBiometricProgress', 'getBaziReport', 'getZiweiReport', 'getBiometricReport', 'getKlineReport',
    'getLiuyaoRecord', 'getDreamReport', 'getQimingReport', 'getHaomaReport', 'getTaohuaReport', 'getHehunReport', 'getHehuoReport',
  ];
  return Object.fromEntries(names.map((name) => [name, vi.fn()]));
});

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const host = commands as unknown as Record<string, Mock>;
type Route = (name: string, args: Record<string, unknown>) => unknown;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});
const t = (key: string) => i18n.t(key);

const emptyTool = { hasMore: false, items: [], lastId: null, limit: 30, total: 0 };
const emptyChart = { items: [], limit: 30, page: 1, total: 0, totalPages: 0 };
const dream = (id: number, status: number, more: Record<string, unknown> = {}) => ({
  id,
  status,
  dreamContent: `Dream ${id}`,
  createdAt: '2024-05-01T00:00:00Z',
  ...more,
});

/** Every wrapper answers through `route`; undefined there means an empty list. An Error rejects. */
function answer(route: Route) {
  for (const [name, fn] of Object.entries(host)) {
    fn.mockReset().mockImplementation(async (args: Record<string, unknown>) => {
      const value = route(name, args);
      if (value instanceof Error) throw value;
      if (value !== undefined) return value;
      return name === 'listBaziReportsByType' || name === 'listZiweiReports' ? emptyChart : emptyTool;
    });
  }
}

let container: HTMLDivElement;
let root: Root;
const onSessionExpired = vi.fn();

beforeEach(() => {
  onSessionExpired.mockReset();
  window.__ZUVO_HOST__ = undefined;
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(async () => {
  act(() => root.unmount());
  container.remove();
  vi.useRealTimers();
  await i18n.changeLanguage('en');
});

async function render(hasSession = true) {
  await act(async () => {
    root.render(
      <I18nextProvider i18n={i18n}>
        <ReportArchiveWorkspace hasSession={hasSession} initialTarget={null} onRequireAuth={vi.fn()} onSessionExpired={onSessionExpired} />
      </I18nextProvider>,
    );
  });
  await settle();
}

/** Lets answered calls and the work they start run (timers stay put when faked). */
const settle = () =>
  act(async () => {
    for (let i = 0; i < 3; i++) {
      if (vi.isFakeTimers()) await vi.advanceTimersByTimeAsync(0);
      else await new Promise((resolve) => setTimeout(resolve, 0));
    }
  });
const keys = () => [...container.querySelectorAll<HTMLButtonElement>('.report-archive-list button')].map((b) => b.dataset.key);
const text = (selector: string) => container.querySelector(selector)?.textContent ?? null;
const click = (selector: string) => act(async () => container.querySelector<HTMLElement>(selector)!.click());

describe('the full load', () => {
  it('keeps the newer of two loads when the older one answers last', async () => {
    let releaseFirst!: () => void;
    const firstHeld = new Promise<void>((resolve) => (releaseFirst = resolve));
    answer((name, args) => {
      if (name !== 'listDreamRecords' || args.status !== 2) return undefined;
      if (args.locale === 'en') return firstHeld.then(() => ({ ...emptyTool, items: [dream(1, 2)], total: 1 }));
      return { ...emptyTool, items: [dream(2, 2)], total: 1 };
    });
    await render();
    await act(async () => {
      await i18n.changeLanguage('ja');
    });
    await settle();
    expect(keys()).toEqual(['lingji:jiemeng:2']);
    releaseFirst();
    await settle();
    expect(keys()).toEqual(['lingji:jiemeng:2']);
  });

  it('hands a lost session back without an error line', async () => {
    answer((name) => (name === 'listHaomaRecords' ? new Error('AUTH_EXPIRED') : undefined));
    await render();
    expect(onSessionExpired).toHaveBeenCalledTimes(1);
    expect(container.querySelector('.report-archive-error')).toBeNull();
  });

  it('shows the first failure when every list fails, its own text past 240 characters, and retries', async () => {
    const cases: [string, string][] = [
      ['列表服务暂不可用', '列表服务暂不可用'],
      ['长'.repeat(241), t('reportArchive.loadFailed')],
      ['[object Object]', t('reportArchive.loadFailed')],
    ];
    await render();
    for (const [failure, shown] of cases) {
      answer(() => new Error(failure));
      await click('.report-archive-refresh');
      await settle();
      expect(text('.report-archive-error p')).toBe(shown);
      expect(container.querySelector('.report-archive-warning')).toBeNull();
    }
    answer(() => undefined);
    await click('.report-archive-error button');
    await settle();
    expect(container.querySelector('.report-archive-error')).toBeNull();
    expect(text('.report-archive-empty h3')).toBe(t('reportArchive.empty'));
  });

  it('clears everything and asks nothing once signed out', async () => {
    answer((name) => (name === 'listDreamRecords' ? { ...emptyTool, items: [dream(1, 2)], total: 1 } : undefined));
    await render();
    expect(keys()).toEqual(['lingji:jiemeng:1']);
    const asked = host.listDreamRecords!.mock.calls.length;
    await render(false);
    expect(container.querySelector('.report-archive-gate')).not.toBeNull();
    expect(host.listDreamRecords!.mock.calls.length).toBe(asked);
    await render(true);
    expect(keys()).toEqual(['lingji:jiemeng:1']);
  });
});

describe('opening and polling', () => {
  it('shows a failed open below the list, the fallback for a long text, and keeps the list', async () => {
    answer((name) => {
      if (name === 'listDreamRecords') return { ...emptyTool, items: [dream(1, 2)], total: 1 };
      if (name === 'getDreamReport') return new Error('x'.repeat(241));
      return undefined;
    });
    await render();
    await click('.report-archive-list button');
    await settle();
    expect(text('.report-archive-detail-error')).toBe(t('reportArchive.detailFailed'));
    expect(keys()).toEqual(['lingji:jiemeng:1']);
    expect(container.querySelector('.report-archive-reading')).toBeNull();
  });

  it('asks every 6 seconds while an entry generates, ignores a failed ask and stops once it is done', async () => {
    vi.useFakeTimers();
    let state: 'generating' | 'failing' | 'done' = 'generating';
    answer((name, args) => {
      if (name === 'listDreamRecords') return args.status === 1 ? { ...emptyTool, items: [dream(5, 1)], total: 1 } : undefined;
      if (name === 'getDreamReport') return state === 'failing' ? new Error('DREAM_REPORT_NETWORK_ERROR') : dream(5, state === 'done' ? 2 : 1);
      return undefined;
    });
    await render();
    const polls = () => host.getDreamReport!.mock.calls.length;
    expect(polls()).toBe(1);
    const bar = () => container.querySelector<HTMLElement>('.report-archive-item-progress span')?.style.width;
    expect(bar()).toBe('32%');
    state = 'failing';
    await act(async () => vi.advanceTimersByTimeAsync(6000));
    expect(polls()).toBe(2);
    expect(bar()).toBe('32%');
    expect(text('.report-archive-item-status')).toBe(t('reportArchive.statusGenerating'));
    state = 'done';
    await act(async () => vi.advanceTimersByTimeAsync(6000));
    expect(polls()).toBe(3);
    expect(text('.report-archive-item-status')).toBe(t('reportArchive.statusCompleted'));
    await act(async () => vi.advanceTimersByTimeAsync(30_000));
    expect(polls()).toBe(3);
  });
});
