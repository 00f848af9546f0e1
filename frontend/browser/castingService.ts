// A stand-in for the host's liuyao, meihua and xiao liu ren record commands,
// layered over the scripted bridge: records kept in memory, newest first, and
// the coin and tool preferences, the account's credits and report requests
// (a request leaves the record generating; the test finishes it). A test
// reads and changes it through `window.__casting`.
import type { DesktopPreferences } from '../src/host/types';

export interface CastingService {
  records: Record<'liuyao' | 'meihua' | 'xiao_liu_ren', Record<string, unknown>[]>;
  saved: { cmd: string; input: Record<string, unknown> }[];
  preferences: { coinCode: string; divinationTool: string };
  calls: { cmd: string; args: Record<string, unknown> }[];
  entitlements: Record<string, unknown>;
  /** When set, report requests fail with this error text. */
  generateFailure: string | null;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installCastingService(host?: Readonly<DesktopPreferences>): void {
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  const service = {
    records: { liuyao: [], meihua: [], xiao_liu_ren: [] } as Record<string, Record<string, unknown>[]>,
    saved: [] as { cmd: string; input: Record<string, unknown> }[],
    preferences: { coinCode: 'CLASSIC', divinationTool: 'yijing' },
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    generateFailure: null as string | null,
    entitlements: { account: 50, extraAccount: 300, creditsMultiplier: 1, liuyaoReportPrice: 200, reportPrices: { najia_liuyao_analysis: 200, meihua_analysis: 200, xiaoliuren_analysis: 100 } } as Record<string, unknown>,
  };
  (window as unknown as { __casting: typeof service }).__casting = service;
  let nextId = 100;
  const later = <T,>(value: () => T) => new Promise<T>((resolve) => setTimeout(() => resolve(value()), 5));
  const family = (cmd: string) => /(liuyao|meihua|xiao_liu_ren)_record/.exec(cmd)?.[1];
  // The host answers the whole record: the frame lays itself out by its other fields.
  const preferences = () => ({ ...host, ...service.preferences });
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    if (cmd === 'get_desktop_preferences') return later(preferences);
    if (cmd === 'set_desktop_divination_tool') return later(() => ((service.preferences.divinationTool = String(args.divinationTool)), preferences()));
    if (cmd === 'set_desktop_coin_code') return later(() => ((service.preferences.coinCode = String(args.coinCode)), preferences()));
    if (cmd === 'get_account_entitlements') return later(() => ({ ...service.entitlements }));
    const reportOf = /^generate_(liuyao|meihua|xiao_liu_ren)_report$/.exec(cmd)?.[1];
    if (reportOf) {
      if (service.generateFailure) return Promise.reject(service.generateFailure);
      const record = service.records[reportOf]!.find((entry) => entry.id === args.recordId);
      if (!record) return Promise.reject('NOT_FOUND');
      record.status = 1;
      record.estimatedEndTime = '2026-01-01T12:30:00Z';
      return later(() => ({ recordId: record.id, status: 1, estimatedEndTime: record.estimatedEndTime }));
    }
    const kind = family(cmd);
    if (!kind) return undefined;
    const list = service.records[kind]!;
    if (cmd.startsWith('save_')) {
      const input = args.input as Record<string, unknown>;
      service.saved.push({ cmd, input });
      const record = { ...input, id: nextId++, status: 0, createdAt: null, updatedAt: null, estimatedEndTime: null, categoryKey: input.categoryKey };
      delete (record as Record<string, unknown>).userMessage;
      list.unshift(record);
      return later(() => record);
    }
    if (cmd.startsWith('list_')) return later(() => ({ hasMore: false, items: [...list], lastId: list.at(-1)?.id ?? null, limit: 20, total: list.length }));
    if (cmd.startsWith('get_')) {
      const found = list.find((record) => record.id === args.recordId);
      return found ? later(() => found) : Promise.reject('NOT_FOUND');
    }
    if (cmd.startsWith('delete_')) {
      const at = list.findIndex((record) => record.id === args.recordId);
      if (at >= 0) list.splice(at, 1);
      return later(() => ({ archived: [], deleted: at >= 0 ? [args.recordId] : [], notFound: at >= 0 ? [] : [args.recordId], skipped: [] }));
    }
    return undefined;
  };
  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      service.calls.push({ cmd, args });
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
