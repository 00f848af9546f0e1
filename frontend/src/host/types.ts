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
