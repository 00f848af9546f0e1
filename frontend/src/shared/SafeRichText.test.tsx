import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { parseInlineSpans, parseRichTextBlocks, RICH_TEXT_MAX_CHARS, SafeRichText, type RichTextBlock } from './SafeRichText';

const render = (content: string, className?: string) => renderToStaticMarkup(<SafeRichText content={content} className={className} />);

// Renders into a real document so the tests read elements, not markup strings.
function mount(content: string): HTMLElement {
  const host = document.createElement('div');
  host.append(new DOMParser().parseFromString(render(content), 'text/html').body.firstElementChild as Node);
  return host.firstElementChild as HTMLElement;
}

describe('block structure', () => {
  it.each<[string, string, RichTextBlock[]]>([
    ['one "#" and a title is a level-1 heading', '# Title ', [{ kind: 'heading', level: 1, text: 'Title' }]],
    ['six "#" is level 6', '###### Deep', [{ kind: 'heading', level: 6, text: 'Deep' }]],
    ['seven "#" is a paragraph', '####### Seven', [{ kind: 'paragraph', text: '####### Seven' }]],
    ['"#" without a space is a paragraph', '#tag', [{ kind: 'paragraph', text: '#tag' }]],
    ['rules of three or more', '---\n  ***  \n___', [{ kind: 'rule' }, { kind: 'rule' }, { kind: 'rule' }]],
    ['two dashes are text', '--', [{ kind: 'paragraph', text: '--' }]],
    [
      'ordered items with either mark form one list',
      '1) first\n2. second',
      [{ kind: 'ordered-list', items: ['first', 'second'] }],
    ],
    [
      'an unordered item then an ordered item are two lists',
      '- apple\n• pear\n1. one',
      [
        { kind: 'unordered-list', items: ['apple', 'pear'] },
        { kind: 'ordered-list', items: ['one'] },
      ],
    ],
    [
      'quote lines keep their rest untrimmed, empty ones included',
      '> a  \n>\n>  b',
      [{ kind: 'blockquote', text: 'a  \n\n b' }],
    ],
    [
      'paragraph lines join until a blank line or another block',
      '  first  \nsecond\n\nthird\n# Head',
      [
        { kind: 'paragraph', text: 'first\nsecond' },
        { kind: 'paragraph', text: 'third' },
        { kind: 'heading', level: 1, text: 'Head' },
      ],
    ],
    [
      'a paragraph absorbs a table that follows it directly',
      'intro\n| a | b |\n| --- | --- |',
      [{ kind: 'paragraph', text: 'intro\n| a | b |\n| --- | --- |' }],
    ],
    ['CR LF and lone CR both end lines', 'a\r\n\r\nb\rc', [{ kind: 'paragraph', text: 'a' }, { kind: 'paragraph', text: 'b\nc' }]],
    ['blank input gives nothing', ' \n\t\n', []],
  ])('%s', (_case, content, expected) => {
    expect(parseRichTextBlocks(content)).toEqual(expected);
  });
});

describe('tables', () => {
  it.each<[string, string, RichTextBlock[]]>([
    [
      'after a blank line, header and alignment rows start a table with each column aligned',
      'intro\n\n| L | C | R | D |\n|:---|:---:|---:|---|\n| 1 | 2 | 3 | 4 |',
      [
        { kind: 'paragraph', text: 'intro' },
        {
          kind: 'table',
          headers: ['L', 'C', 'R', 'D'],
          alignments: ['left', 'center', 'right', 'left'],
          rows: [['1', '2', '3', '4']],
        },
      ],
    ],
    [
      'short rows are padded and long rows cut to the header',
      'a | b\n--- | ---\n| only |\n| x | y | z |',
      [{ kind: 'table', headers: ['a', 'b'], alignments: ['left', 'left'], rows: [['only', ''], ['x', 'y']] }],
    ],
    [
      'a blank line ends the table',
      '| a | b |\n| --- | --- |\n| 1 | 2 |\n\n| 3 | 4 |',
      [
        { kind: 'table', headers: ['a', 'b'], alignments: ['left', 'left'], rows: [['1', '2']] },
        { kind: 'paragraph', text: '| 3 | 4 |' },
      ],
    ],
    [
      'an alignment row with another cell count is no table',
      '| a | b | c |\n| --- | --- |',
      [{ kind: 'paragraph', text: '| a | b | c |\n| --- | --- |' }],
    ],
    ['two dashes do not align', '| a | b |\n| -- | -- |', [{ kind: 'paragraph', text: '| a | b |\n| -- | -- |' }]],
  ])('%s', (_case, content, expected) => {
    expect(parseRichTextBlocks(content)).toEqual(expected);
  });

  it('renders a scrolling wrapper, column headers and an alignment class on every cell', () => {
    const surface = mount('| Name | Score |\n| --- | ---: |\n| **Ann** | 9 |');
    const table = surface.querySelector('.safe-rich-table-wrap > table');
    expect(table).not.toBeNull();
    expect([...surface.querySelectorAll('th')].map((th) => [th.getAttribute('scope'), th.className, th.textContent])).toEqual([
      ['col', 'align-left', 'Name'],
      ['col', 'align-right', 'Score'],
    ]);
    expect([...surface.querySelectorAll('tbody td')].map((td) => td.className)).toEqual(['align-left', 'align-right']);
    expect(surface.querySelector('tbody td strong')?.textContent).toBe('Ann');
  });
});

