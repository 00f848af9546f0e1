// Records that host commands take and answer, as the page sees them. Records
// of workspaces that are not built yet are typed where their views arrive.

export interface RuntimeInfo {
  apiOrigin: string;
  distributionChannel: string;
  name: string;
  platform: string;
  version: string;
}

export interface DesktopPreferences {
  baziInspectorCollapsed: boolean;
  baziInspectorWidth: number;
  baziIsMangPai: boolean;
  baziLateZiSect: boolean;
  baziReverseZhuOrder: boolean;
  baziShowLiuShi: boolean;
  baziShowShenSha: boolean;
  baziShowTmsZhu: boolean;
  coinCode: string;
  divinationTool: string;
  profileBirthdayMutationCount: number;
  profileBirthdayMutationDate: string;
  qimenDingJuMethod: string;
  qimenShowAnGan: boolean;
  qimenTrueSolarCity: string;
  qimenTrueSolarEnabled: boolean;
  qimenTrueSolarLongitude: number | null;
  version: number;
  ziweiDayDivide: string;
}

export interface QimenPreferenceSettings {
  dingJuMethod: string;
  showAnGan: boolean;
  trueSolarCity: string;
  trueSolarEnabled: boolean;
  trueSolarLongitude?: number | null;
}

export interface BaziPreferenceSettings {
  isMangPai: boolean;
  lateZiSect: boolean;
  reverseZhuOrder: boolean;
  showLiuShi: boolean;
  showShenSha: boolean;
  showTmsZhu: boolean;
}

export interface DesktopAlmanacState {
  favorites: readonly unknown[];
  recentQueries: readonly unknown[];
  version: number;
}

export interface AlmanacFavoriteMutationSummary {
  favorited: boolean;
  state: DesktopAlmanacState;
}

export interface SessionStatusSummary {
  expiresAtUnixSeconds: number | null;
  refreshDeferred: boolean;
  refreshed: boolean;
  signedIn: boolean;
}

export type PrintOrientation = 'landscape' | 'portrait';

export interface SavePngExportInput {
  pngBase64: string;
  suggestedName: string;
}

export interface FileExportSummary {
  bytesWritten: number;
  cancelled: boolean;
  fileName: string | null;
}

export type LegalDocument = 'privacy' | 'agreement';

/** One bazi archive record as the host lists it. `id` is what save and delete take. */
export interface DesktopBaziRecord {
  bazi: string;
  birthLatitude: number | null;
  birthLocation: string;
  birthLongitude: number | null;
  birthTime: string | null;
  birthTimezone: string;
  category: string;
  gender: string;
  id: string;
  isDefault: boolean;
  isDST: boolean;
  isSolarTime: boolean;
  isSouth: boolean;
  isUnknownTime: boolean;
  name: string;
  note: string | null;
  serverId: number | null;
  solarTime: string | null;
  tags: string[];
  updatedAt: string | null;
}

export interface DesktopBaziRecordPage {
  items: DesktopBaziRecord[];
  limit: number;
  page: number;
  total: number;
  totalPages: number;
}

/** The record `save_bazi_record` takes; every member is required. */
export interface BaziRecordMutationInput {
  bazi: string;
  birthLatitude: number;
  birthLocation: string;
  birthLongitude: number;
  birthTime: string;
  birthTimezone: string;
  category: string;
  gender: string;
  id: string;
  isDST: boolean;
  isSolarTime: boolean;
  isSouth: boolean;
  isUnknownTime: boolean;
  location: string;
  name: string;
  note: string;
  solarTime: string;
}

export interface BaziRecordMutationSummary {
  id: string;
}

/** Judgment of a prediction or its outcome: 1 favourable, 0 neutral, -1 unfavourable. */
export type PredictionJudgment = -1 | 0 | 1;

export interface BaziPredictionNoteCreateInput {
  baziId: number;
  dayun?: string | null;
  endDate: string;
  feedbackContent?: string | null;
  feedbackJudgment?: number | null;
  liunian?: string | null;
  liuri?: string | null;
  liuyue?: string | null;
  predictionContent: string;
  predictionJudgment: number;
  startDate: string;
}

export interface BaziPredictionNoteUpdateInput {
  feedbackContent?: string | null;
  feedbackJudgment?: number | null;
  predictionContent: string;
  predictionJudgment: number;
}

export interface DesktopBaziPredictionNote {
  baziId: number;
  createdAt: string | null;
  dayun: string | null;
  endDate: string;
  feedbackContent: string | null;
  feedbackJudgment: PredictionJudgment | null;
  id: number;
  liunian: string | null;
  liuri: string | null;
  liuyue: string | null;
  predictionContent: string;
  predictionJudgment: PredictionJudgment;
  startDate: string;
  updatedAt: string | null;
}

