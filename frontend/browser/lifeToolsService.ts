// A stand-in for the host's peach-blossom and life K-line commands, layered
// over the scripted bridge: saves add records, a report request sets status 1
// and the next report read finishes it.

export interface LifeToolsService {
  records: Record<string, Record<string, unknown>[]>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  entitlements: Record<string, unknown>;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installLifeToolsService(): void {
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  type Item = Record<string, unknown>;
  const year = (y: number, ganZhi: string, open: number, close: number, xiaoYun: string) => ({ year: y, ganZhi, xiaoYun, age: y - 1989, kline: { open, close, high: Math.max(open, close) + 3, low: Math.min(open, close) - 3 }, summary: `${y} 流年` });
  const report = {
    lifeIndex: { value: 0.68, code: 'LIFE-K' },
    summary: { coreMessage: '中年渐入佳境。', peakPeriod: { period: '2004—2013', dayun: '庚辰', score: 88, description: '事业高峰' } },
    keyInsights: { strengths: ['坚韧'], challenges: [], advice: ['稳中求进'] },
    generatedAt: '2026-03-02T10:00:00.000Z',
    dayunList: [
      { startYear: 1994, endYear: 2003, ganZhi: '辛巳', kline: { open: 50, close: 62, high: 70, low: 45 }, summary: '少年求学', liunianKlines: [year(1994, '甲戌', 50, 55, '丁卯'), year(1995, '乙亥', 55, 52, '丙寅')] },
      { startYear: 2004, endYear: 2013, ganZhi: '庚辰', kline: { open: 62, close: 80, high: 85, low: 60 }, summary: '事业上升', liunianKlines: [year(2004, '甲申', 62, 66, '乙丑'), year(2005, '乙酉', 66, 70, '甲子'), year(2006, '丙戌', 70, 64, '癸亥')] },
      { startYear: 2014, endYear: 2023, ganZhi: '己卯', kline: { open: 80, close: 74, high: 82, low: 70 }, summary: '守成' },
    ],
  };
  const done: Item = {
    baziId: 42,
    createdAt: '2026-03-01T08:00:00.000Z',
    dayunList: [],
    estimatedEndTime: null,
    id: 501,
    personBazi: [...'庚午壬午甲寅己巳'],
    personBirthTime: '1990-06-18T01:00:00.000Z',
    personGender: 'female',
    personMingGong: '丙戌',
    personName: 'Lin Yue',
    status: 2,
  };
  const service = {
    records: { taohua: [] as Item[], kline: [done] as Item[] } as Record<string, Item[]>,
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    entitlements: { account: 500, extraAccount: 400, creditsMultiplier: 1, defaultMiddleAnalysisPrice: 200, klineAnalysisPrice: 600 } as Item,
  };
  (window as unknown as { __lifeTools: typeof service }).__lifeTools = service;
  let nextId = 800;
  const later = <T,>(value: T) => new Promise<T>((resolve) => setTimeout(() => resolve(value), 5));
  const family = (cmd: string) => /_(taohua|kline)_/.exec(cmd)?.[1];
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    if (cmd === 'get_account_entitlements') return later(service.entitlements);
    const kind = family(cmd);
    if (!kind) return undefined;
    const list = service.records[kind]!;
    if (cmd.startsWith('list_')) return later({ hasMore: false, items: list.map((r) => ({ ...r, answerContent: undefined })), lastId: null, limit: 30, total: list.length });
    if (cmd.startsWith('save_')) {
      const input = args.input as { personInfo: Item; dayunList: Item[]; userMessage?: string };
      const person = input.personInfo;
      const record: Item = {
        baziId: person.baziId ?? null,
        createdAt: new Date().toISOString(),
        dayunList: input.dayunList,
        estimatedEndTime: null,
        id: nextId++,
        personBazi: [...String(person.bazi)],
        personBirthTime: person.birthTime,
        personGender: person.gender,
        personMingGong: person.mingGong,
        personName: person.nickname,
        status: 0,
        ...(kind === 'taohua' ? { userMessage: input.userMessage ?? null } : {}),
      };
      list.unshift(record);
      return later({ ...record });
    }
    if (cmd.startsWith('delete_')) {
      service.records[kind] = list.filter((r) => !(args.ids as number[]).includes(r.id as number));
      return later(null);
    }
    const record = list.find((r) => r.id === args.recordId);
    if (!record) return Promise.reject(`${kind.toUpperCase()}_RECORD_NOT_FOUND`);
    if (cmd.startsWith('generate_')) {
      record.status = 1;
      return later({ estimatedEndTime: null, recordId: record.id, status: 1 });
    }
    if (cmd === 'get_kline_report') {
      if (record.status === 1 || record.status === 2) Object.assign(record, { status: 2, answerContent: JSON.stringify(report) });
      return later({ answerContent: record.answerContent, estimatedEndTime: null, recordId: record.id, status: record.status });
    }
    if (cmd === 'get_taohua_report') {
      if (record.status === 1) Object.assign(record, { status: 2, answerContent: '## 桃花总览\n\n2026 年桃花渐旺。' });
      return later({ ...record });
    }
    return undefined;
  };
  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      if (family(cmd) || cmd === 'get_account_entitlements') service.calls.push({ cmd, args });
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
