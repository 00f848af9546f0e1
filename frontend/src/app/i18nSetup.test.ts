import i18next, { type i18n as I18n } from 'i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FRAME_ROWS } from '../i18n/frameRows';
import { installTranslationBundles, type TranslationTables } from '../i18n/install';
import { LANGUAGE_STORAGE_KEY, SUPPORTED_LANGUAGES, type SupportedLanguage } from '../i18n/languages';
import { FEATURE_NAMESPACES, I18N_NAMESPACES } from './namespaceTables';
import { currentLanguage, initI18n, missingKeyText, translationOptions } from '../i18n/setup';
import type { TextTree } from '../i18n/textTree';

const fresh = (language: Parameters<typeof initI18n>[1]) => initI18n(i18next.createInstance(), language);

beforeEach(() => localStorage.clear());
afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

describe('start-up', () => {
  it('starts in the detected language without storing it', () => {
    localStorage.setItem(LANGUAGE_STORAGE_KEY, 'th');
    vi.stubGlobal('navigator', { languages: ['ja-JP'], language: 'ja-JP' });
    const instance = initI18n(i18next.createInstance());
    expect(currentLanguage(instance)).toBe('th');
    expect(document.documentElement.lang).toBe('th');

    localStorage.clear();
    const second = initI18n(i18next.createInstance());
    expect(currentLanguage(second)).toBe('ja');
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBeNull();
  });

  it('translates at once, before any render, in every language', () => {
    for (const code of SUPPORTED_LANGUAGES) {
      const instance = fresh(code);
      const column = SUPPORTED_LANGUAGES.indexOf(code) + 1;
      for (const row of FRAME_ROWS) expect(instance.t(row[0]), `${code} ${row[0]}`).toBe(row[column]);
    }
  });

  it('has every main-module namespace present for every language', () => {
    const instance = fresh('en');
    for (const code of SUPPORTED_LANGUAGES) {
      for (const ns of ['desktop', ...FEATURE_NAMESPACES, 'academy', 'news']) {
        expect(instance.hasResourceBundle(code, ns), `${code}/${ns}`).toBe(true);
      }
    }
  });

  it('stores a chosen language and moves the page to it', async () => {
    const instance = fresh('zh-Hans');
    await instance.changeLanguage('en');
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe('en');
    expect(document.documentElement.lang).toBe('en');
    expect(instance.t('nav.settings')).toBe('Settings');
  });

  it('does nothing on a second call for the same instance', async () => {
    const instance = fresh('ko');
    await instance.changeLanguage('ja');
    expect(initI18n(instance, 'en')).toBe(instance);
    expect(currentLanguage(instance)).toBe('ja');
  });
});

describe('declared namespaces', () => {
  it('are the 26, desktop first and the rest in alphabetical order', () => {
    expect(I18N_NAMESPACES).toEqual([
      'desktop', 'academy', 'bazi', 'biometric', 'chenggu', 'coin', 'common', 'feedback', 'find', 'haoma', 'hehun',
      'hehuo', 'jiemeng', 'kline', 'liuyao', 'meihua', 'message', 'mine', 'news', 'qimen', 'qimenText', 'qiming',
      'taohua', 'xiaoliuren', 'yi', 'ziwei',
    ]);
  });
});

describe('lookup', () => {
  let instance: I18n;
  beforeEach(() => {
    instance = fresh('zh-Hant');
    instance.addResourceBundle('zh-Hans', 'desktop', { 'probe.onlyInChinese': '仅简体' });
    instance.addResourceBundle('en', 'desktop', { 'probe.fallback': 'English text' });
    instance.addResourceBundle('zh-Hans', 'desktop', { 'probe.fallback': '简体文本' });
  });

  it('falls back from Traditional Chinese to English, not to Simplified Chinese', () => {
    expect(instance.t('probe.fallback')).toBe('English text');
  });

  it('reads dotted keys whole and other namespaces after a colon', () => {
    expect(instance.t('record.status.draft')).toBe('待補資料');
    expect(instance.t('message:title')).toBe('訊息中心');
    expect(instance.t('academy:navigation.title')).toBe('嵐穹學院');
  });

  it('inserts values as they are, without HTML escaping', () => {
    expect(instance.t('record.deleteConfirm', { name: '<b>&"' })).toContain('「<b>&"」');
    expect(instance.t('record.count', { count: 1 })).toBe('1 份檔案');
  });

  it('never shows a raw key for a text that no language holds', () => {
    expect(instance.t('probe.onlyInChinese')).toBe('Only in chinese');
    expect(instance.t('news:detail.missingRetryHint')).toBe('Missing retry hint');
    expect(instance.t('almanac.planner.error.ALMANAC_STATE_UNAVAILABLE')).toBe('Almanac state unavailable');
    expect(instance.t('baziReports.field.wealthPalace', { defaultValue: 'wealthPalace' })).toBe('wealthPalace');
  });

  it('shows an empty text as nothing and a null one as missing', () => {
    instance.addResourceBundle('zh-Hant', 'desktop', { 'probe.empty': '', 'probe.null': null });
    expect(instance.t('probe.empty')).toBe('');
    expect(instance.t('probe.null')).toBe('Null');
  });
});

