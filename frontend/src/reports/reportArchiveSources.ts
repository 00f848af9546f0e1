// Where every archive kind comes from: one page of a kind's list with its
// cursors, the progress read of a generating entry and the report read of a
// finished one. Free of React; the host wrappers come in as one object so
// that tests can answer them.
import * as commands from '../host/commands';
import { matchesErrorCode } from '../host/invoke';
import {
  ARCHIVE_REPORT_KINDS,
  archiveItemKey,
  archiveKind,
  asFields,
  isArchiveReportType,
  mapArchiveRecord,
  textOf,
  type ArchiveReportItem,
} from './reportArchiveKinds';
import { nextKindMeta, type ArchiveKindMeta, type ArchivePage } from './reportArchiveList';

type HostArgs = Record<string, unknown>;

/** The host wrappers the archive calls (each answers nothing outside the desktop host). */
export interface ArchiveHost {
  listBaziReportsByType(args: HostArgs): Promise<unknown>;
  listZiweiReports(args: HostArgs): Promise<unknown>;
  listLiuyaoRecords(args: HostArgs): Promise<unknown>;
  listDreamRecords(args: HostArgs): Promise<unknown>;
  listQimingRecords(args: HostArgs): Promise<unknown>;
  listHaomaRecords(args: HostArgs): Promise<unknown>;
  listTaohuaRecords(args: HostArgs): Promise<unknown>;
  listHehunRecords(args: HostArgs): Promise<unknown>;
  listHehuoRecords(args: HostArgs): Promise<unknown>;
  listKlineRecords(args: HostArgs): Promise<unknown>;
  listBiometricRecords(args: HostArgs): Promise<unknown>;
  getBaziReportProgress(args: HostArgs): Promise<unknown>;
  getZiweiReportProgress(args: HostArgs): Promise<unknown>;
  getBiometricProgress(args: HostArgs): Promise<unknown>;
  getBaziReport(args: HostArgs): Promise<unknown>;
  getZiweiReport(args: HostArgs): Promise<unknown>;
  getBiometricReport(args: HostArgs): Promise<unknown>;
  getKlineReport(args: HostArgs): Promise<unknown>;
  getLiuyaoRecord(args: HostArgs): Promise<unknown>;
  getDreamReport(args: HostArgs): Promise<unknown>;
  getQimingReport(args: HostArgs): Promise<unknown>;
  getHaomaReport(args: HostArgs): Promise<unknown>;
  getTaohuaReport(args: HostArgs): Promise<unknown>;
  getHehunReport(args: HostArgs): Promise<unknown>;
  getHehuoReport(args: HostArgs): Promise<unknown>;
}

export const DESKTOP_ARCHIVE_HOST: ArchiveHost = commands as unknown as ArchiveHost;

export const INVALID_REPORT_ARCHIVE_TYPE = 'INVALID_REPORT_ARCHIVE_TYPE';

/** One status (or status list) of a cursor-paged kind and where its next page starts. */
export interface ArchiveCursor {
  status: number | string;
  lastId: number | null;
  hasMore: boolean;
}

interface CursorPlan {
  list: keyof ArchiveHost;
  limit: number;
  statuses: readonly (number | string)[];
  extra?: HostArgs;
}

/** The cursor-paged kinds: asked status by status, or once with a status list. */
const CURSOR_PLANS: Readonly<Record<string, CursorPlan>> = {
  najia_liuyao: { list: 'listLiuyaoRecords', limit: 20, statuses: [1, 2] },
  jiemeng: { list: 'listDreamRecords', limit: 30, statuses: [1, 2] },
  qiming: { list: 'listQimingRecords', limit: 30, statuses: [1, 2] },
  haoma: { list: 'listHaomaRecords', limit: 30, statuses: [1, 2] },
  taohua: { list: 'listTaohuaRecords', limit: 30, statuses: [1, 2] },
  hehun: { list: 'listHehunRecords', limit: 30, statuses: ['1,2'] },
  hehuo: { list: 'listHehuoRecords', limit: 30, statuses: ['1,2'] },
  kline: { list: 'listKlineRecords', limit: 30, statuses: ['1,2'] },
  palmistry: { list: 'listBiometricRecords', limit: 30, statuses: ['1,2,3'], extra: { module: 'palmistry' } },
  physiognomy: { list: 'listBiometricRecords', limit: 30, statuses: ['1,2,3'], extra: { module: 'physiognomy' } },
};

/** How many list requests a full load makes: one per chart kind, one per status of the others. */
export const FULL_LOAD_REQUESTS = ARCHIVE_REPORT_KINDS.reduce((sum, kind) => sum + (CURSOR_PLANS[kind.reportType]?.statuses.length ?? 1), 0);

