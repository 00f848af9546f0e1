// The workspaces of the navigation ids. Each is a module fetched the first
// time its view is shown; one whose module has not arrived in this build is
// null, and the frame shows its landing page with a "not available yet" line.
import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import type { ChartRecord } from '../bazi/engine';
import type { LibrarySource } from '../bazi/records';
import type { FrameWorkspaceProps, NavigationId } from '../shared/workspace';

export type WorkspaceId = Exclude<NavigationId, 'workspace'>;

export interface WorkspaceEntry {
  /** The lazily fetched view, or null while its module is not part of the build. */
  view: LazyExoticComponent<ComponentType<FrameWorkspaceProps<ChartRecord, LibrarySource>>> | null;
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
