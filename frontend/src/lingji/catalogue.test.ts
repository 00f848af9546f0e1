import { describe, expect, it } from 'vitest';
import { FIND_TREES } from './lingjiTexts';
import { LINGJI_ROWS } from './lingjiRows';
import { categoryCount, connectedCount, filterTools, openAction, TOOL_CATALOGUE, TOOL_CATEGORIES, toolDescriptionKey, type ToolEntry } from './catalogue';

// The zh-Hans texts, as the page would translate the catalogue keys.
const find = FIND_TREES['zh-Hans'] as Record<string, string>;
const desktop = Object.fromEntries(LINGJI_ROWS.map(([key, zh]) => [key, zh]));
const t = (key: string) => (key.startsWith('find:') ? find[key.slice(5)] : desktop[key]) ?? key;
const tool = (id: string) => TOOL_CATALOGUE.find((entry) => entry.id === id) as ToolEntry;
const ids = (tools: readonly ToolEntry[]) => tools.map((entry) => entry.id);

describe('the tool catalogue', () => {
  it('lists seventeen tools in five categories, every one usable and translated', () => {
    expect(TOOL_CATALOGUE).toHaveLength(17);
    expect(TOOL_CATEGORIES.map((c) => `${c.id}${c.verb}`)).toEqual(['destiny算', 'loveCareer合', 'divination问', 'auspicious选', 'physiognomy观']);
    expect(TOOL_CATEGORIES.map((c) => categoryCount(TOOL_CATALOGUE, c.id))).toEqual([7, 3, 2, 3, 2]);
    expect(connectedCount(TOOL_CATALOGUE)).toBe(17);
    for (const entry of TOOL_CATALOGUE) {
      expect(t(`find:tools.${entry.id}`), entry.id).not.toMatch(/^find:/);
      expect(t(toolDescriptionKey(entry.id)), entry.id).not.toMatch(/^(find:|lingji\.)/);
    }
    expect(toolDescriptionKey('palm')).toBe('lingji.toolDescription.palm');
    expect(toolDescriptionKey('haoma')).toBe('find:toolDescriptions.haoma');
  });

  it('searches the translated name and description, ignoring case, within the category', () => {
    const cases: [string, string, string[]][] = [
      ['all', 'K线', ['kline']],
      ['all', 'k线', ['kline']],
      ['destiny', '  K线 ', ['kline']],
      ['loveCareer', 'K线', []],
      ['all', '梦', ['jiemeng']],
      ['physiognomy', '', ['palm', 'facial']],
      ['all', '没有这个工具', []],
    ];
    for (const [category, search, expected] of cases) {
      expect(ids(filterTools(TOOL_CATALOGUE, category as 'all', search, t, 'zh-Hans')), `${category} ${search}`).toEqual(expected);
    }
    expect(ids(filterTools(TOOL_CATALOGUE, 'all', '', t, 'zh-Hans'))).toEqual(ids(TOOL_CATALOGUE));
  });

  it('opens a card by the rules in order', () => {
    const cases: [string, boolean, boolean, unknown][] = [
      ['haoma', false, true, { kind: 'requireAuth' }],
      ['haoma', true, false, { kind: 'createFirst' }],
      ['mingli', true, false, { kind: 'createFirst' }],
      ['haoma', true, true, { kind: 'view', tool: tool('haoma') }],
      ['jiemeng', true, false, { kind: 'view', tool: tool('jiemeng') }],
      ['chenggu', false, false, { kind: 'view', tool: tool('chenggu') }],
      ['dailyHexagram', false, false, { kind: 'navigation', view: 'divination' }],
      ['zeji', false, false, { kind: 'navigation', view: 'calendar' }],
      ['liunian', true, true, { kind: 'baziReport', reportType: 'liunian_analysis' }],
      ['palm', true, false, { kind: 'view', tool: tool('palm') }],
    ];
    for (const [id, session, selected, expected] of cases) expect(openAction(tool(id), session, selected), `${id} ${session} ${selected}`).toEqual(expected);
    expect(openAction({ ...tool('kline'), route: { kind: 'planned' } }, true, true)).toEqual({ kind: 'none' });
  });
});
