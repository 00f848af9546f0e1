// The marriage and partnership matching views and the palm reading view in
// Debian's Chromium, inside the frame, signed in through the scripted bridge
// with a stand-in for their host commands.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { BIOMETRIC_TREES } from '../src/lingji/biometric/biometricRows';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';
import { installMatchingService, type MatchingService } from './matchingService';

const en = DESKTOP_RESOURCES.en.desktop;
const biometric = BIOMETRIC_TREES.en as Record<string, string>;
const harness = startBrowserHarness();

const RECORDS = [
  { id: 'own', name: 'Lin Qingyuan', gender: 'female', bazi: '庚午庚辰庚午壬午', serverId: 42, birthTime: '1990-05-01T04:30:00.000Z', isDefault: true },
  { id: 'zhou', name: 'Zhou Ming', gender: 'male', bazi: '戊寅癸亥丁亥甲辰', serverId: 43, birthTime: '1998-11-12T00:00:00.000Z', category: 'family' },
  { id: 'chen', name: 'Chen Yu', gender: 'male', bazi: '乙丑戊子癸卯丙辰', serverId: 44, birthTime: '1985-12-20T00:30:00.000Z' },
  { id: 'twin', name: 'Zhou Copy', gender: 'male', bazi: '戊寅癸亥丁亥甲辰', serverId: 45, birthTime: '1998-11-12T00:00:00.000Z' },
];

async function openTool(tool: string) {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: { width: 1440, height: 900 },
    storedLanguage: 'en',
    bridge: { signedIn: true, records: RECORDS },
    initScript: installMatchingService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator('.desktop-shell[data-session=signed-in]').waitFor();
  page.on('dialog', (dialog) => void dialog.accept());
  await page.locator('.rail-button[data-nav=lingji]').click();
  await page.locator(`.lingji-card[data-tool=${tool}]`).click();
  return session;
}

const calls = (page: Page, cmd: string) =>
  page.evaluate((name) => (window as unknown as { __matching: MatchingService }).__matching.calls.filter((c) => c.cmd === name), cmd);

describe('marriage and partnership matching', () => {
  it('refuses one record in both positions and saves a pair of two people', async () => {
    const { page, problems } = await openTool('hehun');
    await expect.poll(() => page.locator('select[name=person1]').inputValue()).toBe('own');
    expect(await page.locator('select[name=person2]').inputValue()).toBe('');
    expect(await page.locator('.tool-field-error').count()).toBe(0);

    await page.locator('select[name=person2]').selectOption('own');
    expect(await page.locator('.tool-field-error').textContent()).toBe(en['lingji.compatibility.sameProfile']);
    expect(await page.locator('.tool-save').isDisabled()).toBe(true);
    expect(await page.locator('.tool-generate').isDisabled()).toBe(true);

    await page.locator('select[name=person2]').selectOption('zhou');
    await page.locator('.matching-ready').waitFor();
    expect(await page.locator('.matching-person header strong').allTextContents()).toEqual(['Lin Qingyuan', 'Zhou Ming']);
    await page.locator('.tool-save').click();
    await page.locator('.tool-result[data-status=saved]').waitFor();
    const saves = await calls(page, 'save_hehun_record');
    expect(saves).toHaveLength(1);
    expect(saves[0]!.args.input).toMatchObject({ person1: { baziId: 42, bazi: '庚午庚辰庚午壬午', gender: 'female' }, person2: { baziId: 43, gender: 'male' } });
    const source = page.locator('.dream-source-card .matching-source-person');
    expect(await source.locator('small').allTextContents()).toEqual(['Person 1', 'Person 2']);
    expect(await source.locator('strong').allTextContents()).toEqual(['Lin Qingyuan', 'Zhou Ming']);
    expect(await source.locator('.matching-source-chart').allTextContents()).toEqual(['庚午 庚辰 庚午 壬午', '戊寅 癸亥 丁亥 甲辰']);
    await page.screenshot({ path: join(ARTIFACTS, 'lingji-hehun-source.png') });
    await page.locator('.tool-back-to-compose').click();
    await page.locator('.tool-save').click();
    await page.locator('.tool-result[data-status=saved]').waitFor();
    expect(await calls(page, 'save_hehun_record')).toHaveLength(1);

    // A second archive record of the same chart, birth time and gender is the same person, whatever its id.
    await page.locator('.tool-back-to-compose').click();
    await page.locator('select[name=person1]').selectOption('twin');
    expect(await page.locator('.tool-field-error').textContent()).toBe(en['lingji.compatibility.sameProfile']);
    expect(await page.locator('.tool-save').isDisabled()).toBe(true);
    expect(await calls(page, 'save_hehun_record')).toHaveLength(1);
    expect(problems).toEqual([]);
  });

  it('saves a three-person team and renders its report under the partner cards', async () => {
    const { page, problems } = await openTool('hehuo');
    await expect.poll(() => page.locator('select[name=partner-1]').inputValue()).toBe('own');
    expect(await page.locator('.partner-ready-count').textContent()).toBe('1/2');
    await page.locator('select[name=partner-2]').selectOption('zhou');
    await page.locator('.partner-add').click();
    expect(await page.locator('select[name=partner-3] option[value=zhou]').isDisabled()).toBe(true);
    await page.locator('select[name=partner-3]').selectOption('chen');
    expect(await page.locator('.partner-ready-count').textContent()).toBe('3/3');
    expect(await page.locator('.partner-slot .partner-badge').evaluateAll((items) => items.map((item) => (item as HTMLElement).style.backgroundColor))).toEqual([
      'rgb(189, 100, 61)',
      'rgb(185, 138, 50)',
      'rgb(76, 130, 118)',
    ]);

    await page.locator('.tool-generate').click();
    const dialog = page.locator('.tool-confirm[role=dialog]');
    await dialog.waitFor();
    expect(await dialog.locator('.tool-confirm-price').textContent()).toBe(en['ziweiDesktop.creditExact']!.replace('{{amount}}', '200').replace('{{balance}}', '600'));
    await dialog.locator('.tool-confirm-go').click();
    await page.locator('.tool-result[data-status=completed]').waitFor();
    const saves = await calls(page, 'save_hehuo_record');
    expect(saves).toHaveLength(1);
    expect((saves[0]!.args.input as { persons: { nickname: string }[] }).persons.map((p) => p.nickname)).toEqual(['Lin Qingyuan', 'Zhou Ming', 'Chen Yu']);
    expect(await page.locator('.partner-cards[data-form=full] .partner-card').count()).toBe(3);
    const order = await page.locator('.matching-report').evaluate((report) => [...report.children].map((child) => child.className));
    expect(order[0]).toContain('partner-cards');
    expect(await page.locator('.matching-report .tool-report-content').textContent()).toContain('三人五行互补');
    await page.screenshot({ path: join(ARTIFACTS, 'lingji-hehuo-report.png') });
    expect(problems).toEqual([]);
  });

  it('sends a team of one chart under two archive ids and shows the refusal as the save text', async () => {
    const { page, problems } = await openTool('hehuo');
    await expect.poll(() => page.locator('select[name=partner-1]').inputValue()).toBe('own');
    await page.evaluate(() => {
      (window as unknown as { __matching: MatchingService }).__matching.failures.save_hehuo_record = 'INVALID_HEHUO_DUPLICATE_PROFILE';
    });
    await page.locator('select[name=partner-1]').selectOption('zhou');
    await page.locator('select[name=partner-2]').selectOption('twin');
    await page.locator('.matching-ready').waitFor();
    await page.locator('.tool-save').click();
    await page.locator('.tool-compose .tool-error').waitFor();
    expect(await page.locator('.tool-compose .tool-error').textContent()).toBe('Save Failed');
    expect(await calls(page, 'save_hehuo_record')).toHaveLength(1);
    expect(await page.locator('select[name=partner-2]').inputValue()).toBe('twin');
    expect(problems).toEqual([]);
  });
});

