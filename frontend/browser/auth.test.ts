// The sign-in dialog in a real browser: opened from the frame's status bar in
// the built frontend, Debian's Chromium driven by playwright-core. Outside the
// desktop host the QR tab can only be a preview.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { ARTIFACTS, openSession, startBrowserHarness, type Session } from './harness';

const en = DESKTOP_RESOURCES.en.desktop;

const harness = startBrowserHarness();

async function openDialog(): Promise<Session> {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: { width: 1100, height: 760 },
    storedLanguage: 'en',
    path: '/',
  });
  await session.page.locator('.status-login').click();
  await session.page.getByRole('dialog').waitFor();
  return session;
}

const pressedTab = (page: Page) => page.locator('.auth-tab[aria-pressed=true]').getAttribute('data-tab');
const focusedClass = (page: Page) => page.evaluate(() => (document.activeElement as HTMLElement | null)?.className ?? '');

describe('the sign-in dialog of the frame', () => {
  it('opens on the phone tab, switches tabs and previews the QR code outside the host', async () => {
    const { page, problems } = await openDialog();
    const dialog = page.getByRole('dialog', { name: en['auth.method.phone'] });
    await dialog.waitFor();
    expect(await pressedTab(page)).toBe('phone');
    await page.waitForFunction(() => document.activeElement?.getAttribute('role') === 'dialog');
    const corners = await page.locator('.auth-dialog').evaluate((element) => {
      const style = getComputedStyle(element);
      return [style.borderTopLeftRadius, style.borderTopRightRadius, style.borderBottomRightRadius, style.borderBottomLeftRadius];
    });
    expect(corners).toEqual(['17px', '17px', '17px', '17px']);

    // Only digits stay, also from a pasted formatted number.
    const phone = page.locator('input[name=destination]');
    await phone.fill('+86 138-0013-8000');
    expect(await phone.inputValue()).toBe('8613800138000');
    expect(await page.locator('.auth-send').isEnabled()).toBe(true);
    await page.screenshot({ path: join(ARTIFACTS, 'auth-phone.png') });

    await page.locator('.auth-tab[data-tab=email]').click();
    expect(await pressedTab(page)).toBe('email');
    await page.getByRole('dialog', { name: en['auth.method.email'] }).waitFor();
    expect(await page.locator('input[name=destination]').getAttribute('type')).toBe('email');

    await page.locator('.auth-tab[data-tab=qr]').click();
    const preview = page.getByRole('dialog', { name: en['auth.phase.preview.title'] });
    await preview.waitFor();
    expect(await page.locator('#auth-dialog-detail').textContent()).toBe(en['auth.phase.preview.detail']);
    expect(await page.locator('.auth-qr-frame.phase-preview').isVisible()).toBe(true);
    expect(await page.locator('.auth-qr-frame > svg').count()).toBe(0);
    expect(await page.getByRole('button', { name: en['auth.retry'] }).count()).toBe(0);
    const frame = await page.locator('.auth-qr-frame').boundingBox();
    expect([frame?.width, frame?.height]).toEqual([212, 212]);
    await page.screenshot({ path: join(ARTIFACTS, 'auth-qr-preview.png') });
    expect(problems).toEqual([]);
  });

  it('asks for the desktop app when a code is sent from the browser', async () => {
    const { page, problems } = await openDialog();
    await page.locator('input[name=destination]').fill('13800138000');
    await page.locator('.auth-send').click();
    await page.getByRole('alert').filter({ hasText: en['auth.form.desktopOnly'] }).waitFor();
    expect(problems).toEqual([]);
  });

  it('keeps Tab inside the dialog and closes on Escape', async () => {
    const { page, problems } = await openDialog();
    await page.waitForFunction(() => document.activeElement?.getAttribute('role') === 'dialog');
    await page.keyboard.press('Shift+Tab');
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe(en['auth.form.privacy']);
    await page.keyboard.press('Tab');
    expect(await focusedClass(page)).toBe('auth-close');
    await page.keyboard.press('Shift+Tab');
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe(en['auth.form.privacy']);

    await page.keyboard.press('Escape');
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    expect(await page.locator('.record-sidebar').isVisible()).toBe(true);
    expect(problems).toEqual([]);
  });
});
