import { afterEach, describe, expect, it, vi } from 'vitest';
import { articleDate } from '../academy/academyModel';
import { dateText, formatAmount } from '../account/accountModel';
import { formatRecordUpdated } from '../bazi/records';
import { formatFullDate, formatDrawTime } from '../divination/drawTime';
import { formatCastTime } from '../divination/workshop';
import { formatFeedbackTime } from '../feedback/feedbackModel';
import { formatToolTime } from '../lingji/recordRules';
import { formatMessageTime } from '../messages/messageModel';
import { reportCreatedLabel } from '../reports/chartReportCycle';
import { formatArchiveDate } from '../reports/reportArchiveList';

afterEach(() => vi.restoreAllMocks());

// The lists and views format a date per row and per render: none of them may
// make a formatter each time (each is a large native object in the web view).
describe('the views format with shared formatters', () => {
  const iso = '2026-03-04T05:06:07.000Z';
  it.each<[string, () => unknown]>([
    ['the daily draw date', () => formatFullDate(new Date(iso), 'en')],
    ['the daily draw time', () => formatDrawTime(new Date(iso), 'zh-Hans')],
    ['a casting time', () => formatCastTime(iso, 'en')],
    ['an academy article date', () => articleDate(iso, 'es')],
    ['a message time', () => formatMessageTime(iso, 'en')],
    ['a report archive date', () => formatArchiveDate(iso, 'th')],
    ['a chart report date', () => reportCreatedLabel(iso, 'ko')],
    ['a tool record time', () => formatToolTime(iso, 'en')],
    ['a feedback time', () => formatFeedbackTime(iso, 'ja')],
    ['an account date', () => dateText(iso, 'en')],
    ['an account amount', () => formatAmount(1234.5, 'en')],
    ['a record card time', () => formatRecordUpdated(iso, 'en', Date.parse(iso) + 5 * 60_000)],
  ])('%s', (_name, format) => {
    const first = format();
    const dates = vi.spyOn(Intl, 'DateTimeFormat');
    const numbers = vi.spyOn(Intl, 'NumberFormat');
    const relative = vi.spyOn(Intl, 'RelativeTimeFormat');
    for (let i = 0; i < 20; i++) expect(format()).toBe(first);
    expect(dates.mock.calls.length + numbers.mock.calls.length + relative.mock.calls.length).toBe(0);
  });
});
