// The shared life of a chart report panel in jsdom, driven through a bare
// probe with scripted commands: one poll at a time, a stopped cycle's answers
// dropped, one notice (and at most one reload) however many reports finish,
// a failed poll asked again, and only the latest load and open counting.
import i18next, { type i18n as I18n } from 'i18next';
import { act, useEffect } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BaziGenerateReportSummary, DesktopBaziReportDetail, DesktopBaziReportSummary, DesktopZiweiReportProgress } from '../host/types';
import { initI18n } from '../i18n/setup';
import { REPORT_POLL_MS } from './chartReportCycle';
import { listedReport as report, progressAnswer as progress } from './chartReportFixtures';
import { useChartReportCycle, type ChartReportCycleOptions, type ReportListing } from './useChartReportCycle';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

type Item = { reportId: number };
type Cycle = ReturnType<typeof useChartReportCycle<Item>>;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});

let container: HTMLDivElement;
let root: Root;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'setTimeout', 'clearTimeout'] });
  container = document.createElement('div');
  document.body.appendChild(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
  vi.useRealTimers();
});

const detail = (id: number): DesktopBaziReportDetail => ({ ...report(id, 2), answerContent: { summary: `report ${id}` } });
const listing = (reports: DesktopBaziReportSummary[], rights: unknown = { account: 1000, extraAccount: 0, reportPrices: {} }): ReportListing => ({ reports, rights });

/** A promise the test settles when it likes. */
function deferred<T>() {
  let resolve: (value: T) => void = () => undefined;
  let reject: (reason: unknown) => void = () => undefined;
  const promise = new Promise<T>((done, fail) => {
    resolve = done;
    reject = fail;
  });
  return { promise, resolve, reject };
}

const watchKey = (reports: readonly DesktopBaziReportSummary[]) =>
  reports
    .filter((item) => item.status === 1)
    .map((item) => item.id)
    .join(',');
const watched = (key: string): Item[] => (key ? key.split(',').map((id) => ({ reportId: Number(id) })) : []);

let cycle: Cycle;
function Probe(options: ChartReportCycleOptions<Item>) {
  const value = useChartReportCycle(options);
  // Handed to the test after each commit; act() runs it before any assertion.
  useEffect(() => {
    cycle = value;
  });
  return null;
}

function setup(overrides: Partial<ChartReportCycleOptions<Item>> = {}) {
  const options: ChartReportCycleOptions<Item> = {
    loadKey: 'record-1',
    fetchReports: vi.fn(() => Promise.resolve(listing([]))),
    loadFailureText: (failure) => `load failed: ${String(failure)}`,
    onRestart: vi.fn(),
    watchKey,
    watched,
    cycleKey: 'en',
    askProgress: vi.fn(() => Promise.resolve(progress(1, 10))),
    readyText: 'ready',
    reloadWhenReady: false,
    onNotify: vi.fn(),
    ...overrides,
  };
  const render = (next: Partial<ChartReportCycleOptions<Item>> = {}) => {
    Object.assign(options, next);
    act(() =>
      root.render(
        <I18nextProvider i18n={i18n}>
          <Probe {...options} />
        </I18nextProvider>,
      ),
    );
  };
  render();
  return { options, render };
}

async function flush() {
  for (let turn = 0; turn < 10; turn += 1) await act(async () => Promise.resolve());
}
const tick = (ms: number) => act(async () => vi.advanceTimersByTime(ms));

