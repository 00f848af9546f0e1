// The contact change form: a failed check is drawn in the language shown.
import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { sendAccountBindingCode } from '../host/commands';
import { initI18n } from '../i18n/setup';
import { readProfile, type AccountProfile } from './accountModel';
import type { AccountTabProps } from './accountShared';
import { SecurityTab } from './SecurityTab';

vi.mock('../host/commands', () => ({
  cancelAccountClosure: vi.fn(),
  closeAccount: vi.fn(),
  openLegalDocument: vi.fn(),
  sendAccountBindingCode: vi.fn(),
  updateAccountBinding: vi.fn(),
}));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});

let container: HTMLDivElement;
let root: Root;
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

const profile = readProfile({ email: 'me@example.com', phone: '13800000000', nickname: 'Me' }) as AccountProfile;

async function render() {
  const props: AccountTabProps = {
    profile,
    language: 'en',
    replaceProfile: vi.fn(),
    setBanner: vi.fn(),
    failureText: (_failure, key) => i18n.t(key),
    dateText: (value) => value ?? '',
    runtime: {} as AccountTabProps['runtime'],
    onNotify: vi.fn(),
    onSignOut: vi.fn(),
  };
  await act(async () => {
    root.render(
      <I18nextProvider i18n={i18n}>
        <SecurityTab {...props} />
      </I18nextProvider>,
    );
  });
}

const click = (selector: string) => act(async () => container.querySelector<HTMLElement>(selector)!.click());
const errorLine = () => container.querySelector('.account-binding-error')?.textContent ?? null;

describe('the contact change form', () => {
  it.each([
    ['email', 'common:signin.invalidEmail'],
    ['phone', 'account.binding.unchanged'],
  ])('draws the failed check of the %s form in the language shown after a switch', async (method, key) => {
    await render();
    await click(`[data-method=${method}] button`);
    if (method === 'email') {
      const input = container.querySelector<HTMLInputElement>('input[name=destination]')!;
      await act(async () => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, 'not-an-address');
        input.dispatchEvent(new Event('input', { bubbles: true }));
      });
    }
    await click('.account-send-code');
    expect(errorLine()).toBe(i18n.t(key));
    await act(async () => void (await i18n.changeLanguage('es')));
    expect(errorLine()).toBe(i18n.t(key, { lng: 'es' }));
    expect(errorLine()).not.toBe(i18n.t(key, { lng: 'en' }));
    expect(sendAccountBindingCode).not.toHaveBeenCalled();
  });
});
