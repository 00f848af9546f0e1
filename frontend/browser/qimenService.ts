// A stand-in for the host's qimen commands over the scripted bridge: the
// desktop preferences with the qimen settings, and qimen records kept in
// memory, newest first. A test reads and changes it through `window.__qimen`.
import type { DesktopPreferences } from '../src/host/types';

export interface QimenService {
  records: Record<string, unknown>[];
  saved: Record<string, unknown>[];
  preferences: Record<string, unknown>;
  settingCalls: Record<string, unknown>[];
  /** The report text that `get_qimen_report` adds to a record. */
  report: string;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installQimenService(host?: Readonly<DesktopPreferences>): void {
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  const service = {
    records: [] as Record<string, unknown>[],
    saved: [] as Record<string, unknown>[],
    // The host answers the whole record: the frame lays itself out by its other fields.
    preferences: {
      ...host,
      divinationTool: 'qimen',
      qimenDingJuMethod: 'chaibu',
      qimenShowAnGan: false,
      qimenTrueSolarCity: '',
      qimenTrueSolarEnabled: false,
      qimenTrueSolarLongitude: null,
    } as Record<string, unknown>,
    settingCalls: [] as Record<string, unknown>[],
    report: '',
  };
  (window as unknown as { __qimen: typeof service }).__qimen = service;
  let nextId = 500;
  const later = <T,>(value: () => T) => new Promise<T>((resolve) => setTimeout(() => resolve(value()), 5));
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    if (cmd === 'get_desktop_preferences') return later(() => ({ ...service.preferences }));
    if (cmd === 'set_desktop_divination_tool') return later(() => ((service.preferences.divinationTool = String(args.divinationTool)), { ...service.preferences }));
    if (cmd === 'set_desktop_qimen_preferences') {
      service.settingCalls.push({ ...args });
      Object.assign(service.preferences, {
        qimenDingJuMethod: args.dingJuMethod,
        qimenShowAnGan: args.showAnGan,
        qimenTrueSolarCity: args.trueSolarCity,
        qimenTrueSolarEnabled: args.trueSolarEnabled,
        qimenTrueSolarLongitude: args.trueSolarLongitude ?? null,
      });
      return later(() => ({ ...service.preferences }));
    }
    if (cmd === 'get_account_entitlements') return later(() => ({ account: 10, extraAccount: 0, creditsMultiplier: 1, reportPrices: { qimen_analysis: 200 } }));
    if (cmd === 'save_qimen_record') {
      const input = args.input as Record<string, unknown>;
      service.saved.push(input);
      const record = { categoryKey: input.categoryKey, clientRef: input.clientRef, createdAt: null, divineAt: input.divineAt, estimatedEndTime: null, id: nextId++, lateZiSect: 1, matter: input.matter, pan: input.pan, purpose: input.purpose, status: 0, updatedAt: null };
      service.records.unshift(record);
      return later(() => record);
    }
    if (cmd === 'list_qimen_records') return later(() => ({ hasMore: false, items: [...service.records], lastId: service.records.at(-1)?.id ?? null, limit: 20, total: service.records.length }));
    if (cmd === 'get_qimen_record' || cmd === 'get_qimen_report') {
      const found = service.records.find((record) => record.id === args.recordId);
      if (!found) return Promise.reject('NOT_FOUND');
      return later(() => (cmd === 'get_qimen_report' ? { ...found, answerContent: service.report } : found));
    }
    return undefined;
  };
  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      return answer(cmd, args) ?? (inner ? inner.invoke(cmd, args, options) : Promise.reject(`Command ${cmd} not found`));
    },
  };
  Object.defineProperty(window, '__ZUVO_HOST__', {
    configurable: true,
    get: () => (inner ? outer : undefined),
    set: (value: Bridge) => {
      inner = value;
    },
  });
}
