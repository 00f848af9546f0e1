// The view models of the dream, lucky-number and naming tools.
import { describe, expect, it } from 'vitest';
import type { ChartRecord } from '../bazi/engine/types';
import { checkDream } from './dreamModel';
import { addNumberError, checkHaomaSave, eligibleProfiles, haomaKey, isValidNumber, radarLabel, radarPoint, radarPolygon, readNumberAnalysis, RADAR } from './haomaModel';
import { checkQimingForm, displayNames, readNameAnalyses, recordSubtitle, type QimingForm } from './qimingModel';
import { chartPillars, toolPerson } from './toolPerson';

const record = (fields: Partial<ChartRecord> = {}): ChartRecord =>
  ({
    id: 'r1',
    serverId: 12,
    isDefault: true,
    name: '林清远',
    gender: '女',
    bazi: '甲子 乙丑 丙寅 丁卯',
    birthDate: '2000-05-01 10:30',
    birthTimezone: 'Asia/Shanghai',
    isUnknownTime: false,
    ...fields,
  }) as ChartRecord;

describe('the dream check', () => {
  it('measures the trimmed text and refuses control characters', () => {
    const cases: [string, unknown][] = [
      ['123456789', { ok: false, error: 'short' }],
      ['abc          ', { ok: false, error: 'short' }],
      ['  I dreamt of the sea  ', { ok: true, text: 'I dreamt of the sea' }],
      ['x'.repeat(801), { ok: false, error: 'long' }],
      [`dream with a bell\u0007 in it`, { ok: false, error: 'control' }],
      ['line one\nline two\ttab', { ok: true, text: 'line one\nline two\ttab' }],
      [`next line \u0085 passes here`, { ok: true, text: 'next line \u0085 passes here' }],
    ];
    for (const [typed, result] of cases) expect(checkDream(typed), JSON.stringify(typed)).toEqual(result);
  });
});

describe('the person from an archive record', () => {
  it('gives no nickname for the mark a nameless record shows', () => {
    expect(toolPerson(record({ name: '—' }))?.nickname).toBe('');
  });

  it('cleans the chart, converts the birth time and keeps the server id', () => {
    expect(toolPerson(record())).toEqual({ bazi: '甲子乙丑丙寅丁卯', baziId: 12, birthTime: '2000-05-01T02:30:00.000Z', gender: 'female', nickname: '林清远' });
    expect(toolPerson(record({ serverId: null, gender: '男' }))).toMatchObject({ gender: 'male' });
    expect(toolPerson(record({ serverId: null }))).not.toHaveProperty('baziId');
    for (const broken of [{ isUnknownTime: true }, { bazi: '甲子乙丑丙寅丁' }, { bazi: '子甲乙丑丙寅丁卯' }, { birthDate: '—' }, { birthTimezone: 'Mars/Base' }]) {
      expect(toolPerson(record(broken as Partial<ChartRecord>)), JSON.stringify(broken)).toBeNull();
    }
    expect(chartPillars(['甲', '子', '乙'])).toEqual([['甲', '子'], ['乙', '—'], ['—', '—'], ['—', '—']]);
  });
});

