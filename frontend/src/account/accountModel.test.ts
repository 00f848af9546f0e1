import { describe, expect, it } from 'vitest';
import {
  accountErrorText,
  bindingRefusal,
  checkProfileForm,
  displayName,
  initialOf,
  locationLabel,
  mergePoints,
  pickerLabel,
  PROFILE_RULES,
  profileFormValues,
  readPointsPage,
  readProfile,
  type AccountProfile,
  type PointsRecord,
  type ProfileFormValues,
} from './accountModel';
import { PROFILE_FIXTURE } from './accountFixtures';

function profile(fields: Partial<AccountProfile> = {}): AccountProfile {
  return readProfile({ ...PROFILE_FIXTURE, email: 'user@example.com', account: 120, extraAccount: 30, createdAt: null, ...fields })!;
}

const values = (fields: Partial<ProfileFormValues> = {}): ProfileFormValues => ({ ...profileFormValues(profile()), ...fields });
const t = (key: string) => `t:${key}`;

describe('profile form values', () => {
  it('reads the birthday as wall time in the birth zone', () => {
    const cases: [Partial<AccountProfile>, string, string][] = [
      [{}, 'Asia/Shanghai', '2000-05-01T10:30'],
      [{ birthday: '2000-05-01 02:30' }, 'Asia/Shanghai', '2000-05-01T10:30'],
      [{ birthday: '2000-05-01 02:30:59' }, 'Asia/Shanghai', '2000-05-01T10:30'],
      [{ birthTimezone: 'America/New_York' }, 'America/New_York', '2000-04-30T22:30'],
      [{ birthTimezone: '' }, 'Asia/Shanghai', '2000-05-01T10:30'],
      [{ birthday: null }, 'Asia/Shanghai', ''],
      [{ birthday: 'not a date' }, 'Asia/Shanghai', ''],
    ];
    for (const [fields, zone, wall] of cases) {
      const form = profileFormValues(profile(fields));
      expect(form.birthTimezone, JSON.stringify(fields)).toBe(zone);
      expect(form.birthLocal, JSON.stringify(fields)).toBe(wall);
    }
    expect(profileFormValues(profile())).toMatchObject({ latitude: '30.25', longitude: '120.1', gender: 1, nickname: 'Lan' });
  });

  it('turns the form values of a profile back into the same record', () => {
    const checked = checkProfileForm(values());
    expect(checked).toEqual({
      ok: true,
      record: {
        birthTimezone: 'Asia/Shanghai',
        city: '杭州市',
        country: '',
        district: '西湖区',
        province: '浙江省',
        gender: 1,
        isDST: false,
        isTrueSun: false,
        latitude: 30.25,
        longitude: 120.1,
        nickname: 'Lan',
        birthday: '2000-05-01T02:30:00.000Z',
      },
    });
  });

  it('trims texts, reads empty coordinates as 0 and leaves out an empty birthday', () => {
    const checked = checkProfileForm(values({ nickname: '  Lan  ', birthTimezone: ' Asia/Tokyo ', birthLocal: '', city: ' 东京 ', latitude: '', longitude: '' }));
    expect(checked.ok && checked.record).toMatchObject({ nickname: 'Lan', birthTimezone: 'Asia/Tokyo', city: '东京', latitude: 0, longitude: 0 });
    expect(checked.ok && 'birthday' in checked.record).toBe(false);
  });

  it('refuses a wall time inside a daylight-saving gap and accepts the hour after', () => {
    expect(checkProfileForm(values({ birthTimezone: 'America/New_York', birthLocal: '2024-03-10T02:30', longitude: '-74' }))).toEqual({ ok: false, rule: 'birthInvalid' });
    const after = checkProfileForm(values({ birthTimezone: 'America/New_York', birthLocal: '2024-03-10T03:30', longitude: '-74' }));
    expect(after.ok && after.record.birthday).toBe('2024-03-10T07:30:00.000Z');
  });

  it('never sends daylight saving together with true solar time', () => {
    const solar = checkProfileForm(values({ isTrueSun: true, isDST: true }));
    expect(solar.ok && [solar.record.isTrueSun, solar.record.isDST]).toEqual([true, false]);
    const plain = checkProfileForm(values({ isTrueSun: false, isDST: true }));
    expect(plain.ok && [plain.record.isTrueSun, plain.record.isDST]).toEqual([false, true]);
  });
});