describe('the poll cycle', () => {
  it('asks at once and every 5 seconds, never while the previous poll is still out', async () => {
    const asked: ReturnType<typeof deferred<DesktopZiweiReportProgress>>[] = [];
    const askProgress = vi.fn(() => {
      asked.push(deferred<DesktopZiweiReportProgress>());
      return asked[asked.length - 1]!.promise;
    });
    setup({ fetchReports: () => Promise.resolve(listing([report(11, 1), report(12, 1)])), askProgress });
    await flush();
    expect(askProgress.mock.calls).toEqual([[{ reportId: 11 }], [{ reportId: 12 }]]);
    await tick(3 * REPORT_POLL_MS);
    expect(askProgress).toHaveBeenCalledTimes(2);
    asked[0]!.resolve(progress(1, 40));
    await flush();
    // One answer still out: the poll is not over.
    await tick(REPORT_POLL_MS);
    expect(askProgress).toHaveBeenCalledTimes(2);
    asked[1]!.resolve(progress(1, 60));
    await flush();
    expect(cycle.progress).toEqual({ 11: 40, 12: 60 });
    await tick(REPORT_POLL_MS);
    expect(askProgress).toHaveBeenCalledTimes(4);
  });

  it('drops the answers of a cycle that has stopped, on leaving or on a new cycle key', async () => {
    const first = deferred<DesktopZiweiReportProgress>();
    const askProgress = vi.fn().mockReturnValueOnce(first.promise).mockReturnValue(new Promise(() => undefined));
    const { options, render } = setup({ fetchReports: () => Promise.resolve(listing([report(11, 1)])), askProgress });
    await flush();
    render({ cycleKey: 'ja' });
    await flush();
    expect(askProgress).toHaveBeenCalledTimes(2);
    first.resolve(progress(2, 100));
    await flush();
    expect(options.onNotify).not.toHaveBeenCalled();
    expect(cycle.progress).toEqual({});
    expect(cycle.reports.map((item) => item.status)).toEqual([1]);

    act(() => root.unmount());
    root = createRoot(container);
    await tick(3 * REPORT_POLL_MS);
    expect(askProgress).toHaveBeenCalledTimes(2);
  });

  it.each<[string, boolean, number]>([
    ['with a reload', true, 2],
    ['without one', false, 1],
  ])('gives one notice %s when two reports finish in the same poll, and stops asking about them', async (_name, reloadWhenReady, loads) => {
    const fetchReports = vi.fn().mockResolvedValueOnce(listing([report(11, 1), report(12, 1), report(13, 1)])).mockResolvedValue(listing([report(11, 2), report(12, 2), report(13, -1)]));
    const askProgress = vi.fn(({ reportId }: Item) => Promise.resolve(reportId === 13 ? progress(-1, 0) : progress(2, 100)));
    const { options } = setup({ fetchReports, askProgress, reloadWhenReady });
    await flush();
    expect(vi.mocked(options.onNotify).mock.calls).toEqual([['ready']]);
    expect(fetchReports).toHaveBeenCalledTimes(loads);
    expect(cycle.reports.map((item) => [item.id, item.status])).toEqual([
      [11, 2],
      [12, 2],
      [13, -1],
    ]);
    await tick(3 * REPORT_POLL_MS);
    expect(askProgress).toHaveBeenCalledTimes(3);
    expect(options.onNotify).toHaveBeenCalledTimes(1);
  });

  it('gives no notice when the only report that ends has failed', async () => {
    const { options } = setup({ fetchReports: () => Promise.resolve(listing([report(11, 1)])), askProgress: () => Promise.resolve(progress(-1, 0)), reloadWhenReady: true });
    await flush();
    expect(options.onNotify).not.toHaveBeenCalled();
    expect(cycle.reports[0]?.status).toBe(-1);
  });

  it('ignores a failed poll and asks again 5 seconds later', async () => {
    const askProgress = vi.fn().mockRejectedValueOnce(new Error('REPORT_NETWORK_ERROR')).mockResolvedValue(progress(1, 10));
    const { options } = setup({ fetchReports: () => Promise.resolve(listing([report(11, 1)])), askProgress });
    await flush();
    expect(cycle.progress).toEqual({});
    await tick(REPORT_POLL_MS);
    await flush();
    expect(askProgress).toHaveBeenCalledTimes(2);
    expect(cycle.progress).toEqual({ 11: 10 });
    expect(options.onNotify).not.toHaveBeenCalled();
  });
});

describe('loading', () => {
  it('keeps only the latest load and starts afresh for a new load key', async () => {
    const older = deferred<ReportListing>();
    const keep = vi.fn();
    const fetchReports = vi.fn().mockReturnValueOnce(older.promise).mockResolvedValue({ ...listing([report(21, 2)]), keep });
    const onRestart = vi.fn();
    const { render } = setup({ fetchReports, onRestart });
    expect(cycle.loading).toBe(true);
    render({ loadKey: 'record-2' });
    await flush();
    older.resolve({ ...listing([report(11, 2)]), keep });
    await flush();
    expect(onRestart).toHaveBeenCalledTimes(2);
    expect(cycle.reports.map((item) => item.id)).toEqual([21]);
    expect(cycle.entitlements).toEqual({ account: 1000, extraAccount: 0, reportPrices: {} });
    expect(keep).toHaveBeenCalledTimes(1);
    expect(cycle.loading).toBe(false);
  });

  it('drops a load that was out when asking stopped, and clears what was listed', async () => {
    const older = deferred<ReportListing>();
    const { render } = setup({ fetchReports: () => older.promise });
    render({ loadKey: 'signed-out', fetchReports: null });
    older.resolve(listing([report(11, 2)]));
    await flush();
    expect(cycle.reports).toEqual([]);
    expect(cycle.entitlements).toBeNull();
    expect(cycle.loading).toBe(false);
    act(() => cycle.reload(true));
    expect(cycle.loading).toBe(false);
  });

  it.each<[string, () => Promise<ReportListing | undefined>, () => string]>([
    ['outside the desktop host', () => Promise.resolve(undefined), () => i18n.t('ziweiDesktop.desktopHostRequired')],
    ['a failed list', () => Promise.reject(new Error('REPORT_NETWORK_ERROR')), () => 'load failed: Error: REPORT_NETWORK_ERROR'],
  ])('tells of %s and loads again on asking', async (_name, failing, text) => {
    const fetchReports = vi.fn(failing);
    setup({ fetchReports });
    await flush();
    expect(cycle.loadError).toBe(text());
    fetchReports.mockResolvedValue(listing([report(11, 2)]));
    act(() => cycle.reload(true));
    expect(cycle.loading).toBe(true);
    expect(cycle.loadError).toBeNull();
    await flush();
    expect(cycle.loading).toBe(false);
    expect(cycle.reports.map((item) => item.id)).toEqual([11]);
  });

  it('tells a later answer of the same load from one overtaken by a new load', async () => {
    setup();
    await flush();
    const current = cycle.loadTicket();
    expect(current()).toBe(true);
    act(() => cycle.reload(false));
    expect(current()).toBe(false);
  });
});

