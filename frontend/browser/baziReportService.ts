// A stand-in for the host's bazi report commands, layered over the scripted
// bridge: the chart's reports in memory, the account's credits and prices,
// progress answers and the report content. A request leaves the report
// generating; the test finishes it through `window.__baziReports`.

export interface BaziReportService {
  reports: Record<string, unknown>[];
  /** Report id → its progress answer. */
  progress: Record<number, { progressPercentage: number; status: number }>;
  /** Report id → the content `get_bazi_report` answers. */
  contents: Record<number, unknown>;
  entitlements: Record<string, unknown>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  printCalls: number;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installBaziReportService(): void {
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  const service = {
    reports: [] as Record<string, unknown>[],
    progress: {} as Record<number, { progressPercentage: number; status: number }>,
    contents: {} as Record<number, unknown>,
    entitlements: { account: 1000, extraAccount: 0, creditsMultiplier: 1, reportPrices: { bazi_analysis: 300 } } as Record<string, unknown>,
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    printCalls: 0,
  };
  (window as unknown as { __baziReports: typeof service }).__baziReports = service;
  let nextId = 500;
  const later = <T,>(value: () => T) => new Promise<T>((resolve) => setTimeout(() => resolve(value()), 5));
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    switch (cmd) {
      case 'list_bazi_reports':
        return later(() => service.reports.filter((report) => report.baziId === args.baziId || (args.baziId === 0 && report.reportType === 'liuri_analysis')).map((report) => ({ ...report })));
      case 'get_account_entitlements':
        return later(() => ({ ...service.entitlements }));
      case 'get_bazi_report_progress': {
        const id = Number(args.reportId);
        const known = service.progress[id] ?? { progressPercentage: 0, status: 1 };
        const report = service.reports.find((entry) => entry.id === id);
        if (report && (known.status === 2 || known.status === -1)) report.status = known.status;
        return later(() => ({ elapsedSeconds: null, estimatedEndTime: null, remainingSeconds: null, ...known }));
      }
      case 'get_bazi_report': {
        const report = service.reports.find((entry) => entry.id === args.reportId);
        return report ? later(() => ({ ...report, answerContent: service.contents[Number(args.reportId)] ?? null })) : Promise.reject('BAZI_REPORT_NOT_FOUND');
      }
      case 'generate_bazi_report':
      case 'generate_bazi_daily_report': {
        const input = args.input as Record<string, unknown>;
        const id = nextId++;
        const daily = cmd === 'generate_bazi_daily_report';
        service.reports.unshift({
          baziId: daily ? 0 : input.baziId,
          baziName: null,
          createdAt: new Date().toISOString(),
          estimatedEndTime: null,
          id,
          reportIndex: daily ? input.reportDate : input.reportIndex,
          reportType: daily ? 'liuri_analysis' : input.reportType,
          status: 1,
          title: null,
        });
        return later(() => ({ estimatedEndTime: '2026-01-01T12:30:00Z', reportId: id }));
      }
      case 'print_webview':
        service.printCalls += 1;
        return later(() => null);
      default:
        return undefined;
    }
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
