import { afterEach, describe, expect, it } from 'vitest';
import { focusableWithin, formatRemaining, formMessageFor, secondsUntil, trapTarget } from './authModel';

describe('the remaining time of a QR code', () => {
  const now = Date.parse('2030-01-01T00:00:00Z');

  it.each([
    ['a whole number of seconds ahead', '2030-01-01T00:05:00Z', 300, '5:00'],
    ['a part of a second, rounded up', '2030-01-01T00:04:58.200Z', 299, '4:59'],
    ['an offset other than UTC', '2030-01-01T08:00:09+08:00', 9, '0:09'],
    ['a time already past, never below zero', '2029-12-31T23:59:00Z', 0, '0:00'],
  ])('counts %s', (_case, expiresAt, seconds, shown) => {
    expect(secondsUntil(expiresAt, now)).toBe(seconds);
    expect(formatRemaining(seconds)).toBe(shown);
  });

  it.each(['', 'soon', '2030-13-45T99:00:00Z'])('is unknown for %j', (expiresAt) => {
    expect(secondsUntil(expiresAt, now)).toBeNull();
  });
});

describe('the message of a failed code-form request', () => {
  it.each<[string, unknown, ReturnType<typeof formMessageFor>]>([
    ['a known code as an error object', new Error('INVALID_PHONE'), { key: 'auth.form.invalidPhone' }],
    ['a known code as text', 'LOGIN_IN_PROGRESS', { key: 'auth.form.alreadySigningIn' }],
    ['the preview answer', 'DESKTOP_HOST_REQUIRED', { key: 'auth.form.desktopOnly' }],
    ['a code with a detail, as server text', 'INVALID_PHONE: too short', { text: 'INVALID_PHONE: too short' }],
    ['a code in other letter case, as server text', 'invalid_phone', { text: 'invalid_phone' }],
    ['a host sentence', '登录暂不可用（503）', { text: '登录暂不可用（503）' }],
    ['an empty text', '', { key: 'fallback' }],
    ['a text of spaces, unchanged', '  ', { text: '  ' }],
    ['a text of line breaks and tabs, unchanged', '\n\t\r\n', { text: '\n\t\r\n' }],
    ['an error object with a blank message, unchanged', new Error(' \n'), { text: ' \n' }],
    ['an error object with an empty message', new Error(''), { key: 'fallback' }],
    ['a failure without text', undefined, { key: 'fallback' }],
    ['a null failure', null, { key: 'fallback' }],
    ['a number, as its text', 503, { text: '503' }],
    ['false, as its text', false, { text: 'false' }],
    ['a plain object, as its text', { code: 'X' }, { text: '[object Object]' }],
    ['an object whose text is a known code', { toString: () => 'INVALID_EMAIL' }, { key: 'auth.form.invalidEmail' }],
    ['a value that cannot become text', Object.create(null), { key: 'fallback' }],
    ['a name inherited by every object', 'toString', { text: 'toString' }],
  ])('is %s', (_case, failure, expected) => {
    expect(formMessageFor(failure, 'fallback')).toEqual(expected);
  });
});

describe('the focus trap', () => {
  afterEach(() => document.body.replaceChildren());

  function fixture(markup: Array<[tag: string, attributes: Record<string, string>]>) {
    const dialog = document.createElement('section');
    dialog.tabIndex = -1;
    for (const [tag, attributes] of markup) {
      const element = document.createElement(tag);
      for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
      element.id ||= `${tag}-${dialog.childElementCount}`;
      dialog.append(element);
    }
    document.body.append(dialog);
    return dialog;
  }

  it('stops only at elements a user can reach', () => {
    const dialog = fixture([
      ['a', {}],
      ['a', { href: '#terms', id: 'link' }],
      ['button', { disabled: '', id: 'disabled' }],
      ['button', { id: 'plain' }],
      ['button', { tabindex: '-1', id: 'skipped' }],
      ['input', { hidden: '', id: 'hidden' }],
      ['div', { 'aria-hidden': 'true' }],
      ['span', { tabindex: '0', id: 'span' }],
      ['textarea', { style: 'display: none' }],
      ['select', { style: 'visibility: hidden' }],
      ['input', { id: 'field' }],
    ]);
    dialog.querySelector('div')?.append(document.createElement('button'));
    expect(focusableWithin(dialog).map((element) => element.id)).toEqual(['link', 'plain', 'span', 'field']);
  });

  it.each<[string, string | null, boolean, string | null]>([
    ['Tab on the last goes to the first', 'c', false, 'a'],
    ['Shift+Tab on the first goes to the last', 'a', true, 'c'],
    ['Tab in the middle is left to the browser', 'b', false, null],
    ['Shift+Tab in the middle is left to the browser', 'b', true, null],
    ['Tab from outside goes to the first', 'outside', false, 'a'],
    ['Shift+Tab from outside goes to the last', 'outside', true, 'c'],
    ['Shift+Tab from the dialog itself goes to the last', 'dialog', true, 'c'],
    ['Tab from the dialog itself goes to the first', 'dialog', false, 'a'],
  ])('%s', (_case, activeId, backwards, expected) => {
    const dialog = fixture([
      ['button', { id: 'a' }],
      ['button', { id: 'b' }],
      ['button', { id: 'c' }],
    ]);
    dialog.id = 'dialog';
    const outside = document.createElement('button');
    outside.id = 'outside';
    document.body.append(outside);
    const active = activeId ? document.getElementById(activeId) : null;
    expect(trapTarget(dialog, active, backwards)?.id ?? null).toBe(expected);
  });

  it('keeps the focus on a dialog with nothing to focus', () => {
    const dialog = fixture([['button', { disabled: '' }]]);
    expect(trapTarget(dialog, null, false)).toBe(dialog);
    expect(trapTarget(dialog, dialog, true)).toBe(dialog);
  });
});
