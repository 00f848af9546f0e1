import i18next, { type i18n as I18n } from 'i18next';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { I18nextProvider } from 'react-i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  createFeedback,
  deleteFeedback,
  discardFeedbackUpload,
  getFeedbackDetail,
  listFeedback,
  listFeedbackMessages,
  loadFeedbackImage,
  sendFeedbackMessage,
  uploadFeedbackImage,
} from '../host/commands';
import type { DesktopFeedback, DesktopFeedbackMessage, DesktopFeedbackPage } from '../host/types';
import { initI18n } from '../i18n/setup';
import FeedbackCenter, { type FeedbackCenterProps } from './FeedbackCenter';

vi.mock('../host/commands', () => ({
  createFeedback: vi.fn(),
  deleteFeedback: vi.fn(),
  discardFeedbackUpload: vi.fn(),
  getFeedbackDetail: vi.fn(),
  listFeedback: vi.fn(),
  listFeedbackMessages: vi.fn(),
  loadFeedbackImage: vi.fn(),
  sendFeedbackMessage: vi.fn(),
  uploadFeedbackImage: vi.fn(),
}));

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

let i18n: I18n;
beforeAll(() => {
  i18n = initI18n(i18next.createInstance(), 'en');
});
const t = (key: string, options?: Record<string, unknown>) => i18n.t(key, options);

function ticket(id: number, over: Partial<DesktopFeedback> = {}): DesktopFeedback {
  return {
    id,
    feedbackType: 'bug',
    status: 0,
    title: `ticket ${id}`,
    description: 'it broke on start',
    contact: null,
    adminReply: null,
    screenshotCount: 0,
    createdAt: '2024-05-01T08:00:00.000Z',
    updatedAt: null,
    ...over,
  };
}
const message = (id: number, over: Partial<DesktopFeedbackMessage> = {}): DesktopFeedbackMessage => ({
  id,
  senderType: 'admin',
  senderName: null,
  content: `message ${id}`,
  imageCount: 0,
  createdAt: '2024-05-02T08:00:00.000Z',
  ...over,
});
const page = (items: DesktopFeedback[], hasMore = false): DesktopFeedbackPage => ({ items, total: items.length, lastId: items.at(-1)?.id ?? null, hasMore });

let container: HTMLDivElement;
let root: Root;
let props: FeedbackCenterProps;
let tickets: DesktopFeedback[];

beforeEach(() => {
  tickets = [ticket(3), ticket(2, { status: 2 }), ticket(1, { status: 3 })];
  vi.mocked(listFeedback).mockReset().mockImplementation(async () => page(tickets));
  vi.mocked(getFeedbackDetail).mockReset().mockImplementation(async ({ id }) => tickets.find((item) => item.id === id) ?? ticket(id));
  vi.mocked(listFeedbackMessages).mockReset().mockResolvedValue({ items: [], lastId: null, hasMore: false });
  vi.mocked(loadFeedbackImage).mockReset().mockResolvedValue({ dataUrl: null, expired: true });
  vi.mocked(uploadFeedbackImage).mockReset();
  vi.mocked(discardFeedbackUpload).mockReset().mockResolvedValue(undefined);
  vi.mocked(createFeedback).mockReset();
  vi.mocked(sendFeedbackMessage).mockReset();
  vi.mocked(deleteFeedback).mockReset().mockResolvedValue(undefined);
  props = { onNotify: vi.fn(), onSessionExpired: vi.fn(), hasSession: true };
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  vi.restoreAllMocks();
});

