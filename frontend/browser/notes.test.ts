// The prediction notes in a real browser, under the inspector's history tab,
// signed in through the scripted host bridge: the notes of the selected luck
// path, a new note for the selected year, and the panel in every language.
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { DESKTOP_RESOURCES } from '../src/app/desktopTable';
import { SUPPORTED_LANGUAGES } from '../src/i18n/languages';
import type { BridgeCall } from './bridge';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';

const en = DESKTOP_RESOURCES.en.desktop;
const harness = startBrowserHarness();
const note = (id: number, extra: Record<string, unknown>) => ({
  baziId: 7, createdAt: null, dayun: null, endDate: '2020-12-31', feedbackContent: null, feedbackJudgment: null, id,
  liunian: null, liuri: null, liuyue: null, predictionContent: `note ${id}`, predictionJudgment: 0, startDate: '2020-01-01', updatedAt: null, ...extra,
});

describe('the prediction notes', () => {
  it('lists the notes of the selected path, adds one for the year and reads in every language', async () => {
    const { page, problems } = await openSession(harness, {
      locale: 'en-US',
      viewport: { width: 1440, height: 900 },
      storedLanguage: 'en',
      reducedMotion: true,
      path: '/',
      bridge: {
        signedIn: true,
        profile: null,
        records: [{ id: 'rec-7', serverId: 7, name: 'Lin', bazi: '乙亥己卯戊戌丙辰', birthTime: '1995-03-08T00:30:00.000Z' }],
        notes: [note(2, { dayun: '甲子', liunian: '丙午', predictionContent: 'another path' }), note(1, { predictionContent: 'natal reading', predictionJudgment: 1 })],
      },
    });
    await page.locator('.bazi-chart-canvas[data-record-id=rec-7]').waitFor();
    await page.locator('[role=tab][data-tab=professional]').click();
    await page.locator('.inspector-tabs [data-tab=history]').click();
    await page.locator('.prediction-notes[data-state=ready]').waitFor();
    // Only the natal note belongs to every path.
    expect(await page.locator('.prediction-note .prediction-note-content').allTextContents()).toEqual([`${en['notesDesktop.judgment.1']}natal reading`]);
    await page.locator('[data-filter=all]').click();
    expect(await page.locator('.prediction-note').count()).toBe(2);

    await page.locator('.prediction-notes-add').click();
    await page.locator('.prediction-note-scopes [data-scope=liunian]').click();
    const path = await page.locator('.prediction-note-editor .prediction-note-path').textContent();
    await page.locator('textarea[name=predictionContent]').fill('A year of steady work');
    await page.locator('.prediction-note-editor button[type=submit]').click();
    await page.locator('.prediction-note[data-note-id="1002"]').waitFor();
    const created = await page.evaluate(
      () => (window as unknown as { __bridge: { calls: BridgeCall[] } }).__bridge.calls.find((c) => c.cmd === 'create_bazi_prediction_note')?.args.input as Record<string, unknown>,
    );
    const year = new Date().getFullYear();
    expect(created).toMatchObject({ baziId: 7, startDate: `${year}-01-01`, endDate: `${year}-12-31`, predictionContent: 'A year of steady work' });
    expect(`${String(created.dayun)} → ${String(created.liunian)}`).toBe(path);
    expect(created.liuyue).toBeUndefined();
    await page.screenshot({ path: join(ARTIFACTS, 'prediction-notes-en.png') });

    for (const code of SUPPORTED_LANGUAGES) {
      await page.locator('.language-switcher select').selectOption(code);
      await page.locator('.prediction-notes[data-state=ready] h3', { hasText: DESKTOP_RESOURCES[code].desktop['notesDesktop.title'] }).waitFor();
    }
    await page.screenshot({ path: join(ARTIFACTS, 'prediction-notes-th.png') });
    expect(problems).toEqual([]);
  });
});
