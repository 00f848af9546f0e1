// The marriage and partnership tools' own rules, free of React: a person from
// an archive record (life palace included), the same-person rule the host
// applies, the pair and team checks with their reuse keys, and the start
// choice of the first subject.
import type { ChartRecord } from '../bazi/engine/types';
import { calculationWallClock, recordText } from '../bazi/engine/chart';
import { SolarCalendar } from '../bazi/engine/calendar';
import { zonedWallClockToInstant } from '../bazi/engine/time';
import type { DesktopHehunRecord, DesktopHehuoRecord, HehunPersonInfoInput, HehuoPersonInfoInput } from '../host/types';
import { localDateTime } from './tenDecade';
import { isEightCharChart, stripWhiteSpace } from './toolPerson';

const NAME_LIMIT = 80;
const DEFAULT_ZONE = 'Asia/Shanghai';
const STEMS = '甲乙丙丁戊己庚辛壬癸';
const BRANCHES = '子丑寅卯辰巳午未申酉戌亥';
const UTC_STAMP = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$/;

export type HehunRecord = DesktopHehunRecord;
export type HehuoRecord = DesktopHehuoRecord;

export interface HehunPerson extends HehunPersonInfoInput {
  bazi: string;
  birthTime: string;
  gender: 'male' | 'female';
  isSolarTime: boolean;
  mingGong: string;
  nickname: string;
}

export type HehuoPerson = HehunPerson & Pick<HehuoPersonInfoInput, 'birthLocation' | 'birthTimezone'>;

type PersonSource = Pick<
  ChartRecord,
  'name' | 'bazi' | 'gender' | 'birthDate' | 'birthTimezone' | 'isUnknownTime' | 'isSolarTime' | 'serverId' | 'birthTime' | 'birthLongitude' | 'solarTime' | 'isDST'
>;

function isPillar(text: string): boolean {
  const chars = [...text];
  return chars.length === 2 && STEMS.includes(chars[0] ?? '') && BRANCHES.includes(chars[1] ?? '');
}

function lifePalace(local: Date): string | null {
  try {
    const palace = SolarCalendar.fromDate(local).getLunar().getEightChar().getMingGong();
    return isPillar(palace) ? palace : null;
  } catch {
    return null;
  }
}

/** The person an archive record gives, or null when any part of it cannot be built. */
export function hehunPersonFromRecord(record: PersonSource | null | undefined): HehunPerson | null {
  if (!record) return null;
  const nickname = recordText(record.name);
  if (!nickname || nickname.length > NAME_LIMIT) return null;
  const bazi = stripWhiteSpace(typeof record.bazi === 'string' ? record.bazi : '');
  if (!isEightCharChart(bazi) || record.isUnknownTime) return null;
  const wallClock = calculationWallClock(record as ChartRecord);
  const local = localDateTime(wallClock);
  if (!local) return null;
  const zone = typeof record.birthTimezone === 'string' && record.birthTimezone.trim() ? record.birthTimezone.trim() : DEFAULT_ZONE;
  const birthTime = zonedWallClockToInstant(wallClock.replace(' ', 'T'), zone);
  if (!birthTime || !UTC_STAMP.test(birthTime)) return null;
  const mingGong = lifePalace(local);
  if (!mingGong) return null;
  const serverId = typeof record.serverId === 'number' && record.serverId > 0 ? record.serverId : null;
  return {
    bazi,
    ...(serverId === null ? {} : { baziId: serverId }),
    birthTime,
    gender: record.gender === '女' ? 'female' : 'male',
    isSolarTime: Boolean(record.isSolarTime),
    mingGong,
    nickname,
  };
}

const hasId = (id: number | null | undefined): id is number => typeof id === 'number';

/**
 * The host's rule: one archive id on both, or the same chart, birth time and
 * gender whatever the ids (a duplicate archive record is still one person).
 */
export function isSameHehunPerson(a: HehunPersonInfoInput, b: HehunPersonInfoInput): boolean {
  if (hasId(a.baziId) && hasId(b.baziId) && a.baziId === b.baziId) return true;
  return a.bazi === b.bazi && a.birthTime === b.birthTime && a.gender === b.gender;
}

export type PairError = 'invalidProfile' | 'sameProfile';
export interface HehunPairInput {
  person1: HehunPerson;
  person2: HehunPerson;
}

/** The save input of two chosen records, or why the pair cannot be saved. */
export function hehunPairInput(first: PersonSource | null | undefined, second: PersonSource | null | undefined): { input: HehunPairInput } | { error: PairError } {
  if (!first || !second) return { error: 'invalidProfile' };
  const person1 = hehunPersonFromRecord(first);
  const person2 = hehunPersonFromRecord(second);
  if (!person1 || !person2) return { error: 'invalidProfile' };
  if (isSameHehunPerson(person1, person2)) return { error: 'sameProfile' };
  return { input: { person1, person2 } };
}

const keyPart = (person: HehunPersonInfoInput) => [hasId(person.baziId) ? person.baziId : null, person.bazi, person.birthTime];

