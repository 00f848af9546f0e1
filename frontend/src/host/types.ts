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

/** The reply to a report request on a saved tool or divination record. */
export interface DesktopDivinationGenerateSummary {
  estimatedEndTime: string | null;
  recordId: number;
  status: number;
}

/** A palm or face report on its way: status −2 to 3, progress 0 to 100. */
export interface DesktopBiometricProgress {
  endTime: string | null;
  estimatedEndTime: string | null;
  progress: number;
  recordId: number;
  startTime: string | null;
  status: number;
}

/** A life K-line report: status −1 to 2, the content as the service sent it. */
export interface DesktopKlineReportUpdate {
  answerContent: unknown;
  estimatedEndTime: string | null;
  recordId: number;
  status: number;
}

export interface CreateReportChatSessionInput {
  refId: number;
  refType: string;
  title: string;
}

export interface SendReportChatMessageInput {
  clientMsgId: string;
  content: string;
  sessionId: number;
}

/** The chat on one report; `title` is always set in a newly opened chat. */
export interface DesktopReportChatSession {
  id: number;
  refId: number;
  refType: string;
  title: string | null;
}

export interface DesktopReportChatMessage {
  content: string;
  createdAt: string | null;
  id: number;
  role: 'user' | 'assistant';
}

/** The user's chat allowance and credits when the service answered. */
export interface DesktopReportChatQuota {
  authorizedRemaining: number;
  authorizedTotal: number;
  balance: number;
  basePrice: number;
  creditSpent: number | null;
  freeLimit: number;
  freeRemaining: number;
  freeUsed: number;
  hardCapRemaining: number;
  memberLevel: number;
  paidUsed: number;
  resetAt: string | null;
}

export interface DesktopReportChatStart {
  quota: DesktopReportChatQuota;
  reused: boolean;
  session: DesktopReportChatSession;
}

export interface DesktopReportChatMessagePage {
  items: DesktopReportChatMessage[];
  session: DesktopReportChatSession;
}

export interface DesktopReportChatReply {
  assistantMessage: DesktopReportChatMessage;
  quota: DesktopReportChatQuota;
  userMessage: DesktopReportChatMessage;
}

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

// ---- feedback tickets and their threads ------------------------------------

export type FeedbackType = 'bug' | 'suggestion' | 'complaint' | 'other';

export interface FeedbackListInput {
  lastId?: number | null;
  limit?: number | null;
  /** 0 pending, 1 processing, 2 resolved, 3 closed. */
  status?: number | null;
  feedbackType?: string | null;
  keyword?: string | null;
}

export interface FeedbackCreateInput {
  feedbackType: string;
  title: string;
  description: string;
  contact?: string | null;
  uploadHandles: number[];
}

export interface FeedbackMessageInput {
  content?: string | null;
  uploadHandles: number[];
}

export interface DesktopFeedback {
  id: number;
  feedbackType: FeedbackType;
  status: 0 | 1 | 2 | 3;
  title: string;
  description: string;
  contact: string | null;
  adminReply: string | null;
  /** Screenshots are loaded by index; their addresses stay in the host. */
  screenshotCount: number;
  createdAt: string;
  updatedAt: string | null;
}

export interface DesktopFeedbackPage {
  items: DesktopFeedback[];
  total: number;
  lastId: number | null;
  hasMore: boolean;
}

export interface DesktopFeedbackMessage {
  id: number;
  senderType: 'user' | 'admin';
  senderName: string | null;
  content: string;
  imageCount: number;
  createdAt: string;
}

export interface DesktopFeedbackMessagePage {
  items: DesktopFeedbackMessage[];
  lastId: number | null;
  hasMore: boolean;
}

/** A picked screenshot held by the host until its ticket or reply is sent. */
export interface DesktopFeedbackUploadSummary {
  cancelled: boolean;
  handle: number | null;
  previewDataUrl: string | null;
}

/** A stored image as a data URL, or word that it is gone. */
export interface DesktopFeedbackImageData {
  dataUrl: string | null;
  expired: boolean;
}

// ---- hexagram content, pictures and the daily hexagram --------------------

/** One reading of the whole hexagram or of one line, by life area. */
export interface DesktopHexagramContentDimension {
  career: string | null;
  fortune: string | null;
  health: string | null;
  /** The verdict, such as 吉 or 凶. */
  ji: string | null;
  position: string | null;
  relationship: string | null;
  summary: string | null;
  wealth: string | null;
}

export interface DesktopHexagramJiexi {
  explain: string | null;
  items: string[];
  keXiang: string | null;
  tuZhong: string | null;
}

export interface DesktopHexagramZhanduanData {
  gua: DesktopHexagramContentDimension | null;
  yao: DesktopHexagramContentDimension[];
}

