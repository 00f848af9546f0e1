// The ziwei reports panel in jsdom against a scripted host bridge: nothing is
// asked while signed out, the save gate still loads, the own record without a
// birth hour is refused, another one is requested without birth data, and a
// report being written is followed until it is ready. The dialog and history
// run in Chromium (browser/ziwei.test.ts).
import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { toChartRecord, type ChartRecord } from '../bazi/engine';
import { recordBornAt } from '../bazi/engine/testFixtures';
import { initI18n } from '../i18n/setup';
import { buildZiweiChart, parseAnalysisDate } from './ziweiChart';
import { ZiweiReportsPanel } from './ZiweiReportsPanel';
import { registerZiweiResources } from '../reports/ziweiResources';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
  registerZiweiResources(i18n);
});

let container: HTMLDivElement;
let root: Root;
beforeEach(() => {
  container = document.createElement('div');
  document.body.appendChild(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
  delete window.__ZUVO_HOST__;
});

const CHART = buildZiweiChart(parseAnalysisDate('2026-02-15'), '1995-05-17 11:30', 'forward', '男');
const record = (fields: Partial<ChartRecord> = {}): ChartRecord => ({ ...toChartRecord(recordBornAt('1995-05-17T11:30', 'Asia/Shanghai')), ...fields });
const page = (items: unknown[] = []) => ({ items, limit: 50, page: 1, total: items.length, totalPages: 1 });

function mount(props: { record: ChartRecord; hasSession?: boolean }) {
  const callbacks = { onNotify: vi.fn(), onRequireAuth: vi.fn(), onSessionExpired: vi.fn() };
  act(() =>
    root.render(
      <I18nextProvider i18n={i18n}>
        <ZiweiReportsPanel chart={CHART} dayDivide="forward" hasSession={props.hasSession ?? true} mode="reports" record={props.record} targetDate="2026-02-15" {...callbacks} />
      </I18nextProvider>,
    ),
  );
  return callbacks;
}

/** Lets the call layer load and the answers arrive until `done` holds (or gives up, for the assertion to tell). */
async function settleUntil(done: () => boolean) {
  const giveUp = Date.now() + 10_000;
  while (!done() && Date.now() < giveUp) await act(async () => new Promise((resolve) => setTimeout(resolve, 5)));
}

function bridge(answers: Record<string, (args: Record<string, unknown>) => unknown>) {
  const invoke = vi.fn((cmd: string, args: Record<string, unknown> = {}) => {
    const answer = answers[cmd];
    return answer ? Promise.resolve(answer(args)) : Promise.reject(`Command ${cmd} not found`);
  });
  window.__ZUVO_HOST__ = { invoke };
  return invoke;
}

const LOADS = {
  list_ziwei_reports: () => page(),
  get_account_entitlements: () => ({ account: 1000, extraAccount: 0 }),
};
const commands = (invoke: ReturnType<typeof bridge>) => invoke.mock.calls.map(([cmd]) => cmd);
const generate = (layer: string) => container.querySelector<HTMLButtonElement>(`.ziwei-report-card[data-layer=${layer}] .ziwei-report-generate`)!;

describe('the ziwei reports panel', () => {
  it('asks nothing while signed out and shows the sign-in gate', async () => {
    const invoke = bridge(LOADS);
    mount({ record: record(), hasSession: false });
    await settleUntil(() => container.querySelector('.ziwei-report-gate') !== null);
    await act(async () => new Promise((resolve) => setTimeout(resolve, 20)));
    expect(invoke).not.toHaveBeenCalled();
    expect(container.querySelector('.ziwei-report-gate h3')?.textContent).toBe(i18n.t('ziweiDesktop.signInForReports'));
  });

  it('still loads for an unsaved record, behind the save gate', async () => {
    const invoke = bridge(LOADS);
    mount({ record: record({ serverId: null }) });
    await settleUntil(() => invoke.mock.calls.length === 5);
    expect(commands(invoke).sort()).toEqual(['get_account_entitlements', ...Array(4).fill('list_ziwei_reports')]);
    expect(invoke.mock.calls.filter(([cmd]) => cmd === 'list_ziwei_reports').map(([, args]) => args)).toEqual(
      ['ziwei_analysis', 'ziwei_dayun_analysis', 'ziwei_liunian_analysis', 'ziwei_liuyue_analysis'].map((reportType) => ({ limit: 50, locale: 'en', page: 1, reportType })),
    );
    expect(container.querySelector('.ziwei-report-gate h3')?.textContent).toBe(i18n.t('ziwei:result.saveToUnlockTitle'));
    expect(container.querySelector('.ziwei-report-card')).toBeNull();
  });

  it('refuses the own record without a birth hour and sends another one without birth data', async () => {
    bridge(LOADS);
    const own = mount({ record: record({ isDefault: true, serverId: null, isUnknownTime: true }) });
    await settleUntil(() => container.querySelector('.ziwei-report-card') !== null);
    act(() => generate('natal').click());
    expect(own.onNotify).toHaveBeenCalledWith(i18n.t('ziweiDesktop.invalidReportBirth'));
    expect(container.querySelector('.ziwei-confirm-dialog')).toBeNull();

    const invoke = bridge({ ...LOADS, generate_ziwei_report: () => ({ estimatedEndTime: null, reportId: 77 }), get_ziwei_report_progress: () => ({ progressPercentage: 10, status: 1 }) });
    const other = mount({ record: record({ id: 'other', serverId: 12, isUnknownTime: true }) });
    await settleUntil(() => container.querySelector('.ziwei-report-card') !== null && !container.querySelector('.ziwei-panel-loading'));
    act(() => generate('yearly').click());
    act(() => container.querySelector<HTMLButtonElement>('.ziwei-confirm-dialog .primary-button')!.click());
    await settleUntil(() => other.onNotify.mock.calls.length > 0);
    const sent = invoke.mock.calls.find(([cmd]) => cmd === 'generate_ziwei_report')?.[1];
    expect(sent).toEqual({ input: { baziId: 12, dayDivide: 'forward', reportIndex: '2026', reportType: 'ziwei_liunian_analysis' }, locale: 'en' });
    expect(other.onNotify).toHaveBeenCalledWith(i18n.t('ziweiDesktop.reportQueued'));
    await settleUntil(() => container.querySelector('.ziwei-report-card[data-layer=yearly]')?.getAttribute('data-status') === '1');
    expect(container.querySelector('.ziwei-report-card[data-layer=yearly] [role=progressbar]')?.getAttribute('aria-valuenow')).toBe('10');
  });

  it('follows a report being written until it is ready', async () => {
    const writing = { baziId: 12, baziName: 'x', createdAt: null, estimatedEndTime: null, id: 31, reportIndex: '0', reportType: 'ziwei_analysis', status: 1, title: null };
    const invoke = bridge({
      ...LOADS,
      list_ziwei_reports: (args) => page(args.reportType === 'ziwei_analysis' ? [writing] : []),
      get_ziwei_report_progress: () => ({ progressPercentage: 100, status: 2 }),
    });
    const { onNotify } = mount({ record: record({ serverId: 12 }) });
    await settleUntil(() => container.querySelector('.ziwei-report-card[data-layer=natal] .ziwei-report-view') !== null);
    expect(invoke.mock.calls.filter(([cmd]) => cmd === 'get_ziwei_report_progress').map(([, args]) => args)).toEqual([{ locale: 'en', reportId: 31 }]);
    expect(onNotify).toHaveBeenCalledWith(i18n.t('ziweiDesktop.reportReady'));
  });

  it('reads a finished report with the ziwei chat, which tells when the free questions come back', async () => {
    const done = { baziId: 12, baziName: 'x', createdAt: '2026-01-01T08:00:00Z', estimatedEndTime: null, id: 41, reportIndex: '0', reportType: 'ziwei_analysis', status: 2, title: 'Natal reading' };
    const quota = {
      authorizedRemaining: 0, authorizedTotal: 0, balance: 0, basePrice: 3, creditSpent: null, freeLimit: 3, freeRemaining: 2, freeUsed: 1,
      hardCapRemaining: 10, memberLevel: 0, paidUsed: 0, resetAt: new Date(Date.now() + 90 * 60_000).toISOString(),
    };
    const invoke = bridge({
      ...LOADS,
      list_ziwei_reports: (args) => page(args.reportType === 'ziwei_analysis' ? [done] : []),
      get_ziwei_report: () => ({ ...done, answerContent: { overview: 'Calm.' } }),
      create_report_chat_session: () => ({ quota, reused: false, session: { id: 5, refId: 41, refType: 'ziwei_analysis', title: 'Natal reading · Natal' } }),
      list_report_chat_messages: () => ({ items: [] }),
    });
    mount({ record: record({ serverId: 12 }) });
    await settleUntil(() => container.querySelector('.ziwei-report-card[data-layer=natal] .ziwei-report-view') !== null);
    act(() => container.querySelector<HTMLButtonElement>('.ziwei-report-card[data-layer=natal] .ziwei-report-view')!.click());
    await settleUntil(() => container.querySelector('.ziwei-chat-open') !== null);
    act(() => container.querySelector<HTMLButtonElement>('.ziwei-chat-open')!.click());
    await settleUntil(() => container.querySelector('.ziwei-chat-quota') !== null);
    expect(container.querySelector('.ziwei-chat-quota span')?.textContent).toBe('Free today 1/3 · in 2 hours');
    expect(invoke.mock.calls.find(([cmd]) => cmd === 'create_report_chat_session')?.[1]).toEqual({
      input: { refId: 41, refType: 'ziwei_analysis', title: 'Natal reading · Natal' },
      locale: 'en',
    });
  });
});
