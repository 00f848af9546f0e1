import { describe, expect, it } from 'vitest';
import { errorOutcome, formatToolTime, mergePage, passesFilters, sortInsert, statusLabel, generatedStatus, NO_FILTERS, type ToolRecordBase } from './recordRules';

const rec = (id: number, status = 0, createdAt = '2024-05-10T08:00:00.000Z', tag = ''): ToolRecordBase & { tag: string } => ({ id, status, createdAt, tag });

describe('the shared record rules', () => {
  it('keeps the history newest first, a repeated record taking the newer copy', () => {
    const first = [rec(9, 0, undefined, 'a'), rec(7), rec(5)];
    const merged = mergePage(first, [rec(5, 2, undefined, 'b'), rec(4), rec(3)]);
    expect(merged.map((r) => r.id)).toEqual([9, 7, 5, 4, 3]);
    expect(merged.find((r) => r.id === 5)).toMatchObject({ status: 2, tag: 'b' });
    expect(sortInsert(first, rec(8)).map((r) => r.id)).toEqual([9, 8, 7, 5]);
    expect(sortInsert(first, rec(7, 1)).map((r) => [r.id, r.status])).toEqual([[9, 0], [7, 1], [5, 0]]);
  });

  it('applies the error rule: session codes, server sentences, bare codes', () => {
    const cases: [unknown, unknown][] = [
      ['AUTH_EXPIRED', { kind: 'expired' }],
      [new Error('AUTH_REQUIRED'), { kind: 'expired' }],
      ['AUTH_SESSION_CHANGED: retry', { kind: 'changed' }],
      ['HAOMA_SAVE_FAILED', { kind: 'fallback' }],
      ['DESKTOP_HOST_REQUIRED', { kind: 'fallback' }],
      ['余额不足，请充值', { kind: 'text', text: '余额不足，请充值' }],
      ['', { kind: 'fallback' }],
      [{ code: 1 }, { kind: 'fallback' }],
      ['AUTH_EXPIREDX', { kind: 'fallback' }],
    ];
    for (const [failure, outcome] of cases) expect(errorOutcome(failure), String(failure)).toEqual(outcome);
  });

  it('filters by exact status, local day range and search text', () => {
    const at = new Date(2024, 4, 10, 12, 0).toISOString();
    const early = new Date(2024, 4, 10, 0, 0, 0, 0).toISOString();
    const late = new Date(2024, 4, 10, 23, 59, 59, 999).toISOString();
    const cases: [ToolRecordBase, Partial<typeof NO_FILTERS>, string, boolean][] = [
      [rec(1, 2, at), { status: 2 }, '', true],
      [rec(1, 1, at), { status: 2 }, '', false],
      [rec(1, -1, at), { status: -1 }, '', true],
      [rec(1, 0, early), { startDate: '2024-05-10' }, '', true],
      [rec(1, 0, late), { endDate: '2024-05-10' }, '', true],
      [rec(1, 0, late), { endDate: '2024-05-09' }, '', false],
      [rec(1, 0, early), { startDate: '2024-05-11' }, '', false],
      [rec(1, 0, 'not a time'), { startDate: '2030-01-01' }, '', true],
      [rec(1, 0, at), { query: ' Flying ' }, 'I was flying over water', true],
      [rec(1, 0, at), { query: 'sea' }, 'I was flying over water', false],
    ];
    for (const [record, filters, text, passes] of cases) expect(passesFilters(record, { ...NO_FILTERS, ...filters }, text), JSON.stringify(filters)).toBe(passes);
  });

  it('names statuses, reads the generation reply and shows times', () => {
    expect([2, 1, -1, 0, 7].map(statusLabel)).toEqual(['completed', 'generating', 'failed', 'saved', 'saved']);
    expect([2, -1, 0, 'x'].map((s) => generatedStatus(s, false))).toEqual([2, 1, 1, 1]);
    expect(generatedStatus(-1, true)).toBe(-1);
    expect(formatToolTime('2024-05-10T0', 'en')).toBe('2024-05-10 0');
    expect(formatToolTime('2024-05-10T08:30:00.000Z', 'en')).toMatch(/05\/10\/2024/);
  });
});