export interface DesktopHexagramContent {
  baihua: string | null;
  fallback: boolean;
  imageFolk: string | null;
  imageGuaxiang: string | null;
  jiexi: DesktopHexagramJiexi | null;
  name: string;
  number: number;
  quanjie: string | null;
  requestedLang: string | null;
  source: 'remote';
  yunshi: string | null;
  zhanduan: string | null;
  zhanduanData: DesktopHexagramZhanduanData | null;
}

export type HexagramImageKind = 'guaxiang' | 'folk';

export interface DesktopHexagramImageData {
  /** data:<type>;base64,<bytes> */
  dataUrl: string;
}

export type DailyHexagramLine = 'yin' | 'yang';

export interface DesktopDailyHexagramState {
  accountAnalysis: string | null;
  accountInterpretation: string | null;
  accountLocale: string | null;
  accountName: string | null;
  /** YYYY-MM-DD, the local date of the draw. */
  dateKey: string;
  /** Six lines, bottom line first. */
  lines: DailyHexagramLine[];
  /** YYYY-MM-DDTHH:MM:SS.mmmZ */
  startTime: string;
  version: number;
}

export interface DesktopDailyHexagramAnalysis {
  analysis: string;
  answerContent: string;
  fullName: string;
  hexagramNumber: number;
  id: string;
}

// Tool records that carry people from the bazi archive: lucky numbers,
// marriage and partnership matching, naming.

export interface ToolRecordPage<T> {
  hasMore: boolean;
  items: T[];
  lastId: number | null;
  limit: number;
  total: number;
}

/** Report status: -1 failed, 0 saved, 1 generating, 2 done. */
export type ToolRecordStatus = -1 | 0 | 1 | 2;

export interface DatedToolListInput {
  endDate?: string | null;
  lastId?: number | null;
  limit?: number | null;
  startDate?: string | null;
}

export interface HaomaListInput extends DatedToolListInput {
  status?: number | null;
}

export interface HaomaPersonInfoInput {
  bazi: string;
  baziId?: number | null;
  birthTime: string;
  gender: string;
  nickname: string;
}

export interface HaomaSaveInput {
  personInfo?: HaomaPersonInfoInput | null;
  phoneNumbers: string[];
}

export interface DesktopHaomaRecord {
  analysisResult?: unknown;
  answerContent?: unknown;
  baziId: number | null;
  baziInfo: string | null;
  birthTime: string | null;
  createdAt: string;
  estimatedEndTime: string | null;
  gender: 'male' | 'female' | null;
  id: number;
  nickname: string | null;
  phoneNumbers: string[];
  status: ToolRecordStatus;
  updatedAt: string | null;
}

export type DesktopHaomaRecordPage = ToolRecordPage<DesktopHaomaRecord>;

/** `status` of the matching lists: a comma list of report statuses ("0,2"). */
export interface HehunListInput extends DatedToolListInput {
  status?: string | null;
}

export type HehuoListInput = HehunListInput;

export interface HehunPersonInfoInput {
  bazi: string;
  baziId?: number | null;
  birthTime: string;
  gender: string;
  isSolarTime: boolean;
  mingGong: string;
  nickname: string;
}

export interface HehunSaveInput {
  person1: HehunPersonInfoInput;
  person2: HehunPersonInfoInput;
}

export interface DesktopHehunRecord {
  analysisResult?: unknown;
  answerContent?: unknown;
  compatibilityType: string | null;
  createdAt: string;
  estimatedEndTime: string | null;
  id: number;
  matchLevel: string | null;
  matchScore: number | null;
  matchType: 'archive' | 'pool' | 'celebrity';
  person1: HehunPersonInfoInput & { baziId: number | null };
  person2: HehunPersonInfoInput & { baziId: number | null };
  scoreAlgoVersion: number | null;
  status: ToolRecordStatus;
  updatedAt: string | null;
}

export type DesktopHehunRecordPage = ToolRecordPage<DesktopHehunRecord>;

export interface HehuoPersonInfoInput extends HehunPersonInfoInput {
  birthLocation?: string | null;
  birthTimezone?: string | null;
}

export interface HehuoSaveInput {
  /** The one accepted value is "合伙求财". */
  partnershipType: string;
  persons: HehuoPersonInfoInput[];
}

export interface DesktopHehuoRecord {
  analysisResult?: unknown;
  answerContent?: unknown;
  createdAt: string;
  estimatedEndTime: string | null;
  id: number;
  matchScore: number | null;
  partnershipType: string;
  persons: (HehuoPersonInfoInput & { baziId: number | null; birthLocation: string | null; birthTimezone: string | null })[];
  status: ToolRecordStatus;
  updatedAt: string | null;
  userMessage: string | null;
}

