// What the frame and its workspaces share: the navigation ids and the props
// the frame hands to every workspace. Plain types on the floor below both, so
// a workspace never imports the frame.
import type { RuntimeInfo } from '../host/types';

export type NavigationId = 'workspace' | 'divination' | 'calendar' | 'lingji' | 'reports' | 'academy' | 'messages' | 'settings';

export interface ReportTarget {
  id: unknown;
  reportType: string;
  nonce: number;
}

export interface AccountTarget {
  nonce: number;
  view: 'wallet' | 'feedback' | 'overview';
  feedbackId?: number;
}

/**
 * Everything the frame hands to a workspace; each reads the part it needs.
 * The record library's types belong to the archive that owns it, so a
 * workspace that reads the records names them:
 * `FrameWorkspaceProps<ChartRecord, LibrarySource>`.
 */
export interface FrameWorkspaceProps<ArchiveRecord = unknown, RecordSource = string> {
  hasSession: boolean;
  onNotify: (text: string) => void;
  onRequireAuth: () => void;
  onSessionExpired: () => void;
  onOpenBaziReport: (reportType: string) => void;
  onOpenNavigation: (id: NavigationId) => void;
  onOpenReport: (target: { id: unknown; reportType: string }) => void;
  onOpenFeedback: (feedbackId: number) => void;
  onOpenWallet: () => void;
  onUnreadCountChange: (total: number) => void;
  onSignOut: () => void;
  onAccountChanged: () => void;
  records: ArchiveRecord[];
  recordSource: RecordSource;
  selectedRecord: ArchiveRecord | null;
  runtime: RuntimeInfo;
  initialTarget: ReportTarget | null;
  initialView: AccountTarget['view'];
  initialFeedbackId: number | undefined;
}
