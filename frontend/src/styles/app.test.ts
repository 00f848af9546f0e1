import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { beforeEach, describe, expect, it } from 'vitest';
import { composedSheet, composedSheetFiles } from './testSheet';

// The sheet is read as text, composed from its files in the entry's order as
// the build does, and its rules are matched against small DOM fixtures, so
// these checks see what the browser would select.
const SHEET = composedSheet();

type Declaration = { property: string; value: string; important: boolean };
type Rule = { selector: string; declarations: Declaration[]; context: string[] };
type AtBlock = { prelude: string; declarations: Declaration[] };

// Splits at a character on the top level: outside strings, parentheses and brackets.
function splitTopLevel(text: string, separator: string): string[] {
  const parts: string[] = [];
  let depth = 0;
  let quote = '';
  let start = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quote) {
      if (c === '\\') i++;
      else if (c === quote) quote = '';
    } else if (c === '"' || c === "'") quote = c;
    else if (c === '(' || c === '[') depth++;
    else if (c === ')' || c === ']') depth--;
    else if (c === separator && depth === 0) {
      parts.push(text.slice(start, i));
      start = i + 1;
    }
  }
  parts.push(text.slice(start));
  return parts.map((part) => part.trim()).filter(Boolean);
}

function stripComments(text: string): string {
  let out = '';
  let quote = '';
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quote) {
      out += c;
      if (c === '\\') out += text[++i] ?? '';
      else if (c === quote) quote = '';
    } else if (c === '/' && text[i + 1] === '*') {
      const end = text.indexOf('*/', i + 2);
      if (end < 0) throw new Error('unterminated comment');
      i = end + 1;
    } else {
      if (c === '"' || c === "'") quote = c;
      out += c;
    }
  }
  return out;
}

function parseDeclarations(body: string): Declaration[] {
  return splitTopLevel(body, ';').map((text) => {
    const colon = text.indexOf(':');
    if (colon < 0) throw new Error(`not a declaration: ${text}`);
    const raw = text.slice(colon + 1).trim();
    const important = /!\s*important$/.test(raw);
    return {
      property: text.slice(0, colon).trim(),
      value: raw.replace(/!\s*important$/, '').trim(),
      important,
    };
  });
}

// Index of the brace that closes the one at `open`.
function closingBrace(text: string, open: number): number {
  let depth = 0;
  let quote = '';
  for (let i = open; i < text.length; i++) {
    const c = text[i];
    if (quote) {
      if (c === '\\') i++;
      else if (c === quote) quote = '';
    } else if (c === '"' || c === "'") quote = c;
    else if (c === '{') depth++;
    else if (c === '}' && --depth === 0) return i;
  }
  throw new Error('unbalanced braces');
}

function parseSheet(text: string, context: string[] = [], out = { rules: [] as Rule[], atBlocks: [] as AtBlock[] }) {
  let at = 0;
  while (true) {
    const open = text.indexOf('{', at);
    if (open < 0) {
      if (text.slice(at).trim()) throw new Error(`text after the last rule: ${text.slice(at).trim()}`);
      return out;
    }
    const prelude = text.slice(at, open).trim();
    const close = closingBrace(text, open);
    const body = text.slice(open + 1, close);
    if (/^@(media|supports|container|layer|keyframes)\b/.test(prelude)) parseSheet(body, [...context, prelude], out);
    else if (prelude.startsWith('@')) out.atBlocks.push({ prelude, declarations: parseDeclarations(body) });
    else out.rules.push({ selector: prelude.replace(/\s+/g, ' '), declarations: parseDeclarations(body), context });
    at = close + 1;
  }
}

const { rules: RULES, atBlocks: AT_BLOCKS } = parseSheet(stripComments(SHEET));
const inPrint = (rule: Rule) => rule.context.includes('@media print');
const PRINT_RULES = RULES.filter(inPrint);

// The parts of a selector list that an element can match (no pseudo-elements).
const matchable = (rule: Rule) => splitTopLevel(rule.selector, ',').filter((part) => !part.includes('::'));
const matches = (element: Element, rule: Rule) => matchable(rule).some((part) => element.matches(part));

