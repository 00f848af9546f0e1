import i18next from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BaziRecordMutationInput } from '../host/types';
import { initI18n } from '../i18n/setup';
import { sampleChart } from './editorFixtures';
import { RecordEditorDialog } from './RecordEditorDialog';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const record = sampleChart({
  bazi: '乙亥己卯戊戌丙辰',
  birthLatitude: null,
  birthLocation: '',
  birthLongitude: null,
  birthTime: '1995-03-08T00:00:00.000Z',
  isUnknownTime: true,
  note: null,
});

describe('the record editor dialog', () => {
  let root: Root;
  let host: HTMLDivElement;
  const onSave = vi.fn<(input: BaziRecordMutationInput) => Promise<boolean>>();
  const onClose = vi.fn();
  const $ = <T extends Element = HTMLElement>(selector: string) => host.querySelector(selector) as T;
  const message = () => $('.record-editor-message').textContent;

  const setValue = (element: HTMLInputElement | HTMLSelectElement, value: string) =>
    act(() => {
      const prototype = Object.getPrototypeOf(element) as object;
      Object.getOwnPropertyDescriptor(prototype, 'value')?.set?.call(element, value);
      element.dispatchEvent(new Event(element instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
    });
  const click = (element: HTMLElement) => act(() => element.click());
  const modeButton = (mode: string) => $(`.record-editor-modes button[data-input-mode=${mode}]`);
  const press = (key: string) => act(() => $('.record-editor-dialog').dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true })));
  const submit = () =>
    act(async () => {
      $<HTMLFormElement>('.record-editor-dialog').requestSubmit();
      await Promise.resolve();
    });
  const open = (mode: 'create' | 'edit') => act(() => root.render(<RecordEditorDialog mode={mode} record={mode === 'edit' ? record : null} onSave={onSave} onClose={onClose} />));

  beforeAll(() => {
    initI18n(i18next, 'en');
  });
  beforeEach(() => {
    host = document.createElement('div');
    document.body.append(host);
    root = createRoot(host);
    onSave.mockReset().mockResolvedValue(true);
    onClose.mockReset();
  });
  afterEach(async () => {
    // The region picker loads lazily: it settles inside act before the root goes.
    await act(async () => {
      await vi.dynamicImportSettled();
    });
    act(() => root.unmount());
    host.remove();
    vi.restoreAllMocks();
  });

  it('closes at once when unchanged and asks first when changed', () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(false);
    open('edit');
    press('Escape');
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(confirm).not.toHaveBeenCalled();
    setValue($('input[name=name]'), 'Lin Qing');
    press('Escape');
    expect(confirm).toHaveBeenCalledWith('Discard unsaved changes?');
    expect(onClose).toHaveBeenCalledTimes(1);
    confirm.mockReturnValue(true);
    click($('.auth-close'));
    expect(onClose).toHaveBeenCalledTimes(2);
  });

  it('keeps the chart text of a renamed record', async () => {
    open('edit');
    setValue($('input[name=name]'), 'Lin Qing');
    await submit();
    expect(onSave.mock.calls[0]?.[0]).toMatchObject({ name: 'Lin Qing', bazi: '乙亥己卯戊戌丙辰', isUnknownTime: true, gender: 'female' });
    expect(onClose).toHaveBeenCalled();
  });

  it('refuses a birth time outside the lunar range and stays on solar input', () => {
    open('create');
    setValue($('input[name=birthLocal]'), '1799-05-01T10:00');
    click(modeButton('lunar'));
    expect(message()).toBe('The lunar date is invalid or outside the supported 1800–2050 range.');
    expect(modeButton('solar').getAttribute('aria-pressed')).toBe('true');
  });

  it('saves a lunar date as its solar wall clock', async () => {
    open('create');
    setValue($('input[name=name]'), 'Lunar');
    setValue($('input[name=birthTimezone]'), 'Asia/Shanghai');
    click(modeButton('lunar'));
    setValue($('select[name=lunarYear]'), '2020');
    setValue($('select[name=lunarMonth]'), '-4');
    setValue($('select[name=lunarDay]'), '10');
    setValue($('input[name=lunarTime]'), '08:15');
    const months = [...host.querySelectorAll('select[name=lunarMonth] option')].map((option) => option.textContent);
    expect(months.slice(3, 6)).toEqual(['Month 4', 'Leap month 4', 'Month 5']);
    await submit();
    expect(onSave.mock.calls[0]?.[0]).toMatchObject({ name: 'Lunar', birthTime: '2020-06-01T00:15:00.000Z', bazi: '' });
  });

  it('needs a chosen candidate in four-pillar input, and a choice clears the unknown hour', async () => {
    open('edit');
    click(modeButton('bazi'));
    const pillars = ['year', 'month', 'day', 'hour'].map((slot) => $<HTMLSelectElement>(`select[name=pillar-${slot}]`).value);
    expect(pillars).toEqual(['乙亥', '己卯', '戊戌', '丙辰']);
    expect($<HTMLInputElement>('input[name=isUnknownTime]').disabled).toBe(true);
    // The record's birth time is one of the candidates, so it stands chosen.
    expect($('.record-editor-candidate[aria-pressed=true]')?.dataset.wallClock).toBe('1995-03-08T08:00');

    setValue($('select[name=pillar-year]'), '丙子');
    expect($<HTMLSelectElement>('select[name=pillar-month]').value).toBe('');
    await submit();
    expect(message()).toBe('Complete the four pillars and choose a matching birth date.');
    expect(onSave).not.toHaveBeenCalled();

    setValue($('select[name=pillar-year]'), '乙亥');
    setValue($('select[name=pillar-month]'), '己卯');
    click($('.record-editor-candidate[data-wall-clock="1995-03-08T08:00"]'));
    await submit();
    expect(onSave.mock.calls[0]?.[0]).toMatchObject({ isUnknownTime: false, birthTime: '1995-03-08T00:00:00.000Z' });
  });

  it('shows the save failure and keeps the form', async () => {
    onSave.mockResolvedValue(false);
    open('edit');
    setValue($('input[name=name]'), 'Lin Qing');
    await submit();
    expect(message()).toBe('Could not save. Check the fields or connection and try again.');
    // The line follows a change of language.
    await act(async () => void (await i18next.changeLanguage('es')));
    expect(message()).toBe(i18next.t('editor.saveFailed', { lng: 'es' }));
    expect(message()).not.toBe('Could not save. Check the fields or connection and try again.');
    await act(async () => void (await i18next.changeLanguage('en')));
    expect(onClose).not.toHaveBeenCalled();
    expect($<HTMLInputElement>('input[name=name]').value).toBe('Lin Qing');
  });

  it('clears daylight saving when true solar time is turned on and asks for a longitude', async () => {
    open('edit');
    click($('input[name=isDST]'));
    click($('input[name=isSolarTime]'));
    expect($<HTMLInputElement>('input[name=isDST]').checked).toBe(false);
    expect($<HTMLInputElement>('input[name=isDST]').disabled).toBe(true);
    await submit();
    expect(message()).toBe('True solar time requires a non-zero birth longitude.');
    setValue($('input[name=birthLongitude]'), '120.1551');
    await submit();
    expect(onSave.mock.calls[0]?.[0]).toMatchObject({ isDST: false, isSolarTime: true, birthLongitude: 120.1551, bazi: '' });
  });
});