const settle = () => act(async () => {});
async function render(next: Partial<FeedbackCenterProps> = {}) {
  props = { ...props, ...next };
  await act(async () => {
    root.render(
      <I18nextProvider i18n={i18n}>
        <FeedbackCenter {...props} />
      </I18nextProvider>,
    );
  });
  await settle();
}
const $ = <T extends Element = HTMLElement>(selector: string) => container.querySelector<T>(selector);
const click = async (element: Element | null) => {
  expect(element).not.toBeNull();
  await act(async () => (element as HTMLElement).click());
  await settle();
};
const button = (text: string) => [...container.querySelectorAll('button')].find((item) => item.textContent === text) ?? null;
const type = async (element: HTMLInputElement | HTMLTextAreaElement | null, value: string) => {
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(element), 'value')!.set!;
  await act(async () => {
    setter.call(element, value);
    element!.dispatchEvent(new Event('input', { bubbles: true }));
  });
};
const paneError = () => $('.feedback-detail .feedback-error')?.textContent ?? null;
const shownIds = () => [...container.querySelectorAll('.feedback-ticket-kind')].map((item) => item.textContent);

describe('the ticket list', () => {
  it('opens the first ticket, or the given one without touching the first', async () => {
    await render();
    expect(listFeedback).toHaveBeenCalledWith({ input: { limit: 20 }, locale: 'en' });
    expect(getFeedbackDetail).toHaveBeenCalledWith({ id: 3, locale: 'en' });
    expect(listFeedbackMessages).toHaveBeenCalledWith({ id: 3, locale: 'en' });
    expect($('.feedback-ticket[aria-current="true"]')?.textContent).toContain('#3');

    act(() => root.unmount());
    root = createRoot(container);
    vi.mocked(getFeedbackDetail).mockClear();
    await render({ initialFeedbackId: 77 });
    expect(vi.mocked(getFeedbackDetail).mock.calls).toEqual([[{ id: 77, locale: 'en' }]]);
    expect($('.feedback-thread-header h2')?.textContent).toBe('ticket 77');
  });

  it('filters by status, searches by keyword and pages without repeats', async () => {
    tickets = Array.from({ length: 20 }, (_, i) => ticket(40 - i));
    vi.mocked(listFeedback).mockImplementation(async ({ input }) =>
      input.lastId ? page([ticket(21), ticket(20)]) : page(tickets, true),
    );
    await render();
    expect($('.feedback-count')?.textContent).toBe('20+');
    await click($('.feedback-load-more'));
    expect(listFeedback).toHaveBeenLastCalledWith({ input: { limit: 20, lastId: 21 }, locale: 'en' });
    expect(container.querySelectorAll('.feedback-ticket')).toHaveLength(21);

    await click(button(t('feedback:status.resolved')));
    expect(listFeedback).toHaveBeenLastCalledWith({ input: { limit: 20, status: 2 }, locale: 'en' });
    expect(button(t('feedback:status.resolved'))?.getAttribute('aria-pressed')).toBe('true');
    await click(button(t('feedbackDesktop.all')));
    expect(listFeedback).toHaveBeenLastCalledWith({ input: { limit: 20 }, locale: 'en' });

    await type($<HTMLInputElement>('.feedback-search input'), '  crash ');
    await click(button(t('feedbackDesktop.searchAction')));
    expect(listFeedback).toHaveBeenLastCalledWith({ input: { limit: 20, keyword: 'crash' }, locale: 'en' });
    const calls = vi.mocked(listFeedback).mock.calls.length;
    await click(button(t('feedbackDesktop.searchAction')));
    expect(vi.mocked(listFeedback).mock.calls).toHaveLength(calls);
  });

  it('shows host codes as they come, and the fallback for what cannot be shown', async () => {
    vi.mocked(listFeedback).mockRejectedValue('INVALID_FEEDBACK_TEXT');
    await render();
    expect($('.feedback-tickets .feedback-error')?.textContent).toBe('INVALID_FEEDBACK_TEXT');
    vi.mocked(listFeedback).mockRejectedValue('');
    await click($('.feedback-list-heading button'));
    expect($('.feedback-tickets .feedback-error')?.textContent).toBe(t('feedbackDesktop.listFailed'));
    vi.mocked(listFeedback).mockRejectedValue('AUTH_EXPIRED');
    await click($('.feedback-list-heading button'));
    expect($('.feedback-tickets .feedback-error')?.textContent).toBe(t('record.sessionExpired'));
    expect(props.onSessionExpired).toHaveBeenCalledOnce();
  });

  it('outside the host says the desktop app is needed', async () => {
    vi.mocked(listFeedback).mockResolvedValue(undefined);
    await render();
    expect($('.feedback-tickets .feedback-error')?.textContent).toBe(t('feedbackDesktop.hostRequired'));
  });
});

