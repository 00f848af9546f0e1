// Instants, IANA zones and wall clocks. Zone rules come from the platform's
// Intl data; no offset is ever assumed.

export interface WallClockFields {
  year: number;
  month: number;
  day: number;
  hour: number;
  minute: number;
  second: number;
}

const MINUTE_MS = 60_000;
const DAY_MS = 86_400_000;

function pad(value: number, width = 2): string {
  return String(value).padStart(width, '0');
}

/** UTC milliseconds of calendar fields; years 0–99 are not shifted to the 1900s. */
export function fieldsToUtcMs(fields: WallClockFields, milliseconds = 0): number {
  const date = new Date(0);
  date.setUTCFullYear(fields.year, fields.month - 1, fields.day);
  date.setUTCHours(fields.hour, fields.minute, fields.second, milliseconds);
  return date.getTime();
}

export function utcFields(ms: number): WallClockFields {
  const date = new Date(ms);
  return {
    year: date.getUTCFullYear(),
    month: date.getUTCMonth() + 1,
    day: date.getUTCDate(),
    hour: date.getUTCHours(),
    minute: date.getUTCMinutes(),
    second: date.getUTCSeconds(),
  };
}

/** Whether the fields name a real Gregorian date and time of day. */
export function isRealDateTime(fields: WallClockFields): boolean {
  if (![fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second].every(Number.isInteger)) {
    return false;
  }
  if (fields.hour > 23 || fields.minute > 59 || fields.second > 59 || fields.hour < 0 || fields.minute < 0 || fields.second < 0) {
    return false;
  }
  const back = utcFields(fieldsToUtcMs({ ...fields, hour: 0, minute: 0, second: 0 }));
  return back.year === fields.year && back.month === fields.month && back.day === fields.day;
}

export function sameFields(a: WallClockFields, b: WallClockFields): boolean {
  return (
    a.year === b.year && a.month === b.month && a.day === b.day && a.hour === b.hour && a.minute === b.minute && a.second === b.second
  );
}

/** YYYY-MM-DDTHH:MM (seconds dropped). */
export function formatWallClock(fields: WallClockFields): string {
  return `${pad(fields.year, 4)}-${pad(fields.month)}-${pad(fields.day)}T${pad(fields.hour)}:${pad(fields.minute)}`;
}

/** YYYY-MM-DDTHH:MM:SS. */
export function formatWallClockSeconds(fields: WallClockFields): string {
  return `${formatWallClock(fields)}:${pad(fields.second)}`;
}

const ZONELESS_INSTANT = /^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?$/;
const ZONED_INSTANT = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?(?:Z|[+-]\d{2}:?\d{2})$/;

function matchedFields(match: RegExpExecArray): WallClockFields {
  return {
    year: Number(match[1]),
    month: Number(match[2]),
    day: Number(match[3]),
    hour: Number(match[4]),
    minute: Number(match[5]),
    second: Number(match[6] ?? '0'),
  };
}

/** Milliseconds of an instant text, or null. Zone-less texts are read as UTC. */
export function parseInstant(text: string | null | undefined): number | null {
  if (typeof text !== 'string') return null;
  const trimmed = text.trim();
  const zoneless = ZONELESS_INSTANT.exec(trimmed);
  if (zoneless) {
    const fields = matchedFields(zoneless);
    if (!isRealDateTime(fields)) return null;
    const fraction = zoneless[7] ?? '';
    return fieldsToUtcMs(fields, fraction === '' ? 0 : Number(fraction.padEnd(3, '0')));
  }
  const zoned = ZONED_INSTANT.exec(trimmed);
  if (zoned) {
    if (!isRealDateTime(matchedFields(zoned))) return null;
    const ms = Date.parse(trimmed);
    return Number.isFinite(ms) ? ms : null;
  }
  return null;
}

export function formatInstant(ms: number): string | null {
  const date = new Date(ms);
  return Number.isFinite(date.getTime()) ? date.toISOString() : null;
}

const formatters = new Map<string, Intl.DateTimeFormat>();

function zoneFormatter(zone: string): Intl.DateTimeFormat | null {
  if (typeof zone !== 'string' || zone.trim() === '') return null;
  const cached = formatters.get(zone);
  if (cached) return cached;
  try {
    // Kept per zone in this module's own table, made once each.
    // eslint-disable-next-line no-restricted-syntax
    const formatter = new Intl.DateTimeFormat('en-US', {
      timeZone: zone,
      calendar: 'gregory',
      numberingSystem: 'latn',
      hourCycle: 'h23',
      era: 'short',
      year: 'numeric',
      month: 'numeric',
      day: 'numeric',
      hour: 'numeric',
      minute: 'numeric',
      second: 'numeric',
    });
    formatters.set(zone, formatter);
    return formatter;
  } catch {
    return null;
  }
}

