// The report chat in Debian's Chromium, on a test page that puts the panel
// under a stand-in report reader, with a scripted host for the chat
// commands: opening, a free question, the authorisation dialog and its
// batches, failures, a late reply after switching reports, and the print
// shortcut of the reader.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import react from '@vitejs/plugin-react';
import type { Page } from 'playwright-core';
import { build } from 'vite';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { DesktopReportChatQuota } from '../src/host/types';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import type { ReportChatPageProbe } from './pages/reportChatPage';
import { ARTIFACTS, FRONTEND, openSession, startBrowserHarness, type BrowserHarness } from './harness';
import { installChatHost, type ChatHost } from './reportChatService';
import { serveDirectory, type StaticServer } from './staticServer';

const en = DESKTOP_RESOURCES.en.desktop;
const harness = startBrowserHarness();

// The test page is built on its own, beside the app's page.
let pageServer: StaticServer;
let pageDir: string;
beforeAll(async () => {
  pageDir = mkdtempSync(join(tmpdir(), 'tevrando-report-chat-'));
  await build({
    configFile: false,
    root: join(FRONTEND, 'browser/pages'),
    base: '/',
    logLevel: 'error',
    plugins: [react()],
    publicDir: join(FRONTEND, 'public'),
    build: {
      outDir: pageDir,
      emptyOutDir: true,
      target: 'safari16',
      // One unsplit test chunk: its size tells nothing about the app's own.
      chunkSizeWarningLimit: 100_000,
      rollupOptions: { input: join(FRONTEND, 'browser/pages/report-chat.html') },
    },
  });
  pageServer = await serveDirectory(pageDir);
});
afterAll(async () => {
  await pageServer?.close();
  if (pageDir) rmSync(pageDir, { recursive: true, force: true });
});

const onTestPage: BrowserHarness = {
  get server() {
    return pageServer;
  },
  get browser() {
    return harness.browser;
  },
  get contexts() {
    return harness.contexts;
  },
};

// The scripted host starts with 2 of 3 free messages left and a balance of 30 at 3 a message.
const PAID = { freeRemaining: 0, freeUsed: 3 };

async function openPage(quota: Partial<DesktopReportChatQuota> = {}) {
  const session = await openSession(onTestPage, {
    locale: 'en-US',
    viewport: { width: 1100, height: 900 },
    storedLanguage: 'en',
    initScript: installChatHost,
    reducedMotion: true,
    path: '/report-chat.html',
  });
  await session.page.locator('.ziwei-report-chat').waitFor();
  await setQuota(session.page, quota);
  return session;
}

/** Changes fields of the quota that the next opened chat receives. */
const setQuota = (page: Page, quota: Partial<DesktopReportChatQuota>) =>
  page.evaluate((fields) => {
    const host = (window as unknown as { __chat: ChatHost }).__chat;
    host.quota = { ...host.quota, ...fields };
  }, quota);

const chatHost = (page: Page) => page.evaluate(() => {
  const { calls, quota } = (window as unknown as { __chat: ChatHost }).__chat;
  return { calls, quota };
});
const calls = (page: Page, cmd?: string) =>
  chatHost(page).then(({ calls: all }) => all.filter((call) => cmd === undefined || call.cmd === cmd));
const probe = (page: Page) => page.evaluate(() => (window as unknown as { __page: ReportChatPageProbe }).__page);

async function openChat(page: Page) {
  await page.getByRole('button', { name: en['ziweiDesktop.startFollowUp'] }).click();
  await page.locator('.ziwei-chat-composer textarea').waitFor();
  // The composer shows with the session; a send counts only once the messages are in.
  await expect.poll(() => sendButton(page).textContent(), { message: 'the chat finishes loading' }).not.toBe('…');
}

const composer = (page: Page) => page.locator('.ziwei-chat-composer textarea');
const sendButton = (page: Page) => page.locator('.ziwei-chat-composer button');
const articles = (page: Page) =>
  page.locator('.ziwei-chat-messages article').evaluateAll((all) => all.map((a) => `${a.className}: ${a.querySelector('.safe-rich-text')?.textContent ?? ''}`));
const errorLine = (page: Page) => page.locator('.ziwei-inline-error');

async function ask(page: Page, text: string) {
  await composer(page).fill(text);
  await composer(page).press('Enter');
}

