import i18next from 'i18next';
import { describe, expect, it } from 'vitest';
import { SUPPORTED_LANGUAGES } from '../i18n/languages';
import { registerZiweiResources, ziweiBundle } from './ziweiResources';

const SECTIONS_EVERYWHERE = [
  'lateZi', 'settings', 'title', 'description', 'tabs', 'form', 'history', 'result', 'report', 'status',
  'horoscope', 'palace', 'mutagen', 'sheet', 'controls', 'glossary', 'runPalace',
];

function section(key: string): string {
  return key.includes('.') ? key.slice(0, key.indexOf('.')) : key;
}

describe('the ziwei namespace', () => {
  it.each([
    ['zh-Hans', 282, []],
    ['zh-Hant', 297, ['runGloss']],
    ['en', 287, ['fiveElementsClass']],
    ['es', 287, ['fiveElementsClass']],
    ['ja', 282, []],
    ['ko', 302, ['runGloss', 'fiveElementsClass']],
    ['th', 287, ['fiveElementsClass']],
  ] as const)('%s holds %i texts in the shared sections plus %j', (language, count, extra) => {
    const bundle = ziweiBundle(language);
    expect(Object.keys(bundle)).toHaveLength(count);
    expect(new Set(Object.keys(bundle).map(section))).toEqual(new Set([...SECTIONS_EVERYWHERE, ...extra]));
    for (const [key, value] of Object.entries(bundle)) {
      if (key === 'report.hourBranches') expect(value).toHaveLength(12);
      else expect(typeof value === 'string' && value.length > 0, key).toBe(true);
    }
  });

  it('every language has the same shared keys and the same placeholders', () => {
    const reference = ziweiBundle('zh-Hans');
    const placeholders = (text: unknown) => (typeof text === 'string' ? (text.match(/\{\{\w+\}\}/g) ?? []).sort() : []);
    for (const language of SUPPORTED_LANGUAGES) {
      const bundle = ziweiBundle(language);
      for (const key of Object.keys(reference)) expect(placeholders(bundle[key]), `${language} ${key}`).toEqual(placeholders(reference[key]));
    }
  });

  it('registers once, keeps texts already there, and reads the quoted rows', () => {
    const instance = i18next.createInstance();
    void instance.init({ lng: 'zh-Hans', fallbackLng: false, keySeparator: false, initAsync: false, resources: {} });
    instance.addResourceBundle('en', 'ziwei', { 'controls.today': 'Kept' });
    registerZiweiResources(instance);
    expect(instance.t('ziwei:controls.annual')).toBe('流年');
    expect(instance.t('ziwei:controls.annual', { lng: 'en' })).toBe('Annual');
    expect(instance.t('ziwei:controls.today', { lng: 'en' })).toBe('Kept');
    expect(instance.t('ziwei:lateZi.tagForward', { lng: 'en' })).toBe('Late Zi · next day (default)');
    expect(instance.t('ziwei:sheet.decadalRange', { min: 4, max: 13 })).toBe('大限 4~13 岁');
    expect(instance.t('ziwei:runPalace.period.大限')).toBe('这十年');
    expect(instance.t('ziwei:runPalace.财.focus', { lng: 'en' })).toBe('Money coming in and going out');
    expect(instance.t('ziwei:mutagen.禄', { lng: 'en' })).toBe('Lu');
    expect(instance.t('ziwei:fiveElementsClass.水二局', { lng: 'en' })).toBe('Water 2');
    expect(instance.t('ziwei:fiveElementsClass.水二局', { defaultValue: '水二局' })).toBe('水二局');
    expect(instance.t('ziwei:glossary.紫微', { lng: 'en' })).toBe('emperor');
    expect(instance.t('ziwei:glossary.长生', { lng: 'en' })).toBe('Growth');
    expect(instance.t('ziwei:glossary.紫微', { lng: 'ko' })).toBe('자미');
    expect(instance.t('ziwei:glossary.紫微', { lng: 'es' })).toBe('紫微');

    const other = i18next.createInstance();
    void other.init({ lng: 'zh-Hans', fallbackLng: false, keySeparator: false, initAsync: false, resources: {} });
    registerZiweiResources(other);
    expect(other.getResourceBundle('zh-Hans', 'ziwei')).toBeUndefined();
  });
});
