import i18next from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { createBaziPredictionNote, deleteBaziPredictionNote, listBaziPredictionNotes, updateBaziPredictionNote } from '../../host/commands';
import { initI18n } from '../../i18n/setup';
import type { DesktopBaziPredictionNote } from '../../host/types';
import type { FortuneContext } from '../canvasTypes';
import { sampleNote } from './testNotes';
import { BaziPredictionNotes, type BaziPredictionNotesProps } from './BaziPredictionNotes';

const note = sampleNote;

vi.mock('../../host/commands', () => ({
  createBaziPredictionNote: vi.fn(),
  deleteBaziPredictionNote: vi.fn(),
  listBaziPredictionNotes: vi.fn(),
  updateBaziPredictionNote: vi.fn(),
}));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const page = (items: DesktopBaziPredictionNote[], hasMore = false, lastId: number | null = items.at(-1)?.id ?? null) => ({ hasMore, items, lastId, limit: 20, total: items.length });
const context: FortuneContext = {
  recordId: 'rec-7',
  periods: [
    { level: 'dayun', ganZhi: '甲子', label: '甲子', startDate: '2020-01-01', endDate: '2029-12-31', dateTime: '2020-01-01 00:00:00' },
    { level: 'liunian', ganZhi: '乙巳', label: '乙巳', startDate: '2025-01-01', endDate: '2025-12-31', dateTime: '2025-01-01 00:00:00' },
  ],
};

