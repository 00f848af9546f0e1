import { describe, expect, it, vi } from 'vitest';
import type { DesktopNotification } from '../host/types';
import {
  badgeText,
  canonicalReportType,
  countFilterRead,
  countOneRead,
  countsFromReply,
  emptyCounts,
  failureText,
  formatMessageTime,
  markFilterRead,
  markItemRead,
  mergeLoadedItems,
  notificationTarget,
  REPORT_TYPES,
  searchItems,
} from './messageModel';

function item(category: DesktopNotification['category'], id: number, createdAt: string, extra: Partial<DesktopNotification> = {}): DesktopNotification {
  return {
    actionKind: 'none',
    actionRefId: null,
    actionRefType: null,
    category,
    content: '',
    createdAt,
    eventKey: '',
    id: String(id),
    isRead: false,
    readAt: null,
    title: '',
    uuid: `${category}:${id}`,
    ...extra,
  };
}

describe('badges and counts', () => {
  it.each([
    [0, null],
    [-3, null],
    [1, '1'],
    [99, '99'],
    [100, '99+'],
    [120, '99+'],
  ])('%d shows %s', (count, text) => {
    expect(badgeText(count)).toBe(text);
  });

  it('reads the host counts defensively', () => {
    expect(countsFromReply({ byCategory: { comment: 3, feedback: 4, like: 2, system: 1 }, total: 10 })).toEqual({
      byCategory: { comment: 3, feedback: 4, like: 2, system: 1 },
      total: 10,
    });
    expect(countsFromReply(undefined)).toEqual(emptyCounts());
    expect(countsFromReply({ byCategory: { like: -1, system: Number.NaN } as never, total: 'x' as never })).toEqual(emptyCounts());
  });

  it('one read lowers its category and the total, never below 0; mark-all clears the filter', () => {
    const counts = { byCategory: { comment: 0, feedback: 4, like: 2, system: 1 }, total: 7 };
    expect(countOneRead(counts, 'like')).toEqual({ byCategory: { comment: 0, feedback: 4, like: 1, system: 1 }, total: 6 });
    expect(countOneRead(counts, 'comment')).toEqual({ byCategory: { comment: 0, feedback: 4, like: 2, system: 1 }, total: 6 });
    expect(countOneRead(emptyCounts(), 'system')).toEqual(emptyCounts());
    expect(countFilterRead(counts, 'feedback')).toEqual({ byCategory: { comment: 0, feedback: 0, like: 2, system: 1 }, total: 3 });
    expect(countFilterRead(counts, 'all')).toEqual(emptyCounts());
    expect(countFilterRead({ byCategory: { comment: 0, feedback: 9, like: 0, system: 0 }, total: 2 }, 'feedback').total).toBe(0);
  });
});

describe('report targets', () => {
  it('holds the 27 texts of the host table', () => {
    expect(Object.keys(REPORT_TYPES)).toHaveLength(27);
    expect(canonicalReportType(' Bazi_Dayun ')).toBe('dayun_analysis');
    expect(canonicalReportType('LIUYAO')).toBe('najia_liuyao');
    expect(canonicalReportType('heyuan')).toBe('hehun');
    for (const refused of ['', 'bazi', 'toString', '__proto__', '\u212Aline', null, 42]) expect(canonicalReportType(refused)).toBeNull();
  });

  it('opens a report, a feedback ticket or nothing', () => {
    const t = '2024-05-01T00:00:00.000Z';
    expect(notificationTarget(item('system', 1, t, { actionKind: 'report', actionRefId: 42, actionRefType: 'liunian_analysis' }))).toEqual({
      kind: 'report',
      id: 42,
      reportType: 'liunian_analysis',
    });
    expect(notificationTarget(item('feedback', 7, t, { actionKind: 'feedback', actionRefId: 7 }))).toEqual({ kind: 'feedback', id: 7 });
    expect(notificationTarget(item('system', 1, t, { actionKind: 'report', actionRefId: 42, actionRefType: 'unknown' }))).toBeNull();
    expect(notificationTarget(item('system', 1, t, { actionKind: 'report', actionRefId: null, actionRefType: 'kline' }))).toBeNull();
    expect(notificationTarget(item('like', 1, t))).toBeNull();
  });
});