describe('missingKeyText', () => {
  it.each([
    ['detail.retry', undefined, 'Retry'],
    ['lingji.naming.item3', undefined, 'Item 3'],
    ['notesDesktop.judgment.-1', undefined, '-1'],
    ['qimen:palace.吉', undefined, '吉'],
    ['anything.atAll', 'Given text', 'Given text'],
    ['anything.atAll', '', ''],
  ])('%s', (key, fallback, expected) => {
    expect(missingKeyText(key, fallback)).toBe(expected);
  });
});

describe('installTranslationBundles', () => {
  const trees = <T,>(make: (code: SupportedLanguage) => T) =>
    Object.fromEntries(SUPPORTED_LANGUAGES.map((code) => [code, make(code)])) as Record<SupportedLanguage, T>;
  const tables: TranslationTables = {
    namespaces: trees<Record<string, TextTree>>((code) => ({
      liuyao: { title: `Zuvo ${code}`, coins: { label: 'Zuvo coins', faces: 'ZUVO' } },
      xiaoliuren: { title: 'Xiao' },
    })),
    academy: trees<TextTree>(() => ({ navigation: { title: 'Zuvo Academy' } })),
    news: trees<TextTree>(() => ({ detail: { retry: 'Retry' } })),
    overrides: { en: { liuyao: { title: 'Zuvo Liuyao' } }, es: { xiaoliuren: { title: 'Xiao es' } } },
    singulars: [],
  };

  const installInto = () => {
    const instance = i18next.createInstance();
    void instance.init({ ...translationOptions('en'), resources: { en: { liuyao: { 'coins.faces': 'kept' } } } });
    installTranslationBundles(instance, tables);
    return instance;
  };

  it('flattens the trees, normalising brand names outside Chinese', () => {
    const instance = installInto();
    expect(instance.getResource('ja', 'liuyao', 'coins.label')).toBe('Tevrando coins');
    expect(instance.getResource('zh-Hans', 'liuyao', 'coins.label')).toBe('Zuvo coins');
    expect(instance.getResource('th', 'academy', 'navigation.title')).toBe('Tevrando Academy');
  });

  it('keeps texts already present and lets only the overrides replace, as written', () => {
    const instance = installInto();
    expect(instance.getResource('en', 'liuyao', 'coins.faces')).toBe('kept');
    expect(instance.getResource('en', 'liuyao', 'title')).toBe('Zuvo Liuyao');
    expect(instance.getResource('ko', 'liuyao', 'title')).toBe('Tevrando ko');
    expect(instance.getResource('es', 'xiaoliuren', 'title')).toBe('Xiao es');
    expect(instance.getResource('th', 'xiaoliuren', 'title')).toBe('Xiao');
  });

  it('adds nothing on a second call', () => {
    const instance = installInto();
    instance.addResource('en', 'liuyao', 'title', 'changed later');
    instance.removeResourceBundle('ja', 'news');
    installTranslationBundles(instance, tables);
    expect(instance.getResource('en', 'liuyao', 'title')).toBe('changed later');
    expect(instance.hasResourceBundle('ja', 'news')).toBe(false);
  });

  it('installs the desktop overrides of the shipped tables', () => {
    const instance = fresh('en');
    expect(instance.t('liuyao:title')).toBe('Liuyao Divination');
    expect(instance.t('xiaoliuren:basic.startCourse', { lng: 'th' })).toBe('เริ่มตั้งดวง');
    expect(instance.t('xiaoliuren:basic.startCourse', { lng: 'es' })).toBe('Iniciar adivinación');
  });
});
