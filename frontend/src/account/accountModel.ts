// The account workspace's pure rules: reading the host's profile and points
// replies, the profile form and its checks, the binding form's checks, the
// points merge and the display values. Nothing here touches React.
import { instantToZonedWallClock, isValidTimeZone, zonedWallClockToInstant } from '../bazi/engine/time';
import { matchesErrorCode } from '../host/invoke';
import { dateTimeFormat, numberFormat } from '../shared/intlFormats';

// ---- replies -------------------------------------------------------------

export interface AccountProfile {
  account: number;
  avatarAvailable: boolean;
  birthTimezone: string;
  birthday: string | null;
  city: string;
  country: string;
  createdAt: string | null;
  defaultBazi: string | null;
  district: string;
  email: string | null;
  extraAccount: number;
  gender: number;
  isDST: boolean;
  isTrueSun: boolean;
  latitude: number;
  longitude: number;
  memberExpiredAt: string | null;
  memberLevel: number;
  nickname: string;
  phone: string | null;
  province: string;
  status: number;
  updatedAt: string | null;
  willCloseAt: string | null;
}

export interface PointsRecord {
  action: number;
  actionType: string;
  amount: number;
  createdAt: string;
  id: string;
  note: string;
}

export interface PointsPage {
  hasMore: boolean;
  items: PointsRecord[];
  /** The cursor of the next page: only a positive integer counts. */
  lastId: number | null;
}

type Loose = Record<string, unknown>;

