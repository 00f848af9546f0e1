// The page's command wrappers: one per host command. Plain forwarders, the
// retried reads and the reply-dropping deletes come from the command table;
// the wrappers here add defaults, nesting or a browser-preview answer.
import { callCommand } from './commands.generated';
import { API_ORIGIN, WEBSITE_ORIGIN } from './config';
import { isDesktopHost, retryOnSessionChange } from './invoke';
import type {
  AlmanacFavoriteMutationSummary,
  BaziPreferenceSettings,
  CreateReportChatSessionInput,
  DesktopAlmanacState,
  DesktopDailyHexagramState,
  DesktopPreferences,
  FileExportSummary,
  LegalDocument,
  PrintOrientation,
  QimenPreferenceSettings,
  RuntimeInfo,
  SavePngExportInput,
  SendReportChatMessageInput,
  SessionStatusSummary,
} from './types';

export * from './commands.generated';

type Maybe<T> = T | null | undefined;

/** Drops members whose value is absent; null stays, as the host reads it. */
function present<T extends object>(object: T): T {
  return Object.fromEntries(Object.entries(object).filter(([, v]) => v !== undefined)) as T;
}

/** A default applies when the caller gives no value; null passes through. */
function orDefault<T>(value: T | undefined, fallback: T): T {
  return value === undefined ? fallback : value;
}

// ---- browser-preview answers ---------------------------------------------

export const BROWSER_PREVIEW_RUNTIME_INFO: Readonly<RuntimeInfo> = Object.freeze({
  apiOrigin: API_ORIGIN,
  distributionChannel: 'browser-preview',
  name: 'Tevrando',
  platform: 'web-preview',
  version: '1.0.2',
});

export const DEFAULT_DESKTOP_PREFERENCES: Readonly<DesktopPreferences> = Object.freeze({
  baziInspectorCollapsed: false,
  baziInspectorWidth: 326,
  baziIsMangPai: false,
  baziLateZiSect: false,
  baziReverseZhuOrder: false,
  baziShowLiuShi: false,
  baziShowShenSha: true,
  baziShowTmsZhu: false,
  coinCode: 'CLASSIC',
  divinationTool: 'yijing',
  profileBirthdayMutationCount: 0,
  profileBirthdayMutationDate: '',
  qimenDingJuMethod: 'chaibu',
  qimenShowAnGan: false,
  qimenTrueSolarCity: '',
  qimenTrueSolarEnabled: false,
  qimenTrueSolarLongitude: null,
  version: 5,
  ziweiDayDivide: 'forward',
});

export function withDefaultPreferences(fields: Partial<DesktopPreferences>): DesktopPreferences {
  return { ...DEFAULT_DESKTOP_PREFERENCES, ...fields };
}

export const EMPTY_ALMANAC_STATE: Readonly<DesktopAlmanacState> = Object.freeze({
  favorites: Object.freeze([]) as readonly unknown[],
  recentQueries: Object.freeze([]) as readonly unknown[],
  version: 1,
});

const emptyAlmanacState = (): DesktopAlmanacState => ({ favorites: [], recentQueries: [], version: 1 });

export const SIGNED_OUT_SESSION_STATUS: Readonly<SessionStatusSummary> = Object.freeze({
  expiresAtUnixSeconds: null,
  refreshDeferred: false,
  refreshed: false,
  signedIn: false,
});

// ---- shell ---------------------------------------------------------------

export async function runtimeInfo(): Promise<RuntimeInfo> {
  return (await callCommand('runtime_info')) ?? { ...BROWSER_PREVIEW_RUNTIME_INFO };
}

export async function printWebview(orientation: PrintOrientation): Promise<void> {
  if (!isDesktopHost()) {
    window.print();
    return;
  }
  await callCommand('print_webview', { orientation });
}

export async function openLegalDocument(document: LegalDocument, locale: string): Promise<void> {
  if (!isDesktopHost()) {
    window.open(`${WEBSITE_ORIGIN}/${locale}/legal/tevrando/${document}`, '_blank', 'noopener,noreferrer');
    return;
  }
  await callCommand('open_legal_document', { document, locale });
}

export async function getDesktopPreferences(): Promise<DesktopPreferences> {
  return (await callCommand('get_desktop_preferences')) ?? withDefaultPreferences({});
}

