// The calendar workspace, date finder and region picker in Debian's Chromium,
// inside the frame with a stand-in for the almanac, note and place commands:
// month steps and modes, a day term opening the finder, one request for a
// double favourite click, only the last day's notes after quick date changes,
// and the picker preselecting a stored label.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { ARTIFACTS, DIST, openSession, startBrowserHarness } from './harness';
import { installCalendarService, type CalendarService } from './calendarService';

const en = DESKTOP_RESOURCES.en.desktop;
const harness = startBrowserHarness();

async function openCalendar(signedIn = true) {
  const session = await openSession(harness, {
    locale: 'en-US',
    viewport: { width: 1440, height: 960 },
    storedLanguage: 'en',
    bridge: { signedIn, records: [{ id: 'rec-1', name: 'Lin', bazi: '乙亥己卯戊戌丙辰' }] },
    initScript: installCalendarService,
    reducedMotion: true,
    path: '/',
  });
  const { page } = session;
  await page.locator(`.desktop-shell[data-session=${signedIn ? 'signed-in' : 'signed-out'}]`).waitFor();
  await page.locator('.rail-button[data-nav=calendar]').click();
  await page.locator('.calendar-workspace .calendar-grid').waitFor();
  return session;
}

const calls = (page: Page, cmd: string) =>
  page.evaluate((name) => (window as unknown as { __calendar: CalendarService }).__calendar.calls.filter((c) => c.cmd === name), cmd);
const selectedDay = (page: Page) => page.locator('.calendar-cell.selected').getAttribute('data-date');
const goTo = (page: Page, key: string) => page.locator(`input[aria-label="${en['almanac.selectDate']}"]`).fill(key);

