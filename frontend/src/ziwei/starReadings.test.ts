import { describe, expect, it } from 'vitest';
import { STAR_READINGS, palaceReadingField, runPalaceReadingField } from './starReadings';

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
