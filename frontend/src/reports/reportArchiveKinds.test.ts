import { describe, expect, it } from 'vitest';
import {
  ARCHIVE_REPORT_KINDS,
  archiveItemKey,
  archiveKind,
  archiveStatusTone,
  isArchiveCompleted,
  isArchiveGenerating,
  mapArchiveRecord,
  type ArchiveReportItem,
} from './reportArchiveKinds';

describe('the catalogue', () => {
  it('holds the nineteen kinds in loading order with their families, layers and glyphs', () => {
    expect(ARCHIVE_REPORT_KINDS.map((kind) => kind.reportType)).toEqual([
      'bazi_analysis', 'dayun_analysis', 'liunian_analysis', 'liuyue_analysis', 'liuri_analysis',
      'ziwei_analysis', 'ziwei_dayun_analysis', 'ziwei_liunian_analysis', 'ziwei_liuyue_analysis',
      'najia_liuyao', 'jiemeng', 'qiming', 'haoma', 'taohua', 'hehun', 'hehuo', 'kline', 'palmistry', 'physiognomy',
    ]);
    expect(ARCHIVE_REPORT_KINDS.map((kind) => kind.glyph).join('')).toBe('八八八八八紫紫紫紫卦梦名数缘合财势掌相');
    expect(archiveKind('ziwei_liuyue_analysis')).toMatchObject({ family: 'ziwei', layer: 'monthly', labelKey: 'ziwei:controls.monthly' });
    expect(archiveKind('physiognomy')).toMatchObject({ family: 'lingji', layer: 'facial', labelKey: 'biometric:physiognomy.title' });
  });

  it('falls back to the first kind for a type it does not hold', () => {
    expect(archiveKind('meihua')).toBe(ARCHIVE_REPORT_KINDS[0]);
    expect(archiveKind('BAZI_ANALYSIS').reportType).toBe('bazi_analysis');
  });
});

