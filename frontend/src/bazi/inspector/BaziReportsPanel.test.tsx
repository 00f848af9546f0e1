// The bazi reports panel's poll cycle in jsdom, with the command wrappers
// replaced by scripted answers: one poll at a time, answers of a stopped cycle
// dropped, and several reports finishing together give one notice and one
// reload. The whole panel runs in Chromium (browser/baziReports.test.ts).
import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { demoChartRecord } from '../demoRecord';
import type { DesktopBaziReportSummary, DesktopZiweiReportProgress } from '../../host/types';
import { initI18n } from '../../i18n/setup';

const host = vi.hoisted(() => ({
  listBaziReports: vi.fn(),
  getAccountEntitlements: vi.fn(),
  getBaziReportProgress: vi.fn(),
  getBaziReport: vi.fn(),
  generateBaziReport: vi.fn(),
  generateBaziDailyReport: vi.fn(),
}));
vi.mock('../../host/commands.generated', () => host);

const { BaziReportsPanel, BAZI_REPORT_POLL_MS } = await import('./BaziReportsPanel');

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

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
  for (const fn of Object.values(host)) fn.mockReset();
  host.getAccountEntitlements.mockResolvedValue({ account: 1000, extraAccount: 0, reportPrices: {} });
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
  vi.useRealTimers();
});

const report = (id: number, status: number, reportType = 'bazi_analysis'): DesktopBaziReportSummary => ({
  baziId: 0,
  baziName: null,
  createdAt: '2025-01-09T08:00:00.000Z',
  estimatedEndTime: null,
  id,
  reportIndex: '0',
  reportType,
  status,
  title: null,
});
const progress = (status: number, progressPercentage: number): DesktopZiweiReportProgress => ({ elapsedSeconds: null, estimatedEndTime: null, progressPercentage, remainingSeconds: null, status });

async function flush() {
  for (let turn = 0; turn < 10; turn += 1) await act(async () => Promise.resolve());
}

function mount(record = { ...demoChartRecord(), isDefault: true }, extra: { initialReportType?: string; onSessionExpired?: () => void } = {}) {
  const onNotify = vi.fn();
  act(() =>
    root.render(
      <I18nextProvider i18n={i18n}>
        <BaziReportsPanel
          record={record}
          recordSource="server"
          hasSession
          initialReportType={extra.initialReportType}
          onNotify={onNotify}
          onRequireAuth={vi.fn()}
          onSessionExpired={extra.onSessionExpired ?? vi.fn()}
        />
      </I18nextProvider>,
    ),
  );
  return onNotify;
}

