// The palm and face reading rules: statuses, note, filters, elapsed time,
// the error rule, the local debit and the progress polling schedule.
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { DesktopBiometricProgress } from '../../host/types';
import { debitToolCredits } from '../toolCredits';
import {
  biometricFailure,
  biometricListQuery,
  biometricStatusName,
  cleanNote,
  dayBoundary,
  elapsedSeconds,
  formatElapsed,
  MAX_PROGRESS_POLLS,
  mergeBiometric,
  NO_BIOMETRIC_FILTERS,
  passesBiometricFilters,
  remainingSeconds,
  startProgressPolling,
  type BiometricRecord,
} from './biometricModel';

const record = (fields: Partial<BiometricRecord> = {}): BiometricRecord => ({
  baziId: null,
  baziSnapshot: null,
  createdAt: '2026-03-10T08:00:00.000Z',
  endTime: null,
  estimatedEndTime: null,
  hasImage: true,
  id: 5,
  imageDeletedAt: null,
  language: null,
  startTime: null,
  status: 0,
  updatedAt: null,
  userMessage: null,
  ...fields,
});

describe('statuses, note and time', () => {
  it('names every status', () => {
    const cases: [number, string][] = [
      [3, 'archived'],
      [2, 'completed'],
      [1, 'processing'],
      [-1, 'failed'],
      [-2, 'cancelled'],
      [0, 'pending'],
      [7, 'pending'],
    ];
    for (const [status, name] of cases) expect(biometricStatusName(status)).toBe(name);
  });

  it('cleans the note onto one line of at most 500 units', () => {
    expect(cleanNote('  career\n\n and   love\t ')).toBe('career and love');
    expect(cleanNote(' \n ')).toBe('');
    expect(cleanNote('字'.repeat(600))).toHaveLength(500);
  });

  it('shows elapsed time in minutes and seconds', () => {
    const start = '2026-03-10T08:00:00.000Z';
    expect(formatElapsed(elapsedSeconds(start, '2026-03-10T08:01:15.000Z', 0))).toBe('1m 15s');
    expect(formatElapsed(elapsedSeconds(start, '2026-03-10T08:00:42.900Z', 0))).toBe('42s');
    expect(formatElapsed(elapsedSeconds(start, '2026-03-10T08:03:00.000Z', 0))).toBe('3m');
    expect(formatElapsed(elapsedSeconds(start, null, Date.parse(start) + 5_000))).toBe('5s');
    for (const [from, to] of [[null, null], ['soon', null], [start, '2026-03-10T07:00:00.000Z']] as const) {
      expect(formatElapsed(elapsedSeconds(from, to, Date.parse(start)))).toBe('—');
    }
    expect(remainingSeconds(8)).toBe(110);
    expect(remainingSeconds(95)).toBe(15);
  });
});

describe('history filters', () => {
  it('sends the status as text and local-day boundaries as UTC timestamps', () => {
    const start = dayBoundary('2026-03-01', false);
    const end = dayBoundary('2026-03-31', true);
    expect(start).toBe(new Date(2026, 2, 1, 0, 0, 0, 0).toISOString());
    expect(end).toBe(new Date(2026, 2, 31, 23, 59, 59, 999).toISOString());
    expect(dayBoundary('2026-02-30', false)).toBeNull();
    expect(dayBoundary('', true)).toBeNull();
    expect(biometricListQuery('palmistry', { status: 3, query: 'x', startDate: '2026-03-01', endDate: '2026-03-31' }, 40)).toEqual({
      module: 'palmistry',
      limit: 24,
      lastId: 40,
      status: '3',
      startDate: start,
      endDate: end,
    });
    expect(biometricListQuery('physiognomy', NO_BIOMETRIC_FILTERS, null)).toEqual({ module: 'physiognomy', limit: 24 });
  });

  it('applies the same filters and the search text to loaded records', () => {
    const filters = { ...NO_BIOMETRIC_FILTERS };
    const linked = record({ id: 31, baziSnapshot: { bazi: '甲子乙丑丙寅丁卯', birthTime: null, birthTimezone: null, gender: null, name: 'Lin' }, userMessage: 'Career focus' });
    expect(passesBiometricFilters(linked, { ...filters, status: 3 }, 'palmistry')).toBe(false);
    expect(passesBiometricFilters(linked, { ...filters, status: 0 }, 'palmistry')).toBe(true);
    for (const query of ['lin', '丙寅', 'CAREER', '31', 'palm']) expect(passesBiometricFilters(linked, { ...filters, query }, 'palmistry'), query).toBe(true);
    expect(passesBiometricFilters(linked, { ...filters, query: 'face' }, 'palmistry')).toBe(false);
    expect(passesBiometricFilters(linked, { ...filters, startDate: '2026-03-11' }, 'palmistry')).toBe(false);
    expect(passesBiometricFilters(record({ createdAt: 'unknown' }), { ...filters, startDate: '2026-03-11' }, 'palmistry')).toBe(true);
  });

  it('merges a record by id, largest first', () => {
    const merged = mergeBiometric([record({ id: 9 }), record({ id: 4 })], record({ id: 4, status: 2 }));
    expect(merged.map((item) => [item.id, item.status])).toEqual([
      [9, 0],
      [4, 2],
    ]);
    expect(mergeBiometric(merged, record({ id: 12 })).map((item) => item.id)).toEqual([12, 9, 4]);
  });
});

