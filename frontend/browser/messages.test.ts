// The message workspace in Debian's Chromium, inside the frame, signed in
// through the scripted bridge with a stand-in for the notification commands:
// filters, the unread switch, read marks lowering the counts, mark-all and
// load-more keeping items unique.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { SUPPORTED_LANGUAGES } from '../src/i18n/languages';
import { MESSAGE_TREES } from '../src/messages/messageRows';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';
import { installNotificationService, type NotificationService, type SeedNotification } from './messagesService';

const en = DESKTOP_RESOURCES.en.desktop;
const message = MESSAGE_TREES.en as { types: Record<string, string>; clearUnread: string };
const harness = startBrowserHarness();

const CATEGORIES = ['system', 'like', 'comment', 'feedback'] as const;

/** `count` items spread over the four sources, one minute apart, every third one read. */
function seed(count: number): SeedNotification[] {
  const start = Date.parse('2024-05-01T00:00:00.000Z');
  return Array.from({ length: count }, (_, i) => ({
    category: CATEGORIES[i % 4]!,
    id: 1000 + i,
    createdAt: new Date(start + i * 60_000).toISOString(),
    isRead: i % 3 === 0,
    content: `Notice number ${i}`,
  }));
}

async function openMessages(items: SeedNotification[], overlap = 0) {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: { width: 1440, height: 900 },
    storedLanguage: 'en',
    bridge: { signedIn: true, records: [] },
    initScript: installNotificationService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator('.desktop-shell[data-session=signed-in]').waitFor();
  await page.evaluate(
    ([seeded, repeat]) => {
      const service = (window as unknown as { __notifications: NotificationService }).__notifications;
      service.items = seeded as SeedNotification[];
      service.overlap = repeat as number;
    },
    [items, overlap] as const,
  );
  await page.locator('.rail-button[data-nav=messages]').click();
  await page.locator('.message-workspace .message-row').first().waitFor();
  return session;
}

const uuids = (page: Page) => page.locator('.message-row').evaluateAll((rows) => rows.map((row) => (row as HTMLElement).dataset.uuid!));
const badge = (page: Page, category: string) => page.locator(`.message-category[data-category=${category}] .message-badge`);
const railBadge = (page: Page) => page.locator('.rail-button[data-nav=messages] .rail-unread');
const calls = (page: Page, cmd: string) =>
  page.evaluate(
    (name) => (window as unknown as { __notifications: NotificationService }).__notifications.calls.filter((c) => c.cmd === name),
    cmd,
  );

