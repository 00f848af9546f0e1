import { describe, expect, it } from 'vitest';
import { RELATION_NAMES } from '../../i18n/terms';
import { branchRelations, stemRelations } from './relations';

describe('stemRelations', () => {
  it.each([
    ['甲 己 庚: one combination, one clash, nothing for 乙庚', ['甲', '己', '庚'], ['甲己相合', '甲庚相冲']],
    ['pairs are written lower index first', ['癸', '戊', '丁'], ['戊癸相合', '丁癸相冲']],
    ['whole pillars count by their stem, repeats once', ['庚辰', '甲子', '甲戌', '庚午'], ['甲庚相冲']],
    ['branches and blanks are skipped', ['子', '', '—', '丙', '辛'], ['丙辛相合']],
    ['stems five apart in either order', ['乙', '庚', '丙', '壬'], ['乙庚相合', '丙壬相冲']],
    ['nothing notable', ['甲', '乙', '丙'], []],
  ])('%s', (_name, stems, notes) => {
    expect(stemRelations(stems)).toEqual(notes);
  });
});

describe('branchRelations', () => {
  it.each([
    ['申 子 辰: the full combination only', ['申', '子', '辰'], ['申子辰三合']],
    ['子 辰 申: a half combination seen before the full group stays', ['子', '辰', '申'], ['申子辰三合', '子辰半合']],
    ['寅 辰 without 卯: an arched meeting', ['寅', '辰'], ['寅辰拱会']],
    ['子 子 午: one clash, no self-punishment', ['子', '子', '午'], ['子午相冲']],
    ['午 午: self-punishment', ['午', '午'], ['午午自刑']],
    ['丑 未 戌: 丑未刑 is dropped, 丑戌刑 kept', ['丑', '未', '戌'], ['丑未相冲', '未戌丑三刑', '未戌破', '丑戌刑']],
    ['寅 巳 申: three punishments, harm, clash, six combination and break', ['寅', '巳', '申'], ['寅巳申三刑', '寅巳害(穿)', '寅申相冲', '巳申合', '申巳破']],
    ['子 丑 寅: combination and a hidden combination', ['子', '丑', '寅'], ['子丑合', '寅丑暗合']],
    ['亥 子 丑: a full meeting', ['亥', '子', '丑'], ['亥子丑三会', '子丑合']],
    ['子 卯: punishment of rudeness', ['子', '卯'], ['子卯刑']],
    ['pillars count by their branch', ['甲子', '庚午'], ['子午相冲']],
    ['stems and blanks are skipped', ['甲', '—', ''], []],
  ])('%s', (_name, branches, notes) => {
    expect(branchRelations(branches)).toEqual(notes);
  });

  it('only uses relation words the display layer translates', () => {
    const words = RELATION_NAMES.map(([term]) => term);
    const notes = branchRelations(['子', '丑', '寅', '卯', '辰', '巳', '午', '未', '申', '酉', '戌', '亥', '辰', '午']);
    for (const note of [...notes, ...stemRelations(['甲', '己', '庚'])]) {
      expect(words.some((word) => note.endsWith(word)), note).toBe(true);
    }
  });
});
