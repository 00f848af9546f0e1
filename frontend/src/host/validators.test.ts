import { describe, expect, it } from 'vitest';
import {
  isValidContactDestination,
  isValidVerificationCode,
  normalizeContactDestination,
  sanitizeVerificationCode,
} from './validators';

describe('contact destinations', () => {
  it.each([
    ['email', '  Someone@Example.COM ', 'someone@example.com', true],
    ['email', 'user@localhost', 'user@localhost', false],
    ['email', 'a b@c.d', 'a b@c.d', false],
    ['email', 'a@b@c.d', 'a@b@c.d', false],
    ['email', 'x@y.z', 'x@y.z', true],
    ['phone', '+86 138-0013-8000', '8613800138000', true],
    ['phone', '123456789', '123456789', true],
    ['phone', '12345678', '12345678', false],
    ['phone', '123456789012345', '123456789012345', true],
    ['phone', '1234567890123456', '1234567890123456', false],
    ['phone', '１２３４５６７８９', '', false],
  ])('%s %j → %j valid=%s', (method, typed, normalized, valid) => {
    expect(normalizeContactDestination(method, typed)).toBe(normalized);
    expect(isValidContactDestination(method, typed)).toBe(valid);
  });
});

describe('verification codes', () => {
  it.each([
    ['1 2 3 4 5 6 7 8 9 0', '123456789'],
    ['12-34a56', '123456'],
    ['٣٤٥', ''],
  ])('%j keeps %j', (typed, kept) => {
    expect(sanitizeVerificationCode(typed)).toBe(kept);
  });

  it.each([
    ['12345', false],
    ['123456', true],
    ['123456789', true],
    ['1234567890', false],
    ['12345a', false],
  ])('%j valid=%s', (code, valid) => {
    expect(isValidVerificationCode(code)).toBe(valid);
  });
});
