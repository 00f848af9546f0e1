import { describe, expect, it } from 'vitest';
import { toChartRecord } from '../bazi/engine';
import { buildRecordInput, initialForm } from './RecordEditorDialog';

const record = toChartRecord({
  bazi: '乙亥 己卯 戊戌 丙辰',
  birthLatitude: -33.9,
  birthLocation: 'Sydney',
  birthLongitude: 151.2,
  birthTime: '1995-03-08T00:30:00.000Z',
  birthTimezone: 'Asia/Shanghai',
  category: 'case',
  gender: 'female',
  id: 'rec-1',
  isDefault: false,
  isDST: false,
  isSolarTime: false,
  isSouth: true,
  isUnknownTime: false,
  name: 'Lin',
  note: 'kept',
  serverId: 7,
  solarTime: null,
  tags: [],
  updatedAt: null,
});

describe('the plain editor builds the save input', () => {
  const initial = initialForm(record);

  it('keeps the chart text when only descriptive fields change', () => {
    const built = buildRecordInput({ ...initial, name: '  Lin Qing  ' }, record, record.id, initial);
    expect(built).toEqual({
      input: expect.objectContaining({
        bazi: '乙亥己卯戊戌丙辰',
        birthTime: '1995-03-08T00:30:00.000Z',
        birthLatitude: -33.9,
        isSouth: true,
        gender: 'female',
        id: 'rec-1',
        location: 'Sydney',
        name: 'Lin Qing',
        note: 'kept',
        category: 'case',
      }),
    });
  });

  it('leaves the chart to the service when the birth time changes', () => {
    const built = buildRecordInput({ ...initial, birthLocal: '1995-03-08T09:30' }, record, record.id, initial);
    expect('input' in built && built.input.bazi).toBe('');
    expect('input' in built && built.input.birthTime).toBe('1995-03-08T01:30:00.000Z');
  });

  it.each([
    ['a blank name', { name: '   ' }, 'nameRequired'],
    ['a name of 51 characters', { name: '林'.repeat(51) }, 'nameTooLong'],
    ['an unknown zone', { birthTimezone: 'Mars/Base' }, 'timezoneInvalid'],
    ['a time that is no time', { birthLocal: '1995-02-30T10:00' }, 'birthInvalid'],
    ['an empty category', { category: ' ' }, null],
  ])('%s', (_case, change, refusal) => {
    const built = buildRecordInput({ ...initial, ...change }, record, record.id, initial);
    if (refusal) expect(built).toEqual({ refusal });
    else expect('input' in built && built.input.category).toBe('default');
  });

  it('starts a new record empty, at the current time of the system zone', () => {
    const form = initialForm(null, new Date('2030-01-02T03:04:00Z'));
    expect(form.name).toBe('');
    expect(form.gender).toBe('male');
    expect(form.category).toBe('default');
    expect(form.birthLocal).toMatch(/^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}$/);
  });
});