export type DesktopHehuoRecordPage = ToolRecordPage<DesktopHehuoRecord>;

export type QimingNamingType = 'personal' | 'company' | 'product';

export interface QimingListInput extends DatedToolListInput {
  namingType?: string | null;
  status?: number | null;
}

export type QimingPersonInfoInput = HaomaPersonInfoInput;

export interface QimingSaveInput {
  avoidChars: string[];
  brandValues: string[];
  companyIndustry?: string | null;
  nameType?: string | null;
  namingType: string;
  needRecommendation: boolean;
  personInfo?: QimingPersonInfoInput | null;
  positioning: string[];
  productCategory?: string | null;
  surname?: string | null;
  targetAudience?: string | null;
  userNames: string[];
}

export interface DesktopQimingRecord {
  analysisResult?: unknown;
  answerContent?: unknown;
  avoidChars: string[];
  baziId: number | null;
  baziInfo: string | null;
  birthTime: string | null;
  brandValues: string[];
  category: string | null;
  createdAt: string;
  estimatedEndTime: string | null;
  gender: 'male' | 'female' | null;
  id: number;
  industry: string | null;
  nameType: 'single' | 'double' | 'triple' | null;
  namingType: QimingNamingType;
  nickname: string | null;
  positioning: string[];
  recommendEnabled: boolean;
  selectedNames: string[];
  status: ToolRecordStatus;
  surname: string | null;
  targetAudience: string | null;
  updatedAt: string | null;
}

export type DesktopQimingRecordPage = ToolRecordPage<DesktopQimingRecord>;

// Academy and news: public reading, answered in the interface language.

export interface AcademyBooksInput {
  category?: string;
  keyword?: string;
  recommendedOnly: boolean;
  lastId?: number;
}

export interface AcademyCoursesInput {
  categoryId?: number;
  keyword?: string;
  lastId?: number;
}

export interface NewsArticlesInput {
  categorySlug?: string;
  keyword?: string;
  lastId?: number;
}

export interface DesktopAcademyCategory {
  key: string;
  name: string;
  description: string | null;
}

export interface DesktopAcademyCourseCategory {
  id: number;
  key: string;
  name: string;
}

export interface DesktopNewsCategory {
  id: number;
  slug: string;
  name: string;
}

/** A keyset page of the academy and news lists. */
export interface AcademyCursorPage<T> {
  items: T[];
  hasMore: boolean;
  lastId: number | null;
  total: number | null;
}

export interface DesktopAcademyBook {
  id: number;
  title: string;
  description: string | null;
  category: string | null;
  coverImage: string | null;
  isBasicKnowledge: boolean;
  isRecommended: boolean;
  totalChapters: number | null;
}

export type DesktopAcademyBookPage = AcademyCursorPage<DesktopAcademyBook>;

export interface DesktopAcademyChapter {
  id: number;
  bookId: number;
  chapterNumber: number;
  chapterName: string;
  requiredMemberLevel: number;
  fileAvailable: boolean;
}

export interface DesktopAcademyChapterPage {
  items: DesktopAcademyChapter[];
  hasMore: boolean;
  lastChapterNumber: number | null;
  total: number | null;
}

export interface DesktopAcademyChapterContent {
  chapter: DesktopAcademyChapter;
  content: string;
  originalContent: string | null;
}

export interface DesktopAcademyCourse {
  id: number;
  title: string;
  subtitle: string | null;
  description: string | null;
  categoryId: number | null;
  categoryName: string | null;
  coverImage: string | null;
  instructor: string | null;
  totalDuration: number | null;
  totalLessons: number | null;
  requiredMemberLevel: number;
  freePreviewCount: number | null;
}

export type DesktopAcademyCoursePage = AcademyCursorPage<DesktopAcademyCourse>;

export interface DesktopAcademyLesson {
  id: number;
  courseId: number;
  lessonNumber: number;
  title: string;
  description: string | null;
  thumbnailUrl: string | null;
  duration: number | null;
  requiredMemberLevel: number;
  isFreePreview: boolean;
  isFree: boolean;
}

export type DesktopAcademyLessonPage = AcademyCursorPage<DesktopAcademyLesson>;

export interface DesktopNewsArticle {
  id: number;
  title: string;
  summary: string | null;
  coverImage: string | null;
  authorName: string | null;
  publishedAt: string | null;
  language: string | null;
  isPinned: boolean;
}

export type DesktopNewsArticlePage = AcademyCursorPage<DesktopNewsArticle>;

export interface DesktopNewsArticleDetail {
  article: DesktopNewsArticle;
  content: string;
  categories: DesktopNewsCategory[];
}
