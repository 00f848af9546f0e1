import { describe, expect, it } from 'vitest';
import type { SupportedLanguage } from './languages';
import {
  GAN_ZHI_KO,
  GROWTH_PHASE_KO,
  RELATION_NAMES,
  SEASON_STRENGTH_KO,
  SHEN_SHA_KO,
  SIMPLIFIED_TO_TRADITIONAL,
  SOLAR_TERM_KO,
  SOUND_ELEMENT_KO,
  TEN_GOD_ABBREVIATIONS,
  TEN_GOD_KO,
  localizeElement,
  localizeGanZhi,
  localizeGrowthPhase,
  localizeRelation,
  localizeSeasonStrength,
  localizeShenSha,
  localizeSolarTerm,
  localizeSoundElement,
  localizeTenGod,
} from './terms';

const HANGUL_ONLY = /^[\uAC00-\uD7AF()]+$/;
const HAN = /[\u3400-\u9FFF]/;

describe('converter results', () => {
  it.each<[string, (term: string, language: SupportedLanguage) => string, string, SupportedLanguage, string]>([
    ['localizeGanZhi', localizeGanZhi, '甲子', 'ko', '갑자'],
    ['localizeGanZhi', localizeGanZhi, '甲子', 'zh-Hant', '甲子'],
    ['localizeTenGod', localizeTenGod, '杀', 'ko', '칠살'],
    ['localizeTenGod', localizeTenGod, '杀', 'zh-Hant', '七殺'],
    ['localizeTenGod', localizeTenGod, '杀', 'en', '七杀'],
    ['localizeTenGod', localizeTenGod, '日主', 'ko', '일간'],
    ['localizeGrowthPhase', localizeGrowthPhase, '建', 'ko', '임관'],
    ['localizeGrowthPhase', localizeGrowthPhase, '建', 'zh-Hant', '臨官'],
    ['localizeShenSha', localizeShenSha, '天乙贵人', 'zh-Hant', '天乙貴人'],
    ['localizeSoundElement', localizeSoundElement, '钗钏金', 'zh-Hant', '釵釧金'],
    ['localizeElement', localizeElement, '火', 'ko', '화'],
    ['localizeElement', localizeElement, '火', 'zh-Hant', '火'],
    ['localizeSolarTerm', localizeSolarTerm, '惊蛰', 'ko', '경칩'],
    ['localizeSeasonStrength', localizeSeasonStrength, '囚', 'ko', '수'],
    ['localizeShenSha', localizeShenSha, '未知神煞', 'ko', '未知神煞'],
    ['localizeRelation', localizeRelation, '子午相冲', 'en', '子午 · Clash'],
    ['localizeRelation', localizeRelation, '寅午戌三合', 'es', '寅午戌 · Triple combinación'],
    ['localizeRelation', localizeRelation, '辰辰自刑', 'en', '辰辰 · Self-punishment'],
    ['localizeRelation', localizeRelation, '子未害(穿)', 'th', '子未 · ทำร้าย'],
    ['localizeRelation', localizeRelation, '子午相冲', 'ko', '자오상충'],
    ['localizeRelation', localizeRelation, '子午相冲', 'zh-Hant', '子午相沖'],
    ['localizeRelation', localizeRelation, '子午相冲', 'ja', '子午相冲'],
    ['localizeRelation', localizeRelation, '甲己合', 'es', '甲己 · Combinación'],
  ])('%s(%s, %s)', (_name, convert, term, language, expected) => {
    expect(convert(term, language)).toBe(expected);
  });
});

describe('Korean tables', () => {
  it.each([
    ['stems and branches', GAN_ZHI_KO],
    ['ten gods', TEN_GOD_KO],
    ['growth phases', GROWTH_PHASE_KO],
    ['shensha', SHEN_SHA_KO],
    ['Na Yin elements', SOUND_ELEMENT_KO],
    ['seasonal strength', SEASON_STRENGTH_KO],
    ['solar terms', SOLAR_TERM_KO],
  ])('%s read every term as hangul', (_name, table) => {
    for (const [term, reading] of table) {
      expect(term, reading).toMatch(HAN);
      expect(reading, term).toMatch(HANGUL_ONLY);
    }
  });

  it('expands every ten-god abbreviation to a name that has a Korean reading', () => {
    for (const [short, full] of TEN_GOD_ABBREVIATIONS) {
      expect(localizeTenGod(short, 'ko'), short).toBe(TEN_GOD_KO.get(full));
    }
  });

  it('maps each simplified character to a different traditional one', () => {
    for (const [simplified, traditional] of SIMPLIFIED_TO_TRADITIONAL) {
      expect([...simplified]).toHaveLength(1);
      expect([...traditional]).toHaveLength(1);
      expect(traditional).not.toBe(simplified);
    }
  });
});

describe('relation names', () => {
  const languages = ['en', 'es', 'ko', 'th'] as const;

  // Every term after a branch pair: a shorter term must never eat into a longer one.
  it.each(RELATION_NAMES.map(([term, names]) => [term, names] as const))('%s', (term, names) => {
    for (const language of languages) {
      const result = localizeRelation(`子午${term}`, language);
      const pair = language === 'ko' ? '자오' : '子午 · ';
      expect(result, language).toBe(`${pair}${names[language]}`);
    }
  });

  it('separates only the first place where Chinese meets a translated name', () => {
    expect(localizeRelation('子午相冲 丑未相冲', 'en')).toBe('子午 · Clash 丑未Clash');
  });
});
