import { describe, expect, it } from 'vitest';
import type { DesktopDailyHexagramState } from '../host/types';
import {
  analysisKey,
  dailyHexagramOf,
  drawDailyLines,
  hasAccountReading,
  newDailyState,
  readAnalysis,
  toYinYangString,
  todayDateKey,
  todayState,
  withAnalysis,
} from './dailyHexagram';
import { sexagenaryText } from './drawTime';
import { loadHexagramBook } from './hexagramBook';

const NOW = new Date(2026, 2, 9, 8, 30);

function state(fields: Partial<DesktopDailyHexagramState> = {}): DesktopDailyHexagramState {
  return { ...newDailyState(['yang', 'yang', 'yin', 'yang', 'yin', 'yin'], NOW), ...fields };
}

describe('the day key', () => {
  it('is the local date', () => {
    expect(todayDateKey(new Date(2026, 0, 5, 23, 59))).toBe('2026-01-05');
    expect(todayDateKey(new Date(2026, 11, 31, 0, 0))).toBe('2026-12-31');
  });
});

describe('the stored state', () => {
  it('belongs to today when the date and six lines fit', () => {
    expect(todayState(state(), NOW)).toEqual(state());
  });

  it.each([
    ['yesterday', { dateKey: '2026-03-08' }],
    ['five lines', { lines: ['yin', 'yin', 'yin', 'yin', 'yin'] }],
    ['a capitalised line', { lines: ['Yang', 'yin', 'yin', 'yin', 'yin', 'yin'] }],
    ['no start time', { startTime: 7 }],
  ])('is no state with %s', (_, fields) => {
    expect(todayState({ ...state(), ...fields }, NOW)).toBeNull();
  });

  it.each([[null], [undefined], ['text'], [[]]])('is no state for %j', (reply) => {
    expect(todayState(reply, NOW)).toBeNull();
  });
});

describe('the draw', () => {
  it('reads even numbers as yin and odd ones as yang, bottom first', () => {
    const lines = drawDailyLines((values) => {
      values.set([2, 7, 4, 9, 11, 6]);
      return values;
    });
    expect(lines).toEqual(['yin', 'yang', 'yin', 'yang', 'yang', 'yin']);
    expect(toYinYangString(lines)).toBe('010110');
  });

  it('uses the platform source by default', () => {
    const lines = drawDailyLines();
    expect(lines).toHaveLength(6);
    for (const line of lines) expect(['yin', 'yang']).toContain(line);
  });

  it('builds a fresh state for today with no account texts', () => {
    const fresh = newDailyState(['yin', 'yin', 'yin', 'yin', 'yin', 'yang'], NOW);
    expect(fresh).toEqual({
      accountAnalysis: null,
      accountInterpretation: null,
      accountLocale: null,
      accountName: null,
      dateKey: '2026-03-09',
      lines: ['yin', 'yin', 'yin', 'yin', 'yin', 'yang'],
      startTime: NOW.toISOString(),
      version: 1,
    });
  });

  it('finds the hexagram by the lines read top first', async () => {
    const book = await loadHexagramBook('zh-Hans');
    // Bottom first: 震 below, 坎 above, as 水雷屯.
    const zhun = dailyHexagramOf(['yang', 'yin', 'yin', 'yin', 'yang', 'yin'], book);
    expect(zhun.number).toBe(3);
    expect(zhun.upper.name).toBe('坎');
    expect(() => dailyHexagramOf(['yang'], book)).toThrow('A daily hexagram requires six Yin/Yang lines.');
    expect(() => toYinYangString(['yang', 'yin', 'yin', 'yin', 'yang', 'YIN'])).toThrow('A daily hexagram requires six Yin/Yang lines.');
  });
});

describe('the analysis', () => {
  it.each([
    ['signed out', state(), true, 'en', false, null],
    ['without a state', null, true, 'en', true, null],
    ['without a hexagram', state(), false, 'en', true, null],
    ['with no analysis yet', state(), true, 'en', true, '2026-03-09:en'],
    ['stored for the language', state({ accountInterpretation: 'x', accountLocale: 'en' }), true, 'en', true, null],
    ['stored for another language', state({ accountInterpretation: 'x', accountLocale: 'ja' }), true, 'en', true, '2026-03-09:en'],
    ['with only a summary stored', state({ accountAnalysis: 'x', accountLocale: 'en' }), true, 'en', true, '2026-03-09:en'],
  ] as const)('is due %s: %j', (_, current, hasHexagram, language, signedIn, expected) => {
    expect(analysisKey(current, hasHexagram, language, signedIn)).toBe(expected);
  });

  it('reads a reply defensively', () => {
    expect(readAnalysis({ analysis: 'a', answerContent: 'b', fullName: 'c', hexagramNumber: 3, id: '9' })).toEqual({
      analysis: 'a',
      answerContent: 'b',
      fullName: 'c',
      hexagramNumber: 3,
      id: '9',
    });
    expect(readAnalysis({ hexagramNumber: 3, analysis: 5 })).toMatchObject({ analysis: '', answerContent: '' });
    for (const reply of [null, undefined, { hexagramNumber: 0 }, { hexagramNumber: 65 }, { hexagramNumber: '3' }, { hexagramNumber: 2.5 }]) {
      expect(readAnalysis(reply)).toBeNull();
    }
  });

  it('stores the analysis for the language, empty texts as null', () => {
    const stored = withAnalysis(state(), { analysis: '', answerContent: '详解', fullName: '水雷屯', hexagramNumber: 3, id: '1' }, 'zh-Hans');
    expect(stored).toMatchObject({ accountAnalysis: null, accountInterpretation: '详解', accountName: '水雷屯', accountLocale: 'zh-Hans' });
    expect(hasAccountReading(stored, 'zh-Hans')).toBe(true);
    expect(hasAccountReading(stored, 'en')).toBe(false);
    expect(hasAccountReading(null, 'en')).toBe(false);
  });
});

describe('the draw time in the sexagenary calendar', () => {
  it('writes year, month, day and hour pairs, with the traditional hour mark in zh-Hant', () => {
    // 2024-02-10 12:00 local: the first day of the 甲辰 year.
    const noon = new Date(2024, 1, 10, 12, 0);
    expect(sexagenaryText(noon, 'zh-Hans')).toBe('甲辰年 丙寅月 甲辰日 庚午时');
    expect(sexagenaryText(noon, 'zh-Hant')).toBe('甲辰年 丙寅月 甲辰日 庚午時');
  });
});
