// The contact change form: a failed check is drawn in the language shown.
import { act } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { sendAccountBindingCode } from '../host/commands';
import { i18nTestRoot } from '../shared/testI18nRoot';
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

const view = i18nTestRoot();
const profile = readProfile({ email: 'me@example.com', phone: '13800000000', nickname: 'Me' }) as AccountProfile;

async function render() {
  const props: AccountTabProps = {
    profile,
    language: 'en',
    replaceProfile: vi.fn(),
    setBanner: vi.fn(),
    failureText: (_failure, key) => view.i18n.t(key),
    dateText: (value) => value ?? '',
    runtime: {} as AccountTabProps['runtime'],
    onNotify: vi.fn(),
    onSignOut: vi.fn(),
  };
  await view.render(<SecurityTab {...props} />);
}

const click = (selector: string) => act(async () => view.container.querySelector<HTMLElement>(selector)!.click());
const errorLine = () => view.container.querySelector('.account-binding-error')?.textContent ?? null;

describe('the contact change form', () => {
  it.each([
    ['email', 'common:signin.invalidEmail'],
    ['phone', 'account.binding.unchanged'],
  ])('draws the failed check of the %s form in the language shown after a switch', async (method, key) => {
    await render();
    await click(`[data-method=${method}] button`);
    if (method === 'email') {
      const input = view.container.querySelector<HTMLInputElement>('input[name=destination]')!;
      await act(async () => {
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(input, 'not-an-address');
        input.dispatchEvent(new Event('input', { bubbles: true }));
      });
    }
    await click('.account-send-code');
    expect(errorLine()).toBe(view.i18n.t(key));
    await view.switchLanguage('es');
    expect(errorLine()).toBe(view.i18n.t(key, { lng: 'es' }));
    expect(errorLine()).not.toBe(view.i18n.t(key, { lng: 'en' }));
    expect(sendAccountBindingCode).not.toHaveBeenCalled();
  });
});