describe('the report chat', () => {
  it('opens the chat of the report and answers a free question', async () => {
    const { page, problems } = await openPage();
    await openChat(page);
    const [create] = await calls(page, 'create_report_chat_session');
    expect(create?.args).toEqual({ input: { refId: 57, refType: 'bazi_analysis', title: '张三 · 命盘' }, locale: 'en' });
    expect((await calls(page, 'list_report_chat_messages')).map((c) => c.args)).toEqual([{ sessionId: 1057, locale: 'en' }]);
    expect(await page.locator('.ziwei-chat-quota').getAttribute('data-state')).toBe('free');
    expect(await page.locator('.ziwei-chat-quota span').textContent()).toBe('Free today 1/3');

    // A suggestion only fills the composer.
    const suggestions = page.locator('.ziwei-chat-suggestions button');
    expect(await suggestions.allTextContents()).toEqual([1, 2, 3].map((n) => en[`ziweiDesktop.chatQuestion${n}`]));
    await suggestions.nth(1).click();
    expect(await composer(page).inputValue()).toBe(en['ziweiDesktop.chatQuestion2']);
    expect(await calls(page, 'send_report_chat_message')).toEqual([]);

    // Shift+Enter breaks the line; Enter sends the trimmed text.
    await composer(page).fill('  How is my career');
    await composer(page).press('Shift+Enter');
    await composer(page).pressSequentially('this year?  ');
    expect(await composer(page).inputValue()).toBe('  How is my career\nthis year?  ');
    expect(await calls(page, 'send_report_chat_message')).toEqual([]);
    await composer(page).press('Enter');
    await expect.poll(() => articles(page)).toEqual([
      'user: How is my career\nthis year?',
      'assistant: Answer to: How is my career\nthis year?',
    ]);
    expect(await page.locator('.ziwei-chat-messages article.assistant strong').first().textContent()).toBe(en['ziweiDesktop.aiAssistant']);
    expect(await page.locator('.ziwei-chat-messages article.user > strong').textContent()).toBe(en['ziweiDesktop.you']);
    expect(await composer(page).inputValue()).toBe('');
    expect(await page.locator('.ziwei-chat-quota span').textContent()).toBe('Free today 2/3');
    const [sent] = await calls(page, 'send_report_chat_message');
    const input = sent?.args.input as { clientMsgId: string; content: string; sessionId: number };
    expect(input.content).toBe('How is my career\nthis year?');
    expect(input.sessionId).toBe(1057);
    expect(input.clientMsgId).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(await calls(page, 'authorize_report_chat_quota')).toEqual([]);
    await page.screenshot({ path: join(ARTIFACTS, 'report-chat-free.png') });
    expect(problems).toEqual([]);
  });

  it('preselects a single message when the cap leaves no batch, and then only sends', async () => {
    const { page, problems } = await openPage({ ...PAID, balance: 30, hardCapRemaining: 8, creditSpent: 9.5 });
    await openChat(page);
    expect(await page.locator('.ziwei-chat-quota').getAttribute('data-state')).toBe('needs-authorization');
    expect(await page.locator('.ziwei-chat-quota span').textContent()).toBe(
      'Free quota used · 3 credits/msg · Balance 30 · Spent 9.5 credits',
    );
    await ask(page, 'One more question');
    const dialog = page.getByRole('dialog', { name: en['ziweiDesktop.chatAuthorizationTitle'] });
    await dialog.waitFor();
    expect(await dialog.locator('p').first().textContent()).toBe('Continue for 3 credits/msg · Balance 30');
    const batch = (size: number) => dialog.locator(`.ziwei-chat-batches button[data-size="${size}"]`);
    expect(await batch(1).getAttribute('aria-pressed')).toBe('true');
    expect(await batch(1).getAttribute('class')).toBe('active');
    expect(await batch(10).isDisabled()).toBe(true);
    expect(await batch(30).isDisabled()).toBe(true);
    expect(await batch(30).textContent()).toBe(`${en['ziweiDesktop.chatBatch30']}90 credits`);
    await page.screenshot({ path: join(ARTIFACTS, 'report-chat-authorize.png') });

    // Cancel only closes; the question stays.
    await dialog.getByRole('button', { name: en['ziweiDesktop.cancel'] }).click();
    expect(await dialog.count()).toBe(0);
    expect(await composer(page).inputValue()).toBe('One more question');
    await sendButton(page).click();
    await dialog.getByRole('button', { name: en['ziweiDesktop.chatConfirmSend'] }).click();
    await expect.poll(() => articles(page)).toHaveLength(2);
    expect(await calls(page, 'authorize_report_chat_quota')).toEqual([]);
    expect(await calls(page, 'send_report_chat_message')).toHaveLength(1);
    expect(await page.locator('.ziwei-chat-quota span').textContent()).toBe(
      'Free quota used · 3 credits/msg · Balance 27 · Spent 12.5 credits',
    );
    expect(problems).toEqual([]);
  });

  it('preselects ten when the balance allows, authorises them and then sends', async () => {
    const { page, problems } = await openPage({ ...PAID, balance: 60, hardCapRemaining: 50 });
    await openChat(page);
    await composer(page).fill('Tell me about next year');
    await sendButton(page).click();
    const dialog = page.getByRole('dialog');
    const batch = (size: number) => dialog.locator(`.ziwei-chat-batches button[data-size="${size}"]`);
    expect(await batch(10).getAttribute('aria-pressed')).toBe('true');
    expect(await batch(1).isDisabled()).toBe(false);
    expect(await batch(30).isDisabled()).toBe(true);
    await dialog.getByRole('button', { name: en['ziweiDesktop.chatConfirmSend'] }).click();
    await expect.poll(() => articles(page)).toHaveLength(2);
    const order = (await calls(page)).map((call) => call.cmd).filter((cmd) => cmd.includes('chat_quota') || cmd.includes('chat_message'));
    expect(order).toEqual(['list_report_chat_messages', 'authorize_report_chat_quota', 'send_report_chat_message']);
    expect((await calls(page, 'authorize_report_chat_quota'))[0]?.args).toEqual({ count: 10, locale: 'en' });
    expect(await page.locator('.ziwei-chat-quota').getAttribute('data-state')).toBe('authorized');
    expect(await page.locator('.ziwei-chat-quota span').textContent()).toBe('Authorized 1/10 · Spent 3 credits');

    // The next question goes out on the authorised batch without a dialog.
    await ask(page, 'And the year after?');
    await expect.poll(() => articles(page)).toHaveLength(4);
    expect(await calls(page, 'authorize_report_chat_quota')).toHaveLength(1);
    expect(await page.locator('.ziwei-chat-quota span').textContent()).toBe('Authorized 2/10 · Spent 6 credits');
    expect(problems).toEqual([]);
  });

  it('keeps the question when sending fails and shows the right text', async () => {
    const { page, problems } = await openPage();
    await openChat(page);
    const failWith = (text: string) => page.evaluate((t) => ((window as unknown as { __chat: ChatHost }).__chat.failures.send_report_chat_message = t), text);
    const cases: [string, string][] = [
      ['REPORT_CHAT_SEND_NETWORK_ERROR', 'REPORT_CHAT_SEND_NETWORK_ERROR'],
      ['x'.repeat(241), en['ziweiDesktop.chatSendFailed']!],
      ['[object Object]', en['ziweiDesktop.chatSendFailed']!],
      ['AUTH_SESSION_CHANGED', en['record.sessionChanged']!],
      ['AUTH_EXPIRED', en['record.sessionExpired']!],
    ];
    for (const [failure, shown] of cases) {
      await failWith(failure);
      await ask(page, 'Will this arrive?');
      await expect.poll(() => errorLine(page).textContent()).toBe(shown);
      expect(await composer(page).inputValue()).toBe('Will this arrive?');
      expect(await articles(page)).toEqual([]);
      await expect.poll(() => sendButton(page).isDisabled()).toBe(false);
    }
    expect((await probe(page)).sessionExpired).toBe(1);

    // Spaces only never send and show nothing.
    await page.evaluate(() => delete (window as unknown as { __chat: ChatHost }).__chat.failures.send_report_chat_message);
    const before = (await calls(page, 'send_report_chat_message')).length;
    await ask(page, '   ');
    expect(await sendButton(page).isDisabled()).toBe(true);
    expect(await calls(page, 'send_report_chat_message')).toHaveLength(before);
    expect(problems).toEqual([]);
  });

  it('refuses to send with too little balance or at the cap', async () => {
    const { page, problems } = await openPage({ ...PAID, balance: 2.5, basePrice: 3 });
    await openChat(page);
    expect(await page.locator('.ziwei-chat-quota').getAttribute('data-state')).toBe('insufficient');
    expect(await page.locator('.ziwei-chat-quota strong').textContent()).toBe('Not enough credits: 3 per message, balance 2.5.');
    await composer(page).fill('Anything?');
    expect(await sendButton(page).isDisabled()).toBe(true);
    await composer(page).press('Enter');
    await expect.poll(() => errorLine(page).textContent()).toBe('Not enough credits: 3 per message, balance 2.5.');

    // Another report, at today's cap.
    await setQuota(page, { hardCapRemaining: 0, freeRemaining: 2 });
    await page.locator('button[data-report="1"]').click();
    await openChat(page);
    expect(await page.locator('.ziwei-chat-quota').getAttribute('data-state')).toBe('hard-cap');
    await ask(page, 'Anything?');
    await expect.poll(() => errorLine(page).textContent()).toBe(en['ziweiDesktop.chatHardCap']);
    expect(await calls(page, 'send_report_chat_message')).toEqual([]);
    expect(problems).toEqual([]);
  });

  it('drops a reply that arrives after the reader switched to another report', async () => {
    const { page, problems } = await openPage();
    await openChat(page);
    await page.evaluate(() => (window as unknown as { __chat: ChatHost }).__chat.held.push('send_report_chat_message'));
    await ask(page, 'About the first report');
    await expect.poll(() => calls(page, 'send_report_chat_message')).toHaveLength(1);
    await expect.poll(() => sendButton(page).textContent()).toBe('…');

    await page.locator('button[data-report="1"]').click();
    expect(await page.locator('.ziwei-report-chat').getAttribute('data-open')).toBe('false');
    expect(await page.getByRole('button', { name: en['ziweiDesktop.startFollowUp'] }).isEnabled()).toBe(true);
    await setQuota(page, { freeRemaining: 3, freeUsed: 0 });
    await page.evaluate(() => ((window as unknown as { __chat: ChatHost }).__chat.held = []));
    await openChat(page);
    expect((await calls(page, 'create_report_chat_session')).at(-1)?.args).toMatchObject({ input: { refId: 58, refType: 'liunian_analysis' } });
    expect(await page.locator('.ziwei-chat-quota span').textContent()).toBe('Free today 0/3');

    // The first report's answer comes in now, carrying a quota with 1 of 3 used.
    await page.evaluate(() => (window as unknown as { __chat: ChatHost }).__chat.release('send_report_chat_message'));
    await expect.poll(async () => (await chatHost(page)).quota.freeUsed).toBe(1);
    expect(await articles(page)).toEqual([]);
    expect(await page.locator('.ziwei-chat-quota span').textContent()).toBe('Free today 0/3');
    expect(await errorLine(page).count()).toBe(0);

    // This report's own exchange, answered after the late one, is all it shows.
    await ask(page, 'About the second report');
    await expect.poll(() => articles(page)).toEqual([
      'user: About the second report',
      'assistant: Answer to: About the second report',
    ]);
    expect(await page.locator('.ziwei-chat-quota span').textContent()).toBe('Free today 2/3');
    expect(problems).toEqual([]);
  });
});

