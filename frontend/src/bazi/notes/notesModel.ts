// The prediction notes' rules, free of React: which chart a record's notes
// belong to, the scopes of the selected luck path, the path filter, merging
// pages, and the inputs the editor form turns into.
import { mergeById } from '../../shared/mergeById';
import type { ChartRecord } from '../engine';
import type { FortuneContext, FortunePeriodLevel } from '../canvasTypes';
import type {
  BaziPredictionNoteCreateInput,
  BaziPredictionNoteUpdateInput,
  DesktopBaziPredictionNote,
  PredictionJudgment,
} from '../../host/types';

export type NoteScope = 'original' | FortunePeriodLevel;
export type NoteFilter = 'current' | 'all';

/** Luck levels from the top of the path down. */
export const NOTE_LEVELS: readonly FortunePeriodLevel[] = ['dayun', 'liunian', 'liuyue', 'liuri'];
export const NOTES_PAGE_SIZE = 20;
export const NOTE_TEXT_MAX = 4000;
export const JUDGMENTS: readonly PredictionJudgment[] = [1, 0, -1];

/** The chart id of the record's notes; none for a record the service does not hold. */
export function noteChartId(record: Pick<ChartRecord, 'isDefault' | 'serverId'>, recordSource: string): number | null {
  if (recordSource !== 'server') return null;
  if (record.isDefault) return 0;
  const id = record.serverId;
  return typeof id === 'number' && Number.isSafeInteger(id) && id > 0 ? id : null;
}

export interface ScopeEntry {
  scope: NoteScope;
  startDate: string;
  endDate: string;
  ganZhi: string | null;
}

const pad = (value: number) => String(value).padStart(2, '0');

