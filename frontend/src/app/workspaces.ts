// The workspaces of the navigation ids. Each is a module fetched the first
// time its view is shown; one whose module has not arrived in this build is
// null, and the frame shows its landing page with a "not available yet" line.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import type { RuntimeInfo } from '../host/types';
import type { ChartRecord } from '../bazi/engine';
import type { LibrarySource } from './records';
import type { NavigationId } from './navigation';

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

/** Everything the frame hands to a workspace; each reads the part it needs. */
export interface FrameWorkspaceProps {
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
  records: ChartRecord[];
  recordSource: LibrarySource;
  selectedRecord: ChartRecord | null;
  runtime: RuntimeInfo;
  initialTarget: ReportTarget | null;
  initialView: AccountTarget['view'];
  initialFeedbackId: number | undefined;
}

export type WorkspaceId = Exclude<NavigationId, 'workspace'>;

export interface WorkspaceEntry {
  /** The lazily fetched view, or null while its module is not part of the build. */
  view: LazyExoticComponent<ComponentType<FrameWorkspaceProps>> | null;
  /** Shown while the module loads. */
  fallbackKey: string;
}

export const WORKSPACE_VIEWS: Readonly<Record<WorkspaceId, WorkspaceEntry>> = {
  divination: { view: lazy(() => import('../divination/DivinationWorkspace')), fallbackKey: 'workshop.form.calculating' },
  calendar: { view: lazy(() => import('../calendar/CalendarWorkspace')), fallbackKey: 'almanac.title' },
  lingji: { view: lazy(() => import('../lingji/LingjiWorkspace')), fallbackKey: 'lingji.title' },
  reports: { view: lazy(() => import('../reports/ReportArchiveWorkspace')), fallbackKey: 'reportArchive.loading' },
  academy: { view: lazy(() => import('../academy/AcademyWorkspace')), fallbackKey: 'academy:navigation.title' },
  messages: { view: lazy(() => import('../messages/MessageWorkspace')), fallbackKey: 'message:title' },
  settings: { view: lazy(() => import('../account/AccountWorkspace')), fallbackKey: 'account.loading' },
};