export interface DesktopBaziPredictionNotePage {
  hasMore: boolean;
  items: DesktopBaziPredictionNote[];
  lastId: number | null;
  limit: number;
  total: number;
}

/** A luck pillar of the chart snapshot a bazi report is written on. */
export interface BaziReportDaYunInput {
  endYear: number;
  ganZhi: string;
  startAge: number;
  startYear: number;
}

export interface BaziReportLiuNianInput {
  ganZhi: string;
  year: number;
}

/** The current month pillar; `dateTime` is the start of its period (YYYY-MM-DD HH:MM:SS). */
export interface BaziReportLiuYueInput {
  dateTime: string;
  ganZhi: string;
  name: string;
}

export interface BaziReportLiuRiInput {
  day: number;
  month: number;
  year: number;
  zhu: string;
}

/**
 * The chart as the page computed it. `birthTime`, `isSolarTime` and `nickName`
 * may also be written `birth_time`, `is_solar_time`, `nick_name` (one form each).
 */
export interface BaziReportUserSnapshotInput {
  bazi: string[];
  birthTime: string;
  currentDayun: BaziReportDaYunInput;
  currentLiuNian: BaziReportLiuNianInput;
  currentLiuRi: BaziReportLiuRiInput;
  currentLiuYue: BaziReportLiuYueInput;
  daYunArray: BaziReportDaYunInput[];
  gender: 'male' | 'female';
  isSolarTime: boolean;
  nickName: string;
}

export interface BaziGenerateReportInput {
  baziId: number;
  reportIndex: string;
  reportType: string;
  user: BaziReportUserSnapshotInput;
}

export interface BaziGenerateDailyReportInput {
  ganZhi: string;
  reportDate: string;
  user: BaziReportUserSnapshotInput;
}

/** The answer to a bazi, daily or ziwei report request. */
export interface BaziGenerateReportSummary {
  estimatedEndTime: string | null;
  reportId: number;
}

/** One chart report (bazi or ziwei); `baziId` 0 is the account's own record. */
export interface DesktopBaziReportSummary {
  baziId: number;
  baziName: string | null;
  createdAt: string | null;
  estimatedEndTime: string | null;
  id: number;
  reportIndex: string;
  reportType: string;
  status: number;
  title: string | null;
}

export type DesktopZiweiReportSummary = DesktopBaziReportSummary;

/** A finished report; `answerContent` is the content as the service sent it. */
export interface DesktopBaziReportDetail extends DesktopBaziReportSummary {
  answerContent: unknown;
}

export interface DesktopZiweiReportProgress {
  elapsedSeconds: number | null;
  estimatedEndTime: string | null;
  progressPercentage: number;
  remainingSeconds: number | null;
  status: number;
}

export interface DesktopBaziReportPage {
  items: DesktopBaziReportSummary[];
  limit: number;
  page: number;
  total: number;
  totalPages: number;
}

export type DesktopZiweiReportPage = DesktopBaziReportPage;

export type ZiweiDayDivide = 'forward' | 'current';

export interface ZiweiBirthInfoInput {
  day: number;
  dayDivide: string;
  gender: 'male' | 'female';
  hour: number;
  isUnknownTime: boolean;
  longitude?: number | null;
  month: number;
  name: string;
  year: number;
}

export interface ZiweiGenerateReportInput {
  baziId: number;
  birthInfo?: ZiweiBirthInfoInput | null;
  dayDivide: string;
  reportIndex: string;
  reportType: string;
}

export interface ZiweiPalaceReadingInput {
  baziId: number;
  birthInfo?: ZiweiBirthInfoInput | null;
  palace: string;
}

export interface ZiweiPalaceReading {
  content: string;
}

// ---- notifications ---------------------------------------------------------

export type NotificationCategory = 'system' | 'like' | 'comment' | 'feedback';

export interface NotificationListInput {
  category?: string | null;
  /** The previous page's cursor; opaque to the page. */
  cursor?: string | null;
  limit?: number | null;
  unreadOnly?: boolean | null;
}

export interface DesktopNotification {
  actionKind: 'report' | 'feedback' | 'none';
  actionRefId: number | null;
  actionRefType: string | null;
  category: NotificationCategory;
  content: string;
  createdAt: string;
  eventKey: string;
  id: string;
  isRead: boolean;
  readAt: string | null;
  title: string;
  /** The category, a colon and the id. */
  uuid: string;
}

export interface DesktopNotificationPage {
  cursor: string | null;
  hasMore: boolean;
  items: DesktopNotification[];
  limit: number;
}

export interface DesktopNotificationUnreadCounts {
  byCategory: Record<NotificationCategory, number>;
  total: number;
}

export interface DesktopNotificationReadAllSummary {
  updated: number | null;
}
