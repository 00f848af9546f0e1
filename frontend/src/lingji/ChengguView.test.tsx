// The bone-weight view's guest form: a failed check follows a change of language.
import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, expect, it, vi } from 'vitest';
import { initI18n } from '../i18n/setup';
import ChengguView from './ChengguView';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
let container: HTMLDivElement;
let root: Root;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});
beforeEach(() => {
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});
afterEach(async () => {
  act(() => root.unmount());
  container.remove();
  await act(async () => void (await i18n.changeLanguage('en')));
});

it('draws the refused birth date in the language shown after a switch', async () => {
  await act(async () => {
    root.render(
      <I18nextProvider i18n={i18n}>
        <ChengguView hasSession={false} onBack={vi.fn()} records={[]} recordSource="empty" selectedRecord={null} />
      </I18nextProvider>,
    );
  });
  await act(async () => container.querySelector<HTMLButtonElement>('.chenggu-calculate')!.click());
  const line = () => container.querySelector('.tool-field-error')?.textContent;
  expect(line()).toBe(i18n.t('lingji.chenggu.invalidDate'));
  await act(async () => void (await i18n.changeLanguage('es')));
  expect(line()).toBe(i18n.t('lingji.chenggu.invalidDate', { lng: 'es' }));
  expect(line()).not.toBe(i18n.t('lingji.chenggu.invalidDate', { lng: 'en' }));
});
