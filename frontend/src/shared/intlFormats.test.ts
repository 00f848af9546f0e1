import { describe, expect, it } from 'vitest';
import { collator, dateTimeFormat, numberFormat, sharedFormatterCount } from './intlFormats';

describe('shared formatters', () => {
  it('gives one formatter per language and options, and formats as a fresh one would', () => {
    const first = dateTimeFormat('en', { dateStyle: 'medium', timeStyle: 'short' });
    expect(dateTimeFormat('en', { dateStyle: 'medium', timeStyle: 'short' })).toBe(first);
    expect(dateTimeFormat('ja', { dateStyle: 'medium', timeStyle: 'short' })).not.toBe(first);
    expect(dateTimeFormat('en', { dateStyle: 'long' })).not.toBe(first);
    expect(numberFormat('en')).not.toBe(numberFormat('en', { maximumFractionDigits: 2 }));
    const at = new Date(Date.UTC(2026, 0, 2, 3, 4));
    expect(first.format(at)).toBe(new Intl.DateTimeFormat('en', { dateStyle: 'medium', timeStyle: 'short' }).format(at));
  });

  it('throws for a locale the library refuses and keeps nothing', () => {
    const before = sharedFormatterCount();
    expect(() => dateTimeFormat('not a locale!', {})).toThrow(RangeError);
    expect(sharedFormatterCount()).toBe(before);
  });

  it('keeps a bounded number however many option sets are asked for', () => {
    for (let digits = 0; digits < 300; digits++) numberFormat('en', { minimumIntegerDigits: (digits % 21) + 1, maximumFractionDigits: digits % 20 });
    expect(sharedFormatterCount()).toBeLessThanOrEqual(128);
    expect(collator('en').compare('a', 'b')).toBeLessThan(0);
  });
});
