// The account workspace in Debian's Chromium, inside the frame, through the
// scripted bridge with a stand-in for the account commands: the guest card,
// the profile form and its save, the wallet's filters and paging, rebinding
// an e-mail address, closure and withdrawal, and the coin style.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { PROFILE_FIXTURE } from '../src/account/accountFixtures';
import { ACCOUNT_COMMON_TREES } from '../src/account/accountRows';
import { DEFAULT_DESKTOP_PREFERENCES } from '../src/host/commands';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { installAccountService, type AccountService } from './accountService';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';

const en = DESKTOP_RESOURCES.en.desktop;
const common = ACCOUNT_COMMON_TREES.en as Record<string, string>;
const harness = startBrowserHarness();

const PROFILE = PROFILE_FIXTURE;

/** 45 points records, ids 1001…1045, newest first; every third one an earning. */
function points() {
  const start = Date.parse('2024-05-01T00:00:00.000Z');
  return Array.from({ length: 45 }, (_, i) => {
    const n = 45 - i;
    return { action: n % 3 === 0 ? 1 : 0, actionType: 'report', amount: n, createdAt: new Date(start + n * 60_000).toISOString(), id: String(1000 + n), note: `Entry ${n}` };
  });
}

/** Runs `read` in the page on the stand-in service. */
const service = <T,>(page: Page, read: (service: AccountService) => T) => page.evaluate(`(${read.toString()})(window.__account)`) as Promise<T>;
const calls = (page: Page, cmd: string) => service(page, (s) => s.calls).then((all) => all.filter((call) => call.cmd === cmd));

async function openAccount(options: { signedIn?: boolean; fill?: (s: AccountService) => void } = {}) {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: { width: 1440, height: 900 },
    storedLanguage: 'en',
    bridge: { signedIn: options.signedIn ?? true, records: [] },
    initScript: installAccountService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator('.desktop-shell').waitFor();
  await page.evaluate(
    ([profile, history, preferences]) => {
      const s = (window as unknown as { __account: AccountService }).__account;
      s.profile = profile as Record<string, unknown>;
      s.points = history as AccountService['points'];
      s.preferences = preferences as AccountService['preferences'];
    },
    [PROFILE, points(), DEFAULT_DESKTOP_PREFERENCES] as const,
  );
  if (options.fill) await service(page, options.fill);
  // The frame reads the preferences once as it starts, in an effect that may run after
  // the shell has painted: the calls counted from here on are the account workspace's own.
  await expect.poll(() => calls(page, 'get_desktop_preferences').then((made) => made.length)).toBeGreaterThan(0);
  await service(page, (s) => (s.calls = []));
  await page.locator('.rail-button[data-nav=settings]').click();
  return session;
}

const setValue = (page: Page, selector: string, value: string) => page.locator(selector).fill(value);
const tab = (page: Page, id: string) => page.locator(`.account-nav-button[data-tab=${id}]`).click();
const ledgerIds = (page: Page) => page.locator('.account-ledger li').evaluateAll((rows) => rows.map((row) => (row as HTMLElement).dataset.id!));

