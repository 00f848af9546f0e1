// The page as keyboard and screen-reader users meet it, in Debian's Chromium:
// axe-core over the views the scripted hosts reach (the liuyao coins and
// numbers methods among them), in English and Simplified Chinese (no critical
// or serious finding; colour contrast is the palette's and left out), then the keys: the inspector's reading scrolled from its
// panel, one Tab stop with arrow keys for the chart's cells, the month's days
// and each of the report archive's filter groups, and the focus kept on the
// next action after a cast is saved from the keyboard.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { ARTIFACTS, openSession, startBrowserHarness, type SessionOptions } from './harness';
import { installCalendarService } from './calendarService';
import { installCastingService } from './castingService';
import { installLingjiService } from './lingjiService';
import { installNotificationService, type NotificationService } from './messagesService';
import { installReportArchiveService, type ReportArchiveService } from './reportArchiveService';
import { installZiweiService } from './ziweiService';
import { installAccountService } from './accountService';
import { installAcademyService } from './academyService';
import { installQimenService } from './qimenService';
import { installHexagramService } from './hexagramService';
import { installFeedbackService } from './feedbackService';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const harness = startBrowserHarness();

// One saved chart (the bridge fills in the rest of the record).
const RECORD = { id: 'rec-1', name: '林清远', bazi: '乙亥 己卯 戊戌 丙辰', birthTime: '1995-03-08T00:30:00.000Z', serverId: 42 };

type Language = 'en' | 'zh-Hans';

async function open(language: Language, options: Partial<SessionOptions> & { signedIn?: boolean }) {
  const { signedIn = true, ...rest } = options;
  const session = await openSession(harness, {
    locale: language === 'en' ? 'en-US' : 'zh-CN',
    viewport: { width: 1440, height: 900 },
    storedLanguage: language,
    bridge: { signedIn, records: [RECORD], profile: null },
    reducedMotion: true,
    path: '/',
    ...rest,
  });
  await session.page.locator(`.desktop-shell[data-session=${signedIn ? 'signed-in' : 'signed-out'}]`).waitFor();
  return session;
}

interface Finding {
  id: string;
  impact: string;
  nodes: string[];
}

// Findings on texts the product fixes: a calendar day's name is its long date
// and its lunar day, not the figures the cell shows.
const FIXED_TEXTS: [rule: string, selector: string][] = [['label-content-name-mismatch', '.calendar-cell']];

/** The critical and serious findings of axe-core on the page as it stands. */
async function audit(page: Page): Promise<Finding[]> {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ content: AXE });
  return page.evaluate(async (fixed) => {
    type Result = { violations: { id: string; impact: string; nodes: { target: string[] }[] }[] };
    const axe = (window as unknown as { axe: { run: (context: Document, options: unknown) => Promise<Result> } }).axe;
    const result = await axe.run(document, { rules: { 'color-contrast': { enabled: false } }, resultTypes: ['violations'] });
    const accepted = (id: string, target: string) => fixed.some(([rule, selector]) => rule === id && document.querySelector(target)?.matches(selector));
    return result.violations
      .filter((violation) => violation.impact === 'critical' || violation.impact === 'serious')
      .map((violation) => ({
        id: violation.id,
        impact: violation.impact,
        nodes: violation.nodes.map((node) => node.target.join(' ')).filter((target) => !accepted(violation.id, target)),
      }))
      .filter((violation) => violation.nodes.length > 0)
      .map((violation) => ({ ...violation, nodes: violation.nodes.slice(0, 5) }));
  }, FIXED_TEXTS);
}