describe('the profile rules', () => {
  it('stand in their order', () => {
    expect(PROFILE_RULES.map((rule) => rule.id)).toEqual([
      'nameRequired',
      'nameTooLong',
      'timezoneInvalid',
      'birthInvalid',
      'coordinatesInvalid',
      'longitudeRequired',
      'locationTooLong',
    ]);
  });

  it('refuse each broken rule, and the first broken one wins', () => {
    const cases: [string, Partial<ProfileFormValues>, string | null][] = [
      ['blank nickname', { nickname: '   ' }, 'nameRequired'],
      ['control character in the nickname', { nickname: 'La\u0007n' }, 'nameRequired'],
      ['delete character in the nickname', { nickname: 'Lan\u007F' }, 'nameRequired'],
      ['tab inside the nickname is allowed', { nickname: 'La\tn' }, null],
      ['50 code points', { nickname: '😀'.repeat(50) }, null],
      ['51 code points', { nickname: '😀'.repeat(51) }, 'nameTooLong'],
      ['unknown zone', { birthTimezone: 'Mars/Olympus' }, 'timezoneInvalid'],
      ['empty zone', { birthTimezone: ' ' }, 'timezoneInvalid'],
      ['impossible date', { birthLocal: '2023-02-29T10:00' }, 'birthInvalid'],
      ['longitude beyond 180', { longitude: '180.5' }, 'coordinatesInvalid'],
      ['latitude beyond 90', { latitude: '-90.01' }, 'coordinatesInvalid'],
      ['coordinate that is not a number', { latitude: 'north' }, 'coordinatesInvalid'],
      ['true solar time at longitude 0', { isTrueSun: true, longitude: '0' }, 'longitudeRequired'],
      ['true solar time at an empty longitude', { isTrueSun: true, longitude: '' }, 'longitudeRequired'],
      ['longitude 0 without true solar time', { isTrueSun: false, longitude: '0' }, null],
      ['101-character city', { city: 'x'.repeat(101) }, 'locationTooLong'],
      ['control character in the province', { province: '浙\u0001江' }, 'locationTooLong'],
      ['blank nickname and bad zone', { nickname: '', birthTimezone: 'nowhere' }, 'nameRequired'],
      ['bad zone and bad coordinates', { birthTimezone: 'nowhere', latitude: '99' }, 'timezoneInvalid'],
      ['bad coordinates and long place', { latitude: '99', city: 'x'.repeat(200) }, 'coordinatesInvalid'],
    ];
    for (const [name, fields, rule] of cases) {
      const checked = checkProfileForm(values(fields));
      expect(checked.ok ? null : checked.rule, name).toBe(rule);
    }
  });
});

describe('the error-text rule', () => {
  it('handles the session codes first, then the own text within 240 code units', () => {
    const cases: [unknown, string, boolean][] = [
      ['AUTH_EXPIRED', 't:record.sessionExpired', true],
      ['AUTH_REQUIRED', 't:record.sessionExpired', true],
      [new Error('AUTH_EXPIRED: cleared'), 't:record.sessionExpired', true],
      ['AUTH_SESSION_CHANGED', 't:record.sessionChanged', false],
      ['INVALID_VERIFICATION_CODE', 'INVALID_VERIFICATION_CODE', false],
      [new Error('余额不足'), '余额不足', false],
      ['x'.repeat(240), 'x'.repeat(240), false],
      ['x'.repeat(241), 'fallback', false],
      // 120 astral characters are 240 code units; one more letter is 241.
      ['😀'.repeat(120), '😀'.repeat(120), false],
      [`${'😀'.repeat(120)}x`, 'fallback', false],
      ['', 'fallback', false],
      [new Error(''), 'fallback', false],
      [{ code: 1 }, 'fallback', false],
    ];
    for (const [failure, text, expired] of cases) {
      expect(accountErrorText(failure, 'fallback', t), String(failure).slice(0, 30)).toEqual({ text, expired });
    }
  });
});