describe('joining pages', () => {
  it('keeps one copy per uuid, the newer one, newest first then by numeric id', () => {
    const loaded = [item('system', 9, '2024-05-03T00:00:00.000Z'), item('like', 10, '2024-05-02T00:00:00.000Z', { content: 'old' })];
    const incoming = [
      item('like', 10, '2024-05-02T00:00:00.000Z', { content: 'new' }),
      item('comment', 100, '2024-05-02T00:00:00.000Z'),
      item('comment', 8, '2024-05-04T00:00:00.000Z'),
    ];
    const joined = mergeLoadedItems(loaded, incoming);
    expect(joined.map((i) => i.uuid)).toEqual(['comment:8', 'system:9', 'comment:100', 'like:10']);
    expect(joined.find((i) => i.uuid === 'like:10')?.content).toBe('new');
    expect(mergeLoadedItems(joined, incoming)).toEqual(joined);
  });
});

describe('the local search', () => {
  const items = [
    item('system', 1, 't', { title: 'Report READY', content: '' }),
    item('like', 2, 't', { content: '赞了你的评论' }),
    item('comment', 3, 't', { eventKey: 'evt-42' }),
  ];
  it.each([
    ['', ['system:1', 'like:2', 'comment:3']],
    ['   ', ['system:1', 'like:2', 'comment:3']],
    [' ready ', ['system:1']],
    ['评论', ['like:2']],
    ['EVT-42', ['comment:3']],
    ['nothing', []],
  ])('%j finds %j', (search, uuids) => {
    expect(searchItems(items, search, 'en').map((i) => i.uuid)).toEqual(uuids);
  });
});

describe('read marks', () => {
  const items = [item('system', 1, 't'), item('like', 2, 't'), item('like', 3, 't', { isRead: true, readAt: 'then' })];
  it('marks one item, or removes it from an unread-only list', () => {
    expect(markItemRead(items, 'like:2', false, 'now').find((i) => i.uuid === 'like:2')).toMatchObject({ isRead: true, readAt: 'now' });
    expect(markItemRead(items, 'like:2', true, 'now').map((i) => i.uuid)).toEqual(['system:1', 'like:3']);
  });
  it('marks every unread item of the filter and leaves read times alone', () => {
    const likes = markFilterRead(items, 'like', 'now');
    expect(likes.map((i) => [i.uuid, i.isRead, i.readAt])).toEqual([
      ['system:1', false, null],
      ['like:2', true, 'now'],
      ['like:3', true, 'then'],
    ]);
    expect(markFilterRead(items, 'all', 'now').every((i) => i.isRead)).toBe(true);
  });
});

describe('the wording of a failure', () => {
  const texts = { sessionExpired: 'expired', sessionChanged: 'changed' };
  it.each([
    ['NOTIFICATIONS_LOAD_FAILED', 'fallback'],
    ['INVALID_NOTIFICATION_CURSOR', 'fallback'],
    ['E2', 'fallback'],
    ['', 'fallback'],
    [{ code: 1 }, 'fallback'],
    ['x'.repeat(241), 'fallback'],
    ['x'.repeat(240), 'x'.repeat(240)],
    ['服务暂不可用', '服务暂不可用'],
    [new Error('Network down'), 'Network down'],
    ['Not_a_code', 'Not_a_code'],
    ['AUTH_SESSION_CHANGED', 'changed'],
    ['AUTH_SESSION_CHANGED: again', 'changed'],
  ])('%j shows %j', (failure, shown) => {
    const expired = vi.fn();
    expect(failureText(failure, 'fallback', texts, expired)).toBe(shown);
    expect(expired).not.toHaveBeenCalled();
  });

  it.each(['AUTH_EXPIRED', 'AUTH_EXPIRED: gone', 'AUTH_REQUIRED'])('%s ends the session', (failure) => {
    const expired = vi.fn();
    expect(failureText(failure, 'fallback', texts, expired)).toBe('expired');
    expect(expired).toHaveBeenCalledOnce();
  });
});

describe('times', () => {
  it('shows a medium date and short time, or the text as it came', () => {
    expect(formatMessageTime('2024-05-01T08:09:10.000Z', 'en')).toBe(
      new Intl.DateTimeFormat('en', { dateStyle: 'medium', timeStyle: 'short' }).format(Date.parse('2024-05-01T08:09:10.000Z')),
    );
    expect(formatMessageTime('not a time', 'en')).toBe('not a time');
    expect(formatMessageTime(null, 'en')).toBe('');
  });
});
