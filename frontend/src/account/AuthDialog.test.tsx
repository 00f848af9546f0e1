import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  beginQrLogin,
  cancelQrLogin,
  desktopAuthCapabilities,
  loginWithCode,
  openLegalDocument,
  pollQrLogin,
  sendLoginCode,
} from '../host/commands';
import { isDesktopHost } from '../host/invoke';
import { initI18n } from '../i18n/setup';
import { AuthDialog } from './AuthDialog';
import type { PublicQrLoginSession, QrLoginStatusUpdate } from './authTypes';

vi.mock('../host/commands', () => ({
  beginQrLogin: vi.fn(),
  cancelQrLogin: vi.fn(),
  desktopAuthCapabilities: vi.fn(),
  loginWithCode: vi.fn(),
  openLegalDocument: vi.fn(),
  pollQrLogin: vi.fn(),
  sendLoginCode: vi.fn(),
}));
vi.mock('../host/invoke', () => ({ isDesktopHost: vi.fn() }));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const NOW = Date.parse('2030-01-01T00:00:00Z');

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});

const t = (key: string, options?: Record<string, unknown>) => i18n.t(key, options);
/** A table's expected text: a key of the dialog, or a text shown as it stands. */
const shownText = (keyOrText: string) => (keyOrText.startsWith('auth.') ? t(keyOrText) : keyOrText);

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function qrSession(overrides: Partial<PublicQrLoginSession> = {}): PublicQrLoginSession {
  return {
    expiresAt: new Date(NOW + 300_000).toISOString(),
    pollIntervalMs: 1500,
    qrPayload: 'https://example.test/qr/abcdefghijklmnopqrstuvwxyz',
    sessionId: 'session-0123456789abcdefghij',
    ...overrides,
  };
}

const update = (status: string, signedIn = false, displayName: string | null = null): QrLoginStatusUpdate => ({
  displayName,
  expiresAt: new Date(NOW + 300_000).toISOString(),
  signedIn,
  status,
});

let container: HTMLDivElement;
let root: Root;
let mounted = false;
const onClose = vi.fn<() => void>();
const onSignedIn = vi.fn<(name: string | null) => void>();

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
  vi.mocked(isDesktopHost).mockReset().mockReturnValue(true);
  vi.mocked(desktopAuthCapabilities).mockReset().mockResolvedValue({ desktopQrLogin: true });
  vi.mocked(beginQrLogin).mockReset().mockResolvedValue(qrSession());
  vi.mocked(pollQrLogin).mockReset().mockResolvedValue(update('pending'));
  vi.mocked(cancelQrLogin).mockReset().mockResolvedValue(undefined);
  vi.mocked(sendLoginCode).mockReset().mockResolvedValue({ cooldownSeconds: 60 });
  vi.mocked(loginWithCode).mockReset().mockResolvedValue({ displayName: 'Ming', signedIn: true });
  vi.mocked(openLegalDocument).mockReset().mockResolvedValue(undefined);
  onClose.mockReset();
  onSignedIn.mockReset();
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(async () => {
  if (mounted) unmount();
  container.remove();
  document.body.replaceChildren();
  await act(() => i18n.changeLanguage('en'));
  vi.useRealTimers();
});

async function open() {
  await act(async () => {
    root.render(
      <I18nextProvider i18n={i18n}>
        <AuthDialog onClose={onClose} onSignedIn={onSignedIn} />
      </I18nextProvider>,
    );
  });
  mounted = true;
}

function unmount() {
  act(() => root.unmount());
  mounted = false;
}

/** Lets fake time pass and every answer that is due arrive. */
const advance = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const settle = () => advance(0);

