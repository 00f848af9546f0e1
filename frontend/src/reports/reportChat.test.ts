import { describe, expect, it, vi } from 'vitest';
import type { DesktopReportChatQuota } from '../host/types';
import { usePrintShortcut as sharedPrintShortcut } from '../shared/usePrintShortcut';
import {
  REPORT_CHAT_BATCH_SIZES,
  canAuthorizeReportChatBatch,
  reportChatErrorText,
  reportChatQuotaState,
  reportChatResetWait,
  usePrintShortcut,
  type ReportChatQuotaState,
} from './reportChat';

function quota(fields: Partial<DesktopReportChatQuota> = {}): DesktopReportChatQuota {
  return {
    authorizedRemaining: 0,
    authorizedTotal: 0,
    balance: 0,
    basePrice: 3,
    creditSpent: null,
    freeLimit: 3,
    freeRemaining: 0,
    freeUsed: 3,
    hardCapRemaining: 50,
    memberLevel: 0,
    paidUsed: 0,
    resetAt: null,
    ...fields,
  };
}

describe('the quota state', () => {
  it.each<[string, DesktopReportChatQuota | null | undefined, ReportChatQuotaState]>([
    ['no quota', null, 'unavailable'],
    ['undefined', undefined, 'unavailable'],
    ['the cap wins over free messages', quota({ hardCapRemaining: 0, freeRemaining: 3 }), 'hard-cap'],
    ['a negative cap', quota({ hardCapRemaining: -1, authorizedRemaining: 5 }), 'hard-cap'],
    ['free before authorised', quota({ freeRemaining: 2, authorizedRemaining: 5 }), 'free'],
    ['authorised', quota({ authorizedRemaining: 5 }), 'authorized'],
    ['authorised even without balance', quota({ authorizedRemaining: 1, balance: 0 }), 'authorized'],
    ['2.5 does not pay 3', quota({ balance: 2.5, basePrice: 3 }), 'insufficient'],
    ['exactly one message', quota({ balance: 3, basePrice: 3 }), 'needs-authorization'],
    ['paid messages ahead', quota({ balance: 30, basePrice: 3, hardCapRemaining: 8 }), 'needs-authorization'],
  ])('%s', (_name, value, state) => {
    expect(reportChatQuotaState(value)).toBe(state);
  });
});

describe('the batch rule', () => {
  it('offers 1, 10 and 30 in this order', () => {
    expect(REPORT_CHAT_BATCH_SIZES).toEqual([1, 10, 30]);
  });

  it.each<[string, DesktopReportChatQuota | null, Record<number, boolean>]>([
    // The cap of 8 leaves only the single message.
    ['balance 30, price 3, cap 8', quota({ balance: 30, basePrice: 3, hardCapRemaining: 8 }), { 1: true, 10: false, 30: false }],
    // The balance pays for 20 messages: 30 is refused.
    ['balance 60, price 3, cap 50', quota({ balance: 60, basePrice: 3, hardCapRemaining: 50 }), { 1: true, 10: true, 30: false }],
    ['balance 90, price 3, cap 30', quota({ balance: 90, basePrice: 3, hardCapRemaining: 30 }), { 1: true, 10: true, 30: true }],
    ['balance 2.5, price 3', quota({ balance: 2.5, basePrice: 3 }), { 1: false, 10: false, 30: false }],
    ['cap 0', quota({ balance: 1000, hardCapRemaining: 0 }), { 1: false, 10: false, 30: false }],
    ['free messages cost nothing extra', quota({ balance: 0, basePrice: 0 }), { 1: true, 10: true, 30: true }],
    ['no quota', null, { 1: false, 10: false, 30: false }],
  ])('%s', (_name, value, allowed) => {
    for (const size of REPORT_CHAT_BATCH_SIZES) expect(canAuthorizeReportChatBatch(value, size), `batch ${size}`).toBe(allowed[size]);
  });

  it('refuses any other size', () => {
    const rich = quota({ balance: 1e6, hardCapRemaining: 1e6 });
    for (const size of [0, 2, 5, 20, 31, -1, 1.5, Number.NaN]) expect(canAuthorizeReportChatBatch(rich, size), String(size)).toBe(false);
  });

  it('preselects 10 where the rule allows it, else 1', () => {
    const preselect = (value: DesktopReportChatQuota) => (canAuthorizeReportChatBatch(value, 10) ? 10 : 1);
    expect(preselect(quota({ balance: 30, basePrice: 3, hardCapRemaining: 8 }))).toBe(1);
    expect(preselect(quota({ balance: 60, basePrice: 3, hardCapRemaining: 50 }))).toBe(10);
  });
});