describe('the message workspace', () => {
  it('shows the counts as badges, filters by category and by unread state', async () => {
    // 130 unread likes put the like badge above 99.
    const likes = Array.from({ length: 130 }, (_, i) => ({ category: 'like' as const, id: 5000 + i, createdAt: '2024-04-01T00:00:00.000Z' }));
    const { page, problems } = await openMessages([...seed(20), ...likes]);
    expect(await page.locator('.message-header h1').textContent()).toBe('Message Center');
    await expect.poll(() => railBadge(page).textContent()).toBe('99+');
    expect(await badge(page, 'like').textContent()).toBe('99+');
    expect(await badge(page, 'system').textContent()).toBe('3');
    expect(await page.locator('.message-unread-total strong').textContent()).toBe('143');
    expect(await page.locator('.message-row').count()).toBe(24);
    await page.screenshot({ path: join(ARTIFACTS, 'messages-inbox.png') });

    await page.locator('.message-category[data-category=comment]').click();
    await expect.poll(async () => (await uuids(page)).every((uuid) => uuid.startsWith('comment:'))).toBe(true);
    expect((await calls(page, 'list_notifications')).at(-1)?.args).toMatchObject({ query: { category: 'comment', limit: 24, unreadOnly: false } });
    expect(await page.locator('.message-category[data-category=comment]').getAttribute('aria-current')).toBe('true');
    expect(await page.locator('.message-detail .eyebrow').textContent()).toBe(message.types.comment!.toUpperCase());

    await page.locator('.message-unread-switch').click();
    expect(await page.locator('.message-unread-switch').getAttribute('aria-pressed')).toBe('true');
    await expect.poll(async () => (await calls(page, 'list_notifications')).at(-1)?.args).toMatchObject({ query: { unreadOnly: true } });
    await expect.poll(() => page.locator('.message-row:not(.unread)').count()).toBe(0);
    expect(await page.locator('.message-row').count()).toBe(3);

    await page.locator('.message-search input').fill('number 10');
    expect(await uuids(page)).toEqual(['comment:1010']);
    await page.locator('.message-search input').fill('nothing like this');
    expect(await page.locator('.message-empty h3').textContent()).toBe(en['messages.noResults']);
    expect(problems).toEqual([]);
  });

  it('opening an item marks it read and lowers the counts; mark-all clears its category', async () => {
    const { page, problems } = await openMessages(seed(12));
    const unread = page.locator('.message-row.unread').first();
    const uuid = (await unread.getAttribute('data-uuid'))!;
    const category = uuid.split(':')[0]!;
    const before = Number(await badge(page, category).textContent());
    const total = Number(await page.locator('.message-unread-total strong').textContent());
    await unread.click();
    await expect.poll(() => page.locator(`.message-row[data-uuid="${uuid}"]`).getAttribute('class')).not.toContain('unread');
    expect(await calls(page, 'mark_notification_read')).toEqual([{ cmd: 'mark_notification_read', args: { uuid, locale: 'en' } }]);
    expect(await page.locator('.message-detail .message-state').textContent()).toBe(en['messages.read']);
    expect(Number((await badge(page, category).textContent()) ?? '0')).toBe(before - 1);
    expect(Number(await page.locator('.message-unread-total strong').textContent())).toBe(total - 1);
    await expect.poll(() => railBadge(page).textContent()).toBe(String(total - 1));

    // Reading it again sends nothing.
    await page.locator(`.message-row[data-uuid="${uuid}"]`).click();
    expect(await calls(page, 'mark_notification_read')).toHaveLength(1);

    await page.locator('.message-category[data-category=system]').click();
    await expect.poll(async () => (await uuids(page)).every((u) => u.startsWith('system:'))).toBe(true);
    await page.getByRole('button', { name: message.clearUnread }).click();
    await expect.poll(() => badge(page, 'system').count()).toBe(0);
    expect(await calls(page, 'mark_all_notifications_read')).toEqual([
      { cmd: 'mark_all_notifications_read', args: { category: 'system', locale: 'en' } },
    ]);
    expect(await page.locator('.message-row.unread').count()).toBe(0);
    expect(await page.locator('.message-mark-all').isDisabled()).toBe(true);
    expect(await page.locator('.toast').textContent()).toBe(en['messages.markedAllSuccess']);
    expect(problems).toEqual([]);
  });

  it('loads more pages without repeating an item, newest first', async () => {
    const { page, problems } = await openMessages(seed(60), 3);
    // Each page repeats the last 3 items of the one before.
    for (const expected of [45, 60]) {
      await page.locator('.message-load-more').click();
      await expect.poll(() => page.locator('.message-row').count()).toBe(expected);
    }
    const shown = await uuids(page);
    expect(new Set(shown).size).toBe(shown.length);
    const ids = shown.map((u) => Number(u.split(':')[1]));
    expect(ids).toEqual([...ids].sort((a, b) => b - a));
    expect(await page.locator('.message-load-more').count()).toBe(0);
    expect(problems).toEqual([]);
  });

  it('shows a fallback instead of a host code and retries', async () => {
    const { page, problems } = await openMessages(seed(4));
    await page.evaluate(() => {
      (window as unknown as { __notifications: NotificationService }).__notifications.failures.list_notifications = 'NOTIFICATIONS_LOAD_FAILED';
    });
    await page.locator('.message-refresh').click();
    await page.locator('.message-error').waitFor();
    expect(await page.locator('.message-error p').textContent()).toBe(en['messages.loadFailed']);
    expect(await page.locator('.message-row').count()).toBe(0);
    await page.evaluate(() => {
      delete (window as unknown as { __notifications: NotificationService }).__notifications.failures.list_notifications;
    });
    await page.getByRole('button', { name: en['messages.retry'] }).click();
    await page.locator('.message-row').first().waitFor();
    expect(problems).toEqual([]);
  });
});

describe('the message workspace in every language', () => {
  it('asks a signed-out user to sign in, and draws the inbox in all seven languages', async () => {
    const signedOut = await openSession(harness, {
      locale: 'en-US',
      viewport: { width: 1080, height: 720 },
      storedLanguage: 'en',
      reducedMotion: true,
      path: '/',
    });
    await signedOut.page.locator('.desktop-shell').waitFor();
    await signedOut.page.locator('.rail-button[data-nav=messages]').click();
    await signedOut.page.locator('.message-signin-card').waitFor();
    for (const code of SUPPORTED_LANGUAGES) {
      await signedOut.page.locator('.language-switcher select').selectOption(code);
      expect(await signedOut.page.locator('.message-signin-card h1').textContent()).toBe(DESKTOP_RESOURCES[code].desktop['messages.signInTitle']);
    }
    expect(signedOut.problems).toEqual([]);

    const { page, problems } = await openMessages(seed(8));
    await page.setViewportSize({ width: 1080, height: 720 });
    for (const code of SUPPORTED_LANGUAGES) {
      const desktop = DESKTOP_RESOURCES[code].desktop;
      const tree = MESSAGE_TREES[code] as { title: string; types: Record<string, string> };
      await page.locator('.language-switcher select').selectOption(code);
      await expect.poll(() => page.locator('.message-header h1').textContent()).toBe(tree.title);
      expect(await page.locator('.message-synced').textContent()).toBe(desktop['messages.synced']);
      expect(await page.locator('.message-category[data-category=like] span').first().textContent()).toBe(tree.types.like);
      await page.locator('.message-row').first().waitFor();
      await page.screenshot({ path: join(ARTIFACTS, `messages-${code}.png`) });
    }
    expect(problems).toEqual([]);
  });
});
