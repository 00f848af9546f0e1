import { describe, expect, it } from 'vitest';
import { PRODUCT_WEB_ADDRESS, SHORT_NAME_WEB_ADDRESS, normalizeBrandNames } from './brand';
import type { SupportedLanguage } from './languages';

describe('normalizeBrandNames', () => {
  it.each<[string, unknown, SupportedLanguage, unknown]>([
    ['keeps Simplified Chinese', '欢迎使用 Zuvo 岚穹', 'zh-Hans', '欢迎使用 Zuvo 岚穹'],
    ['keeps Traditional Chinese', '歡迎使用 ZUVO', 'zh-Hant', '歡迎使用 ZUVO'],
    ['renames the whole word', 'Welcome to Zuvo.', 'en', 'Welcome to Tevrando.'],
    ['renames the upper-case word', 'ZUVO PRO', 'es', 'Tevrando PRO'],
    ['leaves the lower-case word', 'zuvo', 'en', 'zuvo'],
    ['leaves a longer word', 'Zuvoria and Zuvo_x and Zuvo2', 'en', 'Zuvoria and Zuvo_x and Zuvo2'],
    ['renames next to punctuation and CJK', '「Zuvo」のZuvo-ID', 'ja', '「Tevrando」のTevrando-ID'],
    ['renames the Japanese product name', '岚穹へようこそ', 'ja', 'Tevrandoへようこそ'],
    ['leaves the Japanese name in Korean', '岚穹', 'ko', '岚穹'],
    ['renames both Korean spellings', '람궁 또는 롬궁', 'ko', 'Tevrando 또는 Tevrando'],
    ['leaves Korean names in Thai', '람궁', 'th', '람궁'],
    ['replaces the web address', `See ${SHORT_NAME_WEB_ADDRESS}/help`, 'th', `See ${PRODUCT_WEB_ADDRESS}/help`],
    ['leaves a list', ['Zuvo'], 'en', ['Zuvo']],
    ['leaves a number', 7, 'en', 7],
  ])('%s', (_case, value, language, expected) => {
    expect(normalizeBrandNames(value, language)).toEqual(expected);
  });
});