describe('the error text', () => {
  const texts = { sessionExpired: 'expired', sessionChanged: 'changed' };

  it.each<[string, unknown, string]>([
    ['a code as text', 'REPORT_CHAT_MESSAGES_NETWORK_ERROR', 'REPORT_CHAT_MESSAGES_NETWORK_ERROR'],
    ['an Error', new Error('额度不足'), '额度不足'],
    ['240 characters', 'x'.repeat(240), 'x'.repeat(240)],
    ['241 characters', 'x'.repeat(241), 'fallback'],
    ['an object', { code: 1 }, 'fallback'],
    ['the text of an object', '[object Object]', 'fallback'],
    ['empty', '', 'fallback'],
    ['an empty Error', new Error(''), 'fallback'],
    ['nothing', undefined, 'fallback'],
    ['null', null, 'fallback'],
    ['session changed', 'AUTH_SESSION_CHANGED', 'changed'],
    ['session changed with a detail', new Error('AUTH_SESSION_CHANGED: revision 4'), 'changed'],
    ['a longer code is not the code', 'AUTH_SESSION_CHANGED_LATER', 'AUTH_SESSION_CHANGED_LATER'],
  ])('%s', (_name, error, shown) => {
    const expired = vi.fn();
    expect(reportChatErrorText(error, 'fallback', texts, expired)).toBe(shown);
    expect(expired).not.toHaveBeenCalled();
  });

  it('tells the view when the session expired', () => {
    const expired = vi.fn();
    expect(reportChatErrorText(new Error('AUTH_EXPIRED'), 'fallback', texts, expired)).toBe('expired');
    expect(reportChatErrorText('AUTH_EXPIRED:401', 'fallback', texts, expired)).toBe('expired');
    expect(expired).toHaveBeenCalledTimes(2);
  });

  it('counts UTF-16 code units', () => {
    // 120 characters outside the basic plane are 240 code units.
    expect(reportChatErrorText('𝄞'.repeat(120), 'fallback', texts)).toBe('𝄞'.repeat(120));
    expect(reportChatErrorText(`${'𝄞'.repeat(120)}x`, 'fallback', texts)).toBe('fallback');
  });
});

it('hands out the shared print shortcut', () => {
  expect(usePrintShortcut).toBe(sharedPrintShortcut);
});

describe('the wait until the free allowance resets', () => {
  const NOW = Date.parse('2026-12-18T10:00:00Z');
  const ahead = (ms: number) => new Date(NOW + ms).toISOString();
  const MINUTE = 60_000;
  it.each<[string, string | null | undefined, ReturnType<typeof reportChatResetWait>]>([
    ['90 minutes ahead', ahead(90 * MINUTE), { value: 2, unit: 'hour' }],
    ['exactly an hour', ahead(60 * MINUTE), { value: 1, unit: 'hour' }],
    ['a second past 59 minutes rounds up to an hour', ahead(59 * MINUTE + 1000), { value: 1, unit: 'hour' }],
    ['59 minutes', ahead(59 * MINUTE), { value: 59, unit: 'minute' }],
    ['a few seconds count as a minute', ahead(5000), { value: 1, unit: 'minute' }],
    ['a day', ahead(24 * 60 * MINUTE), { value: 24, unit: 'hour' }],
    ['now', ahead(0), null],
    ['in the past', ahead(-MINUTE), null],
    ['not a date', 'tomorrow', null],
    ['blank', '  ', null],
    ['null', null, null],
    ['undefined', undefined, null],
  ])('%s', (_name, resetAt, expected) => {
    expect(reportChatResetWait(resetAt, NOW)).toEqual(expected);
  });

  it('reads the date-and-time form with a space as local time', () => {
    const local = new Date(2026, 11, 18, 12, 30, 0).getTime();
    expect(reportChatResetWait('2026-12-18 12:30:00', local - 30 * MINUTE)).toEqual({ value: 30, unit: 'minute' });
  });
});