describe('mapping a record of each kind', () => {
  const base = { id: 7, status: 2, createdAt: ' 2024-05-01 10:00:00 ', estimatedEndTime: '' };
  const cases: [string, Record<string, unknown>, Partial<ArchiveReportItem>][] = [
    [
      'dayun_analysis',
      { ...base, baziId: 12, baziName: ' 张三 ', reportIndex: '丙寅', title: '大运报告' },
      { family: 'bazi', baziId: 12, baziName: '张三', reportIndex: '丙寅', title: '大运报告', createdAt: '2024-05-01 10:00:00', estimatedEndTime: null },
    ],
    [
      'ziwei_analysis',
      { ...base, baziId: 0, baziName: '', reportIndex: '0', title: null },
      { family: 'ziwei', baziId: 0, baziName: null, reportIndex: '0', title: null },
    ],
    [
      'najia_liuyao',
      { id: 3, status: 1, createdAt: null, qikeTime: '2024-04-30T08:00:00.000Z', categoryName: '事业', matter: '换工作吗' },
      { family: 'divination', baziId: 0, baziName: null, reportIndex: '事业', title: '换工作吗', createdAt: '2024-04-30T08:00:00.000Z' },
    ],
    ['jiemeng', { ...base, dreamContent: '梦见大海' }, { family: 'lingji', baziId: 0, baziName: null, reportIndex: '', title: '梦见大海' }],
    [
      'qiming',
      { ...base, baziId: 4, namingType: 'personal', nickname: '小宝', surname: '李', selectedNames: ['李明轩', '思远'] },
      { baziId: 4, baziName: '小宝', reportIndex: '小宝 · 李', title: '李明轩 · 李思远' },
    ],
    [
      'qiming',
      { ...base, baziId: null, namingType: 'company', industry: '餐饮', surname: '李', selectedNames: ['思远'] },
      { baziId: 0, baziName: null, reportIndex: '餐饮', title: '思远' },
    ],
    ['qiming', { ...base, namingType: 'product', category: '茶饮', selectedNames: [] }, { reportIndex: '茶饮', title: null }],
    [
      'haoma',
      { ...base, baziId: 9, nickname: '王五', phoneNumbers: ['13800000000', '13900000000'] },
      { baziId: 9, baziName: '王五', reportIndex: '王五', title: '13800000000 · 13900000000' },
    ],
    [
      'taohua',
      { ...base, baziId: 2, personName: '赵六', userMessage: '', personBazi: ['甲', '子', '乙', '丑', '丙', '寅', '丁', '卯'] },
      { baziId: 2, baziName: '赵六', reportIndex: '甲子乙丑丙寅丁卯', title: '赵六' },
    ],
    ['taohua', { ...base, personName: '赵六', userMessage: '何时遇良缘', personBazi: [] }, { reportIndex: '何时遇良缘' }],
    [
      'hehun',
      {
        ...base,
        matchLevel: '上等',
        person1: { nickname: '甲方', baziId: null, bazi: '甲子乙丑丙寅丁卯' },
        person2: { nickname: '乙方', baziId: 31, bazi: '戊辰己巳庚午辛未' },
      },
      { baziId: 31, baziName: '甲方 × 乙方', reportIndex: '甲子乙丑丙寅丁卯 · 戊辰己巳庚午辛未 · 上等', title: '甲方 × 乙方' },
    ],
    [
      'hehun',
      { ...base, matchLevel: null, person1: { nickname: '甲方', baziId: 5, bazi: '' }, person2: { nickname: '', baziId: 6 } },
      { baziId: 5, baziName: '甲方', reportIndex: '' },
    ],
    [
      'hehuo',
      {
        ...base,
        partnershipType: '合伙求财',
        matchScore: 86.6,
        persons: [{ nickname: '甲', baziId: 0 }, { nickname: '', baziId: 14 }, { nickname: '丙', baziId: 15 }],
      },
      { baziId: 14, baziName: '甲 · 丙', reportIndex: '合伙求财 · 87/100', title: '甲 · 丙' },
    ],
    ['hehuo', { ...base, partnershipType: '合伙求财', matchScore: null, persons: [] }, { baziId: 0, baziName: null, reportIndex: '合伙求财' }],
    [
      'kline',
      { ...base, baziId: 8, personName: '钱七', personBazi: ['庚', '午', '辛', '未', '壬', '申', '癸', '酉'] },
      { baziId: 8, baziName: '钱七', reportIndex: '庚午辛未壬申癸酉', title: '钱七' },
    ],
    [
      'palmistry',
      { ...base, status: 3, baziId: null, userMessage: '', baziSnapshot: { name: '孙八', bazi: '甲子乙丑丙寅丁卯' } },
      { family: 'lingji', baziId: 0, baziName: '孙八', reportIndex: '甲子乙丑丙寅丁卯', title: '孙八', status: 3 },
    ],
    ['physiognomy', { ...base, baziSnapshot: null, userMessage: '看气色' }, { baziName: null, reportIndex: '看气色', title: null }],
  ];

  it.each(cases)('maps a %s record', (reportType, record, expected) => {
    const item = mapArchiveRecord(reportType, record);
    expect(item).toMatchObject({ ...expected, reportType, id: record.id });
  });

  it('drops records without a positive integer id and reads odd fields as absent', () => {
    for (const record of [null, 'text', [], { id: 0 }, { id: -3 }, { id: '5' }, { id: 1.5 }]) {
      expect(mapArchiveRecord('jiemeng', record)).toBeNull();
    }
    expect(mapArchiveRecord('jiemeng', { id: 5, status: 'two', dreamContent: 42, createdAt: 7 })).toMatchObject({
      status: 0,
      title: null,
      createdAt: null,
    });
  });
});

describe('status', () => {
  const item = (reportType: string, status: number) => mapArchiveRecord(reportType, { id: 1, status })!;
  const cases: [string, number, 'completed' | 'generating' | 'failed' | 'none'][] = [
    ['bazi_analysis', 2, 'completed'],
    ['bazi_analysis', 1, 'generating'],
    ['bazi_analysis', 0, 'generating'],
    ['bazi_analysis', -1, 'failed'],
    ['bazi_analysis', 3, 'none'],
    ['ziwei_dayun_analysis', 0, 'generating'],
    ['najia_liuyao', 2, 'completed'],
    ['najia_liuyao', 1, 'generating'],
    ['najia_liuyao', 0, 'none'],
    ['jiemeng', 0, 'none'],
    ['jiemeng', -1, 'failed'],
    ['kline', 1, 'generating'],
    ['palmistry', 3, 'completed'],
    ['palmistry', 2, 'completed'],
    ['physiognomy', -2, 'none'],
    ['physiognomy', -1, 'failed'],
  ];

  it.each(cases)('%s at %i reads %s', (reportType, status, tone) => {
    const entry = item(reportType, status);
    expect(archiveStatusTone(entry)).toBe(tone);
    expect(isArchiveCompleted(entry)).toBe(tone === 'completed');
    expect(isArchiveGenerating(entry)).toBe(tone === 'generating');
  });

  it('keys items by family, kind and id', () => {
    expect(archiveItemKey(item('dayun_analysis', 2))).toBe('bazi:dayun_analysis:1');
    expect(archiveItemKey(item('jiemeng', 2))).not.toBe(archiveItemKey(item('haoma', 2)));
  });
});