describe('the account workspace', () => {
  it('shows only the guest card without a session and calls nothing', async () => {
    const { page, problems } = await openAccount({ signedIn: false });
    await page.locator('.account-guest-card').waitFor();
    expect(await page.locator('.account-guest-card h1').textContent()).toBe(en['account.signInTitle']);
    expect(await page.locator('.account-nav').count()).toBe(0);
    expect(await service(page, (s) => s.calls)).toEqual([]);
    await page.locator('.account-guest-card .primary-button').click();
    await page.locator('.auth-dialog, [role=dialog]').first().waitFor();
    expect(problems).toEqual([]);
  });

  it('checks the profile form, keeps the birthday limit and saves the validated record', async () => {
    const { page, problems } = await openAccount({
      fill: (s) => {
        const now = new Date();
        const pad = (n: number) => String(n).padStart(2, '0');
        s.preferences.profileBirthdayMutationDate = `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
        s.preferences.profileBirthdayMutationCount = 3;
      },
    });
    await page.locator('.account-profile-form input[name=nickname]').waitFor();
    expect(await page.locator('.account-profile-name h2 span').first().textContent()).toBe('Lan');
    expect(await page.locator('.account-level').getAttribute('data-level')).toBe('2');
    expect(await page.locator('.account-balance strong').textContent()).toBe('1,234');
    expect(await page.locator('.account-profile-form input[name=birthLocal]').inputValue()).toBe('2000-05-01T10:30');
    expect(await page.locator('.account-save').isDisabled()).toBe(true);

    // A broken rule shows in the banner and calls nothing.
    await setValue(page, '.account-profile-form input[name=nickname]', '   ');
    await page.locator('.account-save').click();
    expect(await page.locator('.account-banner p').textContent()).toBe(en['account.validation.nameRequired']);

    // A birthday change on a day already counted three times sends nothing.
    await setValue(page, '.account-profile-form input[name=nickname]', 'Lan Qiong');
    await setValue(page, '.account-profile-form input[name=birthLocal]', '2000-05-02T08:15');
    await page.locator('.account-save').click();
    await expect.poll(() => page.locator('.account-banner p').textContent()).toBe(common['profile.birthdayModifyLimitMessage']);
    expect(await calls(page, 'update_account_profile')).toEqual([]);

    // Back to the stored birthday: only the nickname and the birthplace change.
    await setValue(page, '.account-profile-form input[name=birthLocal]', '2000-05-01T10:30');
    await page.locator('.account-pick-place').click();
    await page.locator('.region-picker-dialog').waitFor();
    const province = page.locator('.region-select-grid select').first();
    await expect.poll(() => province.locator('option').count()).toBeGreaterThan(1);
    const chosen = await province.locator('option').nth(1).getAttribute('value');
    await province.selectOption(chosen!);
    await page.locator('.region-picker-footer .primary-button:not([disabled])').click();
    await expect.poll(() => page.locator('.region-picker-dialog').count()).toBe(0);
    expect(await page.locator('.account-place-label').textContent()).toContain(chosen!);
    await page.locator('.account-coordinates summary').click();
    // Out of range, or text the number field cannot read: the form's own banner, in place of the engine's tooltip.
    const longitude = page.locator('.account-profile-form input[name=longitude]');
    for (const typed of ['181', '1e']) {
      await longitude.fill('');
      await longitude.pressSequentially(typed);
      await page.locator('.account-save').click();
      await expect.poll(() => page.locator('.account-banner p').textContent()).toBe(en['account.validation.coordinatesInvalid']);
    }
    expect(await calls(page, 'update_account_profile')).toEqual([]);
    await setValue(page, '.account-profile-form input[name=longitude]', '121.5');
    await page.locator('.account-profile-form input[name=isTrueSun]').check();
    await page.locator('.account-save').click();
    await expect.poll(async () => (await calls(page, 'update_account_profile')).length).toBe(1);
    const [save] = await calls(page, 'update_account_profile');
    expect(save!.args.locale).toBe('en');
    expect(save!.args.input).toMatchObject({
      birthTimezone: 'Asia/Shanghai',
      birthday: '2000-05-01T02:30:00.000Z',
      country: '',
      province: chosen,
      gender: 1,
      isDST: false,
      isTrueSun: true,
      longitude: 121.5,
      nickname: 'Lan Qiong',
    });
    await expect.poll(() => page.locator('.toast').textContent()).toBe(en['account.profileSaved']);
    // An unchanged birthday neither reads nor counts the counter.
    expect(await calls(page, 'record_desktop_profile_birthday_mutation')).toEqual([]);
    expect(await page.locator('.account-save').isDisabled()).toBe(true);
    await page.screenshot({ path: join(ARTIFACTS, 'account-overview.png') });
    expect(problems).toEqual([]);
  });

  it('clears a failed save\'s banner once the next save goes through', async () => {
    const { page, problems } = await openAccount();
    const unavailable = '账号资料更新暂不可用（500）';
    await page.locator('.account-profile-form input[name=nickname]').waitFor();
    await setValue(page, '.account-profile-form input[name=nickname]', 'Lan Qiong');
    await service(page, (s) => (s.failures['update_account_profile'] = '账号资料更新暂不可用（500）'));
    await page.locator('.account-save').click();
    await expect.poll(() => page.locator('.account-banner p').textContent()).toBe(unavailable);

    await service(page, (s) => delete s.failures['update_account_profile']);
    await page.locator('.account-save').click();
    await expect.poll(() => page.locator('.toast').textContent()).toBe(en['account.profileSaved']);
    expect(await page.locator('.account-banner').count()).toBe(0);
    expect(await calls(page, 'update_account_profile').then((made) => made.length)).toBe(2);
    expect(problems).toEqual([]);
  });

  it('pages the wallet and shows only the new filter after a switch during a load', async () => {
    const { page, problems } = await openAccount({ fill: (s) => (s.held = ['all']) });
    await page.locator('.account-profile-form').waitFor();
    await tab(page, 'wallet');
    await expect.poll(async () => (await calls(page, 'list_account_points')).length).toBe(1);
    await expect.poll(() => page.locator('.account-wallet-empty').textContent()).toBe(en['account.wallet.loading']);
    // Switching while the "all" page is held: the earn page answers first.
    await page.locator('.account-filters [data-filter=earn]').click();
    await expect.poll(() => ledgerIds(page).then((ids) => ids.length)).toBe(15);
    await service(page, (s) => s.release());
    await expect.poll(() => service(page, (s) => s.answered)).toBe(2);
    expect((await ledgerIds(page)).every((id) => (Number(id) - 1000) % 3 === 0)).toBe(true);
    expect(await page.locator('.account-load-more').count()).toBe(0);
    expect((await calls(page, 'list_account_points')).map((call) => call.args.action ?? null)).toEqual([null, 1]);

    await service(page, (s) => (s.held = []));
    await page.locator('.account-filters [data-filter=all]').click();
    await expect.poll(() => ledgerIds(page).then((ids) => ids.length)).toBe(20);
    await page.locator('.account-load-more').click();
    await expect.poll(() => ledgerIds(page).then((ids) => ids.length)).toBe(40);
    await page.locator('.account-load-more').click();
    await expect.poll(() => ledgerIds(page).then((ids) => ids.length)).toBe(45);
    expect(await page.locator('.account-load-more').count()).toBe(0);
    const ids = await ledgerIds(page);
    expect(ids[0]).toBe('1045');
    expect(ids[44]).toBe('1001');
    expect((await calls(page, 'list_account_points')).slice(-2).map((call) => call.args.lastId)).toEqual([1026, 1006]);
    await page.screenshot({ path: join(ARTIFACTS, 'account-wallet.png') });
    expect(problems).toEqual([]);
  });

  it('shows a failed page in place of the list with a retry, and ends the session on AUTH_EXPIRED', async () => {
    const { page, problems } = await openAccount({ fill: (s) => (s.failures.list_account_points = 'x'.repeat(241)) });
    await page.locator('.account-profile-form').waitFor();
    await tab(page, 'wallet');
    await page.locator('.account-wallet-error').waitFor();
    expect(await page.locator('.account-wallet-error p').textContent()).toBe(en['account.wallet.loadFailed']);
    await service(page, (s) => (s.failures = { list_account_points: 'y'.repeat(240) }));
    await page.locator('.account-wallet-error button').click();
    await expect.poll(() => page.locator('.account-wallet-error p').textContent()).toBe('y'.repeat(240));
    await service(page, (s) => (s.failures = {}));
    await page.locator('.account-wallet-error button').click();
    await expect.poll(() => ledgerIds(page).then((ids) => ids.length)).toBe(20);

    await service(page, (s) => (s.failures = { get_account_profile: 'AUTH_EXPIRED' }));
    await page.locator('.account-refresh').click();
    await page.locator('.account-guest-card').waitFor();
    expect(await page.locator('.desktop-shell').getAttribute('data-session')).not.toBe('signed-in');
    expect(await page.locator('.account-ledger').count()).toBe(0);
    expect(problems).toEqual([]);
  });

  it('rebinds an e-mail address with a code, keeping the form on a rejected code', async () => {
    const { page, problems } = await openAccount();
    await page.locator('.account-profile-form').waitFor();
    await tab(page, 'security');
    await page.locator('.account-methods li[data-method=email] button').click();
    const form = page.locator('.account-binding-form');
    expect(await form.locator('input[name=destination]').inputValue()).toBe('lan@example.com');
    await form.locator('.account-send-code').click();
    expect(await form.locator('.account-binding-error').textContent()).toBe(en['account.binding.unchanged']);
    await setValue(page, '.account-binding-form input[name=destination]', 'not-an-address');
    await form.locator('.account-send-code').click();
    expect(await form.locator('.account-binding-error').textContent()).toBe(common['signin.invalidEmail']);
    expect(await calls(page, 'send_account_binding_code')).toEqual([]);

    await setValue(page, '.account-binding-form input[name=destination]', '  New@Example.com ');
    await form.locator('.account-send-code').click();
    await expect.poll(() => form.locator('.account-send-code').textContent()).toMatch(/^\d+s$/);
    expect(await form.locator('.account-send-code').isDisabled()).toBe(true);
    await form.locator('.account-send-code').click({ force: true });
    expect(await calls(page, 'send_account_binding_code')).toEqual([{ cmd: 'send_account_binding_code', args: { destination: 'new@example.com', locale: 'en', method: 'email' } }]);

    await setValue(page, '.account-binding-form input[name=code]', '12a345');
    expect(await form.locator('input[name=code]').inputValue()).toBe('12345');
    expect(await form.locator('.account-binding-confirm').isDisabled()).toBe(true);
    await setValue(page, '.account-binding-form input[name=code]', '000000');
    await form.locator('.account-binding-confirm').click();
    await expect.poll(() => form.locator('.account-binding-error').textContent()).toBe('INVALID_VERIFICATION_CODE');
    expect(await form.locator('input[name=destination]').inputValue()).toBe('  New@Example.com ');
    expect(await form.locator('.account-send-code').isDisabled()).toBe(true);

    await setValue(page, '.account-binding-form input[name=code]', '123456');
    await form.locator('.account-binding-confirm').click();
    await expect.poll(() => page.locator('.account-binding-form').count()).toBe(0);
    expect(await page.locator('.account-methods li[data-method=email] .account-method-value').textContent()).toBe('new@example.com');
    expect((await calls(page, 'update_account_binding')).at(-1)!.args).toEqual({ input: { code: '123456', destination: 'new@example.com', method: 'email' }, locale: 'en' });
    expect(problems).toEqual([]);
  });

  it('requests the closure only for the exact word and withdraws it', async () => {
    const { page, problems } = await openAccount();
    await page.locator('.account-profile-form').waitFor();
    await tab(page, 'security');
    await page.locator('.account-closure-open').click();
    const dialog = page.locator('.account-closure-dialog');
    for (const typed of ['confirm', 'CONFIRM ', '']) {
      await dialog.locator('input[name=confirmation]').fill(typed);
      expect(await dialog.locator('.account-closure-confirm').isDisabled(), typed).toBe(true);
    }
    await dialog.locator('input[name=confirmation]').fill('CONFIRM');
    await dialog.locator('.account-closure-confirm').click();
    await expect.poll(() => page.locator('.account-closure-dialog').count()).toBe(0);
    expect(await calls(page, 'close_account')).toEqual([{ cmd: 'close_account', args: { confirmation: 'CONFIRM', locale: 'en' } }]);
    expect(await page.locator('.account-closure-pending').textContent()).toContain('2030');
    expect(await page.locator('.account-closure-open').count()).toBe(0);
    await page.locator('.account-closure-cancel').click();
    await page.locator('.account-closure-open').waitFor();
    expect((await calls(page, 'cancel_account_closure')).length).toBe(1);
    await expect.poll(() => page.locator('.toast').textContent()).toBe(en['account.closure.cancelled']);
    expect(problems).toEqual([]);
  });

  it('marks the stored coin style and the newly saved one as pressed', async () => {
    const { page, problems } = await openAccount({ fill: (s) => (s.preferences.coinCode = 'USD') });
    await page.locator('.account-profile-form').waitFor();
    // The feedback tab is the feedback center, fetched when first shown.
    await tab(page, 'feedback');
    await page.locator('.account-content .feedback-center').waitFor();
    await tab(page, 'preferences');
    const pressed = () => page.locator('.account-coin[aria-pressed=true]').getAttribute('data-coin');
    await expect.poll(pressed).toBe('USD');
    expect(await page.locator('.account-coin').count()).toBe(12);
    await page.locator('.account-coin[data-coin=EUR]').click();
    await expect.poll(pressed).toBe('EUR');
    expect(await service(page, (s) => s.preferences.coinCode)).toBe('EUR');
    expect(await page.locator('.account-about-body [data-line="account.platform"] dd').textContent()).toBe('macos');
    await page.screenshot({ path: join(ARTIFACTS, 'account-preferences.png') });
    expect(problems).toEqual([]);
  });
});