function printValues(element: Element, property: string, important = true): string[] {
  return PRINT_RULES.filter((rule) => matches(element, rule)).flatMap((rule) =>
    rule.declarations
      .filter((d) => d.property === property && d.important === important)
      .map((d) => d.value),
  );
}

// Print layout rules all carry !important; two different values on one
// element would leave the outcome to specificity, so they count as a fault.
function printDisplay(element: Element): string | undefined {
  const values = new Set(printValues(element, 'display'));
  expect(values.size, `conflicting display for ${element.className || element.tagName}`).toBeLessThanOrEqual(1);
  return [...values][0];
}

function printed(element: Element): boolean {
  for (let node: Element | null = element; node && node !== document.body; node = node.parentElement) {
    if (printDisplay(node) === 'none') return false;
  }
  return true;
}

// Builds nested elements from "tag.class.class[attr=value]" trees.
type Tree = string | [string, ...Tree[]];
function build(tree: Tree): Element {
  const [head, ...children] = typeof tree === 'string' ? [tree] : tree;
  const [, tag = 'div', classes = '', attributes = ''] = /^([a-z0-9]*)([^[]*)(.*)$/.exec(head) ?? [];
  const element = document.createElement(tag || 'div');
  for (const name of classes.split('.').filter(Boolean)) element.classList.add(name);
  for (const [, name, value] of attributes.matchAll(/\[([\w-]+)=([^\]]*)\]/g)) element.setAttribute(name!, value!);
  for (const child of children) element.append(build(child));
  return element;
}

function mountFrame(printView: string, view: Tree[]): void {
  document.body.replaceChildren(
    build([
      'div[id=root]',
      [
        'div.desktop-shell',
        'header.app-titlebar',
        ['div.workspace-grid', 'nav.navigation-rail', 'aside.record-sidebar', ...view],
        'footer.status-bar',
        'div.toast.visible',
      ],
    ]),
  );
  document.body.setAttribute('data-print-view', printView);
}

const $ = (selector: string): Element => {
  const found = document.querySelector(selector);
  if (!found) throw new Error(`fixture lacks ${selector}`);
  return found;
};

const TOOL_VIEW: Tree[] = [
  [
    'section.lingji-workspace.dream-workspace',
    'header.dream-header',
    'aside.dream-history',
    ['div.dream-result', 'div.dream-result-toolbar', 'aside.dream-source-card', ['section.dream-report', 'p']],
  ],
];

const REPORT_CHAT: Tree = ['section.ziwei-report-chat', 'form'];

