// The marriage and partnership rules: persons from archive records, the same
// person, the pair and team checks, their keys and the partner colours.
import { describe, expect, it } from 'vitest';
import { toChartRecord } from '../bazi/engine/chart';
import { recordBornAt } from '../bazi/engine/testFixtures';
import type { ChartRecord } from '../bazi/engine/types';
import {
  followRecords,
  hehunInputKey,
  hehunPairInput,
  hehunPersonFromRecord,
  hehuoInputKey,
  hehuoPersonFromRecord,
  hehuoTeamInput,
  isSameHehunPerson,
  matchingEligible,
  matchingStartId,
  partnerColour,
  partnerPersonKey,
  PARTNER_COLOURS,
  type HehunPerson,
} from './matchingModel';

const record = (fields: Partial<ChartRecord> = {}): ChartRecord =>
  ({
    id: 'r1',
    serverId: 12,
    isDefault: false,
    name: '林清远',
    gender: '女',
    bazi: '庚辰 辛巳 壬午 乙巳',
    birthDate: '2000-05-01 10:30',
    birthTimezone: 'Asia/Shanghai',
    birthPlace: ' 杭州 ',
    isUnknownTime: false,
    isSolarTime: false,
    isDST: false,
    birthLongitude: null,
    birthTime: null,
    solarTime: null,
    ...fields,
  }) as ChartRecord;

const person = (fields: Record<string, unknown> = {}) => ({
  bazi: '甲子乙丑丙寅丁卯',
  birthTime: '2000-05-01T02:30:00.000Z',
  gender: 'male',
  isSolarTime: false,
  mingGong: '甲子',
  nickname: 'A',
  ...fields,
}) as HehunPerson;

describe('a matching person from an archive record', () => {
  it('builds the chart, birth instant, life palace and server id in the written key order', () => {
    const built = hehunPersonFromRecord(record());
    expect(built).toMatchObject({ bazi: '庚辰辛巳壬午乙巳', baziId: 12, birthTime: '2000-05-01T02:30:00.000Z', gender: 'female', isSolarTime: false, nickname: '林清远' });
    expect(built?.mingGong).toMatch(/^[甲乙丙丁戊己庚辛壬癸][子丑寅卯辰巳午未申酉戌亥]$/u);
    expect(Object.keys(built ?? {})).toEqual(['bazi', 'baziId', 'birthTime', 'gender', 'isSolarTime', 'mingGong', 'nickname']);
    expect(hehunPersonFromRecord(record({ serverId: null }))).not.toHaveProperty('baziId');
    for (const gender of ['男', undefined, 'x']) expect(hehunPersonFromRecord(record({ gender } as Partial<ChartRecord>))?.gender).toBe('male');
  });

  it('gives nothing for a record it cannot fully build', () => {
    const broken: Partial<ChartRecord>[] = [
      { isUnknownTime: true },
      { bazi: '' },
      { bazi: 'A辰辛巳壬午乙巳' },
      { name: '   ' },
      { name: 'x'.repeat(81) },
      { birthDate: '2001-02-30 10:00' },
      { birthDate: '—' },
      { birthTimezone: 'Mars/Base' },
    ];
    for (const fields of broken) expect(hehunPersonFromRecord(record(fields)), JSON.stringify(fields)).toBeNull();
    expect(hehunPersonFromRecord(record({ name: 'x'.repeat(80) }))).not.toBeNull();
  });

  it('adds the trimmed birth place and time zone for a partner', () => {
    expect(hehuoPersonFromRecord(record())).toMatchObject({ birthLocation: '杭州', birthTimezone: 'Asia/Shanghai' });
    const bare = hehuoPersonFromRecord(record({ birthPlace: '  ', birthTimezone: '' }));
    expect(bare).not.toHaveProperty('birthLocation');
    expect(bare).not.toHaveProperty('birthTimezone');
  });

  it('reads no birth place or name from the marks an archive record shows for none', () => {
    const saved = (fields: Record<string, unknown>) => toChartRecord(recordBornAt('1990-06-18T10:00', 'Asia/Shanghai', { bazi: '庚午壬午甲寅己巳', ...fields }));
    const placeless = hehuoPersonFromRecord(saved({ birthLocation: '' }));
    expect(placeless).not.toBeNull();
    expect(placeless).not.toHaveProperty('birthLocation');
    expect(hehuoPersonFromRecord(saved({ birthLocation: ' 杭州 ' }))?.birthLocation).toBe('杭州');
    // A nameless record has no name to give, as an empty one.
    expect(hehunPersonFromRecord(saved({ name: '' }))).toBeNull();
    const team = hehuoTeamInput([saved({ serverId: 1 }), saved({ serverId: 2, birthLocation: '杭州' })]);
    expect('input' in team && team.input.persons.map((partner) => partner.birthLocation)).toEqual([undefined, '杭州']);
  });
});

