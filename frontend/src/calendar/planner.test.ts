import { describe, expect, it } from 'vitest';
import { ACTIVITY_GROUPS, ACTIVITY_KEYS, FEATURED_ACTIVITY_KEYS, type ActivityTexts } from './activities/activityKeys';
import { buildActivityTable, lookupActivity, type ActivityTable } from './activities/activityTable';
import textEn from './activities/text-en';
import textEs from './activities/text-es';
import textJa from './activities/text-ja';
import textKo from './activities/text-ko';
import textTh from './activities/text-th';
import textHans from './activities/text-zh-Hans';
import textHant from './activities/text-zh-Hant';
import { almanacLibrary } from './lunarAlmanac';
import { defaultActivityKey, findAlmanacDates, groupActivities, isFavorited, relativeDay } from './planner';
import { noonDate } from './dateKeys';

const TEXTS: Record<string, ActivityTexts> = { 'zh-Hans': textHans, 'zh-Hant': textHant, en: textEn, es: textEs, ja: textJa, ko: textKo, th: textTh };
const table = (language: string): ActivityTable => buildActivityTable(TEXTS[language] as ActivityTexts);
const TODAY = noonDate(2026, 1, 17);

describe('activity table', () => {
  it('holds 142 terms in seven categories with eleven featured', () => {
    expect(ACTIVITY_KEYS).toHaveLength(142);
    expect(new Set(ACTIVITY_KEYS).size).toBe(142);
    expect(ACTIVITY_GROUPS.map((group) => group.length)).toEqual([13, 41, 15, 27, 20, 10, 16]);
    expect([...FEATURED_ACTIVITY_KEYS].every((key) => ACTIVITY_KEYS.includes(key))).toBe(true);
    expect(FEATURED_ACTIVITY_KEYS.size).toBe(11);
  });

  it.each(Object.keys(TEXTS))('%s has a category, label and note for every term', (language) => {
    const texts = TEXTS[language] as ActivityTexts;
    expect(texts.categories).toHaveLength(7);
    expect(texts.entries).toHaveLength(142);
    const entries = table(language);
    expect(entries.map((entry) => entry.key)).toEqual(ACTIVITY_KEYS);
    for (const entry of entries) {
      expect(entry.label.trim()).not.toBe('');
      expect(entry.note.trim()).not.toBe('');
      expect(entry.category.trim()).not.toBe('');
    }
    expect(entries.filter((entry) => entry.feature).map((entry) => entry.key)).toEqual(ACTIVITY_KEYS.filter((key) => FEATURED_ACTIVITY_KEYS.has(key)));
  });

  it.each([
    ['嫁娶', '结婚', 'Wedding'],
    ['纳采', '提亲', 'Proposal'],
    ['开市', '开业', 'Opening'],
    ['栽种', '种田', 'Planting'],
    ['诸事不宜', '诸事不宜', 'Avoid All'],
    ['馀事勿取', '小事可行', 'Minor Only'],
    ['买车', '买车', 'Buy Vehicle'],
    ['归岫', '归隐', 'Retire'],
  ])('%s reads %s and %s', (key, hans, en) => {
    expect(table('zh-Hans').find((entry) => entry.key === key)?.label).toBe(hans);
    expect(table('en').find((entry) => entry.key === key)?.label).toBe(en);
  });

  it('keeps the quoted texts', () => {
    expect(table('zh-Hans')[0]?.note).toBe('结婚：老黄历中"嫁娶"。男娶女嫁，举行结婚大典的吉日。');
    expect(table('zh-Hant').find((entry) => entry.key === '纳采')?.label).toBe('提親');
    expect(table('en')[0]?.category).toBe('Marriage & Family');
    expect(table('en')[141]?.category).toBe('Other');
  });

  it('falls back to the English entry', () => {
    const tables = { table: table('ja').slice(1), english: table('en') };
    expect(lookupActivity(tables, '嫁娶')?.label).toBe('Wedding');
    expect(lookupActivity(tables, '纳采')?.label).toBe('プロポーズ');
    expect(lookupActivity(tables, '不存在')).toBeUndefined();
  });
});

describe('grouped listing', () => {
  it.each([
    ['en', 'wedding', '嫁娶'],
    ['en', '  WEDDING ', '嫁娶'],
    ['ja', '嫁娶', '嫁娶'],
    ['th', '嫁娶', '嫁娶'],
    ['zh-Hant', '提親', '纳采'],
  ])('in %s the text %j lists %s', (language, search, key) => {
    const groups = groupActivities(table(language), language, search);
    expect(groups.flatMap((group) => group.entries.map((entry) => entry.key))).toContain(key);
  });

  it('groups every entry by category in table order without a search', () => {
    const groups = groupActivities(table('en'), 'en', '');
    expect(groups.map((group) => group.entries.length)).toEqual([13, 41, 15, 27, 20, 10, 16]);
    expect(groupActivities(table('en'), 'en', 'no such term at all')).toEqual([]);
  });
});

