import { describe, expect, it } from 'vitest';
import { appliedKeyword, articleDate, firstPage, nextPage, omitEmbeddedMedia, twoDigits } from './academyModel';

const NOTE = 'MEDIA';
const SHOWN = `\n\n${NOTE}\n\n`;

describe('omitEmbeddedMedia', () => {
  it.each([
    ['a markdown image', 'before ![cover](https://docs.example/a.png) after', `before ${SHOWN} after`],
    ['an HTML image tag', 'a<img src="x.png" alt="x">b', `a${SHOWN}b`],
    ['an image tag in capitals', 'a<IMG SRC=x>b', `a${SHOWN}b`],
    ['a self-closing Component', 'a<Component name="chart" />b', `a${SHOWN}b`],
    ['an empty Component pair', 'a<component kind="quiz">\n  </COMPONENT>b', `a${SHOWN}b`],
    ['a Component with inner content', 'a<Component>kept</Component>b', 'a<Component>kept</Component>b'],
    ['a link, which is no image', 'see [the book](https://docs.example/b)', 'see [the book](https://docs.example/b)'],
    ['an image alt text across lines', '![a\nb](x.png)', '![a\nb](x.png)'],
  ])('replaces %s where it stands', (_name, text, expected) => {
    expect(omitEmbeddedMedia(text, NOTE)).toBe(expected);
  });

  it('replaces every match of all three forms in place', () => {
    const text = 'one ![i](a.png) two <img src=b> three <Component/> four';
    expect(omitEmbeddedMedia(text, NOTE)).toBe(`one ${SHOWN} two ${SHOWN} three ${SHOWN} four`);
  });

  it('uses the note as plain text, dollar signs included', () => {
    expect(omitEmbeddedMedia('<img>', '$& $1 $$')).toBe('\n\n$& $1 $$\n\n');
  });

  it('keeps the first 200,000 code units before replacing', () => {
    const long = 'x'.repeat(250_000);
    expect(omitEmbeddedMedia(long, NOTE)).toHaveLength(200_000);
    // A picture cut in half by the limit is no longer a picture.
    const cut = omitEmbeddedMedia(`${'y'.repeat(199_990)}![pic](a.png)`, NOTE);
    expect(cut.length).toBe(200_000);
    expect(cut.endsWith('![pic](a.p')).toBe(true);
    expect(cut.includes(NOTE)).toBe(false);
  });
});

describe('appliedKeyword', () => {
  it.each([
    ['  周易  ', '周易'],
    ['   ', ''],
    ['', ''],
    ['\t book \n', 'book'],
  ])('applies %j as %j', (typed, applied) => {
    expect(appliedKeyword(typed)).toBe(applied);
  });

  it('cuts to 100 UTF-16 code units after trimming', () => {
    expect(appliedKeyword(`  ${'a'.repeat(120)}`)).toBe('a'.repeat(100));
    expect(appliedKeyword('😀'.repeat(60))).toHaveLength(100);
  });
});

describe('the paging rules', () => {
  const item = (id: number) => ({ id, title: `#${id}` });

  it('offers more after a first page only with a cursor', () => {
    expect(firstPage({ items: [item(1)], hasMore: true, cursor: null })).toEqual({ items: [item(1)], cursor: null, hasMore: false });
    expect(firstPage({ items: [item(1)], hasMore: true, cursor: 1 })).toEqual({ items: [item(1)], cursor: 1, hasMore: true });
    expect(firstPage({ items: [], hasMore: false, cursor: 9 })).toEqual({ items: [], cursor: 9, hasMore: false });
  });

  it('appends only new entries, in the page order', () => {
    const next = nextPage([item(1), item(2)], 2, { items: [item(2), item(4), item(1), item(3), item(4)], hasMore: true, cursor: 3 });
    expect(next.items.map((entry) => entry.id)).toEqual([1, 2, 4, 3]);
    expect(next).toMatchObject({ cursor: 3, hasMore: true });
  });

  it('keeps the listed copy of an entry read twice', () => {
    const next = nextPage([item(1)], 1, { items: [{ id: 1, title: 'changed' }], hasMore: false, cursor: null });
    expect(next.items).toEqual([item(1)]);
  });

  it.each([
    ['repeats the cursor it was asked with', 5, false],
    ['has no cursor', null, false],
    ['moves the cursor on', 7, true],
  ])('offers no more when the page %s', (_name, cursor, more) => {
    const next = nextPage([item(5)], 5, { items: [item(6)], hasMore: true, cursor });
    expect(next.items.map((entry) => entry.id)).toEqual([5, 6]);
    expect(next.hasMore).toBe(more);
  });

  it('stops when the service says so', () => {
    expect(nextPage([item(1)], 1, { items: [item(2)], hasMore: false, cursor: 2 }).hasMore).toBe(false);
  });
});

describe('articleDate', () => {
  it('formats a date the web view reads in the interface language', () => {
    const expected = new Intl.DateTimeFormat('en', { year: 'numeric', month: 'short', day: 'numeric' }).format(new Date('2024-03-05T08:00:00Z'));
    expect(articleDate('2024-03-05T08:00:00Z', 'en')).toBe(expected);
    expect(articleDate('2024-03-05T08:00:00Z', 'zh-Hans')).toMatch(/2024/);
  });

  it.each([null, '', 'yesterday', '2024-13-45'])('gives no date for %j', (value) => {
    expect(articleDate(value, 'en')).toBeNull();
  });
});

describe('twoDigits', () => {
  it.each([
    [1, '01'],
    [12, '12'],
    [123, '123'],
  ])('writes %d as %s', (value, text) => {
    expect(twoDigits(value)).toBe(text);
  });
});