describe('the prediction notes panel', () => {
  let root: Root;
  let host: HTMLDivElement;
  const onRequireAuth = vi.fn();
  const onSessionExpired = vi.fn();
  const $ = <T extends Element = HTMLElement>(selector: string) => host.querySelector(selector) as T;
  const ids = () => [...host.querySelectorAll<HTMLElement>('.prediction-note')].map((item) => Number(item.dataset.noteId));
  const settle = () =>
    act(async () => {
      for (let i = 0; i < 5; i++) await Promise.resolve();
    });
  const click = (element: HTMLElement) => act(() => element.click());
  const button = (text: string) => [...host.querySelectorAll('button')].find((entry) => entry.textContent?.trim() === text) as HTMLButtonElement;
  const type = (element: HTMLTextAreaElement, value: string) =>
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')?.set?.call(element, value);
      element.dispatchEvent(new Event('input', { bubbles: true }));
    });
  const submit = async () => {
    await act(async () => $<HTMLFormElement>('.prediction-note-editor').requestSubmit());
    await settle();
  };

  const props = (extra: Partial<BaziPredictionNotesProps> = {}): BaziPredictionNotesProps => ({
    record: { isDefault: false, serverId: 7 },
    recordSource: 'server',
    fortuneContext: context,
    hasSession: true,
    onRequireAuth,
    onSessionExpired,
    ...extra,
  });
  const render = async (extra: Partial<BaziPredictionNotesProps> = {}) => {
    act(() => root.render(<BaziPredictionNotes {...props(extra)} />));
    await settle();
  };

  beforeAll(() => {
    initI18n(i18next, 'en');
  });
  beforeEach(async () => {
    await i18next.changeLanguage('en');
    host = document.createElement('div');
    document.body.append(host);
    root = createRoot(host);
    for (const mock of [listBaziPredictionNotes, createBaziPredictionNote, updateBaziPredictionNote, deleteBaziPredictionNote]) vi.mocked(mock).mockReset();
    onRequireAuth.mockReset();
    onSessionExpired.mockReset();
    vi.mocked(listBaziPredictionNotes).mockResolvedValue(page([note(9, { dayun: '甲子', liunian: '丙午' }), note(8, { dayun: '甲子', liunian: '乙巳' }), note(7)], true));
  });
  afterEach(() => {
    act(() => root.unmount());
    host.remove();
    vi.restoreAllMocks();
  });

  it('lists the own record with chart id 0 and filters to the selected path', async () => {
    await render({ record: { isDefault: true, serverId: null } });
    expect(listBaziPredictionNotes).toHaveBeenCalledWith({ baziId: 0, limit: 20, locale: 'en' });
    expect(ids()).toEqual([8, 7]);
    expect(host.querySelector('.prediction-notes-more')).toBeNull();
    click($('[data-filter=all]'));
    expect(ids()).toEqual([9, 8, 7]);
    expect($('.prediction-note[data-note-id="8"] .prediction-note-path').textContent).toBe('甲子 → 乙巳');
    expect($('.prediction-note[data-note-id="7"] .prediction-note-path').textContent).toBe('Natal chart');
  });

  it.each([
    ['signed out', { hasSession: false }, 'signed-out'],
    ['a sample chart', { recordSource: 'demo' }, 'unsaved'],
    ['a record the service has not numbered', { record: { isDefault: false, serverId: null } }, 'unsaved'],
  ])('makes no call when %s', async (_case, extra, state) => {
    await render(extra);
    expect(listBaziPredictionNotes).not.toHaveBeenCalled();
    expect($('.prediction-notes').dataset.state).toBe(state);
  });

  it('drops a page that answers after the language changed', async () => {
    let answerEnglish: (value: unknown) => void = () => undefined;
    vi.mocked(listBaziPredictionNotes)
      .mockImplementationOnce(() => new Promise((resolve) => (answerEnglish = resolve)) as never)
      .mockResolvedValueOnce(page([note(5, { predictionContent: '日本語' })]));
    await render();
    await act(async () => {
      await i18next.changeLanguage('ja');
    });
    await settle();
    answerEnglish(page([note(1, { predictionContent: 'stale' })]));
    await settle();
    expect(vi.mocked(listBaziPredictionNotes).mock.calls.map(([args]) => args.locale)).toEqual(['en', 'ja']);
    expect(ids()).toEqual([5]);
  });

  it('merges the next page by id and offers it only under "all"', async () => {
    await render();
    click($('[data-filter=all]'));
    vi.mocked(listBaziPredictionNotes).mockResolvedValueOnce(page([note(7, { predictionContent: 'again' }), note(6)], false));
    click($('.prediction-notes-more'));
    await settle();
    expect(listBaziPredictionNotes).toHaveBeenLastCalledWith({ baziId: 7, lastId: 7, limit: 20, locale: 'en' });
    expect(ids()).toEqual([9, 8, 7, 6]);
    expect($('.prediction-note[data-note-id="7"] .prediction-note-content').textContent).toContain('again');
    expect(host.querySelector('.prediction-notes-more')).toBeNull();
  });

  it('adds a note for the selected year and puts it first', async () => {
    vi.mocked(createBaziPredictionNote).mockResolvedValue(note(10, { dayun: '甲子', liunian: '乙巳', predictionContent: '升职' }));
    await render();
    click(button('Add note'));
    expect($('.prediction-note-editor .prediction-note-path').textContent).toBe('甲子 → 乙巳');
    type($('textarea[name=predictionContent]'), '   ');
    await submit();
    expect($('.prediction-notes-message').textContent).toBe('Enter the prediction record first.');
    type($('textarea[name=predictionContent]'), ' 升职 ');
    type($('textarea[name=feedbackContent]'), '  ');
    await submit();
    expect(createBaziPredictionNote).toHaveBeenCalledWith({
      input: { baziId: 7, dayun: '甲子', endDate: '2025-12-31', liunian: '乙巳', predictionContent: '升职', predictionJudgment: 0, startDate: '2025-01-01' },
      locale: 'en',
    });
    expect(ids()).toEqual([10, 8, 7]);
  });

  it('keeps the editor open when a save fails and hands a lost session over without a message', async () => {
    vi.mocked(updateBaziPredictionNote).mockRejectedValueOnce('PREDICTION_NOTE_UPDATE_FAILED').mockRejectedValueOnce('AUTH_EXPIRED');
    await render();
    click($('.prediction-note[data-note-id="8"] [data-action=edit]'));
    expect($<HTMLInputElement>('input[name=startDate]').disabled).toBe(true);
    type($('textarea[name=predictionContent]'), 'edited');
    await submit();
    expect($('.prediction-notes-message').textContent).toBe('Could not save the note. Try again.');
    expect($<HTMLTextAreaElement>('textarea[name=predictionContent]').value).toBe('edited');
    await submit();
    expect(onSessionExpired).toHaveBeenCalledTimes(1);
    expect($('.prediction-notes-message')).toBeNull();
  });

  it('keeps a failed delete in place and shows its message in the language shown now', async () => {
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    vi.mocked(deleteBaziPredictionNote).mockRejectedValueOnce('PREDICTION_NOTE_DELETE_FAILED');
    await render();
    click($('.prediction-note[data-note-id="8"] [data-action=delete]'));
    await settle();
    expect(ids()).toEqual([8, 7]);
    expect($('.prediction-notes-message').textContent).toBe('Could not delete the note. Try again.');
    await act(async () => {
      await i18next.changeLanguage('zh-Hans');
    });
    await settle();
    expect($('.prediction-notes-message').textContent).toBe(i18next.t('notesDesktop.deleteFailed', { lng: 'zh-Hans' }));
    expect($('.prediction-notes-message').textContent).toMatch(/[\u4e00-\u9fff]/);
  });

  it('deletes after asking, and shows the retry view when the first page fails', async () => {
    vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    vi.mocked(deleteBaziPredictionNote).mockResolvedValue(undefined);
    await render();
    click($('.prediction-note[data-note-id="8"] [data-action=delete]'));
    await settle();
    expect(deleteBaziPredictionNote).not.toHaveBeenCalled();
    click($('.prediction-note[data-note-id="8"] [data-action=delete]'));
    await settle();
    expect(deleteBaziPredictionNote).toHaveBeenCalledWith({ id: 8, locale: 'en' });
    expect(ids()).toEqual([7]);

    vi.mocked(listBaziPredictionNotes).mockRejectedValueOnce('PREDICTION_NOTES_NETWORK_ERROR');
    await render({ record: { isDefault: false, serverId: 8 } });
    expect($('.prediction-notes').dataset.state).toBe('error');
    click(button('Try again'));
    await settle();
    expect($('.prediction-notes').dataset.state).toBe('ready');
  });
});