// view, fixture, the element kept, what must print, what must not.
const PRINT_VIEWS: [string, Tree[], string, string[], string[]][] = [
  [
    'ziwei-chart',
    [
      [
        'section.ziwei-workspace',
        'div.ziwei-control-bar',
        ['div.ziwei-board-shell', ['header.ziwei-board-header', 'h2', 'div.ziwei-header-actions'], 'div.ziwei-board'],
        'aside.ziwei-side-content',
      ],
    ],
    '.ziwei-board-shell',
    ['.ziwei-board', '.ziwei-board-header h2'],
    ['.ziwei-control-bar', '.ziwei-header-actions', '.ziwei-side-content'],
  ],
  [
    'ziwei-report',
    [
      [
        'section.ziwei-workspace',
        'div.ziwei-board-shell',
        [
          'div.ziwei-side-content.ziwei-report-reader',
          'header.ziwei-report-reader-header',
          ['div.ziwei-report-reader-scroll', ['article.ziwei-report-document', 'section.ziwei-report-hero'], REPORT_CHAT],
          'div.ziwei-report-confirm',
        ],
      ],
    ],
    '.ziwei-report-reader',
    ['.ziwei-report-document', '.ziwei-report-hero'],
    ['.ziwei-board-shell', '.ziwei-report-reader-header', '.ziwei-report-chat', '.ziwei-report-confirm'],
  ],
  [
    'bazi-report',
    [
      'main.bazi-chart-canvas',
      [
        'aside.bazi-inspector',
        'nav.bazi-inspector-tabs',
        [
          'div.bazi-reports-panel.ziwei-side-content.ziwei-report-reader',
          'header.ziwei-report-reader-header',
          ['div.ziwei-report-reader-scroll', ['article.ziwei-report-document', 'section.bazi-report-hero'], REPORT_CHAT],
        ],
      ],
    ],
    '.ziwei-report-reader',
    ['.bazi-report-hero'],
    ['.bazi-chart-canvas', '.bazi-inspector-tabs', '.ziwei-report-reader-header', '.ziwei-report-chat'],
  ],
  [
    'bazi-chart',
    [
      [
        'main.bazi-chart-canvas',
        'header.bazi-canvas-header',
        ['div.bazi-export-surface[data-exporting=true]', 'h2', 'div.bazi-sheet', 'div.bazi-canvas-actions[data-export-exclude=true]'],
      ],
      'aside.bazi-inspector',
    ],
    '.bazi-export-surface',
    ['.bazi-export-surface h2', '.bazi-sheet'],
    ['.bazi-canvas-header', '.bazi-canvas-actions', '.bazi-inspector'],
  ],
  [
    'archive-report',
    [
      [
        'section.report-archive-workspace.report-archive-reading',
        'aside.report-archive-sidebar',
        [
          'div.report-archive-main',
          'header.report-archive-reader-header',
          ['div.report-archive-reader-scroll', ['article.report-archive-document', 'div.report-archive-hero'], REPORT_CHAT],
        ],
      ],
    ],
    '.report-archive-document',
    ['.report-archive-hero'],
    ['.report-archive-sidebar', '.report-archive-reader-header', '.ziwei-report-chat'],
  ],
  [
    'liuyao-report',
    [
      [
        'section.divination-workspace',
        'nav.divination-tool-ribbon',
        ['div.liuyao-report-view', 'header', ['article.liuyao-report-document', 'section'], REPORT_CHAT],
      ],
    ],
    '.liuyao-report-document',
    ['.liuyao-report-document section'],
    ['.divination-tool-ribbon', '.liuyao-report-view > header', '.ziwei-report-chat'],
  ],
  ...['dream', 'qiming', 'haoma', 'taohua', 'hehun', 'hehuo', 'biometric'].map(
    (tool): [string, Tree[], string, string[], string[]] => [
      `${tool}-report`,
      TOOL_VIEW,
      '.dream-result',
      ['.dream-source-card', '.dream-report p'],
      ['.dream-header', '.dream-history', '.dream-result-toolbar'],
    ],
  ),
  [
    'kline-report',
    TOOL_VIEW,
    '.dream-result',
    ['.dream-report p'],
    ['.dream-header', '.dream-history', '.dream-result-toolbar', '.dream-source-card'],
  ],
];

const FRAME = ['.app-titlebar', '.navigation-rail', '.record-sidebar', '.status-bar', '.toast'];

