import { describe, expect, it } from 'vitest';
import {
  equationOfTime,
  instantToZonedWallClock,
  isValidTimeZone,
  parseInstant,
  trueSolarInstant,
  trueSolarWallClock,
  zonedWallClockToInstant,
} from './time';

describe('reading instant texts', () => {
  it.each([
    ['zone-less with a blank, read as UTC', '2024-01-01 12:00', '2024-01-01T12:00:00.000Z'],
    ['zone-less with T and seconds', '2024-01-01T12:00:30', '2024-01-01T12:00:30.000Z'],
    ['zone-less with one fraction digit', '2024-01-01T12:00:30.5', '2024-01-01T12:00:30.500Z'],
    ['Z', '2024-01-01T12:00Z', '2024-01-01T12:00:00.000Z'],
    ['offset with a colon', '2024-01-01T20:00+08:00', '2024-01-01T12:00:00.000Z'],
    ['offset without a colon', '2024-01-01T07:00-0500', '2024-01-01T12:00:00.000Z'],
    ['surrounding blanks', '  2024-01-01T12:00:00.000Z ', '2024-01-01T12:00:00.000Z'],
    ['leap day', '2024-02-29T00:00Z', '2024-02-29T00:00:00.000Z'],
  ])('accepts %s', (_name, text, iso) => {
    expect(parseInstant(text)).toBe(Date.parse(iso));
  });

  it.each([
    ['a date that does not exist', '2023-02-29T00:00Z'],
    ['31 April', '2024-04-31 10:00'],
    ['hour 24', '2024-01-01T24:00Z'],
    ['minute 60', '2024-01-01 10:60'],
    ['four fraction digits without a zone', '2024-01-01T10:00:00.1234'],
    ['a zone after a blank', '2024-01-01 12:00Z'],
    ['a date only', '2024-01-01'],
    ['free text', 'yesterday'],
    ['an empty text', ''],
  ])('refuses %s', (_name, text) => {
    expect(parseInstant(text)).toBeNull();
  });
});

describe('time zones', () => {
  it.each([
    ['Asia/Shanghai', true],
    ['America/Los_Angeles', true],
    ['UTC', true],
    ['Mars/Olympus_Mons', false],
    ['', false],
  ])('%s is valid: %s', (zone, valid) => {
    expect(isValidTimeZone(zone)).toBe(valid);
  });

  it.each([
    ['Shanghai today', '2024-01-01T12:00:00Z', 'Asia/Shanghai', '2024-01-01T20:00'],
    ['Shanghai under its 1988 daylight saving', '1988-07-01T01:30:00Z', 'Asia/Shanghai', '1988-07-01T10:30'],
    ['Shanghai local mean time in 1890', '1890-01-01T03:54:17Z', 'Asia/Shanghai', '1890-01-01T12:00'],
    ['New York crossing midnight', '2024-01-01T03:00:00Z', 'America/New_York', '2023-12-31T22:00'],
    ['Kolkata half hour', '2024-06-01T00:00:00Z', 'Asia/Kolkata', '2024-06-01T05:30'],
    ['seconds are dropped, not rounded', '2024-01-01T00:00:59.999Z', 'UTC', '2024-01-01T00:00'],
    ['an unknown zone', '2024-01-01T00:00:00Z', 'Nowhere/Land', ''],
    ['an unreadable instant', 'soon', 'UTC', ''],
  ])('instant → wall clock: %s', (_name, instant, zone, wallClock) => {
    expect(instantToZonedWallClock(instant, zone)).toBe(wallClock);
  });

  it.each([
    ['Shanghai', '2024-01-01T20:00', 'Asia/Shanghai', '2024-01-01T12:00:00.000Z'],
    ['with seconds', '2024-01-01T20:00:15', 'Asia/Shanghai', '2024-01-01T12:00:15.000Z'],
    ['Shanghai local mean time', '1890-01-01T12:00', 'Asia/Shanghai', '1890-01-01T03:54:17.000Z'],
    ['London summer time of 1926', '1926-04-21T02:40', 'Europe/London', '1926-04-21T01:40:00.000Z'],
    ['Sydney summer', '2024-01-15T09:00', 'Australia/Sydney', '2024-01-14T22:00:00.000Z'],
  ])('wall clock → instant: %s', (_name, wallClock, zone, instant) => {
    expect(zonedWallClockToInstant(wallClock, zone)).toBe(instant);
  });

  it.each([
    ['a New York spring-forward gap', '2021-03-14T02:30', 'America/New_York'],
    ['the Shanghai gap of 4 May 1986', '1986-05-04T02:30', 'Asia/Shanghai'],
    ['a Sydney spring-forward gap', '2023-10-01T02:15', 'Australia/Sydney'],
    ['31 April', '2024-04-31T10:00', 'UTC'],
    ['24:00', '2024-01-01T24:00', 'UTC'],
    ['a blank instead of T', '2024-01-01 10:00', 'UTC'],
    ['an unknown zone', '2024-01-01T10:00', 'Nowhere/Land'],
  ])('wall clock → instant gives null for %s', (_name, wallClock, zone) => {
    expect(zonedWallClockToInstant(wallClock, zone)).toBeNull();
  });

  it('keeps an ambiguous fall-back time on one of its two instants', () => {
    const instant = zonedWallClockToInstant('2021-11-07T01:30', 'America/New_York');
    expect(['2021-11-07T05:30:00.000Z', '2021-11-07T06:30:00.000Z']).toContain(instant);
    expect(instantToZonedWallClock(instant ?? '', 'America/New_York')).toBe('2021-11-07T01:30');
  });
});