export function isValidTimeZone(zone: string): boolean {
  const formatter = zoneFormatter(zone);
  if (!formatter) return false;
  try {
    formatter.format(0);
    return true;
  } catch {
    return false;
  }
}

/** Wall-clock fields of an instant in a zone, or null. */
export function zonedFields(ms: number, zone: string): WallClockFields | null {
  const formatter = zoneFormatter(zone);
  if (!formatter || !Number.isFinite(ms)) return null;
  try {
    const parts: Record<string, string> = {};
    for (const part of formatter.formatToParts(ms)) parts[part.type] = part.value;
    const era = parts.era ?? 'AD';
    const rawYear = Number(parts.year);
    const fields: WallClockFields = {
      // Years before 1 AD come back as "n BC".
      year: era === 'BC' || era === 'B' ? 1 - rawYear : rawYear,
      month: Number(parts.month),
      day: Number(parts.day),
      hour: Number(parts.hour) % 24,
      minute: Number(parts.minute),
      second: Number(parts.second),
    };
    return Object.values(fields).every(Number.isFinite) ? fields : null;
  } catch {
    return null;
  }
}

/** Calculation wall clock (YYYY-MM-DDTHH:MM) of an instant in a zone, or "". */
export function instantToZonedWallClock(instantText: string | null | undefined, zone: string): string {
  const ms = parseInstant(instantText);
  if (ms === null) return '';
  const fields = zonedFields(ms, zone);
  if (!fields || fields.year < 1 || fields.year > 9999) return '';
  return formatWallClock(fields);
}

const WALL_CLOCK = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2}))?$/;

/** Strict YYYY-MM-DDTHH:MM[:SS] that names a real date and time, or null. */
export function parseWallClock(text: string | null | undefined): WallClockFields | null {
  if (typeof text !== 'string') return null;
  const match = WALL_CLOCK.exec(text);
  if (!match) return null;
  const fields = matchedFields(match);
  return isRealDateTime(fields) ? fields : null;
}

/** The instant that shows this wall clock in the zone; null in a daylight-saving gap. */
export function zonedWallClockToInstant(wallClock: string, zone: string): string | null {
  const wanted = parseWallClock(wallClock);
  if (!wanted || !isValidTimeZone(zone)) return null;
  const target = fieldsToUtcMs(wanted);
  let guess = target;
  for (let round = 0; round < 3; round += 1) {
    const shown = zonedFields(guess, zone);
    if (!shown) return null;
    guess += target - fieldsToUtcMs(shown);
  }
  const shown = zonedFields(guess, zone);
  if (!shown || !sameFields(shown, wanted)) return null;
  return formatInstant(guess);
}

/** Equation of time in minutes for day number `n` of the year. */
export function equationOfTime(n: number): number {
  const b = ((360 * (n - 81)) / 365) * (Math.PI / 180);
  return 9.87 * Math.sin(2 * b) - 7.53 * Math.cos(b) - 1.5 * Math.sin(b);
}

function trueSolarMs(instantText: string, longitude: number): number | null {
  const ms = parseInstant(instantText);
  if (ms === null || typeof longitude !== 'number' || !Number.isFinite(longitude)) return null;
  const yearStart = fieldsToUtcMs({ year: new Date(ms).getUTCFullYear(), month: 1, day: 1, hour: 0, minute: 0, second: 0 });
  const n = Math.floor((ms - yearStart) / DAY_MS) + 1;
  return Math.floor(ms + (longitude / 15) * 60 * MINUTE_MS + equationOfTime(n) * MINUTE_MS);
}

/** True solar wall clock (YYYY-MM-DDTHH:MM) at a longitude, or null. */
export function trueSolarWallClock(instantText: string, longitude: number): string | null {
  const ms = trueSolarMs(instantText, longitude);
  if (ms === null) return null;
  const fields = utcFields(ms);
  return fields.year >= 1 && fields.year <= 9999 ? formatWallClock(fields) : null;
}

/** The true solar wall clock stored as the instant that shows it in the birth zone. */
export function trueSolarInstant(instantText: string, zone: string, longitude: number): string | null {
  const wallClock = trueSolarWallClock(instantText, longitude);
  return wallClock === null ? null : zonedWallClockToInstant(wallClock, zone);
}

/** Adds minutes to a wall clock as plain calendar arithmetic. */
export function shiftWallClock(fields: WallClockFields, minutes: number): WallClockFields {
  return utcFields(fieldsToUtcMs(fields) + minutes * MINUTE_MS);
}