describe('palm reading', () => {
  it('asks consent, uploads, confirms the price and follows the progress to the narrative', async () => {
    const { page, problems } = await openTool('palm');
    await page.locator('.biometric-workspace[data-module=palmistry] .tool-history-row').waitFor();
    await page.locator('.biometric-pick').click();
    const consent = page.locator('#biometric-consent');
    await consent.waitFor();
    await consent.locator('.tool-confirm-cancel').click();
    expect(await calls(page, 'upload_biometric_image')).toEqual([]);

    // A linked chart is named by its category as the record menu names it.
    for (const [id, shown] of [['zhou', en['editor.category.family']], ['chen', en['editor.category.default']], ['own', en['lingji.biometric.selfProfile']]] as const) {
      await page.locator('select[name=linked-chart]').selectOption(id);
      expect(await page.locator('.biometric-chart small').textContent(), id).toBe(shown);
    }
    await page.locator('select[name=linked-chart]').selectOption('');

    await page.locator('textarea[name=biometric-note]').fill('  career\n and   love ');
    await page.locator('.biometric-pick').click();
    await page.locator('.biometric-consent-accept').click();
    await page.locator('.biometric-frame[data-uploaded=true] img').waitFor();
    expect((await calls(page, 'upload_biometric_image'))[0]!.args.input).toEqual({ aiConsent: true, module: 'palmistry', userMessage: 'career and love' });

    await page.locator('.biometric-generate').click();
    const confirm = page.locator('#biometric-confirm');
    await confirm.waitFor();
    expect(await confirm.locator('.tool-confirm-price').textContent()).toBe(en['ziweiDesktop.creditExact']!.replace('{{amount}}', '300').replace('{{balance}}', '600'));
    await confirm.locator('.tool-confirm-go').click();
    await page.locator('.biometric-result[data-status=processing] .biometric-progress').waitFor();
    await page.locator('.biometric-result[data-status=completed] .safe-rich-text').waitFor();
    expect(await page.locator('.biometric-result .safe-rich-text').textContent()).toContain('生命线清晰而长。');
    expect((await calls(page, 'get_biometric_progress')).length).toBeGreaterThanOrEqual(2);
    await page.locator('.tool-back-to-compose').click();
    expect(await page.locator('.biometric-balance').textContent()).toBe(en['lingji.biometric.balance']!.replace('{{balance}}', '300'));
    await page.screenshot({ path: join(ARTIFACTS, 'lingji-palm-report.png') });
    expect(problems).toEqual([]);
  });

  it('changes nothing when the picker is closed and names an oversize photo', async () => {
    const { page, problems } = await openTool('palm');
    await page.locator('.biometric-workspace .tool-history-row').waitFor();
    const service = (patch: Partial<MatchingService>) =>
      page.evaluate((fields) => Object.assign((window as unknown as { __matching: MatchingService }).__matching, fields), patch);
    await service({ closePicker: true });
    await page.locator('.biometric-pick').click();
    await page.locator('.biometric-consent-accept').click();
    await expect.poll(async () => (await calls(page, 'upload_biometric_image')).length).toBe(1);
    await expect.poll(() => page.locator('.biometric-pick').isEnabled()).toBe(true);
    expect(await page.locator('.biometric-frame[data-uploaded=true]').count()).toBe(0);
    expect(await page.locator('.biometric-compose .tool-error').count()).toBe(0);
    expect(await page.locator('.biometric-generate').isDisabled()).toBe(true);

    await service({ closePicker: false, failures: { upload_biometric_image: 'BIOMETRIC_IMAGE_INVALID_SIZE' } });
    await page.locator('.biometric-pick').click();
    await page.locator('.biometric-consent-accept').click();
    await page.locator('.biometric-compose .tool-error').waitFor();
    expect(await page.locator('.biometric-compose .tool-error').textContent()).toBe(en['lingji.biometric.imageTooLarge']);
    expect(problems).toEqual([]);
  });

  it('shows the guide picture for an expired photo', async () => {
    const { page, problems } = await openTool('palm');
    await page.locator('.tool-history-row[data-id="90"] .tool-history-open').click();
    await page.locator('.biometric-expired').waitFor();
    expect(await page.locator('.biometric-expired').textContent()).toBe(biometric['upload.imageExpired']);
    expect(await page.locator('.biometric-source .biometric-frame[data-expired=true] svg[data-guide=palm]').count()).toBe(1);
    expect(await calls(page, 'load_biometric_image')).toHaveLength(1);
    expect(problems).toEqual([]);
  });

  it('tries a photo that fails to load once per opening, again only when the record is reopened', async () => {
    const { page, problems } = await openTool('palm');
    await page.locator('.tool-history-row[data-id="90"]').waitFor();
    await page.evaluate(() => {
      (window as unknown as { __matching: MatchingService }).__matching.failures.load_biometric_image = 'BIOMETRIC_IMAGE_NETWORK_ERROR';
    });
    // The record fetch of the opening and the photo's fetch and download (one host command), counted together.
    const sent = async () => ({ records: (await calls(page, 'get_biometric_report')).length, photos: (await calls(page, 'load_biometric_image')).length });
    const open = () => page.locator('.tool-history-row[data-id="90"] .tool-history-open').click();

    await open();
    await expect.poll(sent).toEqual({ records: 1, photos: 1 });
    await page.waitForTimeout(1_500);
    expect(await sent()).toEqual({ records: 1, photos: 1 });
    expect(await page.locator('.biometric-source .biometric-overlay').count()).toBe(0);
    expect(await page.locator('.biometric-result .tool-error').count()).toBe(0);

    await open();
    await expect.poll(sent).toEqual({ records: 2, photos: 2 });
    await page.waitForTimeout(1_500);
    expect(await sent()).toEqual({ records: 2, photos: 2 });
    expect(problems).toEqual([]);
  });

  it('filters the loaded readings at once, sends the filter on apply and shows the palm guide', async () => {
    const { page, problems } = await openTool('palm');
    await page.locator('.tool-history-row[data-id="90"]').waitFor();
    expect((await calls(page, 'list_biometric_records'))[0]!.args.query).toEqual({ limit: 24, module: 'palmistry' });
    await page.locator('select[name=status-filter]').selectOption('3');
    expect(await page.locator('.tool-history-empty').textContent()).toBe(en['lingji.dream.noMatch']);
    await page.locator('.biometric-apply').click();
    await expect.poll(async () => (await calls(page, 'list_biometric_records')).length).toBe(2);
    expect((await calls(page, 'list_biometric_records'))[1]!.args.query).toEqual({ limit: 24, module: 'palmistry', status: '3' });

    await page.locator('.biometric-guide-open').click();
    const guide = page.locator('#biometric-guide');
    await guide.waitFor();
    expect(await guide.locator('h3').textContent()).toBe(biometric['guide.palm.title']);
    expect(await guide.locator('.biometric-checklist li').count()).toBe(7);
    await guide.locator('.biometric-guide-close').click();
    expect(await page.locator('#biometric-guide').count()).toBe(0);
    expect(problems).toEqual([]);
  });
});