export async function setDesktopCoinCode(coinCode: string): Promise<DesktopPreferences> {
  return (await callCommand('set_desktop_coin_code', { coinCode })) ?? withDefaultPreferences({ coinCode });
}

export async function setDesktopDivinationTool(divinationTool: string): Promise<DesktopPreferences> {
  return (
    (await callCommand('set_desktop_divination_tool', { divinationTool })) ?? withDefaultPreferences({ divinationTool })
  );
}

export async function setDesktopZiweiDayDivide(ziweiDayDivide: string): Promise<DesktopPreferences> {
  return (
    (await callCommand('set_desktop_ziwei_day_divide', { ziweiDayDivide })) ??
    withDefaultPreferences({ ziweiDayDivide })
  );
}

export async function setDesktopQimenPreferences(settings: QimenPreferenceSettings): Promise<DesktopPreferences> {
  return (
    (await callCommand('set_desktop_qimen_preferences', settings)) ??
    withDefaultPreferences({
      divinationTool: 'qimen',
      qimenDingJuMethod: settings.dingJuMethod,
      qimenShowAnGan: settings.showAnGan,
      qimenTrueSolarCity: settings.trueSolarCity,
      qimenTrueSolarEnabled: settings.trueSolarEnabled,
      qimenTrueSolarLongitude: settings.trueSolarLongitude ?? null,
    })
  );
}

export async function setDesktopBaziPreferences(settings: BaziPreferenceSettings): Promise<DesktopPreferences> {
  const reply = await callCommand('set_desktop_bazi_preferences', settings);
  if (reply) return reply;
  return {
    ...(await getDesktopPreferences()),
    baziIsMangPai: settings.isMangPai,
    baziLateZiSect: settings.lateZiSect,
    baziReverseZhuOrder: settings.reverseZhuOrder,
    baziShowLiuShi: settings.showLiuShi,
    baziShowShenSha: settings.showShenSha,
    baziShowTmsZhu: settings.showTmsZhu,
  };
}

/** The host takes a whole pixel width: halves round upward. */
export async function setDesktopBaziInspectorPreferences(collapsed: boolean, width: number): Promise<DesktopPreferences> {
  const reply = await callCommand('set_desktop_bazi_inspector_preferences', { collapsed, width: Math.floor(width + 0.5) });
  if (reply) return reply;
  return { ...(await getDesktopPreferences()), baziInspectorCollapsed: collapsed, baziInspectorWidth: width };
}

export async function recordDesktopProfileBirthdayMutation(dateKey: string): Promise<DesktopPreferences> {
  return (
    (await callCommand('record_desktop_profile_birthday_mutation', { dateKey })) ??
    withDefaultPreferences({ profileBirthdayMutationCount: 1, profileBirthdayMutationDate: dateKey })
  );
}

export async function savePngExport(input: SavePngExportInput): Promise<FileExportSummary | undefined> {
  return callCommand('save_png_export', { input: { pngBase64: input.pngBase64, suggestedName: input.suggestedName } });
}

// ---- local state: almanac and daily hexagram -----------------------------

export async function getDesktopAlmanacState(): Promise<DesktopAlmanacState> {
  return (await callCommand('get_desktop_almanac_state')) ?? emptyAlmanacState();
}

export async function clearAlmanacFavorites(): Promise<DesktopAlmanacState> {
  return (await callCommand('clear_almanac_favorites')) ?? emptyAlmanacState();
}

export async function recordAlmanacQuery(activityKey: string, type: number): Promise<DesktopAlmanacState> {
  return (await callCommand('record_almanac_query', { activityKey, type })) ?? emptyAlmanacState();
}

export async function toggleAlmanacFavorite(args: {
  activityKey: string;
  dateKey: string;
  type: number;
}): Promise<AlmanacFavoriteMutationSummary> {
  return (
    (await callCommand('toggle_almanac_favorite', { activityKey: args.activityKey, dateKey: args.dateKey, type: args.type })) ?? {
      favorited: false,
      state: emptyAlmanacState(),
    }
  );
}

export async function getDailyHexagramState(): Promise<DesktopDailyHexagramState | null> {
  return (await callCommand('get_daily_hexagram_state')) ?? null;
}