const TOOL_READS: Readonly<Record<string, keyof ArchiveHost>> = {
  jiemeng: 'getDreamReport',
  qiming: 'getQimingReport',
  haoma: 'getHaomaReport',
  taohua: 'getTaohuaReport',
  hehun: 'getHehunReport',
  hehuo: 'getHehuoReport',
};

/** The host gave no answer: the page runs outside the desktop host. */
function present(value: unknown, hostRequired: string): unknown {
  if (value === undefined) throw new Error(hostRequired);
  return value;
}

/** A reply that is not what the command promises; the view shows its own fallback text. */
const unusable = () => new Error('');

function count(value: unknown, fallback = 0): number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value >= 0 ? value : fallback;
}

function itemsOf(reportType: string, value: unknown): ArchiveReportItem[] {
  const reply = asFields(value);
  if (!reply || !Array.isArray(reply.items)) throw unusable();
  return reply.items.map((record) => mapArchiveRecord(reportType, record)).filter((item): item is ArchiveReportItem => item !== null);
}

async function chartPage(reportType: string, page: number, locale: string, host: ArchiveHost, hostRequired: string): Promise<ArchivePage> {
  const family = archiveKind(reportType).family;
  const args = { limit: family === 'bazi' ? 30 : 20, locale, page, reportType };
  const reply = present(
    await (family === 'bazi' ? host.listBaziReportsByType(args) : host.listZiweiReports(args)),
    hostRequired,
  );
  const items = itemsOf(reportType, reply);
  const fields = asFields(reply)!;
  const answeredPage = count(fields.page, page) || page;
  return {
    items,
    limit: count(fields.limit, args.limit),
    page: answeredPage,
    total: count(fields.total),
    totalPages: count(fields.totalPages),
  };
}

interface CursorAnswer {
  cursor: ArchiveCursor;
  items: ArchiveReportItem[];
  limit: number;
  total: number;
}

async function cursorCall(
  reportType: string,
  plan: CursorPlan,
  cursor: ArchiveCursor,
  locale: string,
  host: ArchiveHost,
  hostRequired: string,
): Promise<CursorAnswer> {
  const args: HostArgs = { ...plan.extra, limit: plan.limit, locale, status: cursor.status };
  if (cursor.lastId !== null) args.lastId = cursor.lastId;
  const reply = present(await host[plan.list](args), hostRequired);
  const items = itemsOf(reportType, reply);
  const fields = asFields(reply)!;
  const lastId = count(fields.lastId);
  const hasMore = fields.hasMore === true;
  return {
    cursor: { status: cursor.status, lastId: lastId > 0 ? lastId : null, hasMore: hasMore && lastId > 0 },
    items,
    limit: count(fields.limit, plan.limit),
    total: count(fields.total),
  };
}

/**
 * Loads page `page` (from 1) of one kind. Page 1 asks every status afresh;
 * a later page asks only the statuses whose last answer had more, each from
 * its own cursor. Answers the page and the kind's cursors after it.
 */
export async function loadArchivePage(
  reportType: string,
  page: number,
  cursors: readonly ArchiveCursor[] | undefined,
  locale: string,
  hostRequired: string,
  host: ArchiveHost = DESKTOP_ARCHIVE_HOST,
): Promise<{ page: ArchivePage; cursors: ArchiveCursor[] }> {
  if (!isArchiveReportType(reportType)) throw new Error(INVALID_REPORT_ARCHIVE_TYPE);
  const plan = CURSOR_PLANS[reportType];
  if (!plan) return { page: await chartPage(reportType, page, locale, host, hostRequired), cursors: [] };

  const first = page <= 1 || !cursors;
  const start: ArchiveCursor[] = first
    ? plan.statuses.map((status) => ({ status, lastId: null, hasMore: false }))
    : plan.statuses.map((status) => cursors.find((c) => c.status === status) ?? { status, lastId: null, hasMore: false });
  const asked = first ? start : start.filter((cursor) => cursor.hasMore);
  const answers = await Promise.all(asked.map((cursor) => cursorCall(reportType, plan, cursor, locale, host, hostRequired)));
  const next = start.map((cursor) => answers.find((answer) => answer.cursor.status === cursor.status)?.cursor ?? cursor);
  const thisPage = first ? 1 : page;
  const single = plan.statuses.length === 1;
  return {
    page: {
      items: answers.flatMap((answer) => answer.items),
      limit: single ? (answers[0]?.limit ?? plan.limit) : plan.limit,
      page: thisPage,
      total: first ? answers.reduce((sum, answer) => sum + answer.total, 0) : 0,
      totalPages: next.some((cursor) => cursor.hasMore) ? thisPage + 1 : thisPage,
    },
    cursors: next,
  };
}

