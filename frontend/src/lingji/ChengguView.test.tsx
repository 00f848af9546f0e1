// The bone-weight view's guest form: a failed check follows a change of language.
import { act } from 'react';
import { expect, it, vi } from 'vitest';
import { i18nTestRoot } from '../shared/testI18nRoot';
import ChengguView from './ChengguView';

const view = i18nTestRoot();

it('draws the refused birth date in the language shown after a switch', async () => {
  await view.render(<ChengguView hasSession={false} onBack={vi.fn()} records={[]} recordSource="empty" selectedRecord={null} />);
  await act(async () => view.container.querySelector<HTMLButtonElement>('.chenggu-calculate')!.click());
  const line = () => view.container.querySelector('.tool-field-error')?.textContent;
  expect(line()).toBe(view.i18n.t('lingji.chenggu.invalidDate'));
  await view.switchLanguage('es');
  expect(line()).toBe(view.i18n.t('lingji.chenggu.invalidDate', { lng: 'es' }));
  expect(line()).not.toBe(view.i18n.t('lingji.chenggu.invalidDate', { lng: 'en' }));
});