/** Outside the host the state answers itself, unsaved. */
export async function saveDailyHexagramState(state: DesktopDailyHexagramState): Promise<DesktopDailyHexagramState> {
  return (await callCommand('save_daily_hexagram_state', { input: state })) ?? state;
}

export async function listCalendarNotes(args: { endAt: string; locale: string; startAt: string }): Promise<unknown[]> {
  return (await callCommand('list_calendar_notes', { endAt: args.endAt, locale: args.locale, startAt: args.startAt })) ?? [];
}

// ---- session -------------------------------------------------------------

export async function ensureSession(locale: Maybe<string>): Promise<SessionStatusSummary> {
  return (await callCommand('ensure_session', present({ locale }))) ?? { ...SIGNED_OUT_SESSION_STATUS };
}

export function beginQrLogin(locale?: Maybe<string>) {
  return callCommand('begin_qr_login', { locale: orDefault(locale, 'zh-Hans') });
}

// ---- report chat ---------------------------------------------------------

export function createReportChatSession(args: CreateReportChatSessionInput & { locale?: Maybe<string> }) {
  return callCommand(
    'create_report_chat_session',
    present({ input: { refId: args.refId, refType: args.refType, title: args.title }, locale: args.locale }),
  );
}

export function sendReportChatMessage(args: SendReportChatMessageInput & { locale?: Maybe<string> }) {
  return callCommand(
    'send_report_chat_message',
    present({ input: { clientMsgId: args.clientMsgId, content: args.content, sessionId: args.sessionId }, locale: args.locale }),
  );
}

// ---- lists with defaults (all of them reads, repeated on a changed session) --

interface Locale {
  locale?: Maybe<string>;
}

export function listBaziRecords(
  args: Locale & { category?: Maybe<string>; limit?: Maybe<number>; page?: Maybe<number>; searchQuery?: Maybe<string> } = {},
) {
  return retryOnSessionChange(() =>
    callCommand(
      'list_bazi_records',
      present({
        category: orDefault(args.category, 'default'),
        limit: orDefault(args.limit, 20),
        locale: args.locale,
        page: orDefault(args.page, 1),
        searchQuery: orDefault(args.searchQuery, ''),
      }),
    ),
  );
}

export function listBaziPredictionNotes(args: Locale & { baziId: number; lastId?: Maybe<number>; limit?: Maybe<number> }) {
  return retryOnSessionChange(() =>
    callCommand(
      'list_bazi_prediction_notes',
      present({ baziId: args.baziId, lastId: args.lastId, limit: orDefault(args.limit, 20), locale: args.locale }),
    ),
  );
}

export function listZiweiReports(args: Locale & { reportType: string; limit?: Maybe<number>; page?: Maybe<number> }) {
  return retryOnSessionChange(() =>
    callCommand(
      'list_ziwei_reports',
      present({ reportType: args.reportType, limit: orDefault(args.limit, 50), locale: args.locale, page: orDefault(args.page, 1) }),
    ),
  );
}

export function listBaziReportsByType(args: Locale & { reportType: string; limit?: Maybe<number>; page?: Maybe<number> }) {
  return retryOnSessionChange(() =>
    callCommand(
      'list_bazi_reports_by_type',
      present({ reportType: args.reportType, limit: orDefault(args.limit, 30), locale: args.locale, page: orDefault(args.page, 1) }),
    ),
  );
}

export function listAccountPoints(args: Locale & { action?: Maybe<number>; lastId?: Maybe<number>; limit?: Maybe<number> } = {}) {
  return retryOnSessionChange(() =>
    callCommand(
      'list_account_points',
      present({ action: args.action, lastId: args.lastId, limit: orDefault(args.limit, 20), locale: args.locale }),
    ),
  );
}

export function listNotifications(
  args: Locale & { category?: Maybe<string>; cursor?: Maybe<string>; limit?: Maybe<number>; unreadOnly?: Maybe<boolean> } = {},
) {
  const query = present({
    category: args.category,
    cursor: args.cursor,
    limit: orDefault(args.limit, 20),
    unreadOnly: orDefault(args.unreadOnly, false),
  });
  return retryOnSessionChange(() => callCommand('list_notifications', present({ locale: args.locale, query })));
}

export function listFeedbackMessages(args: Locale & { id: number; lastId?: Maybe<number> }) {
  return retryOnSessionChange(() =>
    callCommand('list_feedback_messages', present({ id: args.id, lastId: args.lastId, limit: 30, locale: args.locale })),
  );
}