describe('print', () => {
  beforeEach(() => document.body.removeAttribute('data-print-view'));

  it.each(PRINT_VIEWS)('%s prints its view alone, without the frame', (view, fixture, kept, shown, hidden) => {
    mountFrame(view, fixture);
    for (const selector of [kept, ...shown]) expect(printed($(selector)), `${selector} prints`).toBe(true);
    for (const selector of [...FRAME, ...hidden]) expect(printed($(selector)), `${selector} is hidden`).toBe(false);

    // The chain above the kept element flows over pages as plain blocks.
    for (let node = $(kept).parentElement; node && node !== document.body; node = node.parentElement) {
      expect(printDisplay(node), `${node.className || node.id} is a block`).toBe('block');
      expect(printValues(node, 'overflow')).toContain('visible');
      expect(printValues(node, 'height')).toContain('auto');
    }
  });

  it('has one print rule set per print view name', () => {
    const named = new Set(PRINT_RULES.flatMap((rule) => [...rule.selector.matchAll(/data-print-view="([\w-]+)"/g)].map((m) => m[1])));
    expect([...named].sort()).toEqual(PRINT_VIEWS.map(([view]) => view).sort());
  });

  it('keeps every print-view rule inside the print media', () => {
    const leaking = RULES.filter((rule) => rule.selector.includes('data-print-view') && !inPrint(rule));
    expect(leaking.map((rule) => rule.selector)).toEqual([]);
  });

  // view, page of the body, element with a page of its own, that page
  it.each([
    ['ziwei-chart', undefined, undefined, undefined],
    ['bazi-chart', 'bazi-chart', undefined, undefined],
    ['bazi-report', 'desktop-report', undefined, undefined],
    ['ziwei-report', 'desktop-report', undefined, undefined],
    ['archive-report', 'desktop-report', '.report-archive-document', 'archive-report'],
    ['liuyao-report', 'desktop-report', '.liuyao-report-document', 'liuyao-report'],
    ['dream-report', 'desktop-report', undefined, undefined],
    ['kline-report', 'desktop-report', undefined, undefined],
  ])('%s takes the page %s', (view, bodyPage, element, elementPage) => {
    const fixture = PRINT_VIEWS.find(([name]) => name === view)?.[1] ?? [];
    mountFrame(view, fixture);
    expect(printValues(document.body, 'page', false)).toEqual(bodyPage ? [bodyPage] : []);
    if (element) expect(printValues($(element), 'page', false)).toEqual([elementPage]);
  });

  it.each([
    ['', 'landscape', '9mm'],
    ['desktop-report', 'A4 portrait', '12mm 14mm'],
    ['ziwei-report', 'A4 portrait', '12mm 14mm'],
    ['bazi-report', 'A4 portrait', '12mm 14mm'],
    ['archive-report', 'A4 portrait', '12mm 14mm'],
    ['liuyao-report', 'A4 portrait', '12mm 14mm'],
    ['bazi-chart', 'A4 landscape', '9mm'],
  ])('the page %j is %s with margins %s', (name, size, margin) => {
    const page = AT_BLOCKS.find((block) => block.prelude === `@page${name ? ` ${name}` : ''}`);
    expect(page?.declarations.map(({ property, value }) => [property, value])).toEqual([
      ['size', size],
      ['margin', margin],
    ]);
  });

  it.each([
    ['bazi-report', 'body'],
    ['dream-report', 'body'],
    ['bazi-chart', 'body'],
    ['ziwei-chart', '.ziwei-board'],
  ])('%s keeps exact colours on %s', (view, selector) => {
    mountFrame(view, PRINT_VIEWS.find(([name]) => name === view)?.[1] ?? []);
    // The property inherits, so the body or the element itself may carry it.
    const carriers = [$(selector), document.body];
    expect(carriers.flatMap((element) => printValues(element, 'print-color-adjust', false))).toContain('exact');
  });
});

describe('export layout', () => {
  it.each([
    ['div.bazi-export-surface[data-exporting=true]', true],
    ['div.ziwei-board[data-exporting=true]', true],
    ['div.bazi-export-surface', false],
    ['div.ziwei-board[data-exporting=false]', false],
  ])('%s turns shadows and motion off: %s', (tree, frozen) => {
    document.body.replaceChildren(build([tree, 'span']));
    const inner = $('span');
    const values = (property: string) =>
      RULES.filter((rule) => !rule.context.length && matches(inner, rule)).flatMap((rule) =>
        rule.declarations.filter((d) => d.property === property && d.important).map((d) => d.value),
      );
    expect([values('animation'), values('transition'), values('box-shadow')]).toEqual(
      frozen ? [['none'], ['none'], ['none']] : [[], [], []],
    );
  });
});