/** The reuse key: archive id, chart and birth time of each person; names and genders stay out. */
export function hehunInputKey(input: HehunPairInput): string {
  return JSON.stringify({ person1: keyPart(input.person1), person2: keyPart(input.person2) });
}

/** The archive records a matching view may offer: only the account's own, and only those that give a person. */
export function matchingEligible<T extends PersonSource & { id: string }>(records: readonly T[], source: string): T[] {
  if (source !== 'server') return [];
  return records.filter((record) => hehunPersonFromRecord(record) != null);
}

/** The own record, else the selected one, else the first; "" when none is eligible. */
export function matchingStartId(eligible: readonly (Pick<ChartRecord, 'id' | 'isDefault'>)[], selectedId: string | null | undefined): string {
  const own = eligible.find((record) => record.isDefault);
  if (own) return own.id;
  const selected = selectedId ? eligible.find((record) => record.id === selectedId) : undefined;
  return (selected ?? eligible[0])?.id ?? '';
}

/** The hehun history's search text. */
export function hehunSearchText(record: HehunRecord): string {
  return `${record.person1.nickname} ${record.person1.bazi} ${record.person2.nickname} ${record.person2.bazi} ${record.matchLevel ?? ''}`;
}

// ---- partnership ---------------------------------------------------------

export const MIN_PARTNERS = 2;
export const MAX_PARTNERS = 9;
export const PARTNER_COLOURS = ['#bd643d', '#b98a32', '#4c8276', '#557da8', '#84659c', '#a34f66', '#687f47', '#916642', '#61707d'] as const;
export const PARTNERSHIP_TYPE = '合伙求财';

/** The colour of a slot, repeating after the ninth. */
export function partnerColour(index: number): string {
  return PARTNER_COLOURS[((index % PARTNER_COLOURS.length) + PARTNER_COLOURS.length) % PARTNER_COLOURS.length] ?? PARTNER_COLOURS[0];
}

type PartnerSource = PersonSource & Pick<ChartRecord, 'birthPlace'>;

/** The partnership person: the marriage person with birth place and time zone. */
export function hehuoPersonFromRecord(record: PartnerSource | null | undefined): HehuoPerson | null {
  const person = hehunPersonFromRecord(record);
  if (!person || !record) return null;
  const out: HehuoPerson = { ...person };
  const place = recordText(record.birthPlace);
  const zone = typeof record.birthTimezone === 'string' ? record.birthTimezone.trim() : '';
  if (place) out.birthLocation = place;
  if (zone) out.birthTimezone = zone;
  return out;
}

/** The view's duplicate test: the archive id when there is one, else chart, birth time and gender. */
export function partnerPersonKey(person: HehunPersonInfoInput): string {
  if (hasId(person.baziId)) return `archive:${person.baziId}`;
  return [person.bazi, person.birthTime, person.gender].join('|');
}

export type TeamError = 'minPersons' | 'maxPersons' | 'invalidProfile' | 'duplicateProfile';
export interface HehuoTeamInput {
  partnershipType: string;
  persons: HehuoPerson[];
}

/** The team check on the slots' records, in slot order; the first failed rule wins. */
export function hehuoTeamInput(slots: readonly (PartnerSource | null | undefined)[]): { input: HehuoTeamInput } | { error: TeamError } {
  if (slots.length < MIN_PARTNERS) return { error: 'minPersons' };
  if (slots.length > MAX_PARTNERS) return { error: 'maxPersons' };
  const persons: HehuoPerson[] = [];
  for (const slot of slots) {
    const person = hehuoPersonFromRecord(slot);
    if (!person) return { error: 'invalidProfile' };
    persons.push(person);
  }
  const keys = new Set(persons.map(partnerPersonKey));
  if (keys.size !== persons.length) return { error: 'duplicateProfile' };
  return { input: { partnershipType: PARTNERSHIP_TYPE, persons } };
}

/** The reuse key: per partner in slot order, archive id, chart and birth time. */
export function hehuoInputKey(input: HehuoTeamInput): string {
  return JSON.stringify(input.persons.map(keyPart));
}

/** The hehuo history's search text. */
export function hehuoSearchText(record: HehuoRecord): string {
  const partners = record.persons.map((person) => `${person.nickname} ${person.bazi}`).join(' ');
  return `${partners} ${record.partnershipType} ${record.matchScore ?? ''}`;
}

/** The chart's two-character pillars separated by spaces. */
export function compactPillars(chart: string): string {
  const chars = [...chart];
  const out: string[] = [];
  for (let i = 0; i < chars.length; i += 2) out.push(chars.slice(i, i + 2).join(''));
  return out.join(' ');
}

/** Slots after the usable records changed: gone records empty their slot, an empty first slot takes the default. */
export function followRecords(slots: readonly string[], usableIds: ReadonlySet<string>, defaultId: string): string[] {
  if (usableIds.size === 0) return [...slots];
  const next = slots.map((id) => (id && usableIds.has(id) ? id : ''));
  if (!next[0] && defaultId && !next.includes(defaultId)) next[0] = defaultId;
  return next;
}