describe('the same-person rule and the pair check', () => {
  it('is one person by one archive id, or by chart, birth time and gender whatever the ids', () => {
    const cases: [Record<string, unknown>, Record<string, unknown>, boolean][] = [
      [{ baziId: 1 }, { baziId: 1, bazi: '乙丑丙寅丁卯戊辰' }, true],
      [{ baziId: 1 }, { baziId: 2 }, true],
      [{ baziId: 1 }, { baziId: 2, bazi: '乙丑丙寅丁卯戊辰' }, false],
      [{ baziId: 1 }, { baziId: 2, gender: 'female' }, false],
      [{ baziId: 1 }, {}, true],
      [{}, {}, true],
      [{}, { gender: 'female' }, false],
      [{}, { birthTime: '2000-05-01T03:30:00.000Z' }, false],
      [{ nickname: 'A' }, { nickname: 'B', mingGong: '乙丑' }, true],
    ];
    for (const [a, b, same] of cases) expect(isSameHehunPerson(person(a), person(b)), JSON.stringify([a, b])).toBe(same);
  });

  it('refuses a missing, unusable or repeated subject', () => {
    const a = record();
    const b = record({ id: 'r2', serverId: 13, name: '周明', gender: '男', birthDate: '1998-11-12 08:00', bazi: '戊寅 癸亥 丁亥 甲辰' });
    expect(hehunPairInput(null, b)).toEqual({ error: 'invalidProfile' });
    expect(hehunPairInput(a, undefined)).toEqual({ error: 'invalidProfile' });
    expect(hehunPairInput(a, record({ id: 'r3', isUnknownTime: true }))).toEqual({ error: 'invalidProfile' });
    expect(hehunPairInput(a, a)).toEqual({ error: 'sameProfile' });
    // A duplicate without server ids is the same person; another gender is not.
    expect(hehunPairInput(record({ serverId: null }), record({ id: 'r9', serverId: null, name: 'copy' }))).toEqual({ error: 'sameProfile' });
    expect(hehunPairInput(record({ serverId: null }), record({ id: 'r9', serverId: null, gender: '男' }))).toHaveProperty('input');
    // Two archive records of one chart, birth time and gender are one person whatever their ids: the host refuses the save.
    expect(hehunPairInput(record({ serverId: 12 }), record({ id: 'r9', serverId: 40, name: 'copy' }))).toEqual({ error: 'sameProfile' });
    const pair = hehunPairInput(a, b);
    expect(pair).toHaveProperty('input.person1.nickname', '林清远');
    expect(pair).toHaveProperty('input.person2.nickname', '周明');
  });

  it('keys a pair by id, chart and birth time only', () => {
    const input = { person1: person({ baziId: 12 }), person2: person({ bazi: '乙丑丙寅丁卯戊辰' }) };
    const key = hehunInputKey(input);
    expect(key).toBe('{"person1":[12,"甲子乙丑丙寅丁卯","2000-05-01T02:30:00.000Z"],"person2":[null,"乙丑丙寅丁卯戊辰","2000-05-01T02:30:00.000Z"]}');
    expect(hehunInputKey({ person1: { ...input.person1, nickname: 'renamed', gender: 'female' }, person2: input.person2 })).toBe(key);
  });
});

