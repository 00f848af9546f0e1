// Report list entries and progress answers for the chart report tests.
import type { DesktopBaziReportSummary, DesktopZiweiReportProgress } from '../host/types';

export const progressAnswer = (status: number, progressPercentage: number): DesktopZiweiReportProgress => ({
  elapsedSeconds: null,
  estimatedEndTime: null,
  progressPercentage,
  remainingSeconds: null,
  status,
});

export const listedReport = (id: number, status: number, fields: Partial<DesktopBaziReportSummary> = {}): DesktopBaziReportSummary => ({
  baziId: 7,
  baziName: null,
  createdAt: '2025-01-09T08:00:00.000Z',
  estimatedEndTime: null,
  id,
  reportIndex: '0',
  reportType: 'bazi_analysis',
  status,
  title: null,
  ...fields,
});
