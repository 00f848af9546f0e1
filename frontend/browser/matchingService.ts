// A stand-in for the host's marriage, partnership and palm/face commands,
// layered over the scripted bridge: saves and uploads add records, a report
// request sets status 1, and the next read (or the second progress poll)
// finishes it.

export interface MatchingService {
  records: Record<string, Record<string, unknown>[]>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  entitlements: Record<string, unknown>;
  /** Command name → the error text it fails with. */
  failures: Record<string, string>;
  /** The next upload answers as a closed picker. */
  closePicker: boolean;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installMatchingService(): void {
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  type Item = Record<string, unknown>;
  const expiredPhoto: Item = {
    baziId: null,
    baziSnapshot: null,
    createdAt: '2026-03-01T08:00:00.000Z',
    endTime: '2026-03-01T08:01:15.000Z',
    estimatedEndTime: null,
    hasImage: true,
    id: 90,
    imageDeletedAt: null,
    language: 'en',
    startTime: '2026-03-01T08:00:00.000Z',
    status: 2,
    updatedAt: null,
    userMessage: null,
  };
  const service = {
    records: { hehun: [], hehuo: [], palmistry: [expiredPhoto], physiognomy: [] } as Record<string, Item[]>,
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    entitlements: { account: 500, extraAccount: 100, creditsMultiplier: 1, defaultMiddleAnalysisPrice: 200, defaultHighAnalysisPrice: 300 } as Item,
    failures: {} as Record<string, string>,
    closePicker: false,
  };
  (window as unknown as { __matching: typeof service }).__matching = service;
  let nextId = 700;
  const polls: Record<number, number> = {};
  const later = <T,>(value: T) => new Promise<T>((resolve) => setTimeout(() => resolve(value), 5));
  const PIXEL = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
  const family = (cmd: string): string | undefined => {
    const tool = /_(hehun|hehuo)_/.exec(cmd)?.[1];
    if (tool) return tool;
    return /biometric/.test(cmd) ? 'biometric' : undefined;
  };
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    const kind = family(cmd);
    if (cmd === 'get_account_entitlements') return later(service.entitlements);
    if (!kind) return undefined;
    if (kind === 'biometric') {
      const module = String((args.query as Item | undefined)?.module ?? (args.input as Item | undefined)?.module ?? args.module);
      const list = service.records[module] ?? [];
      if (cmd === 'list_biometric_records') return later({ hasMore: false, items: list.map((r) => ({ ...r })), lastId: null, limit: 24, total: list.length });
      if (cmd === 'upload_biometric_image') {
        if (service.closePicker) return later({ cancelled: true, previewDataUrl: null, record: null });
        const input = args.input as Item;
        const record = { ...expiredPhoto, id: nextId++, status: 0, createdAt: new Date().toISOString(), endTime: null, startTime: null, userMessage: input.userMessage ?? null };
        list.unshift(record);
        return later({ cancelled: false, previewDataUrl: PIXEL, record: { ...record } });
      }
      if (cmd === 'delete_biometric_records') {
        service.records[module] = list.filter((r) => !(args.ids as number[]).includes(r.id as number));
        return later(null);
      }
      const record = list.find((r) => r.id === args.recordId);
      if (!record) return Promise.reject('BIOMETRIC_RECORD_NOT_FOUND');
      if (cmd === 'load_biometric_image') return later(record.id === 90 ? { dataUrl: null, expired: true } : { dataUrl: PIXEL, expired: false });
      if (cmd === 'generate_biometric_report') {
        record.status = 1;
        record.startTime = new Date().toISOString();
        return later({ estimatedEndTime: null, recordId: record.id, status: 1 });
      }
      if (cmd === 'get_biometric_progress') {
        const id = record.id as number;
        polls[id] = (polls[id] ?? 0) + 1;
        if (polls[id] >= 2) Object.assign(record, { status: 2, endTime: new Date().toISOString(), narrativeMarkdown: '## 掌纹总览\n\n生命线清晰而长。' });
        return later({ endTime: record.endTime ?? null, estimatedEndTime: null, progress: record.status === 2 ? 100 : 40, recordId: id, startTime: record.startTime ?? null, status: record.status });
      }
      if (cmd === 'get_biometric_report') return later({ ...record, narrativeMarkdown: record.status === 2 ? (record.narrativeMarkdown ?? '## 掌纹总览\n\n旧报告。') : undefined });
      return undefined;
    }
    const list = service.records[kind]!;
    if (cmd.startsWith('list_')) return later({ hasMore: false, items: list.map((r) => ({ ...r })), lastId: null, limit: 30, total: list.length });
    if (cmd.startsWith('save_')) {
      const input = args.input as Item;
      const base = { id: nextId++, status: 0, createdAt: new Date().toISOString(), estimatedEndTime: null, updatedAt: null, matchScore: null };
      const record =
        kind === 'hehun'
          ? { ...base, compatibilityType: '八字合婚', matchLevel: null, matchType: 'archive', person1: input.person1, person2: input.person2, scoreAlgoVersion: null }
          : { ...base, partnershipType: input.partnershipType, persons: input.persons, userMessage: null };
      list.unshift(record);
      return later({ ...record });
    }
    if (cmd.startsWith('delete_')) {
      service.records[kind] = list.filter((r) => !(args.ids as number[]).includes(r.id as number));
      return later(null);
    }
    const record = list.find((r) => r.id === args.recordId);
    if (!record) return Promise.reject('RECORD_NOT_FOUND');
    if (cmd.startsWith('generate_')) {
      record.status = 1;
      return later({ estimatedEndTime: null, recordId: record.id, status: 1 });
    }
    if (cmd.startsWith('get_')) {
      if (record.status === 1) Object.assign(record, { status: 2, matchScore: 81.6, answerContent: '## 团队总评\n\n三人五行互补，财运相生。' });
      return later({ ...record });
    }
    return undefined;
  };
  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      if (family(cmd) || cmd === 'get_account_entitlements') service.calls.push({ cmd, args });
      const failure = service.failures[cmd];
      if (failure !== undefined) return new Promise((_, reject) => setTimeout(() => reject(failure), 5));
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