const toolPercent = (status: number) => (status === 2 ? 100 : 32);
const liuyaoPercent = (status: number) => (status === 2 ? 100 : status === 1 ? 68 : 24);

function statusOf(value: unknown): number | null {
  return typeof value === 'number' && Number.isSafeInteger(value) ? value : null;
}

function percentOf(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? Math.min(100, Math.max(0, value)) : null;
}

/** The part of a report that still follows the record it was read with (`record` member or the reply itself). */
function recordOf(reply: Record<string, unknown>): unknown {
  return asFields(reply.record) ?? reply;
}

/** A liuyao or tool record read afresh with its report, or null when the reply is not an object. */
async function readRecord(item: ArchiveReportItem, locale: string, hostRequired: string, host: ArchiveHost) {
  const read = item.reportType === 'najia_liuyao' ? 'getLiuyaoRecord' : TOOL_READS[item.reportType];
  if (!read) throw new Error(INVALID_REPORT_ARCHIVE_TYPE);
  const reply = asFields(present(await host[read]({ locale, recordId: item.id }), hostRequired));
  return reply ? asFields(recordOf(reply)) : null;
}

export interface ArchivePoll {
  /** The bar's percentage, or null when the answer gives none. */
  percent: number | null;
  /** The entry after the answer (unchanged when the answer has no status). */
  item: ArchiveReportItem;
}

/** Asks once how a generating entry is doing. */
export async function pollArchiveItem(
  item: ArchiveReportItem,
  locale: string,
  hostRequired: string,
  host: ArchiveHost = DESKTOP_ARCHIVE_HOST,
): Promise<ArchivePoll> {
  const kind = archiveKind(item.reportType);
  const withStatus = (status: number | null, estimatedEndTime: string | null = null): ArchiveReportItem =>
    status === null ? item : { ...item, status, estimatedEndTime: estimatedEndTime ?? item.estimatedEndTime };

  if (kind.family === 'bazi' || kind.family === 'ziwei') {
    const reply =
      kind.family === 'bazi'
        ? await host.getBaziReportProgress({ locale, reportId: item.id, reportType: item.reportType })
        : await host.getZiweiReportProgress({ locale, reportId: item.id });
    const fields = asFields(present(reply, hostRequired)) ?? {};
    return { percent: percentOf(fields.progressPercentage), item: withStatus(statusOf(fields.status)) };
  }
  if (item.reportType === 'palmistry' || item.reportType === 'physiognomy') {
    const fields = asFields(present(await host.getBiometricProgress({ locale, module: item.reportType, recordId: item.id }), hostRequired)) ?? {};
    return { percent: percentOf(fields.progress), item: withStatus(statusOf(fields.status), textOf(fields.estimatedEndTime)) };
  }
  if (item.reportType === 'kline') {
    const fields = asFields(present(await host.getKlineReport({ locale, recordId: item.id }), hostRequired)) ?? {};
    const status = statusOf(fields.status);
    return { percent: status === null ? null : toolPercent(status), item: withStatus(status, textOf(fields.estimatedEndTime)) };
  }
  const record = (await readRecord(item, locale, hostRequired, host)) ?? {};
  const status = statusOf(record.status);
  if (status === null) return { percent: null, item };
  const percent = item.reportType === 'najia_liuyao' ? liuyaoPercent(status) : toolPercent(status);
  return { percent, item: mapArchiveRecord(item.reportType, record) ?? withStatus(status) };
}

export interface ArchiveOpened {
  content: unknown;
  item: ArchiveReportItem;
}

const answerOf = (fields: Record<string, unknown>) =>
  fields.answerContent !== undefined && fields.answerContent !== null ? fields.answerContent : fields.analysisResult;

