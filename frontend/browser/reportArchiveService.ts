// A stand-in for the host's report commands, layered over the scripted
// bridge: the 24 list requests of the report archive, the progress and report
// reads, and one notification that points at a report. The test fills and
// changes the records through `window.__reports`; every other command goes
// to the bridge the harness installs.

export interface ReportArchiveService {
  /** Report type → its records as the host would answer them (newest id first is not required). */
  records: Record<string, Record<string, unknown>[]>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Command name → the error text it fails with. */
  failures: Record<string, string>;
  /** A notification pointing at a report, or none. */
  notification: { id: number; refId: number; refType: string } | null;
}

/** Runs in the page before its own scripts: serialised by playwright, it may use nothing from outside. */
export function installReportArchiveService(): void {
  type Row = Record<string, unknown>;
  type Bridge = { invoke(cmd: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown> };
  const service = {
    records: {} as Record<string, Row[]>,
    calls: [] as { cmd: string; args: Record<string, unknown> }[],
    failures: {} as Record<string, string>,
    notification: null as { id: number; refId: number; refType: string } | null,
  };
  (window as unknown as { __reports: typeof service }).__reports = service;
  const later = <T,>(value: T) => new Promise<T>((resolve) => setTimeout(() => resolve(value), 5));
  const TOOL_LISTS: Record<string, string> = {
    list_dream_records: 'jiemeng',
    list_qiming_records: 'qiming',
    list_haoma_records: 'haoma',
    list_taohua_records: 'taohua',
    list_hehun_records: 'hehun',
    list_hehuo_records: 'hehuo',
    list_kline_records: 'kline',
  };
  const TOOL_READS: Record<string, string> = {
    get_dream_report: 'jiemeng',
    get_qiming_report: 'qiming',
    get_haoma_report: 'haoma',
    get_taohua_report: 'taohua',
    get_hehun_report: 'hehun',
    get_hehuo_report: 'hehuo',
  };
  const rows = (type: string) => (service.records[type] ?? []).slice().sort((a, b) => Number(b.id) - Number(a.id));
  const find = (type: string, id: unknown) => (service.records[type] ?? []).find((row) => row.id === Number(id));
  const statusIn = (row: Row, status: unknown) =>
    status === undefined || String(status).split(',').map(Number).includes(Number(row.status));
  /** One cursor page: ids below lastId, newest first. */
  const cursorPage = (type: string, query: Record<string, unknown>) => {
    const limit = Number(query.limit ?? 20);
    const all = rows(type).filter((row) => statusIn(row, query.status));
    const below = all.filter((row) => query.lastId === undefined || Number(row.id) < Number(query.lastId));
    const items = below.slice(0, limit);
    const hasMore = below.length > limit;
    return { hasMore, items, lastId: items.length ? Number(items[items.length - 1]!.id) : null, limit, total: all.length };
  };
  const chartPage = (args: Record<string, unknown>) => {
    const limit = Number(args.limit ?? 20);
    const page = Number(args.page ?? 1);
    const all = rows(String(args.reportType));
    return {
      items: all.slice((page - 1) * limit, page * limit).map((row) => ({ ...row, reportType: args.reportType })),
      limit,
      page,
      total: all.length,
      totalPages: Math.ceil(all.length / limit),
    };
  };
  const chartType = (id: unknown, family: 'bazi' | 'ziwei') =>
    Object.keys(service.records).find((type) => (family === 'ziwei') === type.startsWith('ziwei_') && !!find(type, id) && type.endsWith('_analysis'));

  const answer = (cmd: string, args: Record<string, unknown>): unknown => {
    const query = (args.query ?? {}) as Record<string, unknown>;
    if (TOOL_LISTS[cmd]) return cursorPage(TOOL_LISTS[cmd], query);
    if (TOOL_READS[cmd]) return find(TOOL_READS[cmd], args.recordId) ?? null;
    switch (cmd) {
      case 'list_bazi_reports_by_type':
      case 'list_ziwei_reports':
        return chartPage(args);
      case 'list_liuyao_records':
        return cursorPage('najia_liuyao', args);
      case 'list_biometric_records':
        return cursorPage(String(query.module), query);
      case 'get_liuyao_record':
        return find('najia_liuyao', args.recordId) ?? null;
      case 'get_kline_report': {
        const row = find('kline', args.recordId);
        return row ? { answerContent: row.answerContent ?? null, estimatedEndTime: null, recordId: row.id, status: row.status } : null;
      }
      case 'get_biometric_progress': {
        const row = find(String(args.module), args.recordId);
        return row ? { endTime: null, estimatedEndTime: null, progress: row.progress ?? 0, recordId: row.id, startTime: null, status: row.status } : null;
      }
      case 'get_biometric_report':
        return find(String(args.module), args.recordId) ?? null;
      case 'get_bazi_report_progress':
      case 'get_ziwei_report_progress': {
        const type = cmd === 'get_bazi_report_progress' ? String(args.reportType) : chartType(args.reportId, 'ziwei');
        const row = type ? find(type, args.reportId) : undefined;
        return { elapsedSeconds: null, estimatedEndTime: null, progressPercentage: row?.progress ?? 0, remainingSeconds: null, status: row?.status ?? 1 };
      }
      case 'get_bazi_report':
      case 'get_ziwei_report': {
        const type = cmd === 'get_bazi_report' ? String(args.reportType) : chartType(args.reportId, 'ziwei');
        const row = type ? find(type, args.reportId) : undefined;
        return row ? { ...row, reportType: type } : null;
      }
      case 'list_notifications': {
        const note = service.notification;
        const items = note
          ? [{
              actionKind: 'report', actionRefId: note.refId, actionRefType: note.refType, category: 'system', content: 'Your report is on its way',
              createdAt: '2024-05-03T10:00:00.000Z', eventKey: '', id: String(note.id), isRead: false, readAt: null, title: 'Report update', uuid: `system:${note.id}`,
            }]
          : [];
        return { cursor: null, hasMore: false, items, limit: 24 };
      }
      case 'get_notification_unread_counts':
        return { byCategory: { comment: 0, feedback: 0, like: 0, system: service.notification ? 1 : 0 }, total: service.notification ? 1 : 0 };
      case 'mark_notification_read':
        return null;
      default:
        return undefined;
    }
  };
  let inner: Bridge | undefined;
  const outer: Bridge = {
    invoke(cmd, args = {}, options) {
      const failure = service.failures[cmd];
      if (/^(list|get)_/.test(cmd)) service.calls.push({ cmd, args });
      if (failure !== undefined) return new Promise((_, reject) => setTimeout(() => reject(failure), 5));
      const reply = answer(cmd, args);
      return reply !== undefined ? later(reply) : inner ? inner.invoke(cmd, args, options) : Promise.reject(`Command ${cmd} not found`);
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
