// The feedback center in Debian's Chromium, as the account workspace's
// feedback tab inside the frame, through the scripted bridge with a stand-in
// for the feedback commands: filing a ticket with screenshots (never a sixth,
// even from two picks side by side), a reply reopening a resolved ticket, and
// the deletion offered only for a pending ticket.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { FEEDBACK_TREES } from '../src/feedback/feedbackRows';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { installFeedbackService, type FeedbackService, type SeedTicket } from './feedbackService';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';

const en = DESKTOP_RESOURCES.en.desktop;
const feedback = FEEDBACK_TREES.en as Record<string, string>;
const harness = startBrowserHarness();

const ticket = (id: number, status: SeedTicket['status'], over: Partial<SeedTicket> = {}): SeedTicket => ({
  id,
  feedbackType: 'bug',
  status,
  title: `Ticket ${id}`,
  description: `What happened with ticket ${id}`,
  contact: null,
  adminReply: null,
  screenshotCount: 0,
  createdAt: '2024-05-01T08:00:00.000Z',
  updatedAt: null,
  ...over,
});

/** Runs `read` in the page on the stand-in service. */
const service = <T,>(page: Page, read: (service: FeedbackService) => T) => page.evaluate(`(${read.toString()})(window.__feedback)`) as Promise<T>;
const calls = (page: Page, cmd: string) => service(page, (s) => s.calls).then((all) => all.filter((call) => call.cmd === cmd));

async function openFeedback(tickets: SeedTicket[]) {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: { width: 1440, height: 900 },
    storedLanguage: 'en',
    bridge: { signedIn: true, records: [] },
    initScript: installFeedbackService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator('.desktop-shell[data-session=signed-in]').waitFor();
  await page.evaluate(
    (seeded) => {
      const s = (window as unknown as { __feedback: FeedbackService }).__feedback;
      s.tickets = seeded as SeedTicket[];
      s.threads = { 12: [{ id: 70, senderType: 'admin', senderName: 'Lin', content: 'Fixed in the next release.', imageCount: 1, createdAt: '2024-05-02T08:00:00.000Z' }] };
    },
    tickets,
  );
  await page.locator('.rail-button[data-nav=settings]').click();
  await page.locator('.account-nav-button[data-tab=feedback]').click();
  await page.locator('.feedback-center').waitFor();
  return session;
}

const ticketButton = (page: Page, id: number) => page.locator('.feedback-ticket', { hasText: `#${id} ·` });