describe('a request', () => {
  it('lists the queued report as being written, debits the credits and tells so', async () => {
    // The queued report's first poll stays out, so its progress reads 0.
    const { options } = setup({ fetchReports: () => Promise.resolve(listing([report(31, 2)])), askProgress: () => new Promise(() => undefined) });
    await flush();
    const sent = deferred<BaziGenerateReportSummary | undefined>();
    let queued: Promise<void> = Promise.resolve();
    act(() => {
      queued = cycle.queueReport({ baziId: 7, baziName: 'Lin', reportIndex: '0', reportType: 'bazi_analysis', send: () => sent.promise, failureText: () => 'failed' });
    });
    expect(cycle.submitting.has('bazi_analysis')).toBe(true);
    sent.resolve({ estimatedEndTime: null, reportId: 31 });
    await act(async () => queued);
    expect(cycle.submitting.size).toBe(0);
    expect(cycle.reports.map((item) => [item.id, item.status, item.baziName])).toEqual([[31, 1, 'Lin']]);
    expect(cycle.progress).toEqual({ 31: 0 });
    expect(cycle.entitlements).toMatchObject({ account: 700, extraAccount: 0 });
    expect(vi.mocked(options.onNotify).mock.calls).toEqual([[i18n.t('ziweiDesktop.reportQueued')]]);
  });

  it.each<[string, () => Promise<BaziGenerateReportSummary | undefined>, () => string]>([
    ['outside the desktop host', () => Promise.resolve(undefined), () => i18n.t('ziweiDesktop.desktopHostRequired')],
    ['a refused request', () => Promise.reject(new Error('CREDITS')), () => 'failed'],
  ])('keeps everything as it was %s', async (_name, send, notice) => {
    const { options } = setup();
    await flush();
    await act(async () => cycle.queueReport({ baziId: 7, baziName: null, reportIndex: '0', reportType: 'bazi_analysis', send, failureText: () => 'failed' }));
    expect(cycle.submitting.size).toBe(0);
    expect(cycle.reports).toEqual([]);
    expect(cycle.entitlements).toMatchObject({ account: 1000 });
    expect(vi.mocked(options.onNotify).mock.calls).toEqual([[notice()]]);
  });
});

describe('opening a report', () => {
  it('shows only the latest open and tells of a failed one', async () => {
    setup();
    await flush();
    const older = deferred<DesktopBaziReportDetail | undefined>();
    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = cycle.openWith(() => older.promise, () => 'open failed');
    });
    expect(cycle.opening).toBe(true);
    await act(async () => cycle.openWith(() => Promise.resolve(detail(42)), () => 'open failed'));
    older.resolve(detail(41));
    await act(async () => first);
    expect(cycle.openReport?.id).toBe(42);
    expect(cycle.opening).toBe(false);

    act(() => cycle.closeReport());
    expect(cycle.openReport).toBeNull();
    await act(async () => cycle.openWith(() => Promise.reject(new Error('GONE')), () => 'open failed'));
    expect(cycle.openError).toBe('open failed');
    await act(async () => cycle.openWith(() => Promise.resolve(undefined), () => 'open failed'));
    expect(cycle.openError).toBe(i18n.t('ziweiDesktop.desktopHostRequired'));
    expect(cycle.opening).toBe(false);
  });
});