describe('the lucky-number form', () => {
  it('checks a number by its digits and characters', () => {
    const cases: [string, boolean][] = [
      ['13800138000', true],
      [' +86 (138) 0013-8000 ', true],
      ['138\u3000001\t38000', true],
      ['123456', false],
      ['1234567890123456', false],
      ['1380013800a', false],
      [`13800138000${' '.repeat(30)}1`, false],
    ];
    for (const [typed, valid] of cases) expect(isValidNumber(typed), typed).toBe(valid);
  });

  it('adds a number only below three, valid and new', () => {
    expect(addNumberError([], '   ')).toBe('ignore');
    expect(addNumberError(['1', '2', '3'], '13800138000')).toBe('maximum');
    expect(addNumberError([], '123456')).toBe('invalid');
    expect(addNumberError(['13800138000'], ' 13800138000')).toBe('duplicate');
    expect(addNumberError(['13800138000'], '13900139000')).toBeNull();
  });

  it('checks the save: the profile first, then the numbers in order', () => {
    const eligible = eligibleProfiles([record(), record({ id: 'local', serverId: null }), record({ id: 'nohour', isUnknownTime: true })], 'server');
    expect(eligible.map((r) => r.id)).toEqual(['r1']);
    expect(eligibleProfiles([record()], 'loading')).toEqual([]);
    expect(checkHaomaSave(['123'], 'gone', eligible)).toEqual({ ok: false, error: 'invalidProfile' });
    expect(checkHaomaSave([], '', eligible)).toEqual({ ok: false, error: 'empty' });
    expect(checkHaomaSave(['1', '2', '3', '4'], '', eligible)).toEqual({ ok: false, error: 'maximum' });
    expect(checkHaomaSave(['13800138000', '12'], '', eligible)).toEqual({ ok: false, error: 'invalid' });
    expect(checkHaomaSave(['13800138000', ' 13800138000'], '', eligible)).toEqual({ ok: false, error: 'duplicate' });
    expect(checkHaomaSave([' 13800138000 '], '', eligible)).toEqual({ ok: true, input: { phoneNumbers: ['13800138000'] } });
    expect(checkHaomaSave(['13800138000'], 'r1', eligible)).toMatchObject({ ok: true, input: { personInfo: { baziId: 12, bazi: '甲子乙丑丙寅丁卯' } } });
    expect(checkHaomaSave(['13800138000'], 'r1', [record({ name: '  ' })])).toEqual({ ok: false, error: 'invalidProfile' });
    expect(haomaKey(undefined, [' 1 ', '2'])).toBe('{"baziId":null,"phoneNumbers":["1","2"]}');
  });

  it('reads the analysis leniently, holding scores and distributions to their ranges', () => {
    const analysis = readNumberAnalysis(
      JSON.stringify({
        hasBaziInfo: true,
        comparison: { rankings: [{ phoneNumber: '138', rank: 5, totalScore: '88.4' }, { phoneNumber: '139', rank: 0, totalScore: 70 }], bestForWealth: '138' },
        phoneNumbersAnalysis: [
          {
            phoneNumber: '13800138000',
            totalScore: 104.6,
            shuli: { score: 104.6, summary: 'steady' },
            wuxing: JSON.stringify({ score: null, balance: 'even', harmony: 'good', dominantElement: 'water', distribution: { wood: 5000, fire: -1, earth: '12', water: 'x' } }),
            energyField: { score: '', positiveEffects: ['calm', '', 3, 'focus'] },
            overallFortune: { careerScore: 70.5, loveScore: 'n/a' },
            advantages: Array.from({ length: 10 }, (_, i) => `a${i}`),
          },
          { phoneNumber: '139', overallRating: 'missing score' },
        ],
      }),
    );
    expect(analysis.hasBaziInfo).toBe(true);
    expect(analysis.comparison?.rankings).toEqual([{ phoneNumber: '138', rank: 3, totalScore: 88 }]);
    expect(analysis.numbers).toHaveLength(1);
    const [number] = analysis.numbers;
    expect(number!.totalScore).toBe(100);
    expect(number!.dimensions.map((d) => [d.key, d.score, d.summary])).toEqual([
      ['shuli', 100, 'steady'],
      ['wuxing', 0, 'even · good'],
      ['energyField', 0, ''],
    ]);
    expect(number!.distribution).toEqual({ wood: 1000, earth: 12 });
    expect(number!.dominantElement).toBe('water');
    expect(number!.fortune).toEqual([{ key: 'career', score: 71 }]);
    expect(number!.positiveEffects).toEqual(['calm', 'focus']);
    expect(number!.advantages).toHaveLength(8);
    expect(readNumberAnalysis('not json')).toEqual({ hasBaziInfo: false, comparison: null, numbers: [] });
  });

  it('draws the radar axes from the top, clockwise, with missing scores at the centre', () => {
    expect(radarPoint(0, 1)).toEqual({ x: 125, y: 125 - RADAR.radius });
    const second = radarPoint(1, 1);
    expect(second.x).toBeCloseTo(125 + 76 * Math.cos((-90 + 360 / 7) * (Math.PI / 180)));
    const polygon = radarPolygon([
      { key: 'shuli', score: 50, rating: '', summary: '' },
      { key: 'wuxing', score: 100, rating: '', summary: '' },
      { key: 'baziMatch', score: 25, rating: '', summary: '' },
      { key: 'overallFortune', score: 80, rating: '', summary: '' },
    ]);
    expect(polygon[0]).toEqual({ x: 125, y: 125 - 38 });
    expect(polygon[3]).toEqual({ x: 125, y: 125 });
    expect(polygon[5]).toEqual({ x: 125, y: 125 });
    expect(radarLabel(0)).toMatchObject({ anchor: 'middle', y: 125 - 76 * 1.24 + 3 });
    expect(radarLabel(1).anchor).toBe('start');
    expect(radarLabel(6).anchor).toBe('end');
  });
});

