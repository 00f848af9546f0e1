// The divination section's yijing tool in Debian's Chromium, inside the
// frame, with a stand-in for the hexagram commands: the library's index,
// filter, reading tabs and late answers; the daily draw, its stored state
// and the analysis.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { todayDateKey } from '../src/divination/dailyHexagram';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';
import { installHexagramService, type HexagramService } from './hexagramService';

const en = DESKTOP_RESOURCES.en.desktop;
const harness = startBrowserHarness();

async function openYijing(options: { language?: string; signedIn?: boolean; prepare?: (service: HexagramService) => void } = {}) {
  const language = options.language ?? 'en';
  const session = await openSession(harness, {
    locale: language,
    viewport: { width: 1440, height: 900 },
    storedLanguage: language,
    bridge: { signedIn: options.signedIn ?? false, records: [] },
    initScript: installHexagramService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator('.desktop-shell').waitFor();
  if (options.prepare) {
    await page.evaluate(
      (source) => {
        const service = (window as unknown as { __hexagrams: HexagramService }).__hexagrams;
        new Function('service', `(${source})(service)`)(service);
      },
      options.prepare.toString(),
    );
  }
  await page.locator('.rail-button[data-nav=divination]').click();
  await page.locator('.yijing-tool').waitFor();
  return session;
}

const service = (page: Page) => page.evaluate(() => (window as unknown as { __hexagrams: HexagramService }).__hexagrams);

async function openLibrary(page: Page) {
  await page.locator('.yijing-mode[data-mode=library]').click();
  await page.locator('.hexagram-entry').first().waitFor();
}

describe('the hexagram library', () => {
  it('lists the 64 hexagrams, filters them, and reads one with the service content and picture', async () => {
    const { page, problems } = await openYijing({
      prepare: (s) => {
        s.contents[3] = {
          baihua: null, fallback: false, imageFolk: null, imageGuaxiang: null, name: 'Other name', number: 3, quanjie: null,
          requestedLang: 'en', source: 'remote', yunshi: 'Service fortune for Zhun', zhanduan: null,
          jiexi: { explain: 'Clouds and thunder explained', items: ['First point', 'Second point'], keXiang: 'Heading', tuZhong: null },
          zhanduanData: { gua: { ji: '吉', summary: 'Whole reading', career: 'Career text', fortune: null, health: null, position: null, relationship: null, wealth: null }, yao: [] },
        };
      },
    });
    expect(await page.locator('.yijing-mode[data-mode=daily]').getAttribute('aria-selected')).toBe('true');
    await openLibrary(page);
    expect(await page.locator('.hexagram-entry').count()).toBe(64);
    expect(await page.locator('.hexagram-count').textContent()).toBe('64 hexagrams');
    expect(await page.locator('.hexagram-entry.current').getAttribute('data-number')).toBe('1');

    const search = page.locator('.hexagram-search input');
    await search.fill('11');
    await expect.poll(() => page.locator('.hexagram-entry').count()).toBe(1);
    await search.fill('1');
    await expect
      .poll(() => page.locator('.hexagram-entry').evaluateAll((rows) => rows.map((row) => Number((row as HTMLElement).dataset.number))))
      .toEqual([1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 31, 41, 51, 61]);
    await search.fill('nomatch');
    await page.locator('.hexagram-empty').waitFor();
    expect(await page.locator('.hexagram-empty').textContent()).toBe(en['yijing.library.empty']);

    // A trigram clears the search and shows the hexagrams with that upper trigram.
    await page.locator('.hexagram-trigram[data-trigram=kan]').click();
    expect(await search.inputValue()).toBe('');
    await expect.poll(() => page.locator('.hexagram-entry').count()).toBe(8);

    await page.locator('.hexagram-entry[data-number="3"]').click();
    const hero = page.locator('.hexagram-hero[data-number="3"]');
    await hero.waitFor();
    await expect.poll(() => hero.locator('.hexagram-source').getAttribute('data-source')).toBe('remote');
    await hero.locator('.hexagram-hero-image').waitFor();
    expect(await hero.locator('.hexagram-hero-image').getAttribute('src')).toMatch(/^data:image\/webp;base64,/);
    expect(await hero.locator('.hexagram-hero-image').evaluate((img) => (img as HTMLImageElement).naturalWidth)).toBe(8);
    // The local name stays whatever the service calls it.
    expect(await hero.locator('.hexagram-hero-name').textContent()).toBe('Zhun - Difficulty at the Beginning');
    expect(await hero.locator('.hexagram-hero-trigrams').textContent()).toBe('Upper Kan · lower Zhen');
    expect(await hero.locator('.hexagram-loader').count()).toBe(0);

    const tabs = page.locator('.hexagram-tab');
    expect(await tabs.evaluateAll((all) => all.map((tab) => (tab as HTMLElement).dataset.tab))).toEqual(['yunshi', 'quanjie', 'jiexi', 'zhanduan']);
    expect(await page.locator('.hexagram-tab-body').textContent()).toContain('Service fortune for Zhun');
    await page.locator('.hexagram-tab[data-tab=jiexi]').click();
    expect(await page.locator('.hexagram-jiexi').textContent()).toContain('Clouds and thunder explained');
    expect(await page.locator('.hexagram-jiexi-items li').count()).toBe(2);
    await page.locator('.hexagram-tab[data-tab=zhanduan]').click();
    const card = page.locator('.hexagram-dimension');
    expect(await card.getAttribute('data-tone')).toBe('favorable');
    expect(await card.locator('.hexagram-verdict').textContent()).toBe('Auspicious');
    expect(await card.locator('.hexagram-area[data-area=career]').textContent()).toContain('Career text');
    await page.screenshot({ path: join(ARTIFACTS, 'hexagram-library.png') });

    // The line picker: a line shows its texts; without a service reading of the line the text stands alone.
    await page.locator('.hexagram-pick[data-line="1"]').click();
    expect(await page.locator('.hexagram-line-text .classical').textContent()).toContain('Nine at the beginning');
    await page.locator('.hexagram-pick[data-line="1"]').click();
    expect(await page.locator('.hexagram-pick.selected').textContent()).toBe(en['yijing.detail.whole']);

    // Previous and next stop at the ends.
    await page.locator('.hexagram-entry[data-number="3"]').click();
    await page.locator('.hexagram-trigram[data-trigram=all]').click();
    await page.locator('.hexagram-entry[data-number="1"]').click();
    expect(await page.locator('.hexagram-detail-nav [data-nav=previous]').isDisabled()).toBe(true);
    await search.fill('64');
    await page.locator('.hexagram-entry[data-number="64"]').click();
    expect(await page.locator('.hexagram-detail-nav [data-nav=next]').isDisabled()).toBe(true);
    // The first tab is selected again for each hexagram.
    expect(await page.locator('.hexagram-tab.selected').getAttribute('data-tab')).toBe('yunshi');
    expect(problems).toEqual([]);
  });

  it('never shows a previous hexagram’s late content or picture', async () => {
    const { page, problems } = await openYijing({
      prepare: (s) => {
        s.delays[2] = 600;
        s.contents[2] = {
          baihua: null, fallback: false, imageFolk: null, imageGuaxiang: null, jiexi: null, name: '', number: 2, quanjie: null,
          requestedLang: 'en', source: 'remote', yunshi: 'LATE CONTENT OF TWO', zhanduan: null, zhanduanData: null,
        };
      },
    });
    await openLibrary(page);
    await page.locator('.hexagram-detail-nav [data-nav=next]').click();
    await page.locator('.hexagram-hero[data-number="2"]').waitFor();
    await page.locator('.hexagram-detail-nav [data-nav=next]').click();
    await page.locator('.hexagram-hero[data-number="3"]').waitFor();
    await expect.poll(async () => (await service(page)).answered.includes(2), { timeout: 10_000 }).toBe(true);
    await expect.poll(() => page.locator('.hexagram-hero .hexagram-loader').count()).toBe(0);
    expect(await page.locator('.hexagram-detail').textContent()).not.toContain('LATE CONTENT OF TWO');
    expect(await page.locator('.hexagram-hero[data-number="3"] .hexagram-source').getAttribute('data-source')).toBe('local');
    expect(problems).toEqual([]);
  });

  it('keeps the local texts for a fallback answer and offers the plain-text tab in Chinese', async () => {
    const { page, problems } = await openYijing({ language: 'zh-Hant' });
    await openLibrary(page);
    const hero = page.locator('.hexagram-hero[data-number="1"]');
    await expect.poll(() => hero.locator('.hexagram-loader').count()).toBe(0);
    expect(await hero.locator('.hexagram-source').getAttribute('data-source')).toBe('local');
    expect(await hero.locator('.hexagram-hero-name').textContent()).toBe('乾為天');
    expect(await page.locator('.hexagram-tab').evaluateAll((all) => all.map((tab) => (tab as HTMLElement).dataset.tab))).toEqual([
      'yunshi',
      'baihua',
      'quanjie',
      'jiexi',
      'zhanduan',
    ]);
    await page.locator('.hexagram-tab[data-tab=zhanduan]').click();
    // Local line readings give the picker and one reading per line.
    expect(await page.locator('.hexagram-pick.line').count()).toBe(6);
    await page.locator('.hexagram-pick[data-line="6"]').click();
    expect(await page.locator('.hexagram-dimension h4').textContent()).toBe('上九');
    expect(problems).toEqual([]);
  });
});

describe('the daily hexagram', () => {
  it('draws once, keeps the state and stores the analysis of the day', async () => {
    const { page, problems } = await openYijing({
      signedIn: true,
      prepare: (s) => {
        s.daily = {
          accountAnalysis: null, accountInterpretation: null, accountLocale: null, accountName: null,
          dateKey: '2000-01-01', lines: ['yang', 'yang', 'yang', 'yang', 'yang', 'yang'], startTime: '2000-01-01T08:00:00.000Z', version: 1,
        };
      },
    });
    // Yesterday's state is none: the draw page.
    const draw = page.locator('.daily-hexagram[data-phase=draw]');
    await draw.waitFor();
    expect(await draw.locator('.daily-stage h2').textContent()).toBe('Daily Hexagram');
    await page.screenshot({ path: join(ARTIFACTS, 'daily-hexagram-draw.png') });

    // Random numbers 2, 7, 4, 9, 11, 6 draw yin, yang, yin, yang, yang, yin from the bottom: 011010, hexagram 47.
    await page.evaluate(() => {
      crypto.getRandomValues = (<T extends ArrayBufferView | null>(values: T) => {
        (values as unknown as Uint32Array).set([2, 7, 4, 9, 11, 6]);
        return values;
      }) as typeof crypto.getRandomValues;
      const s = (window as unknown as { __hexagrams: HexagramService }).__hexagrams;
      s.analysis = { analysis: 'Short', answerContent: 'Reading of another hexagram', fullName: 'Name', hexagramNumber: 48, id: '5' };
    });
    await page.locator('.daily-draw-button').click();
    const result = page.locator('.daily-hexagram[data-phase=result][data-number="47"]');
    await result.waitFor();
    const state = await service(page);
    expect(state.calls.filter((call) => call.cmd === 'save_daily_hexagram_state')).toHaveLength(1);
    expect(state.daily).toMatchObject({ dateKey: todayDateKey(), lines: ['yin', 'yang', 'yin', 'yang', 'yang', 'yin'], version: 1, accountInterpretation: null });
    expect(await result.getAttribute('data-date')).toBe(todayDateKey());
    expect(await page.locator('.daily-saved-mark').textContent()).toBe(en['yijing.daily.saved']);
    expect(await page.locator('.daily-result-time small').textContent()).toBe(en['yijing.daily.savedHint']);
    await result.locator('.hexagram-hero-image').waitFor();
    // The daily tabs have no line picker.
    await page.locator('.hexagram-tab[data-tab=zhanduan]').click();
    expect(await page.locator('.hexagram-line-picker').count()).toBe(0);

    // An answer for another hexagram changes nothing.
    await expect.poll(async () => (await service(page)).calls.filter((call) => call.cmd === 'get_daily_hexagram_analysis').length).toBe(1);
    expect((await service(page)).calls.find((call) => call.cmd === 'get_daily_hexagram_analysis')?.args).toEqual({ locale: 'en', yinYangString: '010110' });
    expect(await page.locator('.daily-account').count()).toBe(0);
    expect((await service(page)).daily?.accountInterpretation).toBeNull();
    expect(problems).toEqual([]);
  });

  it('shows today’s stored draw with its personal reading, and reads it again on a language change only once', async () => {
    const today = todayDateKey();
    const { page, problems } = await openYijing({
      signedIn: true,
      prepare: new Function(
        's',
        `s.daily = { accountAnalysis: 'A', accountInterpretation: '**Stored** reading', accountLocale: 'en', accountName: 'Zhun',
          dateKey: '${today}', lines: ['yang', 'yin', 'yin', 'yin', 'yang', 'yin'], startTime: new Date().toISOString(), version: 1 };
         s.analysis = { analysis: 'Kurz', answerContent: '日本語の解読', fullName: '屯', hexagramNumber: 3, id: '8' };`,
      ) as (s: HexagramService) => void,
    });
    const result = page.locator('.daily-hexagram[data-phase=result][data-number="3"]');
    await result.waitFor();
    expect(await page.locator('.daily-account-badge').textContent()).toBe(en['yijing.daily.account']);
    await page.locator('.daily-account summary').click();
    expect(await page.locator('.daily-account strong').textContent()).toBe('Stored');
    expect((await service(page)).calls.filter((call) => call.cmd === 'get_daily_hexagram_analysis')).toHaveLength(0);
    await page.screenshot({ path: join(ARTIFACTS, 'daily-hexagram-result.png') });

    await page.locator('.language-switcher select').selectOption('ja');
    await expect.poll(async () => (await service(page)).daily?.accountLocale).toBe('ja');
    const asked = (await service(page)).calls.filter((call) => call.cmd === 'get_daily_hexagram_analysis');
    expect(asked.map((call) => call.args)).toEqual([{ locale: 'ja', yinYangString: '100010' }]);
    await page.locator('.daily-account-badge').waitFor();
    expect(problems).toEqual([]);
  });
});
