// Local calendar days as "YYYY-MM-DD" keys. Every day the calendar builds
// sits at 12:00 local time so that a daylight-saving shift never moves it
// onto the neighbouring date.

const DATE_KEY_PATTERN = /^(\d{4})-(\d{2})-(\d{2})$/;

function pad2(value: number): string {
  return String(value).padStart(2, '0');
}

/** The local calendar date of `date` as YYYY-MM-DD. */
export function dateKey(date: Date): string {
  return `${date.getFullYear()}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

/** A local date at noon. */
export function noonDate(year: number, monthIndex: number, day: number): Date {
  const date = new Date(year, monthIndex, day, 12, 0, 0, 0);
  // Years below 100 would otherwise be read as 19xx.
  if (year >= 0 && year < 100) date.setFullYear(year);
  return date;
}

/** The local date at 12:00 named by a key; throws the parser's sentence on a bad key. */
export function parseDateKey(key: string): Date {
  const match = DATE_KEY_PATTERN.exec(key);
  if (!match) throw new Error('Date must use YYYY-MM-DD.');
  const year = Number(match[1]);
  const month = Number(match[2]);
  const day = Number(match[3]);
  const date = noonDate(year, month - 1, day);
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) {
    throw new Error('Date is outside the calendar.');
  }
  return date;
}

/** The key when it parses, else null. */
export function tryParseDateKey(key: string): Date | null {
  try {
    return parseDateKey(key);
  } catch {
    return null;
  }
}

/** Whole calendar days from `from` to `to`, time of day ignored. */
export function calendarDaysBetween(from: Date, to: Date): number {
  const a = Date.UTC(from.getFullYear(), from.getMonth(), from.getDate());
  const b = Date.UTC(to.getFullYear(), to.getMonth(), to.getDate());
  return Math.round((b - a) / 86_400_000);
}

/** The same day `days` later, at noon. */
export function addDays(date: Date, days: number): Date {
  return noonDate(date.getFullYear(), date.getMonth(), date.getDate() + days);
}

/** The last day number of a month (monthIndex 0-11). */
export function daysInMonth(year: number, monthIndex: number): number {
  return noonDate(year, monthIndex + 1, 0).getDate();
}

/**
 * One month back or forward from the visible month, keeping the selected day
 * of the month when the target month has it, else its last day.
 */
export function shiftMonth(visibleMonth: Date, selectedDay: number, delta: number): Date {
  const first = noonDate(visibleMonth.getFullYear(), visibleMonth.getMonth() + delta, 1);
  const day = Math.min(selectedDay, daysInMonth(first.getFullYear(), first.getMonth()));
  return noonDate(first.getFullYear(), first.getMonth(), day);
}

/** The first day of the date's month at noon. */
export function monthStart(date: Date): Date {
  return noonDate(date.getFullYear(), date.getMonth(), 1);
}

/** Same day of the month three months on, rolling over when that month is shorter. */
export function defaultEndDateKey(referenceKey: string): string {
  const reference = tryParseDateKey(referenceKey);
  if (!reference) return referenceKey;
  return dateKey(noonDate(reference.getFullYear(), reference.getMonth() + 3, reference.getDate()));
}

/** Local start (00:00:00.000) and end (23:59:59.999) of a day as UTC ISO texts. */
export function dayRange(date: Date): { startAt: string; endAt: string } {
  const start = new Date(date.getFullYear(), date.getMonth(), date.getDate(), 0, 0, 0, 0);
  const end = new Date(date.getFullYear(), date.getMonth(), date.getDate(), 23, 59, 59, 999);
  return { startAt: start.toISOString(), endAt: end.toISOString() };
}