describe('eligible records and the first subject', () => {
  const own = record({ id: 'own', isDefault: true });
  const other = record({ id: 'other', serverId: 20 });
  const broken = record({ id: 'broken', bazi: 'abc' });

  it('offers only usable records of the account archive', () => {
    expect(matchingEligible([own, broken, other], 'server').map((item) => item.id)).toEqual(['own', 'other']);
    expect(matchingEligible([own, other], 'loading')).toEqual([]);
  });

  it('starts on the own record, else the selected one, else the first', () => {
    expect(matchingStartId([other, own], 'other')).toBe('own');
    expect(matchingStartId([other, record({ id: 'third' })], 'third')).toBe('third');
    expect(matchingStartId([other, record({ id: 'third' })], 'broken')).toBe('other');
    expect(matchingStartId([], 'other')).toBe('');
  });
});

describe('the partner team', () => {
  const a = record({ id: 'a', serverId: 1 });
  const b = record({ id: 'b', serverId: 2, name: 'B', birthDate: '1990-01-02 03:04' });
  const c = record({ id: 'c', serverId: 3, name: 'C', birthDate: '1985-07-08 09:10' });

  it('checks the count first, then every slot, then duplicates', () => {
    const cases: [(ChartRecord | null)[], string][] = [
      [[a], 'minPersons'],
      [Array.from({ length: 10 }, () => null), 'maxPersons'],
      [[a, null], 'invalidProfile'],
      [[a, a, null], 'invalidProfile'],
      [[a, record({ id: 'x', isUnknownTime: true })], 'invalidProfile'],
      [[a, b, a], 'duplicateProfile'],
    ];
    for (const [slots, error] of cases) expect(hehuoTeamInput(slots), error).toEqual({ error });
    const team = hehuoTeamInput([a, b, c]);
    expect(team).toHaveProperty('input.partnershipType', '合伙求财');
    expect(team).toHaveProperty('input.persons.length', 3);
  });

  it('tells two records of one chart apart by their archive ids, as the host does not', () => {
    const twin = record({ id: 'twin', serverId: 99, name: 'Twin' });
    expect(partnerPersonKey(hehuoPersonFromRecord(a) ?? person())).toBe('archive:1');
    expect(partnerPersonKey(person())).toBe('甲子乙丑丙寅丁卯|2000-05-01T02:30:00.000Z|male');
    const team = hehuoTeamInput([a, twin]);
    expect(team).toHaveProperty('input');
    if ('input' in team) {
      const [first, second] = team.input.persons;
      // Without ids, the host's rule sees one person twice.
      expect(first && second && isSameHehunPerson({ ...first, baziId: null }, { ...second, baziId: null })).toBe(true);
    }
  });

  it('keys a team by id, chart and birth time in slot order', () => {
    const team = hehuoTeamInput([a, b]);
    if (!('input' in team)) throw new Error('team refused');
    const swapped = hehuoTeamInput([b, a]);
    if (!('input' in swapped)) throw new Error('team refused');
    expect(JSON.parse(hehuoInputKey(team.input))).toEqual([
      [1, '庚辰辛巳壬午乙巳', '2000-05-01T02:30:00.000Z'],
      [2, '庚辰辛巳壬午乙巳', '1990-01-01T19:04:00.000Z'],
    ]);
    expect(hehuoInputKey(swapped.input)).not.toBe(hehuoInputKey(team.input));
  });

  it('repeats the nine partner colours', () => {
    expect(Array.from({ length: 11 }, (_, i) => partnerColour(i))).toEqual([...PARTNER_COLOURS, PARTNER_COLOURS[0], PARTNER_COLOURS[1]]);
  });

  it('empties slots whose record left and fills an empty first slot with the default', () => {
    expect(followRecords(['gone', 'b'], new Set(['a', 'b']), 'a')).toEqual(['a', 'b']);
    expect(followRecords(['', 'a'], new Set(['a', 'b']), 'a')).toEqual(['', 'a']);
    expect(followRecords(['x', 'y'], new Set(), 'a')).toEqual(['x', 'y']);
  });
});