describe('the feedback center', () => {
  it('files a ticket with screenshots and never holds a sixth', async () => {
    const { page, problems } = await openFeedback([ticket(11, 0)]);
    await page.locator('.feedback-ticket[aria-current=true]', { hasText: '#11' }).waitFor();
    await page.locator('.feedback-center-header .primary-button').click();
    const form = page.locator('.feedback-create');
    await form.locator('.feedback-types button', { hasText: feedback['types.suggestion']! }).click();
    await form.locator('input:not([type])').fill('Dark theme');
    await form.locator('textarea').fill('A dark theme for the evening, please.');
    await form.locator('input[type=email]').fill('me@example.com');

    const add = form.locator('.feedback-add-image');
    for (let n = 1; n <= 4; n++) {
      await add.click();
      await expect.poll(() => form.locator('.feedback-thumb').count()).toBe(n);
    }
    // Two picks side by side at four: the later one is taken back with the limit text.
    await service(page, (s) => (s.uploadDelay = 300));
    await add.click();
    await add.click();
    await expect.poll(() => service(page, (s) => s.pending.length)).toBe(5);
    await expect.poll(() => page.locator('.feedback-detail > .feedback-error').textContent()).toBe(feedback.maxImagesReached!.replace('{{max}}', '5'));
    expect(await form.locator('.feedback-thumb').count()).toBe(5);
    expect(await add.isDisabled()).toBe(true);
    expect((await calls(page, 'upload_feedback_image')).length).toBe(6);
    await page.screenshot({ path: join(ARTIFACTS, 'feedback-new-ticket.png') });

    await form.locator('.feedback-thumb button').first().click();
    await expect.poll(() => form.locator('.feedback-thumb').count()).toBe(4);
    await form.locator('.feedback-create-footer .primary-button').click();
    await page.locator('.feedback-thread-header', { hasText: 'Dark theme' }).waitFor();
    const created = (await calls(page, 'create_feedback'))[0]!.args as { input: { feedbackType: string; uploadHandles: number[]; contact: string } };
    expect(created.input.feedbackType).toBe('suggestion');
    expect(created.input.contact).toBe('me@example.com');
    expect(created.input.uploadHandles).toEqual([2, 3, 4, 5]);
    await expect.poll(() => page.locator('.feedback-bubble-user .feedback-tile img').count()).toBe(4);
    expect(await page.locator('.feedback-ticket[aria-current=true]').textContent()).toContain('#501');
    expect(await page.locator('.feedback-count').textContent()).toBe('2');
    expect(problems).toEqual([]);
  });

  it('a reply reopens a resolved ticket; a closed one takes none', async () => {
    const { page, problems } = await openFeedback([ticket(13, 3), ticket(12, 2), ticket(11, 0)]);
    await ticketButton(page, 12).click();
    await page.locator('.feedback-thread-header', { hasText: 'Ticket 12' }).waitFor();
    expect(await page.locator('.feedback-thread-note').textContent()).toBe(feedback['thread.reopenHint']);
    await expect.poll(() => page.locator('.feedback-bubble-admin .feedback-tile img').count()).toBe(1);
    expect(await page.locator('.feedback-bubble-admin header').textContent()).toContain('Lin');
    const send = page.locator('.feedback-send');
    expect(await send.isDisabled()).toBe(true);
    await page.locator('.feedback-reply textarea').fill('It came back after the update.');
    await send.click();
    await expect.poll(() => page.locator('.feedback-thread-header .feedback-status').getAttribute('data-status')).toBe('1');
    expect(await page.locator('.feedback-thread-header .feedback-status').textContent()).toBe(feedback['status.processing']);
    expect(await ticketButton(page, 12).locator('.feedback-status').getAttribute('data-status')).toBe('1');
    expect(await page.locator('.feedback-bubble-user').last().textContent()).toContain('It came back after the update.');
    expect(await page.locator('.feedback-reply textarea').inputValue()).toBe('');
    await page.screenshot({ path: join(ARTIFACTS, 'feedback-thread.png') });

    await ticketButton(page, 13).click();
    await page.locator('.feedback-thread-header', { hasText: 'Ticket 13' }).waitFor();
    expect(await page.locator('.feedback-reply textarea').isDisabled()).toBe(true);
    expect(await page.locator('.feedback-reply textarea').getAttribute('placeholder')).toBe(feedback['thread.closedPlaceholder']);
    expect(await page.locator('.feedback-delete').count()).toBe(0);
    expect(problems).toEqual([]);
  });

  it('deletes only a pending ticket, after the confirmation', async () => {
    const { page, problems } = await openFeedback([ticket(12, 1), ticket(11, 0)]);
    await ticketButton(page, 12).click();
    await page.locator('.feedback-thread-header', { hasText: 'Ticket 12' }).waitFor();
    expect(await page.locator('.feedback-delete').count()).toBe(0);

    await ticketButton(page, 11).click();
    await page.locator('.feedback-thread-header', { hasText: 'Ticket 11' }).waitFor();
    page.once('dialog', (dialog) => void dialog.dismiss());
    await page.locator('.feedback-delete').click();
    expect(await calls(page, 'delete_feedback')).toEqual([]);

    page.once('dialog', (dialog) => {
      expect(dialog.message()).toBe(feedback.confirmDeleteMessage);
      void dialog.accept();
    });
    await page.locator('.feedback-delete').click();
    await expect.poll(() => page.locator('.feedback-ticket').count()).toBe(1);
    expect((await calls(page, 'delete_feedback')).map((call) => call.args.id)).toEqual([11]);
    expect(await page.locator('.feedback-ticket[aria-current=true]').count()).toBe(0);
    expect(await page.locator('.feedback-detail').textContent()).toContain(en['feedbackDesktop.selectTicket']);
    expect(problems).toEqual([]);
  });
});