describe('date search', () => {
  it('finds the suitable days of an activity in date order', () => {
    const found = findAlmanacDates('嫁娶', '2026-02-01', '2026-02-28', 0, false, TODAY);
    expect(found.length).toBeGreaterThan(0);
    expect(found.map((item) => item.dateKey)).toEqual([...found.map((item) => item.dateKey)].sort());
    const first = found[0];
    expect(first?.daysFromToday).toBe(Number(first?.dateKey.slice(8)) - 17);
  });

  it('searches a single day', () => {
    // 17 February 2026 lists 嫁娶 as unsuitable and 祭祀 as suitable.
    expect(findAlmanacDates('嫁娶', '2026-02-17', '2026-02-17', 1, false, TODAY).map((item) => item.dateKey)).toEqual(['2026-02-17']);
    expect(findAlmanacDates('祭祀', '2026-02-17', '2026-02-17', 0, false, TODAY)[0]).toMatchObject({ daysFromToday: 0, lunarMonthName: '正', lunarDayName: '初一' });
  });

  it.each([
    ['2026-01-01', '2026-12-31', 'searched'],
    ['2024-01-01', '2025-01-01', 'searched'],
    ['2024-01-01', '2025-01-02', 'ALMANAC_DATE_RANGE_TOO_LARGE'],
    ['2026-03-02', '2026-03-01', 'INVALID_ALMANAC_DATE_RANGE'],
    ['2026-3-1', '2026-03-01', 'Date must use YYYY-MM-DD.'],
    ['2026-02-30', '2026-03-01', 'Date is outside the calendar.'],
    ['', '2026-03-01', 'Date must use YYYY-MM-DD.'],
  ])('from %s to %s: %s', (start, end, outcome) => {
    const run = () => findAlmanacDates('祭祀', start, end, 0, false, TODAY);
    if (outcome === 'searched') expect(run().length).toBeGreaterThan(0);
    else expect(run).toThrow(new Error(outcome));
  });

  it.each([' ', '', '一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三'])('refuses the activity %j', (key) => {
    expect(() => findAlmanacDates(key, '2026-02-01', '2026-02-02', 0, false, TODAY)).toThrow(new Error('INVALID_ALMANAC_ACTIVITY'));
  });

  it('keeps only Saturdays and Sundays with weekend-only', () => {
    const all = findAlmanacDates('祭祀', '2026-01-01', '2026-06-30', 0, false, TODAY);
    const weekend = findAlmanacDates('祭祀', '2026-01-01', '2026-06-30', 0, true, TODAY);
    expect(weekend.length).toBeGreaterThan(0);
    expect(weekend.every((item) => [0, 6].includes(item.date.getDay()))).toBe(true);
    expect(weekend.map((item) => item.dateKey)).toEqual(all.filter((item) => [0, 6].includes(item.date.getDay())).map((item) => item.dateKey));
  });

  it('searches in the library wording and restores its language, also after a failure', () => {
    const { I18n } = almanacLibrary;
    const before = I18n.getLanguage();
    const reference = findAlmanacDates('纳采', '2026-01-01', '2026-03-31', 0, false, TODAY);
    try {
      I18n.setLanguage('en');
      expect(findAlmanacDates('纳采', '2026-01-01', '2026-03-31', 0, false, TODAY).map((item) => item.dateKey)).toEqual(reference.map((item) => item.dateKey));
      expect(I18n.getLanguage()).toBe('en');
      expect(() => findAlmanacDates('纳采', '2026-01-01', 'bad', 0, false, TODAY)).toThrow();
      expect(I18n.getLanguage()).toBe('en');
    } finally {
      I18n.setLanguage(before);
    }
  });
});

describe('selection and favourites', () => {
  const state = {
    favorites: [{ activityKey: '嫁娶', dateKey: '2026-02-20', timestamp: 1000, type: 0 }],
    recentQueries: [
      { activityKey: 'unknown', timestamp: 3000, type: 1 },
      { activityKey: '安葬', timestamp: 2000, type: 1 },
      { activityKey: '开市', timestamp: 1000, type: 0 },
    ],
    version: 1,
  };

  it.each([
    ['入宅', 0, '入宅'],
    ['', 0, '开市'],
    ['no entry', 1, '安葬'],
  ] as const)('key %j with type %i selects %s', (key, type, expected) => {
    expect(defaultActivityKey(key, table('en'), state, type)).toBe(expected);
  });

  it('falls back to the first featured entry', () => {
    expect(defaultActivityKey('', table('en'), { favorites: [], recentQueries: [], version: 1 }, 1)).toBe('嫁娶');
  });

  it('matches a favourite exactly', () => {
    expect(isFavorited(state, '2026-02-20', '嫁娶', 0)).toBe(true);
    expect(isFavorited(state, '2026-02-20', '嫁娶', 1)).toBe(false);
    expect(isFavorited(state, '2026-02-21', '嫁娶', 0)).toBe(false);
  });

  it.each([
    [0, 'common:date.today', 0],
    [3, 'common:date.daysLater', 3],
    [-2, 'common:date.daysAgo', 2],
  ])('%i days away reads %s', (days, key, count) => {
    expect(relativeDay(days)).toEqual({ key, days: count });
  });
});