interface ToolListArgs extends Locale {
  endDate?: Maybe<string>;
  lastId?: Maybe<number>;
  limit?: Maybe<number>;
  startDate?: Maybe<string>;
  /** One status, or a comma list of them for the families that take a list. */
  status?: Maybe<number | string>;
}

/** The host reads these as text: a number is sent in decimal. */
const asText = (value: Maybe<number | string>) => (typeof value === 'number' ? String(value) : value);

function toolQuery(args: ToolListArgs, extra: Record<string, unknown> = {}) {
  return present({
    endDate: args.endDate,
    lastId: args.lastId,
    limit: orDefault(args.limit, 30),
    startDate: args.startDate,
    status: args.status,
    ...extra,
  });
}

/** The marriage, partnership, palm and face, and K-line lists filter by a comma list of statuses. */
const withStatusList = (args: ToolListArgs): ToolListArgs => ({ ...args, status: asText(args.status) });

type ToolListCommand =
  | 'list_dream_records'
  | 'list_haoma_records'
  | 'list_taohua_records'
  | 'list_hehun_records'
  | 'list_hehuo_records'
  | 'list_qiming_records'
  | 'list_biometric_records';

function listToolRecords<K extends ToolListCommand>(name: K, args: ToolListArgs, extra?: Record<string, unknown>) {
  return retryOnSessionChange(() => callCommand(name, present({ locale: args.locale, query: toolQuery(args, extra) }) as never));
}

export const listDreamRecords = (args: ToolListArgs = {}) => listToolRecords('list_dream_records', args);
export const listHaomaRecords = (args: ToolListArgs = {}) => listToolRecords('list_haoma_records', args);
export const listTaohuaRecords = (args: ToolListArgs = {}) => listToolRecords('list_taohua_records', args);
export const listHehunRecords = (args: ToolListArgs = {}) => listToolRecords('list_hehun_records', withStatusList(args));
export const listHehuoRecords = (args: ToolListArgs = {}) => listToolRecords('list_hehuo_records', withStatusList(args));
export const listQimingRecords = (args: ToolListArgs & { namingType?: Maybe<number | string> } = {}) =>
  listToolRecords('list_qiming_records', args, present({ namingType: asText(args.namingType) }));
export const listBiometricRecords = (args: ToolListArgs & { module?: Maybe<string> } = {}) =>
  listToolRecords('list_biometric_records', withStatusList(args), present({ module: args.module }));

export function listKlineRecords(args: Locale & { lastId?: Maybe<number>; limit?: Maybe<number>; status?: Maybe<number | string> } = {}) {
  const query = present({ lastId: args.lastId, limit: orDefault(args.limit, 30), status: asText(args.status) });
  return retryOnSessionChange(() => callCommand('list_kline_records', present({ locale: args.locale, query })));
}

export function listLiuyaoRecords(args: Locale & { lastId?: Maybe<number>; limit?: Maybe<number>; status?: Maybe<number> } = {}) {
  return retryOnSessionChange(() =>
    callCommand(
      'list_liuyao_records',
      present({ lastId: args.lastId, limit: orDefault(args.limit, 20), locale: args.locale, status: args.status }),
    ),
  );
}

type CursorListCommand = 'list_xiao_liu_ren_records' | 'list_meihua_records' | 'list_qimen_records';

function listCursorRecords<K extends CursorListCommand>(name: K, args: Locale & { lastId?: Maybe<number>; limit?: Maybe<number> }) {
  return retryOnSessionChange(() =>
    callCommand(name, present({ lastId: args.lastId, limit: orDefault(args.limit, 20), locale: args.locale })),
  );
}

export const listXiaoLiuRenRecords = (args: Locale & { lastId?: Maybe<number>; limit?: Maybe<number> } = {}) =>
  listCursorRecords('list_xiao_liu_ren_records', args);
export const listMeihuaRecords = (args: Locale & { lastId?: Maybe<number>; limit?: Maybe<number> } = {}) =>
  listCursorRecords('list_meihua_records', args);
export const listQimenRecords = (args: Locale & { lastId?: Maybe<number>; limit?: Maybe<number> } = {}) =>
  listCursorRecords('list_qimen_records', args);