describe('the poll cycle', () => {
  it('polls at once and every 5 seconds, never while the previous poll is still out', async () => {
    host.listBaziReports.mockResolvedValue([report(11, 1)]);
    let answer: (value: DesktopZiweiReportProgress) => void = () => undefined;
    host.getBaziReportProgress.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    mount();
    await flush();
    expect(host.getBaziReportProgress).toHaveBeenCalledTimes(1);
    expect(host.getBaziReportProgress).toHaveBeenCalledWith({ reportId: 11, reportType: 'bazi_analysis', locale: 'en' });
    await act(async () => vi.advanceTimersByTime(3 * BAZI_REPORT_POLL_MS));
    expect(host.getBaziReportProgress).toHaveBeenCalledTimes(1);
    answer(progress(1, 40));
    await flush();
    expect(container.querySelector('.ziwei-report-progress span')?.textContent).toBe('40%');
    await act(async () => vi.advanceTimersByTime(BAZI_REPORT_POLL_MS));
    expect(host.getBaziReportProgress).toHaveBeenCalledTimes(2);
  });

  it('drops the answers of a cycle that has stopped', async () => {
    host.listBaziReports.mockResolvedValue([report(11, 1)]);
    let answer: (value: DesktopZiweiReportProgress) => void = () => undefined;
    host.getBaziReportProgress.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    const onNotify = mount();
    await flush();
    act(() => root.unmount());
    root = createRoot(container);
    answer(progress(2, 100));
    await flush();
    await act(async () => vi.advanceTimersByTime(2 * BAZI_REPORT_POLL_MS));
    expect(onNotify).not.toHaveBeenCalled();
    expect(host.listBaziReports).toHaveBeenCalledTimes(1);
    expect(host.getBaziReportProgress).toHaveBeenCalledTimes(1);
  });

  it('gives one notice and one reload when two reports finish in the same poll, and stops polling a failed one', async () => {
    host.listBaziReports.mockResolvedValueOnce([report(11, 1), report(12, 0, 'dayun_analysis'), report(13, 1, 'liunian_analysis')]);
    host.listBaziReports.mockResolvedValue([report(11, 2), report(12, 2, 'dayun_analysis'), report(13, -1, 'liunian_analysis')]);
    host.getBaziReportProgress.mockImplementation(({ reportId }: { reportId: number }) => Promise.resolve(reportId === 13 ? progress(-1, 0) : progress(2, 100)));
    const onNotify = mount();
    await flush();
    expect(onNotify.mock.calls).toEqual([[i18n.t('baziReports.ready')]]);
    expect(host.listBaziReports).toHaveBeenCalledTimes(2);
    expect(host.getBaziReportProgress).toHaveBeenCalledTimes(3);
    await act(async () => vi.advanceTimersByTime(3 * BAZI_REPORT_POLL_MS));
    expect(host.getBaziReportProgress).toHaveBeenCalledTimes(3);
    expect(container.querySelector('[data-report-id="13"] small')?.textContent).toMatch(new RegExp(` · ${i18n.t('ziweiDesktop.reportFailed')}$`));
    expect(container.querySelector('[data-report-id="13"]')?.hasAttribute('disabled')).toBe(true);
  });

  it('ignores a failed poll and asks again 5 seconds later', async () => {
    host.listBaziReports.mockResolvedValue([report(11, 1)]);
    host.getBaziReportProgress.mockRejectedValueOnce(new Error('BAZI_REPORT_NETWORK_ERROR')).mockResolvedValue(progress(1, 10));
    const onNotify = mount();
    await flush();
    expect(container.querySelector('.ziwei-report-progress span')?.textContent).toBe('0%');
    await act(async () => vi.advanceTimersByTime(BAZI_REPORT_POLL_MS));
    await flush();
    expect(host.getBaziReportProgress).toHaveBeenCalledTimes(2);
    expect(container.querySelector('.ziwei-report-progress span')?.textContent).toBe('10%');
    expect(onNotify).not.toHaveBeenCalled();
  });
});

describe('outside the desktop host', () => {
  it('shows that the host is needed in place of the cards', async () => {
    host.listBaziReports.mockResolvedValue(undefined);
    host.getAccountEntitlements.mockResolvedValue(undefined);
    mount();
    await flush();
    expect(container.querySelector('.ziwei-report-error p')?.textContent).toBe(i18n.t('ziweiDesktop.desktopHostRequired'));
    expect(host.getBaziReportProgress).not.toHaveBeenCalled();
  });
});

describe('requests and failures', () => {
  it('brings the asked-for card into view once the list is there', async () => {
    host.listBaziReports.mockResolvedValue([]);
    const scrolled = vi.fn();
    Element.prototype.scrollIntoView = scrolled;
    mount(undefined, { initialReportType: 'liunian_analysis' });
    await flush();
    const target = container.querySelector('[data-lingji-target]');
    expect(target?.getAttribute('data-layer')).toBe('liunian');
    expect(scrolled).toHaveBeenCalledTimes(1);
    expect(scrolled).toHaveBeenCalledWith({ block: 'nearest' });
  });

  it('keeps the cards usable after a failed request and shows the fallback for a long error', async () => {
    host.listBaziReports.mockResolvedValue([]);
    host.generateBaziReport.mockRejectedValue(new Error('x'.repeat(241)));
    const onNotify = mount();
    await flush();
    act(() => container.querySelector<HTMLButtonElement>('[data-layer=natal] .ziwei-report-generate')!.click());
    act(() => document.body.querySelector<HTMLButtonElement>('.report-credit-submit')!.click());
    await flush();
    expect(host.generateBaziReport).toHaveBeenCalledTimes(1);
    expect(onNotify.mock.calls).toEqual([[i18n.t('baziReports.generateFailed')]]);
    expect(container.querySelector<HTMLButtonElement>('[data-layer=natal] .ziwei-report-generate')?.disabled).toBe(false);
    expect(host.getBaziReportProgress).not.toHaveBeenCalled();
  });

  it('signs out on an expired session while loading', async () => {
    host.listBaziReports.mockRejectedValue(new Error('AUTH_EXPIRED'));
    const onSessionExpired = vi.fn();
    mount(undefined, { onSessionExpired });
    await flush();
    expect(onSessionExpired).toHaveBeenCalledTimes(1);
    expect(container.querySelector('.ziwei-report-error p')?.textContent).toBe(i18n.t('record.sessionExpired'));
  });
});
