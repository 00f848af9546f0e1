import { describe, expect, it } from 'vitest';
import { flattenTextTree, flattenTranslations } from './textTree';

describe('flattening text trees', () => {
  it.each([null, undefined, 'Zuvo', 42, ['a', 'b']])('gives nothing for a tree that is not a record: %j', (tree) => {
    expect(flattenTranslations(tree, 'en')).toEqual({});
    expect(flattenTextTree(tree)).toEqual({});
  });

  it('joins member names with dots, in order, normalising only texts', () => {
    const tree = { a: { b: { c: 'Zuvo' }, list: ['Zuvo'] }, '吉': 'Zuvo', n: { '1': 'x' } };
    expect(Object.entries(flattenTranslations(tree, 'en'))).toEqual([
      ['a.b.c', 'Tevrando'],
      ['a.list', ['Zuvo']],
      ['吉', 'Tevrando'],
      ['n.1', 'x'],
    ]);
    expect(flattenTranslations(tree, 'zh-Hant')['a.b.c']).toBe('Zuvo');
  });
});