describe('the calendar workspace', () => {
  it('steps months keeping the day where it can and switches calendar modes', async () => {
    const { page, problems } = await openCalendar();
    await goTo(page, '2026-01-31');
    await expect.poll(() => selectedDay(page)).toBe('2026-01-31');
    await page.getByRole('button', { name: en['almanac.nextMonth'] }).click();
    await expect.poll(() => selectedDay(page)).toBe('2026-02-28');
    expect(await page.locator('.calendar-cell').first().getAttribute('data-date')).toBe('2026-02-01');
    expect(await page.locator('.calendar-cell.outside-month').count()).toBe(14);
    expect(await page.locator('.calendar-month-nav h2').textContent()).toBe('February 2026');

    await goTo(page, '2026-02-17');
    const cell = page.locator('.calendar-cell[data-date="2026-02-17"]');
    expect(await cell.locator('small').textContent()).toBe('壬戌');
    await page.getByRole('button', { name: en['almanac.mode.buddhist'] }).click();
    await expect.poll(() => cell.locator('small').textContent()).toBe('弥勒菩萨圣诞');
    expect(await page.locator('.calendar-observances').textContent()).toContain('Buddhist year 2570');
    await page.getByRole('button', { name: en['almanac.mode.taoist'] }).click();
    await expect.poll(() => page.locator('.calendar-observances').textContent()).toContain('Taoist year 4723');
    await page.screenshot({ path: join(ARTIFACTS, 'calendar-taoist.png') });

    await page.getByRole('button', { name: en['almanac.previousMonth'] }).click();
    await expect.poll(() => selectedDay(page)).toBe('2026-01-17');
    expect(await page.locator('.calendar-hour-list button.selected strong').textContent()).toBe(en['almanac.hour.wu']);
    expect(problems).toEqual([]);
  });

  it('opens the date finder on a day term and sends one request for a double favourite click', async () => {
    const { page, problems } = await openCalendar();
    await goTo(page, '2026-02-17');
    // 17 February 2026 lists 祭祀 (Worship) first among its suitable terms.
    await page.locator('.calendar-day-card .almanac-terms.yi button').first().click();
    const dialog = page.locator('.almanac-planner-dialog');
    await dialog.waitFor();
    await expect.poll(() => dialog.locator('.almanac-definition h3').textContent()).toBe('Worship 祭祀');
    expect(await dialog.locator('.almanac-definition').getAttribute('class')).toContain('yi');
    await expect.poll(() => dialog.locator('.almanac-found-dates li').count()).toBeGreaterThan(0);
    expect(await dialog.locator('.almanac-found-dates li').first().getAttribute('data-date')).toBe('2026-02-17');
    await page.screenshot({ path: join(ARTIFACTS, 'calendar-finder.png') });

    await page.evaluate(() => {
      (window as unknown as { __calendar: CalendarService }).__calendar.toggleDelay = 300;
    });
    const favorite = dialog.locator('.almanac-definition button');
    await favorite.evaluate((button: HTMLElement) => {
      button.click();
      button.click();
    });
    await expect.poll(() => favorite.textContent()).toContain('Remove favorite');
    expect(await calls(page, 'toggle_almanac_favorite')).toEqual([{ cmd: 'toggle_almanac_favorite', args: { activityKey: '祭祀', dateKey: '2026-02-17', type: 0 } }]);
    expect(await page.locator('.toast').textContent()).toBe('Added to favorites');

    await dialog.getByRole('button', { name: /My favorites/ }).click();
    await expect.poll(() => dialog.locator('.almanac-favorite-card strong').allTextContents()).toEqual(['Worship']);
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect(await page.locator('.calendar-header-actions .calendar-count').textContent()).toBe('1');
    expect(problems).toEqual([]);
  });

  it('shows only the notes of the last of two quickly chosen days', async () => {
    const { page, problems } = await openCalendar();
    await goTo(page, '2026-02-01');
    await page.evaluate(() => {
      const calendar = (window as unknown as { __calendar: CalendarService }).__calendar;
      const note = (day: number, title: string) => ({
        content: `${title} content`,
        createdAt: null,
        eventDate: new Date(2026, 1, day, 9, 30).toISOString(),
        fortune: 'Good',
        score: 80,
        tags: ['work'],
        title,
        updatedAt: null,
        uuid: `u-${day}`,
      });
      calendar.notes = [note(10, 'Slow day'), note(11, 'Fast day')];
      calendar.noteDelays = { '2026-02-10': 600 };
    });
    await page.locator('.calendar-cell[data-date="2026-02-10"]').click();
    await page.locator('.calendar-cell[data-date="2026-02-11"]').click();
    await expect.poll(() => page.locator('.calendar-note-list strong').allTextContents()).toEqual(['Fast day']);
    // The slow answer for the earlier day arrives and is drawn (or not): it must not replace the list.
    const unanswered = () =>
      page.evaluate(() => {
        const { calls, answered } = (window as unknown as { __calendar: CalendarService }).__calendar;
        const lists = (cmds: string[]) => cmds.filter((cmd) => cmd === 'list_calendar_notes').length;
        return lists(calls.map((call) => call.cmd)) - lists(answered);
      });
    await expect.poll(unanswered, { message: 'every day asked for has its notes answered' }).toBe(0);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    expect(await page.locator('.calendar-note-list strong').allTextContents()).toEqual(['Fast day']);
    expect(await page.locator('.calendar-note-list time').textContent()).toBe('09:30');
    expect(problems).toEqual([]);
  });
});

