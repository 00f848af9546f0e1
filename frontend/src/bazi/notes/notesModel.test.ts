import { describe, expect, it } from 'vitest';
import type { FortuneContext } from '../canvasTypes';
import { sampleNote } from './testNotes';
import {
  editNoteForm,
  filterNotes,
  localDateKey,
  mergeNotes,
  newNoteForm,
  noteChartId,
  noteDates,
  noteSaveOf,
  putFirst,
  readNotePage,
  scopeList,
} from './notesModel';

const note = sampleNote;


const period = (level: 'dayun' | 'liunian' | 'liuyue' | 'liuri', ganZhi: string, startDate: string, endDate: string) => ({
  level,
  ganZhi,
  label: ganZhi,
  startDate,
  endDate,
  dateTime: `${startDate} 00:00:00`,
});

const context: FortuneContext = {
  recordId: 'rec-7',
  periods: [period('dayun', '甲子', '2020-01-01', '2029-12-31'), period('liunian', '乙巳', '2025-01-01', '2025-12-31'), period('liuyue', '戊寅', '2025-02-03', '2025-03-04')],
};

describe('the chart of the notes', () => {
  it.each([
    ['the own record', { isDefault: true, serverId: null }, 'server', 0],
    ['a saved record', { isDefault: false, serverId: 7 }, 'server', 7],
    ['a record without a server id', { isDefault: false, serverId: null }, 'server', null],
    ['a record with id 0', { isDefault: false, serverId: 0 }, 'server', null],
    ['a sample chart', { isDefault: true, serverId: 7 }, 'demo', null],
  ])('%s', (_case, record, source, id) => {
    expect(noteChartId(record, source)).toBe(id);
  });
});

describe('the path filter', () => {
  const natal = note(1);
  const onPath = note(2, { dayun: '甲子', liunian: '乙巳' });
  const otherYear = note(3, { dayun: '甲子', liunian: '丙午' });
  const month = note(4, { dayun: '甲子', liunian: '乙巳', liuyue: '戊寅' });
  const day = note(5, { dayun: '甲子', liunian: '乙巳', liuyue: '戊寅', liuri: '辛亥' });
  const all = [natal, onPath, otherYear, month, day];

  it('keeps the notes of the selected path and the natal ones under "current"', () => {
    expect(filterNotes(all, 'current', context).map((n) => n.id)).toEqual([1, 2, 4]);
  });

  it('shows every loaded note under "all"', () => {
    expect(filterNotes(all, 'all', context).map((n) => n.id)).toEqual([1, 2, 3, 4, 5]);
  });

  it('keeps only natal notes without a path', () => {
    expect(filterNotes(all, 'current', null).map((n) => n.id)).toEqual([1]);
  });
});

describe('pages and saved notes', () => {
  it('replaces a repeated note in place and appends new ones', () => {
    const merged = mergeNotes([note(9), note(8)], [note(8, { predictionContent: 'changed' }), note(7)]);
    expect(merged.map((n) => [n.id, n.predictionContent])).toEqual([
      [9, 'note 9'],
      [8, 'changed'],
      [7, 'note 7'],
    ]);
  });

  it('puts a saved note first without its older copy', () => {
    expect(putFirst([note(9), note(8), note(7)], note(8)).map((n) => n.id)).toEqual([8, 9, 7]);
  });

  it('reads a list reply, skipping items that are no notes', () => {
    expect(readNotePage({ hasMore: true, items: [note(3), { id: 'x' }, null], lastId: 3, limit: 20, total: 9 })).toEqual({
      items: [note(3)],
      hasMore: true,
      lastId: 3,
    });
    expect(readNotePage({ items: null })).toBeNull();
  });

  it('writes one date or a range', () => {
    expect(noteDates({ startDate: '2025-02-03', endDate: '2025-02-03' })).toBe('2025-02-03');
    expect(noteDates({ startDate: '2025-01-01', endDate: '2025-12-31' })).toBe('2025-01-01 — 2025-12-31');
  });
});

describe('the note editor', () => {
  const today = '2026-12-18';
  const scopes = scopeList(context, today);

  it('opens a new note on the deepest selected level, or the natal chart with today', () => {
    expect(newNoteForm(scopes)).toMatchObject({ scope: 'liuyue', startDate: '2025-02-03', endDate: '2025-03-04', predictionJudgment: 0, feedbackJudgment: 0 });
    expect(newNoteForm(scopeList(null, today))).toMatchObject({ scope: 'original', startDate: today, endDate: today });
    expect(localDateKey(new Date(2026, 0, 5, 23, 59))).toBe('2026-01-05');
  });

  it('opens an edited note on its deepest pair, a missing feedback judgment read as 0', () => {
    expect(editNoteForm(note(4, { dayun: '甲子', liunian: '乙巳', feedbackContent: 'x', feedbackJudgment: null }))).toMatchObject({
      scope: 'liunian',
      feedbackContent: 'x',
      feedbackJudgment: 0,
    });
    expect(editNoteForm(note(1)).scope).toBe('original');
  });

  it('pins the pairs down to the chosen level, none for the natal chart', () => {
    const year = { ...newNoteForm(scopes), scope: 'liunian' as const, startDate: '2025-01-01', endDate: '2025-12-31', predictionContent: ' 升职 ', predictionJudgment: 1 as const };
    expect(noteSaveOf(year, 7, context)).toEqual({
      kind: 'create',
      input: { baziId: 7, dayun: '甲子', endDate: '2025-12-31', liunian: '乙巳', predictionContent: '升职', predictionJudgment: 1, startDate: '2025-01-01' },
    });
    const natal = { ...newNoteForm(scopeList(context, today)), scope: 'original' as const, startDate: today, endDate: today, predictionContent: 'x' };
    expect(noteSaveOf(natal, 0, context)).toEqual({
      kind: 'create',
      input: { baziId: 0, endDate: today, predictionContent: 'x', predictionJudgment: 0, startDate: today },
    });
  });

  it('sends feedback only when it holds text, and updates only texts and judgments', () => {
    const form = { ...editNoteForm(note(4, { dayun: '甲子' })), predictionContent: 'new', feedbackContent: '   ', feedbackJudgment: -1 as const };
    expect(noteSaveOf(form, 7, context)).toEqual({ kind: 'update', id: 4, input: { predictionContent: 'new', predictionJudgment: 0 } });
    expect(noteSaveOf({ ...form, feedbackContent: ' came true ' }, 7, context)).toEqual({
      kind: 'update',
      id: 4,
      input: { feedbackContent: 'came true', feedbackJudgment: -1, predictionContent: 'new', predictionJudgment: 0 },
    });
  });

  it.each([
    ['a blank prediction', { predictionContent: '  \n ' }, 'notesDesktop.contentRequired'],
    ['a start after the end', { predictionContent: 'x', startDate: '2025-05-02', endDate: '2025-05-01' }, 'notesDesktop.invalidDates'],
  ])('refuses %s', (_case, change, refusal) => {
    expect(noteSaveOf({ ...newNoteForm(scopes), ...change }, 7, context)).toEqual({ refusal });
  });
});