/** Each view: how to reach it from a fresh page, and a name for the findings. */
const VIEWS: { name: string; options: Partial<SessionOptions> & { signedIn?: boolean }; reach: (page: Page) => Promise<unknown> }[] = [
  { name: 'the signed-out frame', options: { signedIn: false }, reach: (page) => page.locator('.status-login').waitFor() },
  {
    name: 'the bazi chart and its inspector',
    options: {},
    reach: async (page) => {
      await page.locator('[data-testid=chart-table]').waitFor();
      await page.locator('button.chart-cell').first().click();
      await page.locator('#inspector-tab-panel').waitFor();
    },
  },
  {
    name: 'the calendar',
    options: { initScript: installCalendarService },
    reach: async (page) => {
      await page.locator('.rail-button[data-nav=calendar]').click();
      await page.locator('.calendar-grid').waitFor();
    },
  },
  {
    name: 'a liuyao cast',
    options: { initScript: installCastingService },
    reach: async (page) => {
      await openTool(page, 'liuyao');
      await castLiuyao(page);
    },
  },
  {
    name: 'the liuyao coins method',
    options: { initScript: installCastingService },
    reach: async (page) => {
      await openTool(page, 'liuyao');
      await page.locator('.workshop-method-switch button[data-method="1"]').click();
      await page.locator('.liuyao-coin-button').waitFor();
    },
  },
  {
    name: 'the report archive',
    options: { initScript: installReportArchiveService },
    reach: async (page) => {
      await page.evaluate(() => {
        (window as unknown as { __reports: ReportArchiveService }).__reports.records = {
          jiemeng: [{ id: 100, status: 2, dreamContent: 'A silver lake', createdAt: '2024-05-01T09:00:00.000Z' }],
        };
      });
      await page.locator('.rail-button[data-nav=reports]').click();
      await page.locator('.report-archive-list button[data-key]').first().waitFor();
    },
  },
  {
    name: 'the tool hub',
    options: { initScript: installLingjiService },
    reach: async (page) => {
      await page.locator('.rail-button[data-nav=lingji]').click();
      await page.locator('.lingji-hub').waitFor();
    },
  },
  {
    name: 'the messages',
    options: { initScript: installNotificationService },
    reach: async (page) => {
      await page.evaluate(() => {
        (window as unknown as { __notifications: NotificationService }).__notifications.items = [
          { id: 1, category: 'system', title: 'Welcome', content: 'Notice number 1', createdAt: '2024-05-01T09:00:00.000Z', isRead: false },
        ];
      });
      await page.locator('.rail-button[data-nav=messages]').click();
      await page.locator('.message-workspace').waitFor();
    },
  },
  {
    name: 'the ziwei board',
    options: { initScript: installZiweiService },
    reach: async (page) => {
      await page.locator('.record-card').first().click();
      await page.locator('.metaphysics-system-switch [data-system=ziwei]').click();
      await page.locator('.ziwei-board .ziwei-palace').first().waitFor();
    },
  },
  {
    name: 'the account',
    options: { initScript: installAccountService },
    reach: async (page) => {
      await page.locator('.rail-button[data-nav=settings]').click();
      await page.locator('.account-workspace').waitFor();
    },
  },
  {
    name: 'the academy',
    options: { initScript: installAcademyService, signedIn: false },
    reach: async (page) => {
      await page.locator('.rail-button[data-nav=academy]').click();
      await page.locator('.academy-shell').waitFor();
    },
  },
  {
    name: 'the sign-in dialog',
    options: { signedIn: false },
    reach: async (page) => {
      await page.locator('.status-login').click();
      await page.getByRole('dialog').waitFor();
    },
  },
  {
    name: 'the record editor',
    options: {},
    reach: async (page) => {
      await page.locator('.record-card').first().waitFor();
      await page.locator('.sidebar-heading .icon-button').click();
      await page.locator('.record-editor-dialog').waitFor();
    },
  },
  {
    name: "the inspector's parameters",
    options: {},
    reach: async (page) => {
      await page.locator('[data-testid=chart-table]').waitFor();
      await page.locator('.bazi-inspector [role=tab][data-tab=parameters]').click();
      await page.locator('#inspector-tab-panel').waitFor();
    },
  },
  {
    name: "the chart's luck cycles",
    options: {},
    reach: async (page) => {
      await page.locator('[data-tab=professional]').click();
      await page.locator('.bazi-luck-panel[data-state=ready]').waitFor();
    },
  },
  {
    name: 'the date finder',
    options: { initScript: installCalendarService },
    reach: async (page) => {
      await page.locator('.rail-button[data-nav=calendar]').click();
      await page.locator('.calendar-grid').waitFor();
      await page.locator('.calendar-day-card .almanac-terms.yi button').first().click();
      await page.locator('.almanac-planner-dialog').waitFor();
    },
  },
  {
    name: 'a meihua cast',
    options: { initScript: installCastingService },
    reach: async (page) => {
      await openTool(page, 'meihua');
      await page.locator('.casting-tool[data-tool=meihua]').waitFor();
      await page.locator('.workshop-method-switch button[data-method="3"]').click();
      await page.selectOption('select[name=category]', 'wealth');
      await page.fill('textarea[name=matter]', 'A new shop?');
      await page.locator('.workshop-cast').click();
      await page.locator('.meihua-result').waitFor();
    },
  },
  {
    name: 'a xiao liu ren cast',
    options: { initScript: installCastingService },
    reach: async (page) => {
      await openTool(page, 'xiaoliuren');
      await page.locator('.casting-tool[data-tool=xiaoliuren]').waitFor();
      await page.locator('.workshop-method-switch button[data-method="1"]').click();
      await page.selectOption('select[name=category]', 'travel');
      await page.fill('textarea[name=matter]', 'Trip next week?');
      await page.fill('input[name=heartNumber]', '123');
      await page.locator('.workshop-cast').click();
      await page.locator('.xiaoliuren-result').waitFor();
    },
  },
  {
    name: 'a qimen chart',
    options: { initScript: installQimenService },
    reach: async (page) => {
      await openTool(page, 'qimen');
      await page.locator('.casting-tool[data-tool=qimen]').waitFor();
      await page.selectOption('select[name=category]', 'wealth');
      await page.fill('textarea[name=matter]', 'Will the shop open well?');
      await page.fill('input[name=castTime]', '2024-01-02T01:30');
      await page.locator('.workshop-cast').click();
      await page.locator('.qimen-result').waitFor();
    },
  },
  {
    name: 'the hexagram library',
    options: { initScript: installHexagramService },
    reach: async (page) => {
      await openTool(page, 'yijing');
      await page.locator('.yijing-tool').waitFor();
    },
  },
  {
    name: 'the dream view',
    options: { initScript: installLingjiService },
    reach: async (page) => {
      await page.locator('.rail-button[data-nav=lingji]').click();
      await page.locator('.lingji-card[data-tool=jiemeng]').click();
      await page.locator('.dream-workspace[data-tool=jiemeng]').waitFor();
    },
  },
  {
    name: 'the feedback center',
    options: { initScript: installFeedbackService },
    reach: async (page) => {
      await page.locator('.rail-button[data-nav=settings]').click();
      await page.locator('.account-nav-button[data-tab=feedback]').click();
      await page.locator('.feedback-center').waitFor();
    },
  },
];

