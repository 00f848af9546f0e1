// Interface languages in a real browser: the built page served from disk,
// Debian's Chromium driven by playwright-core, nothing fetched from outside.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { LANGUAGE_OPTIONS, LANGUAGE_STORAGE_KEY, SUPPORTED_LANGUAGES, type SupportedLanguage } from '../src/i18n/languages';
import { ACADEMY_TRANSLATIONS, NAMESPACE_TRANSLATIONS, NEWS_TRANSLATIONS, TRANSLATION_OVERRIDES } from '../src/app/namespaceTables';
import { flattenTranslations } from '../src/i18n/textTree';
import { findMissingGlyphs, type GlyphReport } from './glyphs';
import { ARTIFACTS, openSession, startBrowserHarness, type Session } from './harness';

const harness = startBrowserHarness();

afterAll(() => {
  console.info(`screenshots: ${ARTIFACTS}`);
});

async function open(options: { locale?: string; stored?: string } = {}): Promise<Session> {
  const session = await openSession(harness, {
    locale: options.locale ?? 'en-US',
    viewport: { width: 1100, height: 720 },
    storedLanguage: options.stored,
    path: '/',
  });
  await session.page.locator('.language-switcher select').waitFor();
  await session.page.locator('.status-channel', { hasText: 'browser-preview' }).waitFor();
  return session;
}

const storedLanguage = (page: Page) => page.evaluate((key) => localStorage.getItem(key), LANGUAGE_STORAGE_KEY);
const rootLanguage = (page: Page) => page.evaluate(() => document.documentElement.lang);

/** What the frame shows signed out: the texts a switch must change. */
async function visibleTexts(page: Page) {
  return page.evaluate(() => ({
    brand: document.querySelector('.app-titlebar > span')?.textContent,
    subtitle: document.querySelector('.app-titlebar > strong')?.textContent,
    context: document.querySelector('.titlebar-context')?.textContent,
    rail: [...document.querySelectorAll('.rail-button > span:not(.rail-icon)')].map((label) => label.textContent),
    heading: document.querySelector('.record-empty-workspace h2')?.textContent,
    sidebar: document.querySelector('.empty-records')?.textContent,
    login: document.querySelector('.status-login')?.textContent,
    switcherLabel: document.querySelector('.language-switcher select')?.getAttribute('aria-label'),
    title: document.title,
  }));
}

function expectedTexts(code: SupportedLanguage) {
  const text = DESKTOP_RESOURCES[code].desktop;
  return {
    brand: text['app.brand'],
    subtitle: text['app.windowTitle'],
    context: text['app.browserPreview'],
    rail: ['workspace', 'divination', 'calendar', 'lingji', 'reports', 'academy', 'messages', 'settings'].map((id) => text[`nav.${id}`]),
    heading: text['record.signedOutEmpty'],
    sidebar: text['record.sidebarSignedOut'],
    login: text['status.scanLogin'],
    switcherLabel: text['language.label'],
    title: `${text['app.brand']} · ${text['app.windowTitle']}`,
  };
}

describe('starting language', () => {
  it.each<[string, { locale?: string; stored?: string }, SupportedLanguage]>([
    ['the browser language when nothing is stored', { locale: 'ja-JP' }, 'ja'],
    ['the stored choice over the browser language', { locale: 'ja-JP', stored: 'th' }, 'th'],
    ['English for a stored value that names no language', { locale: 'ko-KR', stored: '\u0000{"lng":' }, 'en'],
    ['Traditional Chinese for a regional tag', { locale: 'zh-TW' }, 'zh-Hant'],
  ])('is %s', async (_case, options, expected) => {
    const { page, problems } = await open(options);
    expect(await rootLanguage(page)).toBe(expected);
    expect(await page.locator('.language-switcher select').inputValue()).toBe(expected);
    expect(await visibleTexts(page)).toEqual(expectedTexts(expected));
    // Starting in a language does not write it.
    expect(await storedLanguage(page)).toBe(options.stored ?? null);
    expect(problems).toEqual([]);
  });
});

describe('switching languages', () => {
  it('changes the visible texts, keeps the choice across a reload and draws every glyph', async () => {
    const { page, problems } = await open({ locale: 'fr-FR' });
    expect(await rootLanguage(page)).toBe('en');
    const seen = new Map<string, SupportedLanguage>();
    // Visit each language from a different one, ending where the reload check starts.
    for (const code of [...SUPPORTED_LANGUAGES.filter((c) => c !== 'en'), 'en' as const]) {
      await page.locator('.language-switcher select').selectOption(code);
      await page.waitForFunction((lang) => document.documentElement.lang === lang, code);
      const shown = await visibleTexts(page);
      expect(shown, code).toEqual(expectedTexts(code));
      const fingerprint = JSON.stringify(shown);
      expect(seen.get(fingerprint), `${code} looks like ${seen.get(fingerprint)}`).toBeUndefined();
      seen.set(fingerprint, code);
      expect(await storedLanguage(page)).toBe(code);

      await page.screenshot({ path: join(ARTIFACTS, `frame-${code}.png`), fullPage: true });
      const report: GlyphReport = await page.evaluate(findMissingGlyphs, { chars: null });
      expect(report.detectorWorks, 'the missing-glyph detector recognises a missing glyph').toBe(true);
      expect(report.missing, `${code}: characters drawn as the missing-glyph box`).toEqual([]);

      await page.reload();
      await page.locator('.status-channel', { hasText: 'browser-preview' }).waitFor();
      expect(await rootLanguage(page)).toBe(code);
      expect(await page.locator('.language-switcher select').inputValue()).toBe(code);
      expect(await visibleTexts(page)).toEqual(shown);
    }
    expect(problems).toEqual([]);
  });
});

describe('fonts', () => {
  // Every text the tables hold for a language, not only the few on the first view.
  it.each(SUPPORTED_LANGUAGES)('have a glyph for every character of the %s tables', async (code) => {
    const { page } = await open({ stored: code });
    const texts: unknown[] = [
      ...Object.values(DESKTOP_RESOURCES[code].desktop),
      ...Object.values(NAMESPACE_TRANSLATIONS[code]).flatMap((tree) => Object.values(flattenTranslations(tree, code))),
      ...Object.values(flattenTranslations(ACADEMY_TRANSLATIONS[code], code)),
      ...Object.values(flattenTranslations(NEWS_TRANSLATIONS[code], code)),
      ...Object.values(TRANSLATION_OVERRIDES[code] ?? {}).flatMap((texts) => Object.values(texts)),
      ...LANGUAGE_OPTIONS.map((option) => option.label),
    ];
    const chars = [...new Set(texts.filter((t): t is string => typeof t === 'string').flatMap((t) => [...t]))];
    const report: GlyphReport = await page.evaluate(findMissingGlyphs, { chars });
    expect(report.detectorWorks).toBe(true);
    expect(report.missing).toEqual([]);
  });
});

afterAll(async () => {
  await Promise.all(harness.contexts.map((context) => context.close().catch(() => undefined)));
});