describe('the thread', () => {
  it('shows tiles per image, the admin reply only without messages, and expired images', async () => {
    tickets = [ticket(5, { screenshotCount: 3, adminReply: 'we are on it' })];
    await render();
    expect(container.querySelectorAll('.feedback-bubble-user .feedback-tile')).toHaveLength(3);
    expect(vi.mocked(loadFeedbackImage).mock.calls.map(([args]) => args.index).sort()).toEqual([0, 1, 2]);
    expect($('.feedback-tile-placeholder')?.textContent).toBe(t('feedbackDesktop.imageExpired'));
    expect($('.feedback-bubble-admin')?.textContent).toContain('we are on it');

    vi.mocked(listFeedbackMessages).mockResolvedValue({ items: [message(9, { imageCount: 2 })], lastId: 9, hasMore: false });
    vi.mocked(loadFeedbackImage).mockResolvedValue({ dataUrl: 'data:image/png;base64,AA==', expired: false });
    await click($('.feedback-ticket'));
    await click(button(t('feedback:submitFeedback')));
    await click($('.feedback-create-footer .secondary-button'));
    expect(container.querySelectorAll('.feedback-bubble-admin')).toHaveLength(1);
    expect($('.feedback-bubble-admin')?.textContent).not.toContain('we are on it');
    expect(loadFeedbackImage).toHaveBeenCalledWith({ feedbackId: 5, messageId: 9, index: 1, locale: 'en' });
    await click($('.feedback-bubble-admin .feedback-tile'));
    expect($<HTMLImageElement>('.feedback-preview img')?.src).toBe('data:image/png;base64,AA==');
    await act(async () => $('.feedback-preview')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true })));
    expect($('.feedback-preview')).toBeNull();
  });

  it('a reply reopens a resolved ticket and keeps the cursor while pages remain', async () => {
    await render({ initialFeedbackId: 2 });
    expect($('.feedback-thread-note')?.textContent).toBe(t('feedback:thread.reopenHint'));
    vi.mocked(sendFeedbackMessage).mockResolvedValue(message(50, { senderType: 'user', content: 'still broken' }));
    await type($<HTMLTextAreaElement>('.feedback-reply textarea'), '  still broken  ');
    await click($('.feedback-send'));
    expect(sendFeedbackMessage).toHaveBeenCalledWith({ id: 2, input: { content: 'still broken', uploadHandles: [] }, locale: 'en' });
    expect($('.feedback-thread-header .feedback-status')?.getAttribute('data-status')).toBe('1');
    expect($('.feedback-thread-header .feedback-status')?.textContent).toBe(t('feedback:status.processing'));
    const listed = [...container.querySelectorAll('.feedback-ticket')].find((item) => item.textContent?.includes('#2'));
    expect(listed?.querySelector('.feedback-status')?.getAttribute('data-status')).toBe('1');
    expect(props.onNotify).toHaveBeenCalledWith(t('feedbackDesktop.sent'));
    expect($('.feedback-bubble-user:last-of-type')?.textContent).toContain('still broken');
  });

  it('a closed ticket takes no reply; a reply the service may have kept reloads the thread', async () => {
    await render({ initialFeedbackId: 1 });
    expect($<HTMLTextAreaElement>('.feedback-reply textarea')?.disabled).toBe(true);
    expect($<HTMLButtonElement>('.feedback-send')?.disabled).toBe(true);
    expect($<HTMLButtonElement>('.feedback-reply-row .icon-button')?.disabled).toBe(true);
    expect($('.feedback-thread-note')?.textContent).toBe(t('feedback:thread.closedHint'));

    await click([...container.querySelectorAll('.feedback-ticket')].find((item) => item.textContent?.includes('#3'))!);
    vi.mocked(sendFeedbackMessage).mockRejectedValue('FEEDBACK_INVALID_RESPONSE');
    vi.mocked(listFeedbackMessages).mockClear();
    await type($<HTMLTextAreaElement>('.feedback-reply textarea'), 'hello');
    await click($('.feedback-send'));
    expect(listFeedbackMessages).toHaveBeenCalledWith({ id: 3, locale: 'en' });
    expect(paneError()).toBe('FEEDBACK_INVALID_RESPONSE');
    expect($<HTMLTextAreaElement>('.feedback-reply textarea')?.value).toBe('hello');
  });

  it('deletes only a pending ticket, after the confirmation, and selects nothing after', async () => {
    await render({ initialFeedbackId: 2 });
    expect($('.feedback-delete')).toBeNull();
    await click([...container.querySelectorAll('.feedback-ticket')].find((item) => item.textContent?.includes('#3'))!);
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(false);
    await click($('.feedback-delete'));
    expect(confirm).toHaveBeenCalledWith(t('feedback:confirmDeleteMessage'));
    expect(deleteFeedback).not.toHaveBeenCalled();

    confirm.mockReturnValue(true);
    tickets = tickets.filter((item) => item.id !== 3);
    await click($('.feedback-delete'));
    expect(deleteFeedback).toHaveBeenCalledWith({ id: 3, locale: 'en' });
    expect(props.onNotify).toHaveBeenCalledWith(t('feedback:deleteSuccess'));
    expect(shownIds()).toEqual(['#2 · Bug Report', '#1 · Bug Report']);
    expect($('.feedback-ticket[aria-current="true"]')).toBeNull();
    expect($('.feedback-detail')?.textContent).toContain(t('feedbackDesktop.selectTicket'));
  });
});