describe('the date finder and note errors', () => {
  it('shows the range errors and the parser sentence, and keeps the glossary usable', async () => {
    const { page, problems } = await openCalendar();
    await goTo(page, '2026-02-17');
    await page.getByRole('button', { name: 'Find good dates' }).click();
    const dialog = page.locator('.almanac-planner-dialog');
    await dialog.locator('.almanac-definition').waitFor();
    expect(await dialog.locator('input[name=end]').inputValue()).toBe('2026-05-17');
    const error = dialog.locator('.almanac-planner-error');
    await dialog.locator('input[name=end]').fill('2026-02-16');
    await expect.poll(() => error.textContent()).toBe(en['almanac.planner.error.INVALID_ALMANAC_DATE_RANGE']);
    // 367 days from start to end is refused, 366 searched.
    await dialog.locator('input[name=end]').fill('2027-02-19');
    await expect.poll(() => error.textContent()).toBe(en['almanac.planner.error.ALMANAC_DATE_RANGE_TOO_LARGE']);
    await dialog.locator('input[name=end]').fill('2027-02-18');
    await expect.poll(() => error.count()).toBe(0);
    await dialog.locator('input[name=start]').fill('');
    await expect.poll(() => error.textContent()).toBe('Date must use YYYY-MM-DD.');
    await dialog.locator('.almanac-entry-group button', { hasText: 'Moving house' }).first().click();
    await expect.poll(() => dialog.locator('.almanac-definition h3').textContent()).toBe('Moving house 移徙');
    expect(await calls(page, 'record_almanac_query')).toEqual([{ cmd: 'record_almanac_query', args: { activityKey: '移徙', type: 0 } }]);
    expect(problems).toEqual([]);
  });

  it('reloads the day after a save whose reply could not be read, instead of inviting a second save', async () => {
    const { page, problems } = await openCalendar();
    await page.evaluate(() => {
      (window as unknown as { __calendar: CalendarService }).__calendar.lateFailures = { save_calendar_note: 'CALENDAR_NOTE_INVALID_RESPONSE' };
    });
    await page.locator('.calendar-notes-card .primary-button').click();
    const editor = page.locator('.calendar-note-dialog');
    const save = editor.locator('button[type=submit]');
    expect(await save.isDisabled()).toBe(true);
    await editor.locator('input[name=title]').fill('Tea');
    expect(await save.isDisabled()).toBe(true);
    await editor.locator('textarea[name=content]').fill('   ');
    expect(await save.isDisabled()).toBe(true);
    await editor.locator('textarea[name=content]').fill('Green tea with a friend');
    await save.click();
    await editor.waitFor({ state: 'detached' });
    await expect.poll(() => page.locator('.calendar-note-list strong').allTextContents()).toEqual(['Tea']);
    expect(await page.locator('.toast').textContent()).toBe('CALENDAR_NOTE_INVALID_RESPONSE');
    expect((await calls(page, 'save_calendar_note')).length).toBe(1);
    expect(problems).toEqual([]);
  });
});