const $ = <E extends HTMLElement = HTMLElement>(selector: string) => document.querySelector<E>(selector);
const text = (selector: string) => $(selector)?.textContent ?? null;
const button = (label: string) => [...document.querySelectorAll('button')].find((candidate) => candidate.textContent?.trim() === label);
const phase = () => $('.auth-qr')?.dataset.phase;
const sendButton = () => $<HTMLButtonElement>('.auth-send');
const submitButton = () => $<HTMLButtonElement>('.auth-submit');
const status = () => text('.auth-form-status');

async function click(element: Element | null | undefined) {
  if (!(element instanceof HTMLElement)) throw new Error('nothing to click');
  await act(async () => element.click());
}

function type(selector: string, value: string) {
  const input = $<HTMLInputElement>(selector);
  if (!input) throw new Error(`no field ${selector}`);
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')?.set;
  act(() => {
    setValue?.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  return input.value;
}

async function submit() {
  await act(async () => {
    $('form.auth-form')?.dispatchEvent(new Event('submit', { bubbles: true, cancelable: true }));
  });
}

const chooseTab = (name: 'qr' | 'email' | 'phone') => click($(`.auth-tab[data-tab=${name}]`));

async function fillPhoneForm({ consent = true } = {}) {
  type('input[name=destination]', '13800138000');
  type('input[name=code]', '123456');
  if (consent) await click($('#auth-consent-phone'));
}

function press(key: string, init: KeyboardEventInit = {}) {
  const target = document.activeElement ?? document.body;
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

describe('the code form', () => {
  it('opens on the phone tab with consent unticked and nothing sent', async () => {
    await open();
    expect($('.auth-tab[aria-pressed=true]')?.dataset.tab).toBe('phone');
    expect($<HTMLInputElement>('#auth-consent-phone')?.checked).toBe(false);
    expect(sendButton()?.disabled).toBe(true);
    expect(submitButton()?.disabled).toBe(true);
    expect(text('#auth-dialog-title')).toBe(t('auth.method.phone'));
    expect($('[role=dialog]')?.getAttribute('aria-describedby')).toBe('auth-dialog-detail');
    expect(text('#auth-dialog-detail')).toBe(t('auth.form.phoneAutoRegister'));
    expect(desktopAuthCapabilities).not.toHaveBeenCalled();
  });

  it.each([
    ['digits with spaces', '138 0013 8000', '13800138000', true],
    ['a plus sign and dashes, longer than the field', '+86 138-0013-8000', '8613800138000', true],
    ['letters among eight digits', 'abc12345678', '12345678', false],
    ['nine digits', '123456789', '123456789', true],
    ['sixteen digits, cut to fifteen', '1234567890123456', '123456789012345', true],
  ])('keeps the digits of a phone number typed as %s', async (_case, typed, kept, sendable) => {
    await open();
    expect(type('input[name=destination]', typed)).toBe(kept);
    expect(sendButton()?.disabled).toBe(!sendable);
  });

  it.each([
    ['five digits', '12345', '12345', false],
    ['six digits', '123456', '123456', true],
    ['twelve digits pasted with spaces', '12 34 56 78 90 12', '123456789', true],
    ['letters among the digits', '12a3b4c', '1234', false],
  ])('keeps a code typed as %s to its first nine digits', async (_case, typed, kept, submittable) => {
    await open();
    type('input[name=destination]', '13800138000');
    expect(type('input[name=code]', typed)).toBe(kept);
    expect(submitButton()?.disabled).toBe(!submittable);
  });

  it('asks for consent before signing in, and ticking the box clears the request', async () => {
    await open();
    await fillPhoneForm({ consent: false });
    await submit();
    expect(status()).toBe(t('auth.form.agreementRequired'));
    expect(loginWithCode).not.toHaveBeenCalled();

    await click($('#auth-consent-phone'));
    expect(status()).toBe('');
    await submit();
    expect(loginWithCode).toHaveBeenCalledWith({ code: '123456', destination: '13800138000', locale: 'en', method: 'phone' });
    expect(onSignedIn).toHaveBeenCalledWith('Ming');
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(onSignedIn.mock.invocationCallOrder[0]).toBeLessThan(onClose.mock.invocationCallOrder[0] ?? 0);
  });

  it('checks the destination first, then the code, then consent', async () => {
    await open();
    await chooseTab('email');
    type('input[name=destination]', 'name@example');
    await submit();
    expect(status()).toBe(t('auth.form.invalidEmail'));
    type('input[name=destination]', 'name@example.com');
    type('input[name=code]', '12345');
    await submit();
    expect(status()).toBe(t('auth.form.invalidCode'));
    type('input[name=code]', '123456');
    await submit();
    expect(status()).toBe(t('auth.form.agreementRequired'));
    expect(loginWithCode).not.toHaveBeenCalled();
  });

  it('sends the e-mail address trimmed and lower-cased', async () => {
    await open();
    await chooseTab('email');
    type('input[name=destination]', '  Ming.Li@Example.COM ');
    await click(sendButton());
    expect(sendLoginCode).toHaveBeenCalledWith({ destination: 'ming.li@example.com', locale: 'en', method: 'email' });
  });

  it('counts the resend down from 60 seconds to the send label', async () => {
    const dispatch = deferred<unknown>();
    vi.mocked(sendLoginCode).mockReturnValue(dispatch.promise);
    await open();
    type('input[name=destination]', '13800138000');
    await click(sendButton());
    expect(sendButton()?.textContent).toBe(t('auth.form.sending'));
    expect(sendButton()?.disabled).toBe(true);

    await act(async () => dispatch.resolve({ cooldownSeconds: 60 }));
    expect(sendButton()?.textContent).toBe(t('auth.form.resendIn', { count: 60 }));
    expect(status()).toBe(t('auth.form.codeSent'));
    await advance(59_000);
    expect(sendButton()?.textContent).toBe(t('auth.form.resendIn', { count: 1 }));
    expect(sendButton()?.disabled).toBe(true);
    await click(sendButton());
    expect(sendLoginCode).toHaveBeenCalledTimes(1);

    await advance(1000);
    expect(sendButton()?.textContent).toBe(t('auth.form.sendCode'));
    expect(sendButton()?.disabled).toBe(false);
    await click(sendButton());
    expect(sendLoginCode).toHaveBeenCalledTimes(2);
  });

  describe('shows one message for a failure', () => {
    const cases: Array<[string, unknown, string]> = [
      ['a code the dialog knows', 'CODE_DISPATCH_IN_PROGRESS', 'auth.form.alreadySending'],
      ['a network failure as an error object', new Error('LOGIN_NETWORK_ERROR'), 'auth.form.networkError'],
      ['a host code it does not know, verbatim', 'LOGIN_FAILED', 'LOGIN_FAILED'],
      ['an unknown method code, verbatim', 'INVALID_LOGIN_METHOD', 'INVALID_LOGIN_METHOD'],
      ['a known code with a detail, verbatim', 'INVALID_PHONE: 8 digits', 'INVALID_PHONE: 8 digits'],
      ['server markup, as text', '<b>busy</b>', '<b>busy</b>'],
      ['a number, as its text', 429, '429'],
      ['an object whose text is server text', { toString: () => 'quota reached' }, 'quota reached'],
    ];

    it.each(cases)('when sending: %s', async (_case, failure, shown) => {
      vi.mocked(sendLoginCode).mockRejectedValue(failure);
      await open();
      type('input[name=destination]', '13800138000');
      await click(sendButton());
      expect($('[role=alert]')?.textContent).toBe(shownText(shown));
      expect($('[role=alert] b')).toBeNull();
      expect(sendButton()?.disabled).toBe(false);
    });

    it.each(cases)('when signing in: %s', async (_case, failure, shown) => {
      vi.mocked(loginWithCode).mockRejectedValue(failure);
      await open();
      await fillPhoneForm();
      await submit();
      expect($('[role=alert]')?.textContent).toBe(shownText(shown));
      expect(onSignedIn).not.toHaveBeenCalled();
      expect(submitButton()?.textContent).toBe(t('auth.form.signIn'));
    });

    // Only a failure with no text at all takes the fallback; any other text is shown as it came.
    it.each<[string, string, unknown, string]>([
      ['sending', 'an empty text', '', 'auth.form.sendFailed'],
      ['signing in', 'an empty text', '', 'auth.form.loginFailed'],
      ['signing in', 'no text', undefined, 'auth.form.loginFailed'],
      ['sending', 'white space', ' \n\t', ' \n\t'],
      ['signing in', 'an error of spaces', new Error('  '), '  '],
    ])('when %s fails with %s', async (operation, _case, failure, shown) => {
      vi.mocked(sendLoginCode).mockRejectedValue(failure);
      vi.mocked(loginWithCode).mockRejectedValue(failure);
      await open();
      await fillPhoneForm();
      if (operation === 'sending') await click(sendButton());
      else await submit();
      expect($('[role=alert]')?.textContent).toBe(shownText(shown));
    });

    it('tells a reply without a signed-in session to finish in the desktop app', async () => {
      vi.mocked(loginWithCode).mockResolvedValue({ displayName: 'Ming', signedIn: false });
      await open();
      await fillPhoneForm();
      await submit();
      expect(status()).toBe(t('auth.form.desktopOnly'));
      expect(onSignedIn).not.toHaveBeenCalled();
      expect(onClose).not.toHaveBeenCalled();
    });

    it('when the agreement page cannot be opened', async () => {
      vi.mocked(openLegalDocument).mockRejectedValue(new Error('no browser'));
      await open();
      await click(button(t('auth.form.agreement')));
      expect(openLegalDocument).toHaveBeenCalledWith('agreement', 'en');
      expect(status()).toBe(t('auth.form.legalOpenFailed'));
    });
  });

  it('keeps consent between e-mail and phone but not through the QR tab', async () => {
    await open();
    await fillPhoneForm();
    await chooseTab('email');
    expect($<HTMLInputElement>('input[name=destination]')?.value).toBe('');
    expect($<HTMLInputElement>('input[name=code]')?.value).toBe('');
    expect($<HTMLInputElement>('#auth-consent-email')?.checked).toBe(true);
    await chooseTab('qr');
    await chooseTab('phone');
    expect($<HTMLInputElement>('#auth-consent-phone')?.checked).toBe(false);
  });

  it('starts the other method afresh, without the cooldown or the sent note', async () => {
    await open();
    type('input[name=destination]', '13800138000');
    await click(sendButton());
    await chooseTab('email');
    type('input[name=destination]', 'a@b.co');
    expect(sendButton()?.textContent).toBe(t('auth.form.sendCode'));
    expect(sendButton()?.disabled).toBe(false);
    expect(status()).toBe('');
  });
});

describe('outside the desktop host', () => {
  beforeEach(() => {
    vi.mocked(isDesktopHost).mockReturnValue(false);
    vi.mocked(sendLoginCode).mockResolvedValue(undefined);
    vi.mocked(loginWithCode).mockResolvedValue(undefined);
  });

  it('previews the QR tab without asking the host and without a retry', async () => {
    await open();
    await chooseTab('qr');
    await advance(10_000);
    expect(phase()).toBe('preview');
    expect(text('#auth-dialog-title')).toBe(t('auth.phase.preview.title'));
    expect(text('#auth-dialog-detail')).toBe(t('auth.phase.preview.detail'));
    expect(button(t('auth.retry'))).toBeUndefined();
    expect($('.auth-qr svg[role], .auth-qr-frame > svg')).toBeNull();
    expect(desktopAuthCapabilities).not.toHaveBeenCalled();
    expect(beginQrLogin).not.toHaveBeenCalled();
  });

  it.each(['sending', 'signing in'])('asks to finish in the desktop app when %s', async (operation) => {
    await open();
    await fillPhoneForm();
    if (operation === 'sending') await click(sendButton());
    else await submit();
    expect(status()).toBe(t('auth.form.desktopOnly'));
    expect(onSignedIn).not.toHaveBeenCalled();
  });
});

describe('the QR tab', () => {
  const qrCode = () => $('.auth-qr-frame > svg');

  async function openQr() {
    await open();
    await chooseTab('qr');
    await settle();
  }

  it('draws the service payload as a code and counts its validity down', async () => {
    await openQr();
    expect(phase()).toBe('pending');
    expect(qrCode()?.getAttribute('height')).toBe('184');
    expect(beginQrLogin).toHaveBeenCalledWith('en');
    expect(text('.auth-qr-expiry')).toBe(t('auth.expiry', { time: '5:00' }));
    await advance(1000);
    expect(text('.auth-qr-expiry')).toBe(t('auth.expiry', { time: '4:59' }));

    await advance(299_000);
    expect(phase()).toBe('expired');
    expect(qrCode()).toBeNull();
    const polls = vi.mocked(pollQrLogin).mock.calls.length;
    await advance(30_000);
    expect(pollQrLogin).toHaveBeenCalledTimes(polls);
    expect(cancelQrLogin).not.toHaveBeenCalled();

    await click(button(t('auth.retry')));
    await settle();
    expect(phase()).toBe('pending');
    expect(beginQrLogin).toHaveBeenCalledTimes(2);
  });

  it('keeps the code up without a countdown when its expiry is no date-time', async () => {
    vi.mocked(beginQrLogin).mockResolvedValue(qrSession({ expiresAt: 'in five minutes' }));
    await openQr();
    await advance(10_000);
    expect(phase()).toBe('pending');
    expect($('.auth-qr-expiry')).toBeNull();
  });

  it.each<[string, () => void]>([
    ['the service turned it off', () => vi.mocked(desktopAuthCapabilities).mockResolvedValue({ desktopQrLogin: false })],
    ['the capability answer is not a boolean true', () => vi.mocked(desktopAuthCapabilities).mockResolvedValue({ desktopQrLogin: 'true' })],
    ['the capability check fails', () => vi.mocked(desktopAuthCapabilities).mockRejectedValue('无法连接登录服务，请检查网络后重试')],
    ['the creation fails', () => vi.mocked(beginQrLogin).mockRejectedValue('扫码登录服务返回了无效会话')],
    ['the creation answers nothing', () => vi.mocked(beginQrLogin).mockResolvedValue(undefined)],
  ])('is unavailable, without the host text, when %s; retry asks again', async (_case, arrange) => {
    arrange();
    await openQr();
    expect(phase()).toBe('unavailable');
    expect(qrCode()).toBeNull();
    expect(document.body.textContent).not.toMatch(/[无扫]/);
    vi.mocked(desktopAuthCapabilities).mockResolvedValue({ desktopQrLogin: true });
    vi.mocked(beginQrLogin).mockResolvedValue(qrSession());
    await click(button(t('auth.retry')));
    await settle();
    expect(phase()).toBe('pending');
    expect(qrCode()).not.toBeNull();
  });

  it.each([
    [1500, 2000],
    [3000, 3000],
  ])('polls every %i ms as the service asks, and waits %i ms after a failed poll', async (interval, afterFailure) => {
    vi.mocked(beginQrLogin).mockResolvedValue(qrSession({ pollIntervalMs: interval }));
    vi.mocked(pollQrLogin).mockRejectedValueOnce('扫码登录会话不存在，请刷新二维码').mockResolvedValue(update('pending'));
    await openQr();
    await advance(interval - 1);
    expect(pollQrLogin).toHaveBeenCalledTimes(0);
    await advance(1);
    expect(pollQrLogin).toHaveBeenCalledTimes(1);
    await advance(afterFailure - 1);
    expect(pollQrLogin).toHaveBeenCalledTimes(1);
    await advance(1);
    expect(pollQrLogin).toHaveBeenCalledTimes(2);
    await advance(interval - 1);
    expect(pollQrLogin).toHaveBeenCalledTimes(2);
    await advance(1);
    expect(pollQrLogin).toHaveBeenCalledTimes(3);
    expect(phase()).toBe('pending');
    expect(document.body.textContent).not.toContain('扫码登录会话不存在');
  });

  it('keeps a single poll in flight', async () => {
    const answer = deferred<unknown>();
    vi.mocked(pollQrLogin).mockReturnValue(answer.promise);
    await openQr();
    await advance(20_000);
    expect(pollQrLogin).toHaveBeenCalledTimes(1);
    await act(async () => answer.resolve(update('pending')));
    await advance(1500);
    expect(pollQrLogin).toHaveBeenCalledTimes(2);
  });

  it.each<[string, boolean, string, boolean]>([
    ['scanned', false, 'scanned', false],
    ['rejected', false, 'rejected', true],
    ['expired', false, 'expired', true],
    ['cancelled', false, 'expired', true],
    ['Pending', false, 'expired', true],
    ['consumed', false, 'expired', true],
    ['approved', false, 'expired', true],
  ])('shows a poll answer "%s" (signed in: %s) as %s', async (answered, signedIn, shown, retry) => {
    vi.mocked(pollQrLogin).mockResolvedValue(update(answered, signedIn));
    await openQr();
    await advance(1500);
    expect(phase()).toBe(shown);
    expect(text('#auth-dialog-title')).toBe(t(`auth.phase.${shown}.title`));
    expect(Boolean(button(t('auth.retry')))).toBe(retry);
    expect(onSignedIn).not.toHaveBeenCalled();
  });

  it('covers a scanned code with a check mark and goes on polling', async () => {
    vi.mocked(pollQrLogin).mockResolvedValueOnce(update('scanned')).mockResolvedValue(update('pending'));
    await openQr();
    await advance(1500);
    expect(phase()).toBe('scanned');
    expect($('.auth-qr-overlay svg')).not.toBeNull();
    expect(qrCode()).not.toBeNull();
    await advance(1500);
    expect(pollQrLogin).toHaveBeenCalledTimes(2);
    expect(phase()).toBe('pending');
  });

  it('stays on success after a QR sign-in until the user goes on, and does not cancel', async () => {
    vi.mocked(pollQrLogin).mockResolvedValue(update('consumed', true, 'Ming'));
    await openQr();
    await advance(1500);
    expect(phase()).toBe('success');
    expect(onSignedIn).toHaveBeenCalledWith('Ming');
    expect(onClose).not.toHaveBeenCalled();
    await advance(10_000);
    expect(pollQrLogin).toHaveBeenCalledTimes(1);

    await act(() => i18n.changeLanguage('ja'));
    await settle();
    expect(phase()).toBe('success');
    expect(beginQrLogin).toHaveBeenCalledTimes(1);

    await click(button(t('auth.enter')));
    expect(onClose).toHaveBeenCalledTimes(1);
    unmount();
    expect(cancelQrLogin).not.toHaveBeenCalled();
    expect(onSignedIn).toHaveBeenCalledTimes(1);
  });

  it('cancels the attempt when the user leaves the tab or closes, and starts anew on return', async () => {
    await openQr();
    await chooseTab('email');
    expect(cancelQrLogin).toHaveBeenCalledTimes(1);
    await chooseTab('qr');
    await settle();
    expect(beginQrLogin).toHaveBeenCalledTimes(2);
    expect(phase()).toBe('pending');
    unmount();
    expect(cancelQrLogin).toHaveBeenCalledTimes(2);
  });

  it('cancels first and starts again in the new language', async () => {
    await openQr();
    await act(() => i18n.changeLanguage('ko'));
    await settle();
    expect(cancelQrLogin).toHaveBeenCalledTimes(1);
    expect(vi.mocked(cancelQrLogin).mock.invocationCallOrder[0]).toBeLessThan(
      vi.mocked(beginQrLogin).mock.invocationCallOrder[1] ?? 0,
    );
    expect(beginQrLogin).toHaveBeenLastCalledWith('ko');
    expect(phase()).toBe('pending');
  });
});

describe('answers that arrive after the user moved on', () => {
  it('drop a capability answer after the user left the QR tab', async () => {
    const capabilities = deferred<unknown>();
    vi.mocked(desktopAuthCapabilities).mockReturnValue(capabilities.promise);
    await open();
    await chooseTab('qr');
    await chooseTab('phone');
    await act(async () => capabilities.resolve({ desktopQrLogin: true }));
    expect(beginQrLogin).not.toHaveBeenCalled();
  });

  it('drop the session of an abandoned start and withdraw it on the host', async () => {
    const creation = deferred<unknown>();
    vi.mocked(beginQrLogin).mockReturnValue(creation.promise);
    await open();
    await chooseTab('qr');
    await settle();
    await chooseTab('email');
    expect(cancelQrLogin).toHaveBeenCalledTimes(1);
    await act(async () => creation.resolve(qrSession()));
    expect(cancelQrLogin).toHaveBeenCalledTimes(2);
    await advance(10_000);
    expect(pollQrLogin).not.toHaveBeenCalled();
    expect(text('#auth-dialog-title')).toBe(t('auth.method.email'));
  });

  it('drop the first start when a language change restarted it', async () => {
    const first = deferred<unknown>();
    vi.mocked(beginQrLogin).mockReturnValueOnce(first.promise).mockResolvedValue(qrSession({ qrPayload: 'https://example.test/qr/second' }));
    await open();
    await chooseTab('qr');
    await settle();
    await act(() => i18n.changeLanguage('th'));
    await settle();
    await act(async () => first.resolve(qrSession({ qrPayload: 'https://example.test/qr/first', pollIntervalMs: 1000 })));
    expect(phase()).toBe('pending');
    await advance(1000);
    expect(pollQrLogin).not.toHaveBeenCalled();
    await advance(500);
    expect(pollQrLogin).toHaveBeenCalledTimes(1);
  });

  it('drop a poll answer that comes after the code expired', async () => {
    const answer = deferred<unknown>();
    vi.mocked(beginQrLogin).mockResolvedValue(qrSession({ expiresAt: new Date(NOW + 2_000).toISOString() }));
    vi.mocked(pollQrLogin).mockReturnValue(answer.promise);
    await open();
    await chooseTab('qr');
    await settle();
    await advance(2_000);
    expect(phase()).toBe('expired');
    await act(async () => answer.resolve(update('scanned')));
    expect(phase()).toBe('expired');
  });

  it('drop a code dispatch answer after the user switched method', async () => {
    const dispatch = deferred<unknown>();
    vi.mocked(sendLoginCode).mockReturnValue(dispatch.promise);
    await open();
    type('input[name=destination]', '13800138000');
    await click(sendButton());
    await chooseTab('email');
    type('input[name=destination]', 'a@b.co');
    await act(async () => dispatch.resolve({ cooldownSeconds: 60 }));
    expect(sendButton()?.textContent).toBe(t('auth.form.sendCode'));
    expect(status()).toBe('');
  });

  it('drop a failed sign-in after the user switched method', async () => {
    const login = deferred<unknown>();
    vi.mocked(loginWithCode).mockReturnValue(login.promise);
    await open();
    await fillPhoneForm();
    await submit();
    await chooseTab('email');
    await act(async () => login.reject('LOGIN_FAILED'));
    expect(status()).toBe('');
    expect(submitButton()?.textContent).toBe(t('auth.form.signIn'));
  });

  it.each<[string, () => Promise<void>, number]>([
    ['after a switch of method', () => chooseTab('email'), 1],
    ['after closing', async () => unmount(), 0],
  ])('still report a code sign-in the host completed %s', async (_case, moveOn, closes) => {
    const login = deferred<unknown>();
    vi.mocked(loginWithCode).mockReturnValue(login.promise);
    await open();
    await fillPhoneForm();
    await submit();
    await moveOn();
    await act(async () => login.resolve({ displayName: null, signedIn: true }));
    expect(onSignedIn).toHaveBeenCalledWith(null);
    expect(onClose).toHaveBeenCalledTimes(closes);
  });

  it.each<[string, () => Promise<void>, number]>([
    ['after leaving the QR tab', () => chooseTab('phone'), 1],
    ['after closing', async () => unmount(), 0],
  ])('still report a QR sign-in the host completed %s', async (_case, moveOn, closes) => {
    const answer = deferred<unknown>();
    vi.mocked(pollQrLogin).mockReturnValue(answer.promise);
    await open();
    await chooseTab('qr');
    await settle();
    await advance(1500);
    await moveOn();
    await act(async () => answer.resolve(update('consumed', true, 'Ming')));
    expect(onSignedIn).toHaveBeenCalledWith('Ming');
    expect(onClose).toHaveBeenCalledTimes(closes);
  });
});

describe('keyboard and focus', () => {
  const focusables = () =>
    [...document.querySelectorAll<HTMLElement>('[role=dialog] button, [role=dialog] input')].filter(
      (element) => !(element as HTMLButtonElement).disabled,
    );

  it('moves the focus into the dialog on the next frame and gives it back on closing', async () => {
    const opener = document.createElement('button');
    document.body.append(opener);
    opener.focus();
    await open();
    expect(document.activeElement).toBe(opener);
    await advance(20);
    expect(document.activeElement).toBe($('[role=dialog]'));
    unmount();
    expect(document.activeElement).toBe(opener);
  });

  it('cycles Tab and Shift+Tab inside the dialog, past disabled buttons', async () => {
    await open();
    await advance(20);
    const items = focusables();
    const first = items[0];
    const last = items[items.length - 1];
    expect(first).toBe($('.auth-close'));
    expect(last?.textContent).toBe(t('auth.form.privacy'));

    expect(press('Tab', { shiftKey: true }).defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(last);
    expect(press('Tab').defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(first);
    expect(press('Tab', { shiftKey: true }).defaultPrevented).toBe(true);
    expect(document.activeElement).toBe(last);

    // Once the form is valid the submit button is the last stop.
    await fillPhoneForm();
    first?.focus();
    press('Tab', { shiftKey: true });
    expect(document.activeElement).toBe(submitButton());
    press('Tab');
    expect(document.activeElement).toBe(first);
  });

  it('brings the focus back from outside the dialog', async () => {
    const outside = document.createElement('button');
    document.body.append(outside);
    await open();
    outside.focus();
    press('Tab');
    expect(document.activeElement).toBe($('.auth-close'));
  });

  it.each<[string, () => Promise<void> | void, number]>([
    ['Escape', () => void press('Escape'), 1],
    ['Escape while an input method composes', () => void press('Escape', { isComposing: true }), 0],
    ['the close button', () => click($('.auth-close')), 1],
    ['a press on the backdrop', () => act(() => void $('.auth-backdrop')?.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))), 1],
    ['a press inside the dialog', () => act(() => void $('.auth-title')?.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))), 0],
  ])('closes on %s', async (_case, action, closes) => {
    await open();
    await action();
    expect(onClose).toHaveBeenCalledTimes(closes);
  });

  it('stops listening for keys once closed', async () => {
    await open();
    unmount();
    press('Escape');
    expect(onClose).not.toHaveBeenCalled();
  });
});