/** Opens a divination tool from the rail and the tool ribbon. */
async function openTool(page: Page, tool: string) {
  await page.locator('.rail-button[data-nav=divination]').click();
  await page.locator(`.divination-ribbon-tool[data-tool=${tool}]`).click();
}

async function castLiuyao(page: Page) {
  await page.locator('.casting-tool[data-tool=liuyao]').waitFor();
  await page.locator('.workshop-method-switch button[data-method="2"]').click();
  await page.selectOption('select[name=category]', 'career');
  await page.fill('textarea[name=matter]', 'Should I change jobs?');
  await page.fill('input[name=number-lower]', '9');
  await page.fill('input[name=number-upper]', '10');
  await page.fill('input[name=number-moving]', '7');
  await page.locator('.workshop-cast').click();
  await page.locator('.liuyao-result').waitFor();
}

const focused = (page: Page) =>
  page.evaluate(() => {
    const element = document.activeElement as HTMLElement | null;
    return element ? { tag: element.tagName.toLowerCase(), className: element.className, id: element.id, cell: element.dataset.cell ?? element.dataset.date ?? null } : null;
  });

describe('axe-core', () => {
  for (const language of ['en', 'zh-Hans'] as const) {
    for (const view of VIEWS) {
      it(`finds nothing critical or serious in ${view.name} in ${language}`, async () => {
        const { page, problems } = await open(language, view.options);
        await view.reach(page);
        expect(await audit(page)).toEqual([]);
        expect(problems).toEqual([]);
        await page.context().close();
      });
    }
  }
});