describe('inline marks', () => {
  it.each([
    ['strong in the middle', 'a **b** c', [['text', 'a '], ['strong', 'b'], ['text', ' c']]],
    ['code keeps asterisks as text', '`a*b*` and *e*', [['code', 'a*b*'], ['text', ' and '], ['emphasis', 'e']]],
    [
      'a strong mark cannot hold an asterisk, so the single pair wins',
      '**bold *and* more**',
      [['text', '*'], ['emphasis', 'bold '], ['text', 'and'], ['emphasis', ' more'], ['text', '*']],
    ],
    ['a mark never spans a line feed', '*a\nb*', [['text', '*a\nb*']]],
    ['empty marks stay text', '**** ``', [['text', '**** ``']]],
  ])('%s', (_case, text, expected) => {
    expect(parseInlineSpans(text).map((span) => [span.kind, span.text])).toEqual(expected);
  });

  it('renders marks in headings, quotes, items and cells as elements holding text only', () => {
    const surface = mount('## **H**\n\n> *q*\n\n- `i`\n\n1. **o**');
    expect(surface.querySelector('h3 strong')?.textContent).toBe('H');
    expect(surface.querySelector('blockquote em')?.textContent).toBe('q');
    expect(surface.querySelector('ul li code')?.textContent).toBe('i');
    expect(surface.querySelector('ol li strong')?.textContent).toBe('o');
  });
});

describe('output elements', () => {
  it('maps heading levels one lower, 5 and 6 both to h6', () => {
    const surface = mount('# a\n## b\n### c\n#### d\n##### e\n###### f');
    expect([...surface.children].map((child) => child.localName)).toEqual(['h2', 'h3', 'h4', 'h5', 'h6', 'h6']);
  });

  it.each([
    ['no class given', undefined, 'safe-rich-text'],
    ['the caller class appended', 'inspection-rich-text', 'safe-rich-text inspection-rich-text'],
    ['a blank caller class trimmed away', '  ', 'safe-rich-text'],
  ])('names its container with %s', (_case, className, expected) => {
    const surface = new DOMParser().parseFromString(render('', className), 'text/html').body.firstElementChild;
    expect(surface?.className).toBe(expected);
    expect(surface?.childElementCount).toBe(0);
  });
});

describe('safety', () => {
  it.each([
    ['a script element', '<script>alert(1)</script>'],
    ['an image with a handler', '<img src=x onerror="alert(1)">'],
    ['a link', '[click](javascript:alert(1)) <a href="https://example.invalid">x</a>'],
  ])('shows %s as literal text', (_case, markup) => {
    const surface = mount(`# ${markup}\n\n${markup}\n\n| ${markup} | b |\n| --- | --- |\n| c | d |`);
    expect(surface.querySelectorAll('script, img, a, iframe, [onerror]')).toHaveLength(0);
    expect(surface.querySelector('h2')?.textContent).toBe(markup);
    expect(surface.querySelector('p')?.textContent).toBe(markup);
    expect(surface.querySelector('th')?.textContent).toBe(markup);
  });

  it('renders only the first 200,000 characters of a longer text', () => {
    const content = 'a'.repeat(RICH_TEXT_MAX_CHARS - 1) + 'bc' + 'd'.repeat(50_000 - 1);
    expect(content).toHaveLength(250_000);
    const [block] = parseRichTextBlocks(content);
    expect(block).toEqual({ kind: 'paragraph', text: 'a'.repeat(RICH_TEXT_MAX_CHARS - 1) + 'b' });
  });

  it('cuts before splitting lines, so a CR LF on the boundary leaves no stray line', () => {
    const content = 'x'.repeat(RICH_TEXT_MAX_CHARS - 1) + '\r\n- item';
    expect(parseRichTextBlocks(content)).toEqual([{ kind: 'paragraph', text: 'x'.repeat(RICH_TEXT_MAX_CHARS - 1) }]);
  });
});
