// A stand-in for the host's tool record commands (dream, lucky numbers,
// naming), layered over the scripted bridge: records are kept per family,
// a report request sets status 1 and the next report read finishes it.

export interface LingjiService {
  records: Record<string, Record<string, unknown>[]>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  entitlements: Record<string, unknown>;
  /** Command name → the error text it fails with. */
  failures: Record<string, string>;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installLingjiService(): void {
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  type Item = Record<string, unknown>;
  const service = {
    records: { dream: [] as Item[], haoma: [] as Item[], qiming: [] as Item[] },
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    entitlements: { account: 1000, extraAccount: 0, creditsMultiplier: 1, defaultMinAnalysisPrice: 50, defaultLowAnalysisPrice: 100 } as Item,
    failures: {} as Record<string, string>,
  };
  (window as unknown as { __lingji: typeof service }).__lingji = service;
  let nextId = 500;
  const later = <T,>(value: T) => new Promise<T>((resolve) => setTimeout(() => resolve(value), 5));
  const family = (cmd: string) => /_(dream|haoma|qiming)_/.exec(cmd)?.[1] as 'dream' | 'haoma' | 'qiming' | undefined;
  const reports: Record<string, (record: Item) => Item> = {
    dream: () => ({ answerContent: '## 梦的含义\n\n水象征情绪的流动。' }),
    haoma: (record) => ({
      answerContent: 'Numbers read.',
      analysisResult: {
        hasBaziInfo: false,
        phoneNumbersAnalysis: (record.phoneNumbers as string[]).map((phoneNumber, i) => ({ phoneNumber, totalScore: 80 - i * 10, shuli: { score: 90, summary: 'steady' } })),
        comparison: { rankings: (record.phoneNumbers as string[]).map((phoneNumber, i) => ({ phoneNumber, rank: i + 1, totalScore: 80 - i * 10 })) },
      },
    }),
    qiming: (record) => ({
      answerContent: 'Names read.',
      analysisResult: { userNamesScores: (record.selectedNames as string[]).map((fullName) => ({ fullName, totalScore: 88, wuge: { score: 90 } })) },
    }),
  };
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    const kind = family(cmd);
    if (cmd === 'get_account_entitlements') return later(service.entitlements);
    if (!kind) return undefined;
    const list = service.records[kind];
    if (cmd.startsWith('list_')) {
      const query = (args.query ?? {}) as { lastId?: number; limit?: number; namingType?: string };
      const older = list.filter((r) => (query.lastId == null || (r.id as number) < query.lastId) && (!query.namingType || r.namingType === query.namingType));
      const page = older.slice(0, query.limit ?? 30);
      const more = older.length > page.length;
      return later({ hasMore: more, items: page.map((r) => ({ ...r })), lastId: more ? (page.at(-1)?.id ?? null) : null, limit: query.limit ?? 30, total: list.length });
    }
    if (cmd.startsWith('save_')) {
      const input = args.input as Item;
      const base = { id: nextId++, status: 0, createdAt: new Date().toISOString(), estimatedEndTime: null, updatedAt: null };
      const record =
        kind === 'dream'
          ? { ...base, dreamContent: input.dreamContent }
          : kind === 'haoma'
            ? { ...base, phoneNumbers: input.phoneNumbers, nickname: (input.personInfo as Item | undefined)?.nickname ?? null, baziId: (input.personInfo as Item | undefined)?.baziId ?? null, baziInfo: null }
            : {
                ...base,
                avoidChars: input.avoidChars,
                brandValues: input.brandValues,
                positioning: input.positioning,
                namingType: input.namingType,
                recommendEnabled: input.needRecommendation,
                selectedNames: input.userNames,
                surname: input.surname ?? null,
                industry: input.companyIndustry ?? null,
                category: input.productCategory ?? null,
                nickname: (input.personInfo as Item | undefined)?.nickname ?? null,
              };
      list.unshift(record);
      return later({ ...record });
    }
    if (cmd.startsWith('delete_')) {
      const ids = args.ids as number[];
      service.records[kind] = list.filter((r) => !ids.includes(r.id as number));
      return later(null);
    }
    const record = list.find((r) => r.id === args.recordId);
    if (!record) return Promise.reject('RECORD_NOT_FOUND');
    if (cmd.startsWith('generate_')) {
      record.status = 1;
      return later({ estimatedEndTime: null, recordId: record.id, status: 1 });
    }
    if (cmd.startsWith('get_')) {
      if (record.status === 1) Object.assign(record, { status: 2 }, reports[kind]!(record));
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
