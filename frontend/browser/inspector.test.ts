// The bazi inspector in a real browser: the built page with a scripted host
// bridge that lists one record; the reference dictionary of each interface
// language arrives as its own chunk when that language is chosen.
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import en from '../src/bazi/inspector/dictionary/en';
import th from '../src/bazi/inspector/dictionary/th';
import zhHans from '../src/bazi/inspector/dictionary/zh-Hans';
import { ARTIFACTS, openSession, startBrowserHarness } from './harness';

const harness = startBrowserHarness();

// 08:30 on 8 March 1995 in Shanghai: 乙亥 己卯 戊戌 丙辰, day master 戊.
const RECORD = {
  id: 'demo-1',
  name: '林清远',
  gender: 'female',
  bazi: '乙亥 己卯 戊戌 丙辰',
  birthTime: '1995-03-08T00:30:00.000Z',
  birthTimezone: 'Asia/Shanghai',
  updatedAt: '2024-01-01T00:00:00.000Z',
};

// The sentence of the day stem's entry, after its bold title.
const wuMeaning = (tree: typeof zhHans) => tree.gan_xiang.wu_xiang.split('\n\n')[1]!;

/** The workspace with the record open, in a 1440 × 900 window. */
const openRecord = (locale: string, storedLanguage: string) =>
  openSession(harness, {
    locale,
    viewport: { width: 1440, height: 900 },
    storedLanguage,
    bridge: { signedIn: true, records: [RECORD], profile: null },
    path: '/',
  });

describe('the inspector', () => {
  it('loads the dictionary of each language as it is chosen', async () => {
    const { page, problems } = await openRecord('zh-CN', 'zh-Hans');
    const chunks: string[] = [];
    page.on('request', (request) => {
      const name = /\/(bazi-[A-Za-z-]+?)-[\w-]{8}\.js$/.exec(request.url())?.[1];
      if (name) chunks.push(name);
    });
    const meaning = page.locator('.bazi-inspector .meaning-card .inspection-rich-text');

    await meaning.filter({ hasText: wuMeaning(zhHans) }).waitFor();
    expect(await page.locator('.bazi-inspector [role=tab][aria-selected=true]').textContent()).toBe('解读');

    await page.locator('.language-switcher select').selectOption('en');
    await meaning.filter({ hasText: wuMeaning(en) }).waitFor();
    expect(await page.locator('.bazi-inspector [role=tab][aria-selected=true]').textContent()).toBe('Analysis');
    expect(chunks).toContain('bazi-en');

    // A selected cell is read in the chosen language too.
    await page.locator('[data-cell="tenGod-0"]').click();
    await page.locator('.bazi-inspector .meaning-card', { hasText: en.shishen_gongwei.zheng_guan.year }).waitFor();
    await page.screenshot({ path: join(ARTIFACTS, 'inspector-en.png') });

    await page.locator('.language-switcher select').selectOption('th');
    await page.locator('.bazi-inspector .meaning-card', { hasText: th.shishen_gongwei.zheng_guan.year }).waitFor();
    expect(chunks).toContain('bazi-th');
    expect(chunks).not.toContain('bazi-ja');
    expect(problems).toEqual([]);
  });

  it('is resized by its edge and stores the width where the drag ends', async () => {
    const { page, problems } = await openRecord('en-US', 'en');
    const inspector = page.locator('.bazi-inspector');
    await inspector.locator('.bazi-analysis-panel').waitFor();
    const before = (await inspector.boundingBox())!;
    const handle = (await inspector.locator('[role=separator]').boundingBox())!;
    const y = handle.y + handle.height / 2;
    await page.mouse.move(handle.x + handle.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(handle.x + handle.width / 2 - 100, y, { steps: 5 });
    expect(await page.evaluate(() => document.body.classList.contains('is-resizing-inspector'))).toBe(true);
    await page.mouse.up();
    await expect.poll(async () => Math.round((await inspector.boundingBox())!.width)).toBe(Math.round(before.width) + 100);
    const stored = await page.evaluate(() =>
      (window as unknown as { __bridge: { calls: { cmd: string; args: Record<string, unknown> }[] } }).__bridge.calls.filter(
        (call) => call.cmd === 'set_desktop_bazi_inspector_preferences',
      ),
    );
    expect(stored.map((call) => call.args)).toMatchObject([{ collapsed: false, width: 426 }]);

    await inspector.locator('[role=tab][data-tab=parameters]').click();
    await inspector.locator('.bazi-parameters-panel [role=switch]').first().waitFor();
    await page.screenshot({ path: join(ARTIFACTS, 'inspector-parameters.png') });

    // Folded, the column keeps only its handle.
    await inspector.locator('.bazi-inspector-collapse').click();
    await expect.poll(async () => Math.round((await inspector.boundingBox())!.width)).toBe(42);
    expect(await inspector.locator('[role=tablist]').count()).toBe(0);
    await page.screenshot({ path: join(ARTIFACTS, 'inspector-collapsed.png') });
    expect(problems).toEqual([]);
  });
});