describe('custom properties', () => {
  // Set from code as inline styles (the frame and the views); the sheet only reads them.
  // Few and on purpose: WebKitGTK keeps memory for every element made with an
  // inline custom property, so values from a small set come from sheet rules.
  const SET_FROM_CODE = ['--bazi-inspector-width', '--kline-tone', '--report-fill', '--report-color'];

  it('reads only properties that the sheet declares or the code sets', () => {
    const declared = new Set(RULES.flatMap((rule) => rule.declarations.map((d) => d.property)).filter((p) => p.startsWith('--')));
    const read = new Set(
      [...RULES, ...AT_BLOCKS].flatMap((block) => block.declarations.flatMap((d) => [...d.value.matchAll(/var\(\s*(--[\w-]+)/g)].map((m) => m[1]!))),
    );
    expect([...read].filter((name) => !declared.has(name) && !SET_FROM_CODE.includes(name))).toEqual([]);
  });
});

describe('motion', () => {
  const keyframes = new Map<string, Rule[]>();
  for (const rule of RULES) {
    const name = rule.context.map((c) => /^@keyframes\s+([\w-]+)/.exec(c)?.[1]).find(Boolean);
    if (name) keyframes.set(name, [...(keyframes.get(name) ?? []), rule]);
  }

  const NOT_NAMES =
    /^(none|infinite|both|forwards|backwards|normal|reverse|alternate|alternate-reverse|running|paused|linear|ease|ease-in|ease-out|ease-in-out|step-start|step-end|[\d.]+m?s|[\d.]+|var\(.*|cubic-bezier\(.*|steps\(.*)$/;

  it('names only keyframes that the sheet defines', () => {
    const used = RULES.flatMap((rule) => rule.declarations)
      .filter((d) => d.property === 'animation' || d.property === 'animation-name')
      .flatMap((d) => splitTopLevel(d.value, ','))
      .flatMap((one) => splitTopLevel(one, ' '))
      .filter((word) => !NOT_NAMES.test(word));
    expect(used.length).toBeGreaterThan(0);
    expect(used.filter((name) => !keyframes.has(name))).toEqual([]);
  });

  it('animates only opacity and transform in keyframes, but for the documented exceptions', () => {
    const EXCEPTIONS: Record<string, string[]> = { 'ziwei-line-flow': ['stroke-dashoffset'], 'biometric-scan': ['top'] };
    for (const [name, frames] of keyframes) {
      const allowed = ['opacity', 'transform', ...(EXCEPTIONS[name] ?? [])];
      const properties = frames.flatMap((frame) => frame.declarations.map((d) => d.property));
      expect(properties.filter((p) => !allowed.includes(p)), name).toEqual([]);
    }
  });

  it('with reduced motion, ends every animation and transition at once on every element', () => {
    const reduced = RULES.filter((rule) => rule.context.some((c) => /prefers-reduced-motion:\s*reduce/.test(c)));
    const everything = reduced.find((rule) => splitTopLevel(rule.selector, ',').includes('*'));
    expect(splitTopLevel(everything?.selector ?? '', ',').sort()).toEqual(['*', '*::after', '*::before']);
    const set = Object.fromEntries(
      (everything?.declarations ?? []).filter((d) => d.important).map((d) => [d.property, d.value]),
    );
    expect(set).toMatchObject({
      'animation-duration': '.01ms',
      'animation-delay': '0s',
      'animation-iteration-count': '1',
      'transition-duration': '.01ms',
      'transition-delay': '0s',
      'scroll-behavior': 'auto',
    });
  });
});

describe('breakpoints', () => {
  const mediaQueries = [...new Set(RULES.flatMap((rule) => rule.context).filter((c) => c.startsWith('@media')))];

  it('are width queries with max-width at the documented widths only', () => {
    const widths = mediaQueries
      .filter((query) => !/^@media (print|\(prefers-reduced-motion: reduce\))$/.test(query))
      .map((query) => /^@media (?:screen and )?\(max-width: (\d+)px\)$/.exec(query)?.[1] ?? query);
    expect(widths.filter((width) => !['1240', '1180', '1080'].includes(width))).toEqual([]);
  });

  it('float the inspector over the content on screen only, never in print', () => {
    const floating = RULES.filter(
      (rule) => rule.selector.includes('.bazi-inspector') && rule.declarations.some((d) => d.property === 'position' && d.value === 'absolute'),
    );
    expect(floating.length).toBeGreaterThan(0);
    for (const rule of floating) expect(rule.context.some((c) => c.startsWith('@media screen'))).toBe(true);
  });
});

describe('font stacks', () => {
  // language, a face that covers its script, for text and for the serif.
  it.each([
    ['zh-Hans', 'Noto Sans CJK SC', 'Noto Serif CJK SC'],
    ['zh-Hant', 'Noto Sans CJK TC', 'Noto Serif CJK TC'],
    ['en', 'Noto Sans', 'Noto Serif CJK SC'],
    ['es', 'Noto Sans', 'Noto Serif CJK SC'],
    ['ja', 'Noto Sans CJK JP', 'Noto Serif CJK JP'],
    ['ko', 'Noto Sans CJK KR', 'Noto Serif CJK KR'],
    ['th', 'Noto Sans Thai', 'Noto Serif Thai'],
  ])('%s names %s and %s, before a generic family and the emoji face', (language, sans, serif) => {
    document.documentElement.lang = language;
    const declared = (name: string) => {
      const values = RULES.filter((rule) => !rule.context.length && matches(document.documentElement, rule)).flatMap((rule) =>
        rule.declarations.filter((d) => d.property === name).map((d) => d.value),
      );
      return values.at(-1) ?? '';
    };
    // Expands var() once per level, as the cascade would on the root.
    const resolve = (value: string): string[] =>
      splitTopLevel(value, ',').flatMap((face) => {
        const reference = /^var\((--[\w-]+)\)$/.exec(face)?.[1];
        return reference ? resolve(declared(reference)) : [face.replace(/^"|"$/g, '')];
      });
    for (const [token, face, generic] of [
      ['--sans', sans, 'sans-serif'],
      ['--serif', serif, 'serif'],
    ] as const) {
      const stack = resolve(declared(token));
      expect(stack).toContain(face);
      // The colour emoji face comes after the generic family: it draws only what no text face has.
      expect(stack.slice(-2)).toEqual([generic, 'Noto Color Emoji']);
    }
    expect(declared('font-family')).toBe('var(--sans)');
  });
});

describe('one sheet', () => {
  // A sheet imported by a lazy module arrives only with that module, so its
  // rules would be missing from the first paint and from any view that does
  // not load it.
  const SRC = join(import.meta.dirname, '..');
  const files = readdirSync(SRC, { recursive: true, encoding: 'utf8' }).map((file) => relative(SRC, join(SRC, file)).split('\\').join('/'));

  it('is composed by the entry from every sheet once, and only the entry script imports it', () => {
    const sheets = files.filter((file) => file.endsWith('.css'));
    const composed = composedSheetFiles();
    expect(new Set(composed).size).toBe(composed.length);
    expect([...composed, 'styles/app.css'].sort()).toEqual(sheets.sort());
    // The entry holds only its imports (and its comment), so nothing of it can
    // stand before or after them in the built sheet.
    const entry = readFileSync(join(SRC, 'styles/app.css'), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');
    expect(entry.split('\n').filter((line) => line.trim() && !/^@import\s+"[^"]+";$/.test(line))).toEqual([]);
    const importers = files
      .filter((file) => /\.(ts|tsx)$/.test(file) && !/\.test\.tsx?$/.test(file))
      .filter((file) => /^\s*import\s[^;]*?\.css['"]/m.test(readFileSync(join(SRC, file), 'utf8')));
    expect(importers).toEqual(['main.tsx']);
  });

  const screenValues = (element: Element, property: string) =>
    RULES.filter((rule) => !rule.context.length && matches(element, rule)).flatMap((rule) =>
      rule.declarations.filter((d) => d.property === property).map((d) => d.value),
    );

  // element, property, value on screen
  it.each([
    ['blockquote', 'white-space', 'pre-wrap'],
    ['p', 'overflow-wrap', 'anywhere'],
    ['.safe-rich-table-wrap', 'overflow-x', 'auto'],
    ['.safe-rich-table-wrap', 'break-inside', 'avoid'],
  ])('presents rich text: %s has %s %s', (selector, property, value) => {
    document.body.replaceChildren(build(['div.safe-rich-text', ['blockquote'], ['p'], ['div.safe-rich-table-wrap', 'table']]));
    const found = $(`.safe-rich-text ${selector}`);
    // overflow-wrap inherits, so the container may carry it.
    const carriers = property === 'overflow-wrap' ? [found, $('.safe-rich-text')] : [found];
    expect(carriers.flatMap((element) => screenValues(element, property))).toContain(value);
  });
});