describe('the keyboard', () => {
  it('scrolls the inspector reading from its panel and moves through the chart with the arrows', async () => {
    const { page, problems } = await open('zh-Hans', {});
    await page.locator('[data-testid=chart-table]').waitFor();
    // One Tab stop for the whole sheet, on the pressed cell once there is one.
    const stops = () => page.$$eval('button.chart-cell', (cells) => cells.filter((cell) => (cell as HTMLElement).tabIndex === 0).length);
    expect(await stops()).toBe(1);
    const first = page.locator('button.chart-cell').first();
    await first.focus();
    const start = (await focused(page))?.cell;
    await page.keyboard.press('ArrowRight');
    const right = (await focused(page))?.cell;
    expect(right).not.toBe(start);
    await page.keyboard.press('ArrowDown');
    const down = (await focused(page))?.cell;
    expect(down).not.toBe(right);
    await page.keyboard.press('ArrowUp');
    expect((await focused(page))?.cell).toBe(right);
    await page.keyboard.press('ArrowLeft');
    expect((await focused(page))?.cell).toBe(start);
    expect(await stops()).toBe(1);
    await page.keyboard.press('End');
    await page.keyboard.press('Enter');
    await page.locator('#inspector-tab-panel').waitFor();
    // From the chart, Tab leaves the sheet at once.
    await page.keyboard.press('Tab');
    const after = await focused(page);
    expect(after?.className ?? '').not.toContain('chart-cell');

    // The analysis holds no control: the panel itself takes the focus and Page Down scrolls it.
    const panel = page.locator('#inspector-tab-panel');
    expect(await panel.getAttribute('tabindex')).toBe('0');
    await panel.evaluate((element) => {
      element.style.maxHeight = '120px';
    });
    await panel.focus();
    await page.keyboard.press('PageDown');
    await expect.poll(() => panel.evaluate((element) => element.scrollTop)).toBeGreaterThan(0);
    expect(problems).toEqual([]);
  });

  it('gives the month one Tab stop, rows of days and arrow keys between them', async () => {
    const { page, problems } = await open('en', { initScript: installCalendarService });
    await page.locator('.rail-button[data-nav=calendar]').click();
    await page.locator('input[type=date]').fill('2026-02-17');
    await page.locator('.calendar-cell.selected[data-date="2026-02-17"]').waitFor();
    expect(await page.locator('.calendar-grid > [role=row]').count()).toBe(6);
    expect(await page.locator('[role=row] > [role=gridcell] > button.calendar-cell').count()).toBe(42);
    expect(await page.locator('[role=gridcell][aria-selected=true] button').getAttribute('data-date')).toBe('2026-02-17');
    // The cells keep their labels.
    expect(await page.locator('button[data-date="2026-02-17"]').getAttribute('aria-label')).toBe('February 17, 2026, Lunar 初一');
    const stops = await page.$$eval('button.calendar-cell', (cells) => cells.filter((cell) => (cell as HTMLElement).tabIndex === 0).map((cell) => (cell as HTMLElement).dataset.date));
    expect(stops).toEqual(['2026-02-17']);
    await page.locator('button[data-date="2026-02-17"]').focus();
    const moves: [string, string][] = [
      ['ArrowRight', '2026-02-18'],
      ['ArrowDown', '2026-02-25'],
      ['ArrowLeft', '2026-02-24'],
      ['ArrowUp', '2026-02-17'],
    ];
    for (const [key, date] of moves) {
      await page.keyboard.press(key);
      expect((await focused(page))?.cell, key).toBe(date);
    }
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await page.locator('.calendar-cell.selected[data-date="2026-02-24"]').waitFor();
    expect(problems).toEqual([]);
  });

  it('keeps the focus on the next action once a liuyao cast is saved and its report asked for from the keyboard', async () => {
    const { page, problems } = await open('en', { initScript: installCastingService });
    await openTool(page, 'liuyao');
    await castLiuyao(page);
    await page.locator('.workshop-save').focus();
    await page.keyboard.press('Enter');
    await page.locator('.workshop-save').waitFor({ state: 'detached' });
    await expect.poll(async () => (await focused(page))?.className ?? '').toContain('workshop-request-report');
    await page.screenshot({ path: join(ARTIFACTS, 'liuyao-saved-focus.png') });
    // The report is asked for from the keyboard too: the confirmation closes and its opener is gone.
    await page.keyboard.press('Enter');
    const dialog = page.locator('.report-credit-dialog');
    await dialog.waitFor();
    await dialog.locator('.report-credit-submit').focus();
    await page.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    await page.locator('.workshop-progress').waitFor();
    await expect.poll(async () => (await focused(page))?.tag).toBe('button');
    expect(await page.evaluate(() => Boolean(document.activeElement?.closest('.casting-tool[data-tool=liuyao]')))).toBe(true);
    expect(problems).toEqual([]);
  });

  it('keeps the focus in a tool view when its form gives way to the saved record', async () => {
    const { page, problems } = await open('en', { initScript: installLingjiService });
    page.on('dialog', (dialog) => void dialog.accept());
    await page.locator('.rail-button[data-nav=lingji]').click();
    await page.locator('.lingji-card[data-tool=jiemeng]').click();
    await page.locator('textarea[name=dream-content]').fill('I walked on a silver lake under the moon');
    // A disabled button takes no focus: Save is pressed once the view lets it be.
    await expect.poll(() => page.locator('.tool-save').isEnabled(), { message: 'Save enabled' }).toBe(true);
    await page.locator('.tool-save').focus();
    await page.keyboard.press('Enter');
    await page.locator('.tool-result[data-status=saved]').waitFor();
    await expect.poll(async () => (await focused(page))?.className ?? '').toContain('tool-result-generate');
    expect(problems).toEqual([]);
  });

  it('makes each filter group of the report archive one Tab stop with arrow keys inside', async () => {
    const { page, problems } = await open('en', { initScript: installReportArchiveService });
    await page.locator('.rail-button[data-nav=reports]').click();
    await page.locator('.report-archive-type-list button').first().waitFor();
    const groups = ['.report-archive-sidebar nav', '.report-archive-type-list', '.report-archive-status'];
    for (const group of groups) {
      const stops = await page.$$eval(`${group} button`, (buttons) => buttons.filter((button) => (button as HTMLElement).tabIndex === 0).length);
      expect(stops, group).toBe(1);
    }
    const family = page.locator('.report-archive-sidebar nav button');
    await family.first().focus();
    await page.keyboard.press('ArrowDown');
    expect(await family.nth(1).evaluate((button) => button === document.activeElement)).toBe(true);
    await page.keyboard.press('End');
    expect(await family.last().evaluate((button) => button === document.activeElement)).toBe(true);
    const status = page.locator('.report-archive-status button');
    await status.first().focus();
    await page.keyboard.press('ArrowRight');
    expect(await status.nth(1).evaluate((button) => button === document.activeElement)).toBe(true);
    await page.keyboard.press('Enter');
    expect(await status.nth(1).getAttribute('aria-pressed')).toBe('true');
    expect(problems).toEqual([]);
  });
});