describe('true solar time', () => {
  it('follows the worked example: longitude 120 at 12:00 UTC on 1 January', () => {
    // N = 1, B ≈ −78.9°, E ≈ −3.7 minutes.
    expect(equationOfTime(1)).toBeCloseTo(-3.7, 1);
    expect(trueSolarWallClock('2024-01-01T12:00:00Z', 120)).toBe('2024-01-01T19:56');
  });

  it.each([
    // The equation of time is near zero mid-April and mid-June, near +16 min early November, −14 min mid-February.
    ['Greenwich at noon, 15 April', '2024-04-15T12:00:00Z', 0, /^2024-04-15T(11:59|12:00)$/],
    ['Greenwich at noon, 3 November', '2023-11-03T12:00:00Z', 0, /^2023-11-03T12:1[4-7]$/],
    ['Greenwich at noon, 12 February', '2024-02-12T12:00:00Z', 0, /^2024-02-12T11:4[4-7]$/],
    ['90° west of Greenwich, six hours earlier', '2024-04-15T12:00:00Z', -90, /^2024-04-15T(05:59|06:00)$/],
  ])('%s', (_name, instant, longitude, pattern) => {
    expect(trueSolarWallClock(instant, longitude)).toMatch(pattern);
  });

  it.each([
    ['an unreadable instant', 'noon', 120],
    ['a longitude that is not finite', '2024-01-01T12:00:00Z', Number.NaN],
  ])('gives null for %s', (_name, instant, longitude) => {
    expect(trueSolarWallClock(instant, longitude)).toBeNull();
  });

  it('stores the true solar wall clock as the instant that shows it in the birth zone', () => {
    expect(trueSolarInstant('2024-01-01T12:00:00Z', 'Asia/Shanghai', 120)).toBe('2024-01-01T11:56:00.000Z');
  });

  it('gives null when the true solar wall clock falls in a gap of the birth zone', () => {
    // New York springs from 02:00 to 03:00 on 2021-03-14; 07:30 UTC at 75° west is about 02:20 solar.
    const instant = '2021-03-14T07:30:00Z';
    expect(trueSolarWallClock(instant, -75)).toMatch(/^2021-03-14T02:/);
    expect(trueSolarInstant(instant, 'America/New_York', -75)).toBeNull();
  });
});