/** Reads a finished entry's report. */
export async function openArchiveItem(
  item: ArchiveReportItem,
  locale: string,
  hostRequired: string,
  host: ArchiveHost = DESKTOP_ARCHIVE_HOST,
): Promise<ArchiveOpened> {
  const kind = archiveKind(item.reportType);
  if (kind.family === 'bazi' || kind.family === 'ziwei') {
    const reply =
      kind.family === 'bazi'
        ? await host.getBaziReport({ baziId: item.baziId, locale, reportId: item.id, reportType: item.reportType })
        : await host.getZiweiReport({ locale, reportId: item.id });
    const fields = asFields(present(reply, hostRequired));
    if (!fields) throw unusable();
    const laid = mapArchiveRecord(item.reportType, { ...item, ...fields, id: fields.id ?? item.id });
    return { content: fields.answerContent, item: laid ? { ...laid, family: item.family } : item };
  }
  if (item.reportType === 'palmistry' || item.reportType === 'physiognomy') {
    const fields = asFields(present(await host.getBiometricReport({ locale, module: item.reportType, recordId: item.id }), hostRequired));
    if (!fields) throw unusable();
    const record = asFields(recordOf(fields)) ?? {};
    const narrative = record.narrativeMarkdown;
    return { content: typeof narrative === 'string' ? narrative : '', item: mapArchiveRecord(item.reportType, record) ?? item };
  }
  if (item.reportType === 'kline') {
    const fields = asFields(present(await host.getKlineReport({ locale, recordId: item.id }), hostRequired));
    if (!fields) throw unusable();
    const status = statusOf(fields.status);
    const updated = status === null ? item : { ...item, status, estimatedEndTime: textOf(fields.estimatedEndTime) ?? item.estimatedEndTime };
    return { content: fields.answerContent, item: updated };
  }
  const record = await readRecord(item, locale, hostRequired, host);
  if (!record) throw unusable();
  const content = item.reportType === 'najia_liuyao' || item.reportType === 'jiemeng' ? record.answerContent : answerOf(record);
  return { content, item: mapArchiveRecord(item.reportType, record) ?? item };
}

// ---- the whole archive ------------------------------------------------------

export type ArchiveCursors = Readonly<Record<string, readonly ArchiveCursor[]>>;

/** What a full load or a Load more settled to. */
export interface ArchiveLoadOutcome {
  /** A failure matched AUTH_EXPIRED: the view hands the session back and changes nothing. */
  expired: boolean;
  /** The kinds whose list failed, in catalogue order. */
  failed: string[];
  /** The first failure, for the list error when every kind failed. */
  firstFailure: unknown;
  items: ArchiveReportItem[];
  metas: Record<string, ArchiveKindMeta>;
  cursors: Record<string, readonly ArchiveCursor[]>;
}

/**
 * Loads the given kinds at their next page in parallel (page 1 for a full
 * load) and gathers the answers; the caller merges them.
 */
export async function loadArchiveKinds(
  reportTypes: readonly string[],
  metas: Readonly<Record<string, ArchiveKindMeta>>,
  cursors: ArchiveCursors,
  firstPage: boolean,
  locale: string,
  hostRequired: string,
  host: ArchiveHost = DESKTOP_ARCHIVE_HOST,
): Promise<ArchiveLoadOutcome> {
  const settled = await Promise.allSettled(
    reportTypes.map((type) =>
      firstPage
        ? loadArchivePage(type, 1, undefined, locale, hostRequired, host)
        : loadArchivePage(type, (metas[type]?.page ?? 0) + 1, cursors[type], locale, hostRequired, host),
    ),
  );
  const outcome: ArchiveLoadOutcome = { expired: false, failed: [], firstFailure: undefined, items: [], metas: {}, cursors: {} };
  settled.forEach((result, index) => {
    const type = reportTypes[index]!;
    if (result.status === 'rejected') {
      if (matchesErrorCode(result.reason, 'AUTH_EXPIRED')) outcome.expired = true;
      if (outcome.failed.length === 0) outcome.firstFailure = result.reason;
      outcome.failed.push(type);
      return;
    }
    outcome.items.push(...result.value.page.items);
    outcome.metas[type] = nextKindMeta(firstPage ? undefined : metas[type], result.value.page);
    outcome.cursors[type] = result.value.cursors;
  });
  return outcome;
}

/** One poll cycle over the generating entries: new percentages and entries by key; failed asks are skipped. */
export async function pollArchiveCycle(
  items: readonly ArchiveReportItem[],
  locale: string,
  hostRequired: string,
  host: ArchiveHost = DESKTOP_ARCHIVE_HOST,
): Promise<{ percents: Map<string, number>; updates: Map<string, ArchiveReportItem> }> {
  const settled = await Promise.allSettled(items.map((item) => pollArchiveItem(item, locale, hostRequired, host)));
  const percents = new Map<string, number>();
  const updates = new Map<string, ArchiveReportItem>();
  settled.forEach((result, index) => {
    if (result.status === 'rejected') return;
    const key = archiveItemKey(items[index]!);
    if (result.value.percent !== null) percents.set(key, result.value.percent);
    if (result.value.item !== items[index]) updates.set(key, result.value.item);
  });
  return { percents, updates };
}
