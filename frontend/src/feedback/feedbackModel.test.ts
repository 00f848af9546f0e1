import { describe, expect, it, vi } from 'vitest';
import type { DesktopFeedback, DesktopFeedbackMessage } from '../host/types';
import { afterSent, appendNew, feedbackFailureText, formatFeedbackTime, formProblem, reopenInList, statusKey, type NewTicketForm } from './feedbackModel';

const texts = { sessionExpired: 'expired', sessionChanged: 'changed' };
const form = (over: Partial<NewTicketForm>): NewTicketForm => ({ feedbackType: 'bug', title: 'Title', description: '0123456789', contact: '', ...over });
const ticket = (id: number, status: DesktopFeedback['status']): DesktopFeedback => ({
  id,
  feedbackType: 'bug',
  status,
  title: 't',
  description: 'd',
  contact: null,
  adminReply: null,
  screenshotCount: 0,
  createdAt: '2024-05-01T00:00:00.000Z',
  updatedAt: null,
});
const message = (id: number): DesktopFeedbackMessage => ({ id, senderType: 'user', senderName: null, content: 'x', imageCount: 0, createdAt: '2024-05-01T00:00:00.000Z' });

describe('the new-ticket form', () => {
  it.each([
    ['a good form', form({}), null],
    ['a title of spaces', form({ title: '   ' }), 'feedbackDesktop.formInvalid'],
    ['a title of 256', form({ title: 'x'.repeat(256) }), 'feedbackDesktop.formInvalid'],
    ['nine characters once trimmed', form({ description: '  012345678  ' }), 'feedbackDesktop.formInvalid'],
    ['a description of 10001', form({ description: 'x'.repeat(10001) }), 'feedbackDesktop.formInvalid'],
    ['an address without a dot after the at sign', form({ contact: 'me@example' }), 'feedback:emailInvalid'],
    ['an address with a blank inside', form({ contact: 'm e@example.com' }), 'feedback:emailInvalid'],
    ['an address with spaces around it', form({ contact: ' me@example.com ' }), null],
    ['a blank contact', form({ contact: '   ' }), null],
  ])('%s', (_what, value, problem) => {
    expect(formProblem(value)).toBe(problem);
  });
});

describe('failure texts', () => {
  it.each([
    ['a host code is shown as it is', 'INVALID_FEEDBACK_TEXT', 'INVALID_FEEDBACK_TEXT'],
    ['a server sentence', new Error('太忙了'), '太忙了'],
    ['an empty error', '', 'fallback'],
    ['an object', {}, 'fallback'],
    ['241 code units', 'x'.repeat(241), 'fallback'],
    ['240 code units', 'x'.repeat(240), 'x'.repeat(240)],
    ['a changed session', 'AUTH_SESSION_CHANGED', 'changed'],
  ])('%s', (_what, failure, shown) => {
    const expired = vi.fn();
    expect(feedbackFailureText(failure, 'fallback', texts, expired)).toBe(shown);
    expect(expired).not.toHaveBeenCalled();
  });

  it('an expired session is handed to the frame', () => {
    const expired = vi.fn();
    expect(feedbackFailureText('AUTH_EXPIRED', 'fallback', texts, expired)).toBe('expired');
    expect(expired).toHaveBeenCalledOnce();
  });
});

describe('local changes', () => {
  it('a reply reopens a resolved ticket only', () => {
    expect(reopenInList([ticket(1, 2), ticket(2, 2), ticket(3, 3)], 2).map((item) => item.status)).toEqual([2, 1, 3]);
    expect(reopenInList([ticket(3, 3)], 3)[0]!.status).toBe(3);
  });

  it('a sent message moves the cursor only when no further page waits', () => {
    expect(afterSent([message(1)], 1, false, message(5))).toEqual({ thread: [message(1), message(5)], cursor: 5 });
    expect(afterSent([message(1)], 1, true, message(5)).cursor).toBe(1);
    expect(afterSent([message(5)], 5, false, message(5)).thread).toHaveLength(1);
  });

  it('a further page lists a repeated item once', () => {
    expect(appendNew([message(1), message(2)], [message(2), message(3), message(3)]).map((item) => item.id)).toEqual([1, 2, 3]);
  });

  it('labels and times', () => {
    expect([0, 1, 2, 3].map(statusKey)).toEqual(['feedback:status.pending', 'feedback:status.processing', 'feedback:status.resolved', 'feedback:status.closed']);
    expect(formatFeedbackTime('not a date', 'en')).toBe('not a date');
    expect(formatFeedbackTime('2024-05-01T08:00:00.000Z', 'en')).toMatch(/2024/);
  });
});