describe('the region picker', () => {
  interface Node {
    name: string;
    center?: { longitude: number; latitude: number };
    districts?: Node[];
  }
  const tree = JSON.parse(readFileSync(join(DIST, 'china-regions.json'), 'utf8')) as Node;
  const child = (node: Node | undefined, name: string) => node?.districts?.find((item) => item.name === name);
  const nanshan = child(child(child(tree, '广东省'), '深圳市'), '南山区');

  async function openPicker(label: string, brokenTree = false, language = 'en') {
    const session = await openSession(harness, {
      locale: 'en-US',
      viewport: { width: 1440, height: 900 },
      storedLanguage: language,
      bridge: { signedIn: true, records: [{ id: 'rec-1', name: 'Lin', bazi: '乙亥己卯戊戌丙辰' }] },
      initScript: installCalendarService,
      reducedMotion: true,
      path: '/',
    });
    const { page } = session;
    if (brokenTree) await page.route('**/china-regions.json', (route) => route.fulfill({ contentType: 'application/json', body: '{"name":"中国","districts":[]}' }));
    await page.locator('.record-card').first().waitFor();
    await page.locator('.sidebar-heading .icon-button').click();
    await page.locator('.record-editor-dialog').waitFor();
    await page.locator('input[name=birthLocation]').fill(label);
    await page.locator('input[name=isSolarTime]').check();
    await page.getByRole('button', { name: DESKTOP_RESOURCES[language as 'en'].desktop['editor.selectRegion'] }).click();
    await page.locator('.region-picker-dialog').waitFor();
    return session;
  }

  it('opens on the stored province, city and district and answers them', async () => {
    expect(nanshan?.center).toBeDefined();
    const { page, problems } = await openPicker('广东省,深圳市,南山区');
    const dialog = page.locator('.region-picker-dialog');
    await expect.poll(() => dialog.locator('.region-select-grid select').evaluateAll((selects) => selects.map((s) => (s as HTMLSelectElement).value))).toEqual(['广东省', '深圳市', '南山区']);
    expect(await dialog.locator('.region-mode-tabs [aria-current=true]').textContent()).toBe(en['region.mode.china']);
    expect(await dialog.locator('.region-selection-preview small').textContent()).toBe(`Asia/Shanghai · ${nanshan!.center!.longitude.toFixed(4)}, ${nanshan!.center!.latitude.toFixed(4)}`);

    await dialog.locator('.region-search-field input').fill('杭州');
    await expect.poll(() => dialog.locator('.region-search-results button').count()).toBeGreaterThan(0);
    expect(await dialog.locator('.region-search-results button').first().locator('small').textContent()).toBe('浙江省 · 杭州市');
    await page.screenshot({ path: join(ARTIFACTS, 'region-picker-search.png') });
    await dialog.locator('.region-search-field input').fill('');
    await dialog.getByRole('button', { name: en['region.confirm'] }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(await page.locator('input[name=birthLocation]').inputValue()).toBe('广东省,深圳市,南山区');
    expect(await page.locator('input[name=birthLongitude]').inputValue()).toBe(String(nanshan!.center!.longitude));
    expect(problems).toEqual([]);
  });

  it('reads a label written in traditional characters under zh-Hant and answers simplified names', async () => {
    const hant = DESKTOP_RESOURCES['zh-Hant'].desktop;
    const { page, problems } = await openPicker('廣東省,深圳市,南山區', false, 'zh-Hant');
    const dialog = page.locator('.region-picker-dialog');
    const selects = dialog.locator('.region-select-grid select');
    await expect.poll(() => selects.evaluateAll((all) => all.map((s) => (s as HTMLSelectElement).value))).toEqual(['广东省', '深圳市', '南山区']);
    expect(await selects.evaluateAll((all) => all.map((s) => (s as HTMLSelectElement).selectedOptions[0]?.textContent))).toEqual(['廣東省', '深圳市', '南山區']);
    await dialog.getByRole('button', { name: hant['region.confirm'] }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(await page.locator('input[name=birthLocation]').inputValue()).toBe('广东省,深圳市,南山区');
    expect(problems).toEqual([]);
  });

  it('refuses a malformed China tree but keeps the international mode', async () => {
    const { page, problems } = await openPicker('广东省,深圳市,南山区', true);
    const dialog = page.locator('.region-picker-dialog');
    await dialog.locator('.region-picker-error').waitFor();
    expect(await dialog.locator('.region-picker-error').textContent()).toBe(en['region.localError']);
    expect(await dialog.getByRole('button', { name: en['region.confirm'] }).isDisabled()).toBe(true);
    await page.evaluate(() => {
      const calendar = (window as unknown as { __calendar: CalendarService }).__calendar;
      calendar.countries = [{ geonameid: 2510769, iso: 'ES', name: 'Spain' }];
      calendar.cities = { ES: [{ alternatenames: '', asciiname: 'Madrid', countryCode: 'ES', geonameid: 3117735, latitude: 40.4165, longitude: -3.70256, name: 'Madrid', timezone: 'Europe/Madrid' }] };
    });
    await dialog.getByRole('button', { name: en['region.mode.international'] }).click();
    await expect.poll(() => dialog.locator('.region-selection-preview span').textContent()).toBe('Spain · Madrid');
    await dialog.getByRole('button', { name: en['region.confirm'] }).click();
    await dialog.waitFor({ state: 'detached' });
    expect(await page.locator('input[name=birthLocation]').inputValue()).toBe('Spain,Madrid');
    expect(problems).toEqual([]);
  });

  it('lists the place directory internationally and closes on Escape alone', async () => {
    const { page, problems } = await openPicker('Japan,Osaka');
    await page.evaluate(() => {
      const calendar = (window as unknown as { __calendar: CalendarService }).__calendar;
      calendar.countries = [
        { geonameid: 1861060, iso: 'JP', name: 'Japan' },
        { geonameid: 2510769, iso: 'ES', name: 'Spain' },
      ];
      const city = (name: string, geonameid: number, latitude: number, longitude: number) => ({ alternatenames: '', asciiname: name, countryCode: 'JP', geonameid, latitude, longitude, name, timezone: 'Asia/Tokyo' });
      calendar.cities = { JP: [city('Tokyo', 1850147, 35.6895, 139.6917), city('Osaka', 1853909, 34.6937, 135.5022)] };
    });
    const dialog = page.locator('.region-picker-dialog');
    // The country list was asked before the test filled it: switching modes asks again.
    await dialog.getByRole('button', { name: en['region.mode.china'] }).click();
    await dialog.getByRole('button', { name: en['region.mode.international'] }).click();
    await expect.poll(() => dialog.locator('.region-selection-preview span').textContent()).toBe('Japan · Osaka');
    expect(await dialog.locator(`select[aria-label="${en['region.city']}"] option`).allTextContents()).toEqual(['Osaka']);
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await page.locator('.record-editor-dialog').waitFor();
    expect(await page.locator('input[name=birthLocation]').inputValue()).toBe('Japan,Osaka');
    expect(problems).toEqual([]);
  });
});
