import i18next from 'i18next';
import { describe, expect, it } from 'vitest';
import { SUPPORTED_LANGUAGES } from '../i18n/languages';
import { STAR_READINGS, palaceReadingField, runPalaceReadingField } from './starReadings';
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

describe('star readings', () => {
  const LIMITS = { general: [87, 119], career: [26, 33], relationship: [25, 30], wealth: [24, 31], health: [25, 32] } as const;

  it('hold the fourteen major stars with five texts of their lengths', () => {
    expect(Object.keys(STAR_READINGS)).toEqual(['紫微', '天机', '太阳', '武曲', '天同', '廉贞', '天府', '太阴', '贪狼', '巨门', '天相', '天梁', '七杀', '破军']);
    for (const [star, reading] of Object.entries(STAR_READINGS)) {
      for (const [field, [min, max]] of Object.entries(LIMITS)) {
        const length = reading[field as keyof typeof LIMITS].length;
        expect(length >= min && length <= max, `${star} ${field} ${length}`).toBe(true);
      }
    }
    expect(STAR_READINGS['紫微']?.career).toBe('政界、管理层、独立创业，天生帝王气质，适合独当一面的领导岗位');
    expect(STAR_READINGS['文昌']).toBeUndefined();
  });

  it.each([
    ['财帛', 'wealth'],
    ['官禄', 'career'],
    ['夫妻', 'relationship'],
    ['疾厄', 'health'],
    ['交友', 'general'],
    ['夫妻财帛', 'wealth'],
  ] as const)('palace %s reads %s', (name, field) => expect(palaceReadingField(name)).toBe(field));

  it.each([
    ['大夫', 'relationship'],
    ['流财', 'wealth'],
    ['流官', 'career'],
    ['大疾', 'health'],
    ['夫妻', 'general'],
    ['', 'general'],
  ] as const)('period palace %j reads %s', (name, field) => expect(runPalaceReadingField(name)).toBe(field));
});
