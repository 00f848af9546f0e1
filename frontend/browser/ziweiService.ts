// A stand-in for the host's ziwei commands, layered over the scripted bridge:
// the late-Zi preference (whose write a test can hold or refuse), the palace
// reading, the account's credits and the ziwei report pages.

export interface ZiweiService {
  dayDivide: string;
  /** While true, a preference write waits until `releaseWrite` is called. */
  holdWrites: boolean;
  refuseWrites: boolean;
  /** The palace reading's answer, or the error it fails with. */
  reading: { content: string } | { error: string };
  entitlements: Record<string, unknown>;
  /** Report type → its pages on the service (page 1 first). */
  pages: Record<string, Record<string, unknown>[][]>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  releaseWrite: () => void;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installZiweiService(): void {
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  const held: (() => void)[] = [];
  const service = {
    dayDivide: 'forward',
    holdWrites: false,
    refuseWrites: false,
    reading: { content: '**命宫** 稳中求进。' } as { content: string } | { error: string },
    entitlements: { account: 1000, extraAccount: 0, creditsMultiplier: 1, reportPrices: {} } as Record<string, unknown>,
    pages: {} as Record<string, Record<string, unknown>[][]>,
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    releaseWrite: () => held.splice(0).forEach((release) => release()),
  };
  (window as unknown as { __ziwei: typeof service }).__ziwei = service;
  let nextId = 900;
  const later = <T,>(value: () => T) => new Promise<T>((resolve) => setTimeout(() => resolve(value()), 5));
  const answer = (cmd: string, args: Record<string, unknown>): Promise<unknown> | undefined => {
    switch (cmd) {
      case 'set_desktop_ziwei_day_divide':
        return new Promise((resolve, reject) => {
          const finish = () => {
            if (service.refuseWrites) reject('PREFERENCES_WRITE_FAILED');
            else {
              // No stored record: the page fills in the defaults around the value it sent.
              service.dayDivide = String(args.ziweiDayDivide);
              resolve(null);
            }
          };
          if (service.holdWrites) held.push(finish);
          else setTimeout(finish, 5);
        });
      case 'get_ziwei_palace_reading': {
        const reading = service.reading;
        return 'error' in reading ? new Promise((_, reject) => setTimeout(() => reject(reading.error), 5)) : later(() => ({ ...reading }));
      }
      case 'get_account_entitlements':
        return later(() => ({ ...service.entitlements }));
      case 'list_ziwei_reports': {
        const pages = service.pages[String(args.reportType)] ?? [];
        const page = Number(args.page ?? 1);
        const items = pages[page - 1] ?? [];
        return later(() => ({ items: items.map((item) => ({ ...item })), limit: 50, page, total: pages.flat().length, totalPages: Math.max(1, pages.length) }));
      }
      case 'get_ziwei_report_progress':
        return later(() => ({ elapsedSeconds: null, estimatedEndTime: null, progressPercentage: 40, remainingSeconds: null, status: 1 }));
      case 'get_ziwei_report': {
        const report = Object.values(service.pages).flat(2).find((item) => item.id === args.reportId);
        return report ? later(() => ({ ...report, answerContent: { summary: '紫微报告正文' } })) : Promise.reject('ZIWEI_REPORT_NOT_FOUND');
      }
      case 'generate_ziwei_report':
        return later(() => ({ estimatedEndTime: '2026-01-01T12:30:00Z', reportId: nextId++ }));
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