describe('the error rule and the debit', () => {
  it('gives the photo codes their own texts and a server sentence as it came', () => {
    const cases: [unknown, unknown][] = [
      [new Error('AUTH_EXPIRED'), { kind: 'expired' }],
      [new Error('AUTH_REQUIRED: signed out'), { kind: 'expired' }],
      [new Error('AUTH_SESSION_CHANGED'), { kind: 'changed' }],
      [new Error('BIOMETRIC_IMAGE_INVALID_SIZE'), { kind: 'key', key: 'lingji.biometric.imageTooLarge' }],
      [new Error('BIOMETRIC_IMAGE_INVALID_TYPE'), { kind: 'key', key: 'lingji.biometric.invalidImage' }],
      [new Error('BIOMETRIC_IMAGE_READ_FAILED'), { kind: 'key', key: 'biometric:upload.failed' }],
      [new Error('照片太模糊'), { kind: 'text', text: '照片太模糊' }],
      [undefined, { kind: 'key', key: 'biometric:upload.failed' }],
    ];
    for (const [failure, outcome] of cases) expect(biometricFailure(failure, 'biometric:upload.failed'), String(failure)).toEqual(outcome);
  });

  it('takes the price from the extra balance first', () => {
    expect(debitToolCredits({ extraAccount: 100, account: 500 }, 300, 'extraAccount')).toMatchObject({ extraAccount: 0, account: 300 });
  });
});

describe('progress polling', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  const answer = (status: number): DesktopBiometricProgress => ({ endTime: null, estimatedEndTime: null, progress: 40, recordId: 5, startTime: null, status });

  it('polls 90 times on the 1.2 s then 4 s pace, then loads the record once', async () => {
    vi.useFakeTimers();
    const poll = vi.fn(() => Promise.resolve(answer(1)));
    const onFinal = vi.fn();
    startProgressPolling({ poll, onAnswer: () => undefined, onFinal, onSessionEnd: () => undefined });
    await vi.advanceTimersByTimeAsync(1_199);
    expect(poll).toHaveBeenCalledTimes(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(poll).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(4_000 * (MAX_PROGRESS_POLLS - 1));
    expect(poll).toHaveBeenCalledTimes(MAX_PROGRESS_POLLS);
    expect(onFinal).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(poll).toHaveBeenCalledTimes(MAX_PROGRESS_POLLS);
    expect(onFinal).toHaveBeenCalledTimes(1);
  });

  it('keeps the pace after a failed poll and stops on a final status or a session end', async () => {
    vi.useFakeTimers();
    const replies = [Promise.reject(new Error('NETWORK')), Promise.resolve(answer(1)), Promise.resolve(answer(2))];
    replies[0]?.catch(() => undefined);
    const poll = vi.fn(() => replies.shift() ?? Promise.resolve(answer(1)));
    const onAnswer = vi.fn();
    const onFinal = vi.fn();
    startProgressPolling({ poll, onAnswer, onFinal, onSessionEnd: () => undefined });
    await vi.advanceTimersByTimeAsync(1_200);
    expect(poll).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(4_000);
    expect(poll).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(4_000);
    expect(poll).toHaveBeenCalledTimes(3);
    expect(onAnswer).toHaveBeenCalledTimes(2);
    expect(onFinal).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(20_000);
    expect(poll).toHaveBeenCalledTimes(3);

    const ended = vi.fn();
    const stop = startProgressPolling({ poll: () => Promise.reject(new Error('AUTH_EXPIRED')), onAnswer, onFinal, onSessionEnd: ended });
    await vi.advanceTimersByTimeAsync(30_000);
    expect(ended).toHaveBeenCalledTimes(1);
    stop();
  });
});