describe('points', () => {
  const record = (id: string, createdAt: string, note = `n${id}`): PointsRecord => ({ action: 1, actionType: '', amount: 5, createdAt, id, note });
  const collator = new Intl.Collator('en');

  it('replace a repeated id and sort by time, then by numeric id, highest first', () => {
    const loaded = [record('12', '2024-05-02T00:00:00.000Z'), record('9', '2024-05-01T00:00:00.000Z')];
    const page = [record('9', '2024-05-01T00:00:00.000Z', 'newer copy'), record('10', '2024-05-01T00:00:00.000Z'), record('3', '2024-05-03T00:00:00.000Z')];
    const merged = mergePoints(loaded, page, collator);
    expect(merged.map((item) => item.id)).toEqual(['3', '12', '10', '9']);
    expect(merged.find((item) => item.id === '9')?.note).toBe('newer copy');
  });

  it('end the list when the page has no positive cursor', () => {
    const items = [{ action: 0, actionType: 'report', amount: 20, createdAt: '2024-05-01T00:00:00.000Z', id: '1', note: 'report' }];
    const cases: [unknown, boolean, number | null][] = [
      [{ hasMore: true, items, lastId: 1 }, true, 1],
      [{ hasMore: true, items, lastId: 0 }, false, null],
      [{ hasMore: true, items, lastId: -4 }, false, null],
      [{ hasMore: true, items, lastId: null }, false, null],
      [{ hasMore: true, items, lastId: 1.5 }, false, null],
      [{ hasMore: false, items, lastId: 7 }, false, 7],
    ];
    for (const [reply, hasMore, lastId] of cases) {
      expect(readPointsPage(reply), JSON.stringify(reply)).toMatchObject({ hasMore, lastId });
    }
    expect(readPointsPage({ hasMore: false, items: [{ id: 1 }, 'junk', ...items], lastId: null }).items).toHaveLength(1);
    expect(readPointsPage(null)).toEqual({ hasMore: false, items: [], lastId: null });
  });
});

describe('the binding form checks', () => {
  it('refuse before any request', () => {
    const current = { email: ' User@Example.com ', phone: '13800138000' };
    const cases: [Parameters<typeof bindingRefusal>[0], string, string | null][] = [
      [null, 'a@b.co', 'account.binding.invalid'],
      ['phone', '12800138000', 'common:signin.invalidChinesePhone'],
      ['phone', '1380013800', 'common:signin.invalidChinesePhone'],
      ['phone', '138001380001', 'common:signin.invalidChinesePhone'],
      ['phone', ' 13800138000 ', 'account.binding.unchanged'],
      ['phone', '13900139000', null],
      ['email', 'user@example', 'common:signin.invalidEmail'],
      ['email', 'us er@example.com', 'common:signin.invalidEmail'],
      ['email', '  USER@example.COM ', 'account.binding.unchanged'],
      ['email', 'new@example.com', null],
    ];
    for (const [method, input, refusal] of cases) expect(bindingRefusal(method, input, current), `${method} ${input}`).toBe(refusal);
  });
});

describe('display values', () => {
  it('name the user and place the birthplace', () => {
    expect(displayName(profile({ nickname: '  ' }))).toBe('user@example.com');
    expect(displayName(profile({ nickname: '', email: null }))).toBe('13800138000');
    expect(displayName(profile({ nickname: '', email: null, phone: null }))).toBe('—');
    expect(initialOf('émile', 'fr')).toBe('É');
    expect(initialOf('—', 'en')).toBe('?');
    const china = { country: '', province: '浙江省', city: '杭州市', district: ' ' };
    expect(locationLabel(china)).toBe('浙江省 · 杭州市');
    expect(pickerLabel({ ...china, district: '' })).toBe('浙江省,杭州市');
    const abroad = { country: 'Spain', province: 'x', city: 'Madrid', district: 'y' };
    expect(locationLabel(abroad)).toBe('Spain · Madrid');
    expect(pickerLabel(abroad)).toBe('Spain,Madrid');
  });
});