function isObject(value: unknown): value is Loose {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const text = (value: unknown, fallback = ''): string => (typeof value === 'string' ? value : fallback);
const textOrNull = (value: unknown): string | null => (typeof value === 'string' ? value : null);
const finite = (value: unknown, fallback = 0): number => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

/** The host's profile reply, read defensively; null when it is not an object. */
export function readProfile(value: unknown): AccountProfile | null {
  if (!isObject(value)) return null;
  return {
    account: finite(value.account),
    avatarAvailable: value.avatarAvailable === true,
    birthTimezone: text(value.birthTimezone, 'Asia/Shanghai'),
    birthday: textOrNull(value.birthday),
    city: text(value.city),
    country: text(value.country),
    createdAt: textOrNull(value.createdAt),
    defaultBazi: textOrNull(value.defaultBazi),
    district: text(value.district),
    email: textOrNull(value.email),
    extraAccount: finite(value.extraAccount),
    gender: value.gender === 1 ? 1 : 0,
    isDST: value.isDST === true,
    isTrueSun: value.isTrueSun === true,
    latitude: finite(value.latitude),
    longitude: finite(value.longitude),
    memberExpiredAt: textOrNull(value.memberExpiredAt),
    memberLevel: Math.trunc(finite(value.memberLevel)),
    nickname: text(value.nickname),
    phone: textOrNull(value.phone),
    province: text(value.province),
    status: Math.trunc(finite(value.status)),
    updatedAt: textOrNull(value.updatedAt),
    willCloseAt: textOrNull(value.willCloseAt),
  };
}

function readPointsRecord(value: unknown): PointsRecord | null {
  if (!isObject(value) || typeof value.id !== 'string' || typeof value.createdAt !== 'string') return null;
  if (value.action !== 0 && value.action !== 1) return null;
  return {
    action: value.action,
    actionType: text(value.actionType),
    amount: Math.abs(finite(value.amount)),
    createdAt: value.createdAt,
    id: value.id,
    note: text(value.note),
  };
}

/** A points page; a cursor that is not a positive integer ends the list. */
export function readPointsPage(value: unknown): PointsPage {
  if (!isObject(value)) return { hasMore: false, items: [], lastId: null };
  const items = Array.isArray(value.items) ? value.items.map(readPointsRecord).filter((item): item is PointsRecord => item !== null) : [];
  const cursor = value.lastId;
  const lastId = typeof cursor === 'number' && Number.isSafeInteger(cursor) && cursor > 0 ? cursor : null;
  return { hasMore: value.hasMore === true && lastId !== null, items, lastId };
}

/** Loaded records first, a repeated id replaced; newest `createdAt` first, then highest numeric id. */
export function mergePoints(current: readonly PointsRecord[], incoming: readonly PointsRecord[], collator: Intl.Collator): PointsRecord[] {
  const byId = new Map<string, PointsRecord>();
  for (const record of current) byId.set(record.id, record);
  for (const record of incoming) byId.set(record.id, record);
  return [...byId.values()].sort((a, b) => collator.compare(b.createdAt, a.createdAt) || numericId(b.id) - numericId(a.id));
}

function numericId(id: string): number {
  const value = Number(id);
  return Number.isFinite(value) ? value : 0;
}

// ---- error text ----------------------------------------------------------

export type Translate = (key: string, values?: Record<string, unknown>) => string;

export const MAX_ERROR_TEXT = 240;

/** What a failure shows; `expired` asks the caller to end the signed-in state. */
export function accountErrorText(failure: unknown, fallback: string, t: Translate): { text: string; expired: boolean } {
  if (matchesErrorCode(failure, 'AUTH_EXPIRED') || matchesErrorCode(failure, 'AUTH_REQUIRED')) {
    return { text: t('record.sessionExpired'), expired: true };
  }
  if (matchesErrorCode(failure, 'AUTH_SESSION_CHANGED')) return { text: t('record.sessionChanged'), expired: false };
  const own = failure instanceof Error ? failure.message : String(failure);
  const usable = own !== '' && own !== '[object Object]' && own.length <= MAX_ERROR_TEXT;
  return { text: usable ? own : fallback, expired: false };
}

// ---- profile form --------------------------------------------------------

export interface ProfileFormValues {
  birthLocal: string;
  birthTimezone: string;
  city: string;
  country: string;
  district: string;
  gender: number;
  isDST: boolean;
  isTrueSun: boolean;
  latitude: string;
  longitude: string;
  nickname: string;
  province: string;
}

export const DEFAULT_ZONE = 'Asia/Shanghai';

const SPACED_TIME = /^(\d{4}-\d{2}-\d{2}) (\d{2}:\d{2}(?::\d{2})?)$/;

/** The stored birthday as wall time in the zone; a "date time" text is read as UTC. */
export function birthdayWallTime(birthday: string | null, zone: string): string {
  if (!birthday) return '';
  const spaced = SPACED_TIME.exec(birthday);
  return instantToZonedWallClock(spaced ? `${spaced[1]}T${spaced[2]}Z` : birthday, zone);
}

export function profileFormValues(profile: AccountProfile): ProfileFormValues {
  const zone = profile.birthTimezone || DEFAULT_ZONE;
  return {
    birthLocal: birthdayWallTime(profile.birthday, zone),
    birthTimezone: zone,
    city: profile.city,
    country: profile.country,
    district: profile.district,
    gender: profile.gender,
    isDST: profile.isDST,
    isTrueSun: profile.isTrueSun,
    latitude: String(profile.latitude),
    longitude: String(profile.longitude),
    nickname: profile.nickname,
    province: profile.province,
  };
}

export const sameFormValues = (a: ProfileFormValues, b: ProfileFormValues) => JSON.stringify(a) === JSON.stringify(b);

export type ProfileRuleId =
  | 'nameRequired'
  | 'nameTooLong'
  | 'timezoneInvalid'
  | 'birthInvalid'
  | 'coordinatesInvalid'
  | 'longitudeRequired'
  | 'locationTooLong';

export interface ProfileUpdateRecord {
  birthTimezone: string;
  birthday?: string;
  city: string;
  country: string;
  district: string;
  province: string;
  gender: number;
  isDST: boolean;
  isTrueSun: boolean;
  latitude: number;
  longitude: number;
  nickname: string;
}

// Tab, line feed and carriage return are not among them.
const hasControl = (value: string) =>
  [...value].some((char) => {
    const code = char.codePointAt(0)!;
    return code <= 0x08 || code === 0x0b || code === 0x0c || (code >= 0x0e && code <= 0x1f) || code === 0x7f;
  });
const codePoints = (value: string) => [...value].length;
const coordinate = (value: string) => (value.trim() === '' ? 0 : Number(value));

interface Checked {
  nickname: string;
  zone: string;
  birthday: string | null;
  longitude: number;
  latitude: number;
  places: { city: string; country: string; district: string; province: string };
}

/** The rules in their order: the first that fails names the refusal. */
export const PROFILE_RULES: readonly { id: ProfileRuleId; passes: (values: ProfileFormValues, checked: Partial<Checked>) => boolean }[] = [
  { id: 'nameRequired', passes: (v) => v.nickname.trim() !== '' && !hasControl(v.nickname.trim()) },
  { id: 'nameTooLong', passes: (v) => codePoints(v.nickname.trim()) <= 50 },
  { id: 'timezoneInvalid', passes: (v) => codePoints(v.birthTimezone.trim()) <= 100 && isValidTimeZone(v.birthTimezone.trim()) },
  {
    id: 'birthInvalid',
    passes: (v, c) => {
      if (v.birthLocal === '') return true;
      c.birthday = zonedWallClockToInstant(v.birthLocal, v.birthTimezone.trim());
      return c.birthday !== null;
    },
  },
  {
    id: 'coordinatesInvalid',
    passes: (v) => {
      const lon = coordinate(v.longitude);
      const lat = coordinate(v.latitude);
      return Number.isFinite(lon) && Number.isFinite(lat) && Math.abs(lon) <= 180 && Math.abs(lat) <= 90;
    },
  },
  { id: 'longitudeRequired', passes: (v) => !v.isTrueSun || Math.abs(coordinate(v.longitude)) >= Number.EPSILON },
  {
    id: 'locationTooLong',
    passes: (v) => [v.city, v.country, v.district, v.province].every((place) => codePoints(place.trim()) <= 100 && !hasControl(place.trim())),
  },
];

export type ProfileCheck = { ok: true; record: ProfileUpdateRecord } | { ok: false; rule: ProfileRuleId };

/** Checks the form values and builds the record sent to the host. */
export function checkProfileForm(values: ProfileFormValues): ProfileCheck {
  const checked: Partial<Checked> = {};
  for (const rule of PROFILE_RULES) if (!rule.passes(values, checked)) return { ok: false, rule: rule.id };
  const record: ProfileUpdateRecord = {
    birthTimezone: values.birthTimezone.trim(),
    city: values.city.trim(),
    country: values.country.trim(),
    district: values.district.trim(),
    province: values.province.trim(),
    gender: values.gender === 1 ? 1 : 0,
    isDST: values.isTrueSun ? false : values.isDST,
    isTrueSun: values.isTrueSun,
    latitude: coordinate(values.latitude),
    longitude: coordinate(values.longitude),
    nickname: values.nickname.trim(),
  };
  if (values.birthLocal !== '' && checked.birthday) record.birthday = checked.birthday;
  return { ok: true, record };
}

/** The place the region picker opens with. */
export function pickerLabel(values: Pick<ProfileFormValues, 'city' | 'country' | 'district' | 'province'>): string {
  const parts = values.country ? [values.country, values.city] : [values.province, values.city, values.district];
  return parts.filter((part) => part !== '').join(',');
}

export interface PickedPlace {
  city?: string;
  country?: string;
  district?: string;
  province?: string;
  latitude: number;
  longitude: number;
  timezone: string;
}

export function withPickedPlace(values: ProfileFormValues, place: PickedPlace): ProfileFormValues {
  return {
    ...values,
    birthTimezone: place.timezone,
    city: place.city ?? '',
    country: place.country ?? '',
    district: place.district ?? '',
    province: place.province ?? '',
    latitude: String(place.latitude),
    longitude: String(place.longitude),
  };
}

// ---- binding form --------------------------------------------------------

export type BindingMethod = 'email' | 'phone';

const PHONE = /^1[3-9]\d{9}$/;
const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
export const CODE = /^\d{6,9}$/;

export function bindingDestination(method: BindingMethod, input: string): string {
  return method === 'email' ? input.trim().toLowerCase() : input.trim();
}

/** The text key of the first failed check, or null when the form may be sent. */
export function bindingRefusal(method: BindingMethod | null, input: string, profile: Pick<AccountProfile, 'email' | 'phone'>): string | null {
  if (method === null) return 'account.binding.invalid';
  const destination = bindingDestination(method, input);
  if (method === 'phone' && !PHONE.test(destination)) return 'common:signin.invalidChinesePhone';
  if (method === 'email' && !EMAIL.test(destination)) return 'common:signin.invalidEmail';
  const current = method === 'email' ? (profile.email ?? '').trim().toLowerCase() : (profile.phone ?? '').trim();
  return destination === current ? 'account.binding.unchanged' : null;
}

/** What the destination field keeps of a typed value. */
export function typedDestination(method: BindingMethod, value: string): string {
  return method === 'phone' ? value.replace(/\D/g, '').slice(0, 15) : value.slice(0, 254);
}

export const typedCode = (value: string) => value.replace(/\D/g, '').slice(0, 9);

// ---- display values ------------------------------------------------------

export function displayName(profile: AccountProfile): string {
  return profile.nickname.trim() || profile.email || profile.phone || '—';
}

export function initialOf(name: string, language: string): string {
  const first = [...name][0];
  if (first === undefined || name === '—') return '?';
  return first.toLocaleUpperCase(language);
}

export const contactLine = (profile: AccountProfile) => profile.email || profile.phone || '—';

export const balanceOf = (profile: Pick<AccountProfile, 'account' | 'extraAccount'>) => Math.max(0, profile.account) + Math.max(0, profile.extraAccount);

export function memberLevelKey(level: number): string {
  if (level >= 3) return 'mine:member.diamondMember';
  return level === 2 ? 'mine:member.goldMember' : 'mine:member.normalMember';
}

export function locationLabel(values: Pick<ProfileFormValues, 'city' | 'country' | 'district' | 'province'>): string {
  const parts = values.country.trim() ? [values.country, values.city] : [values.province, values.city, values.district];
  return parts
    .map((part) => part.trim())
    .filter((part) => part !== '')
    .join(' · ');
}

/** Medium date and short time in the language; an unreadable text as it stands; empty as null. */
export function dateText(value: string | null, language: string): string | null {
  if (!value) return null;
  const ms = Date.parse(value);
  if (!Number.isFinite(ms)) return value;
  return dateTimeFormat(language, { dateStyle: 'medium', timeStyle: 'short' }).format(ms);
}

export function todayKey(now = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

export const formatAmount = (value: number, language: string) => numberFormat(language).format(value);
