import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  LANGUAGE_STORAGE_KEY,
  applyDocumentLanguage,
  detectInitialLanguage,
  storeLanguage,
  toSupportedLanguage,
} from './languages';

describe('toSupportedLanguage', () => {
  it.each([
    [['zh_TW', 'zh-HK', 'zh-mo', 'zh-Hant', ' ZH-HANT ', 'zh-Hant-TW'], 'zh-Hant'],
    [['zh-CN', 'zh-SG', 'zh', 'zh-Hans', 'ZH_cn'], 'zh-Hans'],
    [['es-419', 'es'], 'es'],
    [['ja-JP', 'ja'], 'ja'],
    [['ko-KR'], 'ko'],
    [['th-TH'], 'th'],
    [['fr-FR', 'de', 'en-GB', 'x', '\u0000garbled', '{"lng":"ja"}'], 'en'],
    [['', '   ', null, undefined], 'zh-Hans'],
  ])('%j → %s', (tags, code) => {
    for (const tag of tags) expect(toSupportedLanguage(tag), String(tag)).toBe(code);
  });
});

describe('detectInitialLanguage', () => {
  beforeEach(() => localStorage.clear());
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
    localStorage.clear();
  });

  const browserPrefers = (languages: string[], language = languages[0] ?? '') =>
    vi.stubGlobal('navigator', { languages, language });

  it.each<[string, string | null, string[], string]>([
    ['a stored choice wins over the browser', 'th', ['ja-JP'], 'th'],
    ['the browser decides when nothing is stored', null, ['ja-JP', 'en'], 'ja'],
    ['Simplified Chinese without any language', null, [], 'zh-Hans'],
    ['an empty stored text means Simplified Chinese', '', ['ja-JP'], 'zh-Hans'],
    ['a stored tag is read like any tag', 'zh_TW', ['en'], 'zh-Hant'],
    ['a garbled stored value falls back to English', '\u0000\uFFFD{]', ['ja'], 'en'],
  ])('%s', (_case, stored, languages, expected) => {
    if (stored !== null) localStorage.setItem(LANGUAGE_STORAGE_KEY, stored);
    browserPrefers(languages);
    expect(detectInitialLanguage()).toBe(expected);
  });

  it('uses the browser language when the preferred list is empty', () => {
    browserPrefers([], 'ko-KR');
    expect(detectInitialLanguage()).toBe('ko');
  });

  it('ignores a storage that refuses access', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    browserPrefers(['es-MX']);
    expect(detectInitialLanguage()).toBe('es');
  });

  it('ignores a page without storage', () => {
    vi.spyOn(window, 'localStorage', 'get').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    browserPrefers(['th']);
    expect(detectInitialLanguage()).toBe('th');
    expect(() => storeLanguage('en')).not.toThrow();
  });

  it('swallows a refused write', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => storeLanguage('ja')).not.toThrow();
  });
});

describe('applyDocumentLanguage', () => {
  it('sets the root language and a left-to-right direction', () => {
    document.documentElement.dir = 'rtl';
    applyDocumentLanguage('zh-Hant');
    expect(document.documentElement.lang).toBe('zh-Hant');
    expect(document.documentElement.dir).toBe('ltr');
  });
});
