// The chat panel in jsdom: outside the desktop host, and replies that come
// back after the panel went away. The full flows run in Chromium
// (browser/reportChat.test.ts).
import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { DesktopReportChatStart } from '../host/types';
import { initI18n } from '../i18n/setup';
import { ReportChatPanel, type ReportChatVariant } from './ReportChatPanel';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});

let container: HTMLDivElement;
let root: Root;
beforeEach(() => {
  container = document.createElement('div');
  document.body.appendChild(container);
  root = createRoot(container);
});
afterEach(() => {
  act(() => root.unmount());
  container.remove();
  delete window.__ZUVO_HOST__;
});

function mount(onSessionExpired = vi.fn(), variant?: ReportChatVariant) {
  act(() =>
    root.render(
      <I18nextProvider i18n={i18n}>
        <ReportChatPanel refId={57} refType="bazi_analysis" title="张三 · 命盘" onSessionExpired={onSessionExpired} variant={variant} />
      </I18nextProvider>,
    ),
  );
  return onSessionExpired;
}

const openButton = () => container.querySelector<HTMLButtonElement>('.ziwei-chat-open')!;
const settle = () => act(async () => new Promise((resolve) => setTimeout(resolve, 0)));
/**
 * Lets the call layer load and the answers arrive until `done` holds (or gives
 * up, for the assertion to tell). The call layer is a module fetched on first
 * use, which on a loaded machine takes longer than any fixed number of turns.
 */
async function settleUntil(done: () => boolean) {
  const giveUp = Date.now() + 10_000;
  while (!done() && Date.now() < giveUp) await act(async () => new Promise((resolve) => setTimeout(resolve, 5)));
}

const START: DesktopReportChatStart = {
  quota: {
    authorizedRemaining: 0,
    authorizedTotal: 0,
    balance: 0,
    basePrice: 3,
    creditSpent: null,
    freeLimit: 3,
    freeRemaining: 3,
    freeUsed: 0,
    hardCapRemaining: 10,
    memberLevel: 0,
    paidUsed: 0,
    resetAt: null,
  },
  reused: true,
  session: { id: 7, refId: 57, refType: 'bazi_analysis', title: '张三 · 命盘' },
};

describe('the report chat panel', () => {
  it('tells the user to use the desktop app when no host answers', async () => {
    mount();
    act(() => openButton().click());
    await settle();
    expect(container.querySelector('.ziwei-inline-error')?.textContent).toBe(i18n.t('ziweiDesktop.desktopHostRequired'));
    expect(openButton().disabled).toBe(false);
    expect(container.querySelector('.ziwei-report-chat')?.getAttribute('data-open')).toBe('false');
  });

  it('opens with no messages when the list fails after the session was made', async () => {
    const invoke = vi.fn((cmd: string) =>
      cmd === 'create_report_chat_session' ? Promise.resolve(START) : Promise.reject('REPORT_CHAT_MESSAGES_NETWORK_ERROR'),
    );
    window.__ZUVO_HOST__ = { invoke };
    mount();
    act(() => openButton().click());
    await settleUntil(() => container.querySelector('.ziwei-inline-error') !== null);
    expect(container.querySelector('.ziwei-report-chat')?.getAttribute('data-open')).toBe('true');
    expect(container.querySelectorAll('.ziwei-chat-suggestions button')).toHaveLength(3);
    expect(container.querySelector('.ziwei-inline-error')?.textContent).toBe('REPORT_CHAT_MESSAGES_NETWORK_ERROR');
    expect(invoke.mock.calls.map(([cmd]) => cmd)).toEqual(['create_report_chat_session', 'list_report_chat_messages']);
  });

  it('ignores an expired session reported after the panel went away', async () => {
    let fail!: (reason: unknown) => void;
    window.__ZUVO_HOST__ = { invoke: () => new Promise((_, reject) => (fail = reject)) };
    const expired = mount();
    act(() => openButton().click());
    await settleUntil(() => fail !== undefined);
    act(() => root.render(null));
    fail('AUTH_EXPIRED');
    await settle();
    expect(expired).not.toHaveBeenCalled();
  });

  describe('the ziwei variant', () => {
    const MINUTE = 60_000;
    const withQuota = (fields: Partial<DesktopReportChatStart['quota']>) => {
      const start = { ...START, quota: { ...START.quota, ...fields } };
      window.__ZUVO_HOST__ = {
        invoke: (cmd: string) => Promise.resolve(cmd === 'create_report_chat_session' ? start : { items: [] }),
      };
    };
    const quotaLine = () => container.querySelector('.ziwei-chat-quota span')?.textContent;
    async function openWith(variant: ReportChatVariant | undefined, fields: Partial<DesktopReportChatStart['quota']>) {
      withQuota(fields);
      mount(vi.fn(), variant);
      act(() => openButton().click());
      await settleUntil(() => container.querySelector('.ziwei-chat-quota') !== null);
    }

    it.each([
      ['ziwei', 'en', 90 * MINUTE, 'Free today 0/3 · in 2 hours'],
      ['ziwei', 'en', 25 * MINUTE, 'Free today 0/3 · in 25 minutes'],
      ['ziwei', 'zh-Hans', 90 * MINUTE, '今日免费 0/3 · 2小时后'],
      ['ziwei', 'en', -MINUTE, 'Free today 0/3'],
      [undefined, 'en', 90 * MINUTE, 'Free today 0/3'],
    ] as const)('%s chat in %s, reset %i ms ahead: %s', async (variant, language, ahead, line) => {
      await act(() => i18n.changeLanguage(language));
      try {
        await openWith(variant, { resetAt: new Date(Date.now() + ahead).toISOString() });
        expect(quotaLine()).toBe(line);
      } finally {
        await act(() => i18n.changeLanguage('en'));
      }
    });

    it.each([
      ['ziwei', 'ziwei-chat-authorize-title'],
      [undefined, 'report-chat-authorize-title'],
    ] as const)('%s chat names its authorisation dialog %s', async (variant, id) => {
      await openWith(variant, { freeRemaining: 0, freeUsed: 3, balance: 60 });
      const composer = container.querySelector<HTMLTextAreaElement>('.ziwei-chat-composer textarea')!;
      act(() => {
        Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(composer, 'Career?');
        composer.dispatchEvent(new Event('input', { bubbles: true }));
      });
      act(() => container.querySelector<HTMLButtonElement>('.ziwei-chat-composer button')!.click());
      const dialog = container.querySelector('.ziwei-chat-authorize[role=dialog]');
      expect(dialog?.getAttribute('aria-labelledby')).toBe(id);
      expect(dialog?.querySelector(`h3[id="${id}"]`)?.textContent).toBe(i18n.t('ziweiDesktop.chatAuthorizationTitle'));
    });
  });
});