describe('printing a report with its chat', () => {
  const isShown = (page: Page, selector: string) =>
    page.$eval(selector, (element) => {
      const style = getComputedStyle(element);
      return style.display !== 'none' && style.visibility !== 'hidden' && element.getClientRects().length > 0;
    });

  it('prints once on Ctrl+Shift+P or ⌘P, keeps the key from other listeners and hides the chat on paper', async () => {
    const { page, problems } = await openPage();
    await openChat(page);
    await composer(page).focus();
    await page.keyboard.press('Control+Shift+P');
    await expect.poll(() => calls(page, 'print_webview')).toHaveLength(1);
    expect((await calls(page, 'print_webview'))[0]?.args).toEqual({ orientation: 'portrait' });
    expect(await page.evaluate(() => document.body.dataset.printView)).toBe('bazi-report');
    expect((await probe(page)).otherPrintKeys).toBe(0);
    expect(await composer(page).inputValue()).toBe('');

    await page.emulateMedia({ media: 'print' });
    expect(await isShown(page, '.report-text')).toBe(true);
    expect(await isShown(page, '.ziwei-report-chat')).toBe(false);
    await page.emulateMedia({ media: 'screen' });

    await page.keyboard.press('Meta+p');
    await expect.poll(() => calls(page, 'print_webview')).toHaveLength(2);
    expect((await probe(page)).otherPrintKeys).toBe(0);

    // With the reader closed the shortcut is gone and the key goes on.
    await page.locator('button[data-reader-toggle]').click();
    await page.keyboard.press('Control+p');
    expect((await probe(page)).otherPrintKeys).toBe(2);
    expect(await calls(page, 'print_webview')).toHaveLength(2);
    expect(await page.evaluate(() => document.body.dataset.printView ?? null)).toBeNull();
    expect(problems).toEqual([]);
  });
});
