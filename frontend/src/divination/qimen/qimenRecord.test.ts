import { describe, expect, it } from 'vitest';
import { calculateQimen } from './qimenEngine';
import { chartDate, ganZhiColour, purposeOfCategory, qimenClientRef, qimenSaveInput, restoreQimen } from './qimenRecord';

describe('qimen records', () => {
  it.each([
    ['wealth', '财运'], ['premonition', '综合'], ['findPerson', '失物'], ['loveMarriage', '婚姻'], ['studyExam', '学业'], ['toString', '综合'], ['', '综合'],
  ])('category %s saves the purpose %s', (category, purpose) => {
    expect(purposeOfCategory(category)).toBe(purpose);
  });

  it('makes client references that differ within one millisecond', () => {
    const a = qimenClientRef(1_700_000_000_000);
    const b = qimenClientRef(1_700_000_000_000);
    expect(a).toMatch(/^qm_1700000000000_[0-9a-f]{12}$/);
    expect(a).not.toBe(b);
    expect(qimenClientRef(5, (bytes) => bytes.fill(0xab))).toBe('qm_5_abababababab');
  });

  it('saves the chart as computed and reopens it unchanged', () => {
    const castAt = new Date(2024, 1, 11, 8, 15);
    const trueSolar = { cityName: '四川省,成都市,武侯区', longitude: 104.04 };
    const chart = calculateQimen({ date: castAt, lateZiSect: 1, dingJuMethod: 'zhirun', trueSolar, location: trueSolar.cityName, purpose: '财运' });
    const input = qimenSaveInput('wealth', '  求财  ', castAt, chart, 'qm_1_000000000000')!;
    expect(input).toEqual({ categoryKey: 'wealth', clientRef: 'qm_1_000000000000', divineAt: castAt.toISOString(), lateZiSect: 1, matter: '求财', pan: chart, purpose: '财运' });
    const stored = JSON.parse(JSON.stringify({ id: 7, status: 0, matter: input.matter, categoryKey: 'wealth', divineAt: input.divineAt, pan: input.pan, purpose: '财运' }));
    const restored = restoreQimen(stored)!;
    expect(restored.chart).toEqual(JSON.parse(JSON.stringify(chart)));
    expect(restored).toMatchObject({ category: 'wealth', method: 'zhirun', matter: '求财', selected: chart.zhiFuGong, trueSolar: { enabled: true, city: trueSolar.cityName, longitude: 104.04 } });
    expect(restored.castAt.getTime()).toBe(castAt.getTime());
  });

  it('refuses records without a readable chart', () => {
    expect(restoreQimen({ id: 1, status: 0, matter: 'x', categoryKey: null, divineAt: '2024-01-01T00:00:00.000Z', pan: { basicInfo: {} }, purpose: null })).toBeNull();
    expect(restoreQimen({ id: 1, status: 0, matter: 'x', categoryKey: null, divineAt: 'never', pan: {}, purpose: null })).toBeNull();
  });

  it('colours stems and branches by element and reads the chart date', () => {
    expect([ganZhiColour('丙'), ganZhiColour('亥'), ganZhiColour('丑'), ganZhiColour('x')]).toEqual(['#d64b47', '#3978d6', '#8a5729', undefined]);
    expect(chartDate('2024-01-02 01:30:00 星期二')?.getHours()).toBe(1);
    expect(chartDate('nonsense')).toBeNull();
  });
});