describe('filing a ticket', () => {
  const openForm = async () => {
    await render();
    await click($('.feedback-center-header .primary-button'));
  };
  const fill = async (title: string, description: string, contact = '') => {
    await type($<HTMLInputElement>('.feedback-create input:not([type])'), title);
    await type($<HTMLTextAreaElement>('.feedback-create textarea'), description);
    await type($<HTMLInputElement>('.feedback-create input[type=email]'), contact);
  };
  const submit = () => click($('.feedback-create-footer .primary-button'));

  it('checks the form before the host', async () => {
    await openForm();
    await fill('   ', '0123456789');
    await submit();
    expect(paneError()).toBe(t('feedbackDesktop.formInvalid'));
    await fill('Title', ' 012345678 ');
    await submit();
    expect(paneError()).toBe(t('feedbackDesktop.formInvalid'));
    await fill('Title', '0123456789', 'me@example');
    await submit();
    expect(paneError()).toBe(t('feedback:emailInvalid'));
    expect(createFeedback).not.toHaveBeenCalled();
  });

  it('draws a failed check and a failed filing in the language shown after a switch', async () => {
    await openForm();
    await fill('Title', '0123456789', 'me@example');
    await submit();
    await act(async () => void (await i18n.changeLanguage('es')));
    expect(paneError()).toBe(i18n.t('feedback:emailInvalid', { lng: 'es' }));
    expect(paneError()).not.toBe(i18n.t('feedback:emailInvalid', { lng: 'en' }));
    vi.mocked(createFeedback).mockRejectedValueOnce(new Error('x'.repeat(500)));
    await fill('Title', '0123456789');
    await submit();
    await act(async () => void (await i18n.changeLanguage('zh-Hans')));
    expect(paneError()).toBe(i18n.t('feedback:submitFailed', { lng: 'zh-Hans' }));
    await act(async () => void (await i18n.changeLanguage('en')));
  });

  it('the sixth attachment shows the limit and starts no upload; a cancelled pick adds nothing', async () => {
    await openForm();
    vi.mocked(uploadFeedbackImage).mockResolvedValueOnce({ cancelled: true, handle: null, previewDataUrl: null });
    await click($('.feedback-add-image'));
    expect(container.querySelectorAll('.feedback-thumb')).toHaveLength(0);
    for (let handle = 1; handle <= 5; handle++) {
      vi.mocked(uploadFeedbackImage).mockResolvedValueOnce({ cancelled: false, handle, previewDataUrl: `data:image/png;base64,${handle}` });
      await click($('.feedback-add-image'));
    }
    expect(container.querySelectorAll('.feedback-thumb')).toHaveLength(5);
    expect($<HTMLButtonElement>('.feedback-add-image')?.disabled).toBe(true);
    expect(uploadFeedbackImage).toHaveBeenCalledTimes(6);
    await click($('.feedback-thumb button'));
    expect(discardFeedbackUpload).toHaveBeenCalledWith({ handle: 1 });
    await click($('.feedback-create-footer .secondary-button'));
    expect(vi.mocked(discardFeedbackUpload).mock.calls.map(([args]) => args.handle)).toEqual([1, 2, 3, 4, 5]);
    await click($('.feedback-center-header .primary-button'));
    expect(container.querySelectorAll('.feedback-thumb')).toHaveLength(0);
  });

  it('two picks that ran side by side never make a sixth: the extra one is discarded with the limit text', async () => {
    await render({ initialFeedbackId: 3 });
    for (let handle = 1; handle <= 4; handle++) {
      vi.mocked(uploadFeedbackImage).mockResolvedValueOnce({ cancelled: false, handle, previewDataUrl: `data:image/png;base64,${handle}` });
      await click($('.feedback-reply-row .icon-button'));
    }
    const answers: ((handle: number) => void)[] = [];
    vi.mocked(uploadFeedbackImage).mockImplementation(
      () => new Promise((resolve) => answers.push((handle) => resolve({ cancelled: false, handle, previewDataUrl: 'data:image/png;base64,AA==' }))),
    );
    await click($('.feedback-reply-row .icon-button'));
    await click($('.feedback-reply-row .icon-button'));
    await act(async () => answers[0]!(5));
    await act(async () => answers[1]!(6));
    await settle();
    expect(container.querySelectorAll('.feedback-reply .feedback-thumb')).toHaveLength(5);
    expect(paneError()).toBe(t('feedback:maxImagesReached', { max: 5 }));
    expect(discardFeedbackUpload).toHaveBeenCalledWith({ handle: 6 });
    expect($<HTMLButtonElement>('.feedback-reply-row .icon-button')?.disabled).toBe(true);
  });

  it('files the ticket, opens it and keeps the form on failure', async () => {
    await openForm();
    await click(button(`${t('feedback:types.complaint')}${t('feedback:typeDescriptions.complaint')}`));
    await fill(' Slow ', ' it takes ages to start ', ' me@example.com ');
    vi.mocked(uploadFeedbackImage).mockResolvedValueOnce({ cancelled: false, handle: 4, previewDataUrl: 'data:image/png;base64,AA==' });
    await click($('.feedback-add-image'));

    vi.mocked(createFeedback).mockRejectedValueOnce('FEEDBACK_INVALID_RESPONSE');
    const lists = vi.mocked(listFeedback).mock.calls.length;
    await submit();
    expect(paneError()).toBe('FEEDBACK_INVALID_RESPONSE');
    expect(vi.mocked(listFeedback).mock.calls.length).toBe(lists + 1);
    expect($<HTMLInputElement>('.feedback-create input:not([type])')?.value).toBe(' Slow ');

    tickets = [ticket(60, { feedbackType: 'complaint' }), ...tickets];
    vi.mocked(createFeedback).mockResolvedValueOnce(tickets[0]!);
    await submit();
    expect(createFeedback).toHaveBeenLastCalledWith({
      input: { feedbackType: 'complaint', title: 'Slow', description: 'it takes ages to start', contact: 'me@example.com', uploadHandles: [4] },
      locale: 'en',
    });
    expect(props.onNotify).toHaveBeenCalledWith(t('feedback:submitSuccess'));
    expect($('.feedback-create')).toBeNull();
    expect($('.feedback-ticket[aria-current="true"]')?.textContent).toContain('#60');
    expect(getFeedbackDetail).toHaveBeenLastCalledWith({ id: 60, locale: 'en' });
  });
});
