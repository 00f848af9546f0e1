import { describe, expect, it, vi } from 'vitest';
import { noonDate } from './dateKeys';
import { addCustomTag, canSaveNote, defaultEventDate, fromLocalInputValue, noteErrorText, readNotes, toLocalInputValue, togglePresetTag } from './notes';

const t = (key: string) => `t:${key}`;

describe('note error text', () => {
  it.each([
    ['AUTH_EXPIRED', 't:record.sessionExpired', true],
    ['AUTH_REQUIRED: gone', 't:record.sessionExpired', true],
    ['AUTH_SESSION_CHANGED', 't:record.sessionChanged', false],
    ['CALENDAR_NOTE_FAILED', 'CALENDAR_NOTE_FAILED', false],
    ['', 'fallback', false],
    ['x'.repeat(241), 'fallback', false],
    ['x'.repeat(240), 'x'.repeat(240), false],
  ])('%j reads %j', (message, text, expired) => {
    const onExpired = vi.fn();
    expect(noteErrorText(message, 'fallback', t, onExpired)).toBe(text);
    expect(onExpired).toHaveBeenCalledTimes(expired ? 1 : 0);
  });

  it('replaces an object without a message', () => {
    expect(noteErrorText({}, 'fallback', t, () => undefined)).toBe('fallback');
    expect(noteErrorText(new Error('boom'), 'fallback', t, () => undefined)).toBe('boom');
  });
});

describe('note editor rules', () => {
  it('starts a new note now on today and at midnight on another day', () => {
    const now = new Date(2026, 1, 17, 9, 41, 33, 250);
    expect(defaultEventDate(noonDate(2026, 1, 17), now)).toBe(new Date(2026, 1, 17, 9, 41, 0, 0).toISOString());
    expect(defaultEventDate(noonDate(2026, 1, 20), now)).toBe(new Date(2026, 1, 20, 0, 0, 0, 0).toISOString());
  });

  it('round-trips the local date-time field', () => {
    const iso = new Date(2026, 1, 17, 9, 5).toISOString();
    expect(toLocalInputValue(iso)).toBe('2026-02-17T09:05');
    expect(fromLocalInputValue('2026-02-17T09:05')).toBe(iso);
    expect(toLocalInputValue('not a date')).toBe('');
    expect(fromLocalInputValue('2026-02-30T09:05')).toBeNull();
    expect(fromLocalInputValue('')).toBeNull();
  });

  it.each([
    [{ title: 'A', content: 'B', localDate: '2026-02-17T09:05' }, false, true],
    [{ title: ' ', content: 'B', localDate: '2026-02-17T09:05' }, false, false],
    [{ title: 'A', content: '  ', localDate: '2026-02-17T09:05' }, false, false],
    [{ title: 'A', content: 'B', localDate: '' }, false, false],
    [{ title: 'A', content: 'B', localDate: '2026-02-17T09:05' }, true, false],
    [{ title: '字'.repeat(50), content: 'B', localDate: '2026-02-17T09:05' }, false, true],
    [{ title: '字'.repeat(51), content: 'B', localDate: '2026-02-17T09:05' }, false, false],
    [{ title: 'A', content: '😀'.repeat(300), localDate: '2026-02-17T09:05' }, false, true],
    [{ title: 'A', content: 'x'.repeat(301), localDate: '2026-02-17T09:05' }, false, false],
  ])('save enabled for %j while saving=%s: %s', (form, saving, enabled) => {
    expect(canSaveNote(form, saving)).toBe(enabled);
  });

  it('adds and removes tags up to twelve', () => {
    const eleven = Array.from({ length: 11 }, (_, index) => `t${index}`);
    const twelve = togglePresetTag(eleven, '爱情');
    expect(twelve).toHaveLength(12);
    expect(togglePresetTag(twelve, '事业')).toEqual(twelve);
    expect(togglePresetTag(twelve, '爱情')).toEqual(eleven);
    expect(addCustomTag(twelve, 'new')).toEqual(twelve);
    expect(addCustomTag([], '  walk  ')).toEqual(['walk']);
    expect(addCustomTag(['walk'], 'walk')).toEqual(['walk']);
    expect(addCustomTag([], ' ')).toEqual([]);
    expect(addCustomTag([], 'x'.repeat(33))).toEqual([]);
  });

  it('keeps only well-formed notes', () => {
    const note = { content: 'c', createdAt: null, eventDate: '2026-02-17T01:00:00.000Z', fortune: '', score: 50, tags: [], title: 't', updatedAt: null, uuid: 'u1' };
    expect(readNotes([note, { uuid: 'u2' }, null])).toEqual([note]);
    expect(readNotes(undefined)).toEqual([]);
  });
});