describe('the naming form', () => {
  const form = (fields: Partial<QimingForm> = {}): QimingForm => ({
    namingType: 'personal',
    userNames: ['清远'],
    avoidChars: [],
    brandValues: [],
    positioning: [],
    surname: '林',
    industry: '',
    category: '',
    audience: '',
    recommend: true,
    nameType: 'double',
    ...fields,
  });
  const person = toolPerson(record());

  it('checks in order, the first failure winning', () => {
    const cases: [Partial<QimingForm>, typeof person, string][] = [
      [{ userNames: [] }, null, 'namesRequired'],
      [{ userNames: ['a', ' a'] }, null, 'invalidCandidates'],
      [{ userNames: ['x'.repeat(41)] }, null, 'invalidCandidates'],
      [{ avoidChars: ['长长长长长长'] }, null, 'invalidAvoidChars'],
      [{ brandValues: ['a', 'a'] }, null, 'invalidKeywords'],
      [{ nameType: null }, null, 'nameTypeRequired'],
      [{}, null, 'invalidProfile'],
      [{ surname: ' ' }, person, 'surnameRequired'],
      [{ namingType: 'company' }, null, 'industryRequired'],
      [{ namingType: 'product', category: 'tea' }, null, 'audienceRequired'],
      [{ namingType: 'product', audience: 'young' }, null, 'categoryRequired'],
    ];
    for (const [fields, who, error] of cases) expect(checkQimingForm(form(fields), who), JSON.stringify(fields)).toEqual({ ok: false, error });
  });

  it('builds the input the host expects, recommendation fields only when recommending', () => {
    const personal = checkQimingForm(form({ avoidChars: ['死'] }), person);
    expect(personal).toEqual({
      ok: true,
      input: { avoidChars: ['死'], brandValues: [], nameType: 'double', namingType: 'personal', needRecommendation: true, personInfo: person, positioning: [], surname: '林', userNames: ['清远'] },
    });
    const off = checkQimingForm(form({ recommend: false, avoidChars: ['死'], nameType: null }), person);
    expect(off.ok && off.input).toMatchObject({ avoidChars: [], needRecommendation: false });
    expect(off.ok && 'nameType' in off.input).toBe(false);
    const product = checkQimingForm(form({ namingType: 'product', brandValues: ['warm'], category: ' tea ', audience: 'young' }), null);
    expect(product.ok && Object.keys(product.input)).toEqual(['avoidChars', 'brandValues', 'namingType', 'needRecommendation', 'positioning', 'productCategory', 'targetAudience', 'userNames']);
    expect(product.ok && product.input.brandValues).toEqual(['warm']);
  });

  it('shows names with the surname in front in personal naming, and a subtitle per type', () => {
    expect(displayNames({ namingType: 'personal', surname: ' 林 ', selectedNames: [' 清远 ', '林晓'] })).toEqual(['林清远', '林晓']);
    expect(displayNames({ namingType: 'company', surname: '林', selectedNames: ['远航'] })).toEqual(['远航']);
    expect(recordSubtitle({ namingType: 'personal', nickname: '小林', surname: '林', industry: null, category: null })).toBe('小林 · 林');
    expect(recordSubtitle({ namingType: 'company', industry: '科技', category: null, nickname: null, surname: null })).toBe('科技');
  });

  it('reads at most twenty name analyses and skips unusable ones', () => {
    const names = Array.from({ length: 25 }, (_, i) => ({ fullName: ` 名${i} `, totalScore: i === 1 ? 'high' : 101, wuge: { score: '77.5' }, sancai: { rating: 'no score' }, advantages: ['good', 5, 'x'.repeat(400)] }));
    const read = readNameAnalyses(JSON.stringify({ userNamesScores: names, recommendedNames: [JSON.stringify({ fullName: '远', totalScore: null })] }));
    expect(read.user).toHaveLength(19);
    expect(read.user[0]).toMatchObject({ fullName: '名0', totalScore: 100, dimensions: [{ key: 'wuge', score: 78 }] });
    expect(read.user[0]!.advantages.map((a) => a.length)).toEqual([4, 300]);
    expect(read.recommended).toEqual([{ fullName: '远', totalScore: 0, overallRating: '', summary: '', advantages: [], dimensions: [] }]);
    expect(readNameAnalyses(7)).toEqual({ user: [], recommended: [] });
  });
});
