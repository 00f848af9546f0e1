import { describe, expect, it } from 'vitest';
import { isTabKey } from './keys';

describe('isTabKey', () => {
  it.each([
    ['Tab as browsers name it', { key: 'Tab', code: 'Tab', keyCode: 9 }, true],
    ['Shift+Tab from WebKitGTK on X11', { key: 'Unidentified', code: 'Tab', keyCode: 9 }, true],
    ['a key code alone', { key: 'Unidentified', code: '', keyCode: 9 }, true],
    ['another unidentified key', { key: 'Unidentified', code: 'F13', keyCode: 124 }, false],
    ['Enter', { key: 'Enter', code: 'Enter', keyCode: 13 }, false],
    ['a letter', { key: 't', code: 'KeyT', keyCode: 84 }, false],
  ])('%s', (_, fields, expected) => {
    expect(isTabKey(fields)).toBe(expected);
  });
});
