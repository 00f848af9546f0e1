import { describe, expect, it, vi } from 'vitest';
import type { DesktopZiweiReportProgress } from '../host/types';
import { listedReport as report, progressAnswer as progress } from './chartReportFixtures';
import {
  anyWritten,
  queuedReport,
  readProgressRound,
  reportCreatedLabel,
  reportFailureText,
  withFinishedStatuses,
  withQueuedReport,
} from './chartReportCycle';

const answered = (value: DesktopZiweiReportProgress | undefined): PromiseSettledResult<DesktopZiweiReportProgress | undefined> => ({ status: 'fulfilled', value });
const failed: PromiseSettledResult<DesktopZiweiReportProgress | undefined> = { status: 'rejected', reason: new Error('REPORT_NETWORK_ERROR') };

describe('a round of progress answers', () => {
  it('keeps the percentages and the ended reports, skipping failed, empty and unnamed answers', () => {
    const round = readProgressRound(
      [11, 12, 13, 14, 15, 16],
      [answered(progress(1, 40)), failed, answered(undefined), answered(progress(2, 100)), answered(progress(-1, Number.NaN)), answered(progress(0, 5)), answered(progress(2, 100))],
    );
    expect(round.percentages).toEqual({ 11: 40, 14: 100, 16: 5 });
    expect([...round.finished]).toEqual([
      [14, 2],
      [15, -1],
    ]);
    expect(anyWritten(round)).toBe(true);
  });

  it.each<[string, number[], boolean]>([
    ['nothing ended', [1, 0], false],
    ['only failures', [-1, -1], false],
    ['one written among failures', [-1, 2], true],
  ])('%s', (_name, statuses, written) => {
    const round = readProgressRound(
      statuses.map((_, index) => index + 1),
      statuses.map((status) => answered(progress(status, 0))),
    );
    expect(anyWritten(round)).toBe(written);
  });

  it('sets the ended statuses and leaves the other reports as they are', () => {
    const held = [report(11, 1), report(12, 1), report(13, 2)];
    const next = withFinishedStatuses(held, new Map([[11, 2], [12, -1], [99, 2]]));
    expect(next.map((item) => [item.id, item.status])).toEqual([
      [11, 2],
      [12, -1],
      [13, 2],
    ]);
    expect(next[2]).toBe(held[2]);
    expect(held[0]?.status).toBe(1);
  });
});

describe('a queued report', () => {
  it('is listed first as being written, in place of a listed one with its id', () => {
    const now = new Date('2026-02-15T09:00:00.000Z');
    const placeholder = queuedReport({ baziId: 12, baziName: 'Lin', reportIndex: '2026', reportType: 'ziwei_liunian_analysis' }, { estimatedEndTime: '2026-02-15 09:02:00', reportId: 31 }, now);
    expect(placeholder).toEqual({
      baziId: 12,
      baziName: 'Lin',
      createdAt: '2026-02-15T09:00:00.000Z',
      estimatedEndTime: '2026-02-15 09:02:00',
      id: 31,
      reportIndex: '2026',
      reportType: 'ziwei_liunian_analysis',
      status: 1,
      title: null,
    });
    const listed = withQueuedReport([report(5, 2), report(31, 2), report(40, 2)], placeholder);
    expect(listed.map((item) => [item.id, item.status])).toEqual([
      [31, 1],
      [5, 2],
      [40, 2],
    ]);
  });
});

describe('reportFailureText', () => {
  const t = (key: string) => `<${key}>`;
  it.each<[string, unknown, string, boolean]>([
    ['a lost session', new Error('AUTH_EXPIRED'), '<record.sessionExpired>', true],
    ['a changed session', 'AUTH_SESSION_CHANGED', '<record.sessionChanged>', false],
    ['a server text', new Error('余额不足'), '余额不足', false],
    ['240 characters', 'x'.repeat(240), 'x'.repeat(240), false],
    ['241 characters', new Error('x'.repeat(241)), 'fallback', false],
    ['an object', { code: 1 }, 'fallback', false],
    ['a blank text', '  ', 'fallback', false],
    ['an empty text', '', 'fallback', false],
    ['nothing', undefined, 'fallback', false],
    ['null', null, 'fallback', false],
  ])('%s', (_name, failure, text, expired) => {
    const onExpired = vi.fn();
    expect(reportFailureText(t, failure, 'fallback', onExpired)).toBe(text);
    expect(onExpired).toHaveBeenCalledTimes(expired ? 1 : 0);
  });
});

describe('reportCreatedLabel', () => {
  it.each<[string | null | undefined, string, string]>([
    ['2025-01-09T08:00:00.000Z', 'en', 'Jan 09, 2025'],
    ['2025-01-09T08:00:00.000Z', 'not a language!', 'Jan 09, 2025'],
    ['  ', 'en', ''],
    ['someday', 'en', ''],
    [null, 'en', ''],
    [undefined, 'en', ''],
  ])('%j in %j', (createdAt, language, label) => {
    expect(reportCreatedLabel(createdAt, language)).toBe(label);
  });
});
