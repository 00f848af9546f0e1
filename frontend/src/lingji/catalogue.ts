// The tool hub's catalogue: seventeen tools in five categories, the search
// over their translated names, and what a click on a card does.
import type { IconName } from '../shared/icons';

export type CategoryId = 'destiny' | 'loveCareer' | 'divination' | 'auspicious' | 'physiognomy';
export type CategoryFilter = 'all' | CategoryId;

export interface ToolCategory {
  id: CategoryId;
  /** The one-character verb of the rail chip. */
  verb: string;
}

export const TOOL_CATEGORIES: readonly ToolCategory[] = [
  { id: 'destiny', verb: '算' },
  { id: 'loveCareer', verb: '合' },
  { id: 'divination', verb: '问' },
  { id: 'auspicious', verb: '选' },
  { id: 'physiognomy', verb: '观' },
];

/** The route kinds that open a view inside the hub. */
export type ViewKind = 'kline' | 'chenggu' | 'taohua' | 'hehun' | 'hehuo' | 'jiemeng' | 'qiming' | 'haoma';

export type ToolRoute =
  | { kind: 'baziReport'; reportType: string }
  | { kind: 'navigation'; navigation: 'divination' | 'calendar' }
  | { kind: 'biometric'; module: 'palmistry' | 'physiognomy' }
  | { kind: ViewKind }
  | { kind: 'planned' };

export interface ToolEntry {
  id: string;
  category: CategoryId;
  requiresAuth: boolean;
  route: ToolRoute;
  icon: IconName;
  featured?: boolean;
}

export const TOOL_CATALOGUE: readonly ToolEntry[] = [
  { id: 'mingli', category: 'destiny', requiresAuth: true, route: { kind: 'baziReport', reportType: 'bazi_analysis' }, icon: 'records' },
  { id: 'dayun', category: 'destiny', requiresAuth: true, route: { kind: 'baziReport', reportType: 'dayun_analysis' }, icon: 'clock' },
  { id: 'liunian', category: 'destiny', requiresAuth: true, route: { kind: 'baziReport', reportType: 'liunian_analysis' }, icon: 'calendar' },
  { id: 'liuyue', category: 'destiny', requiresAuth: true, route: { kind: 'baziReport', reportType: 'liuyue_analysis' }, icon: 'calendar' },
  { id: 'liuri', category: 'destiny', requiresAuth: true, route: { kind: 'baziReport', reportType: 'liuri_analysis' }, icon: 'sparkles' },
  { id: 'kline', category: 'destiny', requiresAuth: true, route: { kind: 'kline' }, icon: 'reports' },
  { id: 'chenggu', category: 'destiny', requiresAuth: false, route: { kind: 'chenggu' }, icon: 'sliders' },
  { id: 'taohua', category: 'loveCareer', requiresAuth: true, route: { kind: 'taohua' }, icon: 'heart' },
  { id: 'hehun', category: 'loveCareer', requiresAuth: true, route: { kind: 'hehun' }, icon: 'heart' },
  { id: 'hehuo', category: 'loveCareer', requiresAuth: true, route: { kind: 'hehuo' }, icon: 'workspace' },
  { id: 'dailyHexagram', category: 'divination', requiresAuth: false, route: { kind: 'navigation', navigation: 'divination' }, icon: 'academy', featured: true },
  { id: 'jiemeng', category: 'divination', requiresAuth: true, route: { kind: 'jiemeng' }, icon: 'cloud' },
  { id: 'zeji', category: 'auspicious', requiresAuth: false, route: { kind: 'navigation', navigation: 'calendar' }, icon: 'calendar' },
  { id: 'qiming', category: 'auspicious', requiresAuth: true, route: { kind: 'qiming' }, icon: 'academy' },
  { id: 'haoma', category: 'auspicious', requiresAuth: true, route: { kind: 'haoma' }, icon: 'more' },
  { id: 'palm', category: 'physiognomy', requiresAuth: true, route: { kind: 'biometric', module: 'palmistry' }, icon: 'search' },
  { id: 'facial', category: 'physiognomy', requiresAuth: true, route: { kind: 'biometric', module: 'physiognomy' }, icon: 'search' },
];

export const toolNameKey = (id: string) => `find:tools.${id}`;
export const toolDescriptionKey = (id: string) => (id === 'palm' || id === 'facial' ? `lingji.toolDescription.${id}` : `find:toolDescriptions.${id}`);
export const categoryNameKey = (id: CategoryId) => `find:categories.${id}`;

type Translate = (key: string) => string;

/** The tools shown for a category filter and search text, in catalogue order. */
export function filterTools(
  tools: readonly ToolEntry[],
  category: CategoryFilter,
  search: string,
  t: Translate,
  locale: string,
): ToolEntry[] {
  const wanted = search.trim().toLocaleLowerCase(locale);
  return tools.filter((tool) => {
    if (category !== 'all' && tool.category !== category) return false;
    if (!wanted) return true;
    const text = `${t(toolNameKey(tool.id))} ${t(toolDescriptionKey(tool.id))}`.toLocaleLowerCase(locale);
    return text.includes(wanted);
  });
}

export function categoryCount(tools: readonly ToolEntry[], category: CategoryId): number {
  return tools.filter((tool) => tool.category === category).length;
}

export function connectedCount(tools: readonly ToolEntry[]): number {
  return tools.filter((tool) => tool.route.kind !== 'planned').length;
}

/** View kinds that need the app's selected archive record to be open. */
const NEEDS_RECORD = new Set<ToolRoute['kind']>(['baziReport', 'haoma', 'hehun', 'hehuo', 'kline', 'qiming', 'taohua']);

export function needsSelectedRecord(kind: ToolRoute['kind']): boolean {
  return NEEDS_RECORD.has(kind);
}

export type OpenAction =
  | { kind: 'none' }
  | { kind: 'requireAuth' }
  | { kind: 'createFirst' }
  | { kind: 'view'; tool: ToolEntry }
  | { kind: 'navigation'; view: 'divination' | 'calendar' }
  | { kind: 'baziReport'; reportType: string };

/** What a click on a tool's card does, by the rules in order. */
export function openAction(tool: ToolEntry, hasSession: boolean, hasSelectedRecord: boolean): OpenAction {
  const route = tool.route;
  if (route.kind === 'planned') return { kind: 'none' };
  if (tool.requiresAuth && !hasSession) return { kind: 'requireAuth' };
  if (!hasSelectedRecord && needsSelectedRecord(route.kind)) return { kind: 'createFirst' };
  if (route.kind === 'navigation') return { kind: 'navigation', view: route.navigation };
  if (route.kind === 'baziReport') return { kind: 'baziReport', reportType: route.reportType };
  return { kind: 'view', tool };
}