/** Today's local calendar date, YYYY-MM-DD. */
export function localDateKey(now: Date = new Date()): string {
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** "original" with today's date, then the selected periods of the path. */
export function scopeList(context: FortuneContext | null | undefined, today: string): ScopeEntry[] {
  const entries: ScopeEntry[] = [{ scope: 'original', startDate: today, endDate: today, ganZhi: null }];
  for (const period of context?.periods ?? []) {
    entries.push({ scope: period.level, startDate: period.startDate, endDate: period.endDate, ganZhi: period.ganZhi });
  }
  return entries;
}

type NotePairs = Pick<DesktopBaziPredictionNote, FortunePeriodLevel>;

/** Whether a note belongs to the selected path: each of its pairs is empty or the path's pair. */
export function notePassesPath(note: NotePairs, context: FortuneContext | null | undefined): boolean {
  const periods = context?.periods ?? [];
  return NOTE_LEVELS.every((level) => {
    const pair = note[level];
    if (pair === null || pair === '') return true;
    return periods.some((period) => period.level === level && period.ganZhi === pair);
  });
}

export function filterNotes(
  notes: readonly DesktopBaziPredictionNote[],
  filter: NoteFilter,
  context: FortuneContext | null | undefined,
): DesktopBaziPredictionNote[] {
  return filter === 'all' ? [...notes] : notes.filter((note) => notePassesPath(note, context));
}

/** Known ids are replaced in place; the others follow in the page's order. */
export function mergeNotes(current: readonly DesktopBaziPredictionNote[], page: readonly DesktopBaziPredictionNote[]): DesktopBaziPredictionNote[] {
  return mergeById(current, page, (note) => note.id);
}

/** A saved note goes first; its older copy leaves. */
export function putFirst(notes: readonly DesktopBaziPredictionNote[], saved: DesktopBaziPredictionNote): DesktopBaziPredictionNote[] {
  return [saved, ...notes.filter((note) => note.id !== saved.id)];
}

/** A note's non-empty pairs from the top of the path down. */
export function notePairs(note: NotePairs): string[] {
  return NOTE_LEVELS.map((level) => note[level]).filter((pair): pair is string => typeof pair === 'string' && pair !== '');
}

/** The pairs of the path from its top down to `scope`; none for "original". */
export function pairsToScope(context: FortuneContext | null | undefined, scope: NoteScope): Partial<Record<FortunePeriodLevel, string>> {
  const depth = scope === 'original' ? -1 : NOTE_LEVELS.indexOf(scope);
  const pairs: Partial<Record<FortunePeriodLevel, string>> = {};
  for (const period of context?.periods ?? []) {
    if (NOTE_LEVELS.indexOf(period.level) <= depth) pairs[period.level] = period.ganZhi;
  }
  return pairs;
}

/** The deepest level a note is pinned to, else "original". */
export function deepestScope(note: NotePairs): NoteScope {
  for (const level of [...NOTE_LEVELS].reverse()) {
    const pair = note[level];
    if (pair !== null && pair !== '') return level;
  }
  return 'original';
}

export function noteDates(note: Pick<DesktopBaziPredictionNote, 'startDate' | 'endDate'>): string {
  return note.startDate === note.endDate ? note.startDate : `${note.startDate} — ${note.endDate}`;
}

export interface NoteForm {
  scope: NoteScope;
  startDate: string;
  endDate: string;
  predictionContent: string;
  predictionJudgment: PredictionJudgment;
  feedbackContent: string;
  feedbackJudgment: PredictionJudgment;
  /** The note being edited, else none. */
  editing: DesktopBaziPredictionNote | null;
}

/** A new note's form: the deepest selected level (or the natal chart) with its dates. */
export function newNoteForm(scopes: readonly ScopeEntry[]): NoteForm {
  const last = scopes[scopes.length - 1] ?? { scope: 'original' as const, startDate: '', endDate: '' };
  return {
    scope: last.scope,
    startDate: last.startDate,
    endDate: last.endDate,
    predictionContent: '',
    predictionJudgment: 0,
    feedbackContent: '',
    feedbackJudgment: 0,
    editing: null,
  };
}

export function editNoteForm(note: DesktopBaziPredictionNote): NoteForm {
  return {
    scope: deepestScope(note),
    startDate: note.startDate,
    endDate: note.endDate,
    predictionContent: note.predictionContent,
    predictionJudgment: note.predictionJudgment,
    feedbackContent: note.feedbackContent ?? '',
    feedbackJudgment: note.feedbackJudgment ?? 0,
    editing: note,
  };
}

export type NoteSave =
  | { refusal: 'notesDesktop.contentRequired' | 'notesDesktop.invalidDates' }
  | { kind: 'update'; id: number; input: BaziPredictionNoteUpdateInput }
  | { kind: 'create'; input: BaziPredictionNoteCreateInput };

/** What saving the form sends, or the message that refuses it. */
export function noteSaveOf(form: NoteForm, chartId: number, context: FortuneContext | null | undefined): NoteSave {
  const predictionContent = form.predictionContent.trim();
  if (predictionContent === '') return { refusal: 'notesDesktop.contentRequired' };
  if (form.startDate > form.endDate) return { refusal: 'notesDesktop.invalidDates' };
  const feedback = form.feedbackContent.trim();
  const feedbackFields = feedback === '' ? {} : { feedbackContent: feedback, feedbackJudgment: form.feedbackJudgment };
  if (form.editing) {
    return {
      kind: 'update',
      id: form.editing.id,
      input: { ...feedbackFields, predictionContent, predictionJudgment: form.predictionJudgment },
    };
  }
  const pairs = pairsToScope(context, form.scope);
  return {
    kind: 'create',
    input: {
      baziId: chartId,
      ...(pairs.dayun ? { dayun: pairs.dayun } : {}),
      endDate: form.endDate,
      ...feedbackFields,
      ...(pairs.liunian ? { liunian: pairs.liunian } : {}),
      ...(pairs.liuri ? { liuri: pairs.liuri } : {}),
      ...(pairs.liuyue ? { liuyue: pairs.liuyue } : {}),
      predictionContent,
      predictionJudgment: form.predictionJudgment,
      startDate: form.startDate,
    },
  };
}

// ---- reading the host's replies ------------------------------------------------------

const isObject = (value: unknown): value is Record<string, unknown> => typeof value === 'object' && value !== null && !Array.isArray(value);
const textOrNull = (value: unknown) => (typeof value === 'string' ? value : null);
const judgment = (value: unknown): PredictionJudgment | null => (value === 1 || value === 0 || value === -1 ? value : null);

/** One note of a reply, or null when it is not one. */
export function readNote(value: unknown): DesktopBaziPredictionNote | null {
  if (!isObject(value)) return null;
  const { id, baziId, startDate, endDate } = value;
  if (typeof id !== 'number' || !Number.isSafeInteger(id) || typeof baziId !== 'number' || typeof startDate !== 'string' || typeof endDate !== 'string') {
    return null;
  }
  const feedbackContent = textOrNull(value.feedbackContent);
  return {
    baziId,
    createdAt: textOrNull(value.createdAt),
    dayun: textOrNull(value.dayun),
    endDate,
    feedbackContent,
    feedbackJudgment: feedbackContent === null ? null : (judgment(value.feedbackJudgment) ?? 0),
    id,
    liunian: textOrNull(value.liunian),
    liuri: textOrNull(value.liuri),
    liuyue: textOrNull(value.liuyue),
    predictionContent: textOrNull(value.predictionContent) ?? '',
    predictionJudgment: judgment(value.predictionJudgment) ?? 0,
    startDate,
    updatedAt: textOrNull(value.updatedAt),
  };
}

export interface NotePage {
  items: DesktopBaziPredictionNote[];
  hasMore: boolean;
  lastId: number | null;
}

/** A list reply, or null when it is not one; items that are not notes are skipped. */
export function readNotePage(reply: unknown): NotePage | null {
  if (!isObject(reply) || !Array.isArray(reply.items)) return null;
  const items = reply.items.map(readNote).filter((note): note is DesktopBaziPredictionNote => note !== null);
  const lastId = typeof reply.lastId === 'number' && Number.isSafeInteger(reply.lastId) && reply.lastId >= 1 ? reply.lastId : null;
  return { items, hasMore: reply.hasMore === true, lastId };
}
