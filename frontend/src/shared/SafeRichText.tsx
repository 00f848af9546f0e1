// Reports, dictionary entries and readings arrive as plain text with a small
// markdown-like markup. All of it becomes a React text node: there are
// no links, no images and no raw markup, so a "<script>" in the content is
// shown as the characters it is.
import { useMemo, type ReactNode } from 'react';

/** Longer content is cut here so one huge text cannot stall the page. */
export const RICH_TEXT_MAX_CHARS = 200_000;

export type RichTextAlignment = 'left' | 'center' | 'right';

export type RichTextBlock =
  | { kind: 'heading'; level: 1 | 2 | 3 | 4 | 5 | 6; text: string }
  | { kind: 'rule' }
  | { kind: 'blockquote'; text: string }
  | { kind: 'unordered-list'; items: string[] }
  | { kind: 'ordered-list'; items: string[] }
  | { kind: 'table'; headers: string[]; alignments: RichTextAlignment[]; rows: string[][] }
  | { kind: 'paragraph'; text: string };

export type RichTextSpan = { kind: 'text' | 'strong' | 'code' | 'emphasis'; text: string };

const HEADING = /^(#{1,6})\s+(.*)$/;
const ORDERED_ITEM = /^\s*\d+[.)]\s+(.*)$/;
const UNORDERED_ITEM = /^\s*[-*•]\s+(.*)$/;
const QUOTE = /^\s*>\s?(.*)$/;
const RULE = /^\s*(?:-{3,}|\*{3,}|_{3,})\s*$/;
const ALIGNMENT_CELL = /^:?-{3,}:?$/;
const BLANK = /^\s*$/;
// Strong is listed before emphasis so that "**x**" is not read as two emphases.
const INLINE = /\*\*([^*\n]+)\*\*|`([^`\n]+)`|\*([^*\n]+)\*/g;

// The cells of any line holding a "|", one outer bar removed at each end.
function rowCells(line: string): string[] | null {
  const trimmed = line.trim();
  if (!trimmed.includes('|')) return null;
  let inner = trimmed;
  if (inner.startsWith('|')) inner = inner.slice(1);
  if (inner.endsWith('|')) inner = inner.slice(0, -1);
  return inner.split('|').map((cell) => cell.trim());
}

/** A row that can start a table: at least two cells. */
function tableCells(line: string): string[] | null {
  const cells = rowCells(line);
  return cells && cells.length >= 2 ? cells : null;
}

function alignmentOf(cell: string): RichTextAlignment {
  if (cell.startsWith(':') && cell.endsWith(':')) return 'center';
  return cell.endsWith(':') ? 'right' : 'left';
}

function alignmentCells(line: string | undefined): RichTextAlignment[] | null {
  if (line === undefined) return null;
  const cells = tableCells(line);
  if (!cells || !cells.every((cell) => ALIGNMENT_CELL.test(cell))) return null;
  return cells.map(alignmentOf);
}

function startsOtherBlock(line: string): boolean {
  return HEADING.test(line) || ORDERED_ITEM.test(line) || UNORDERED_ITEM.test(line) || QUOTE.test(line) || RULE.test(line);
}

/** The blocks of a text, in order, after the length cap. One pass, no recursion. */
export function parseRichTextBlocks(content: string): RichTextBlock[] {
  const lines = content.slice(0, RICH_TEXT_MAX_CHARS).replace(/\r\n/g, '\n').replace(/\r/g, '\n').split('\n');
  const blocks: RichTextBlock[] = [];
  let index = 0;
  while (index < lines.length) {
    const line = lines[index] ?? '';
    if (BLANK.test(line)) {
      index += 1;
      continue;
    }

    const headers = tableCells(line);
    const alignments = headers ? alignmentCells(lines[index + 1]) : null;
    if (headers && alignments && alignments.length === headers.length) {
      const rows: string[][] = [];
      index += 2;
      // Body rows are padded or cut to the header, so a short "| a |" still belongs.
      for (let cells = rowCells(lines[index] ?? ''); index < lines.length && cells; cells = rowCells(lines[index] ?? '')) {
        rows.push(headers.map((_, column) => cells?.[column] ?? ''));
        index += 1;
      }
      blocks.push({ kind: 'table', headers, alignments, rows });
      continue;
    }

    const heading = HEADING.exec(line);
    if (heading) {
      const level = (heading[1] ?? '#').length as 1 | 2 | 3 | 4 | 5 | 6;
      blocks.push({ kind: 'heading', level, text: (heading[2] ?? '').trim() });
      index += 1;
      continue;
    }

    if (RULE.test(line)) {
      blocks.push({ kind: 'rule' });
      index += 1;
      continue;
    }

    if (QUOTE.test(line)) {
      const quoted: string[] = [];
      for (let match = QUOTE.exec(line); match; match = QUOTE.exec(lines[index] ?? '')) {
        quoted.push(match[1] ?? '');
        index += 1;
        if (index >= lines.length) break;
      }
      blocks.push({ kind: 'blockquote', text: quoted.join('\n') });
      continue;
    }

    const listPattern = UNORDERED_ITEM.test(line) ? UNORDERED_ITEM : ORDERED_ITEM.test(line) ? ORDERED_ITEM : null;
    if (listPattern) {
      const items: string[] = [];
      for (let match = listPattern.exec(line); match; match = listPattern.exec(lines[index] ?? '')) {
        items.push((match[1] ?? '').trim());
        index += 1;
        if (index >= lines.length) break;
      }
      blocks.push({ kind: listPattern === UNORDERED_ITEM ? 'unordered-list' : 'ordered-list', items });
      continue;
    }

    const paragraph = [line.trim()];
    index += 1;
    while (index < lines.length) {
      const next = lines[index] ?? '';
      if (BLANK.test(next) || startsOtherBlock(next)) break;
      paragraph.push(next.trim());
      index += 1;
    }
    blocks.push({ kind: 'paragraph', text: paragraph.join('\n') });
  }
  return blocks;
}

/** Plain text with strong, code and emphasis marks; marks do not nest. */
export function parseInlineSpans(text: string): RichTextSpan[] {
  const spans: RichTextSpan[] = [];
  let last = 0;
  for (const match of text.matchAll(INLINE)) {
    const start = match.index;
    if (start > last) spans.push({ kind: 'text', text: text.slice(last, start) });
    if (match[1] !== undefined) spans.push({ kind: 'strong', text: match[1] });
    else if (match[2] !== undefined) spans.push({ kind: 'code', text: match[2] });
    else spans.push({ kind: 'emphasis', text: match[3] ?? '' });
    last = start + match[0].length;
  }
  if (last < text.length) spans.push({ kind: 'text', text: text.slice(last) });
  return spans;
}

function Inline({ text }: { text: string }): ReactNode {
  return parseInlineSpans(text).map((span, index) => {
    switch (span.kind) {
      case 'strong':
        return <strong key={index}>{span.text}</strong>;
      case 'code':
        return <code key={index}>{span.text}</code>;
      case 'emphasis':
        return <em key={index}>{span.text}</em>;
      default:
        return span.text;
    }
  });
}

const HEADING_TAGS = { 1: 'h2', 2: 'h3', 3: 'h4', 4: 'h5', 5: 'h6', 6: 'h6' } as const;

function Block({ block }: { block: RichTextBlock }): ReactNode {
  switch (block.kind) {
    case 'heading': {
      const Tag = HEADING_TAGS[block.level];
      return (
        <Tag>
          <Inline text={block.text} />
        </Tag>
      );
    }
    case 'rule':
      return <hr />;
    case 'blockquote':
      return (
        <blockquote>
          <Inline text={block.text} />
        </blockquote>
      );
    case 'unordered-list':
    case 'ordered-list': {
      const items = block.items.map((item, index) => (
        <li key={index}>
          <Inline text={item} />
        </li>
      ));
      return block.kind === 'ordered-list' ? <ol>{items}</ol> : <ul>{items}</ul>;
    }
    case 'table':
      return (
        <div className="safe-rich-table-wrap">
          <table>
            <thead>
              <tr>
                {block.headers.map((header, column) => (
                  <th key={column} scope="col" className={`align-${block.alignments[column] ?? 'left'}`}>
                    <Inline text={header} />
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {block.rows.map((row, rowIndex) => (
                <tr key={rowIndex}>
                  {row.map((cell, column) => (
                    <td key={column} className={`align-${block.alignments[column] ?? 'left'}`}>
                      <Inline text={cell} />
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      );
    case 'paragraph':
      return (
        <p>
          <Inline text={block.text} />
        </p>
      );
  }
}

export interface SafeRichTextProps {
  content: string;
  className?: string;
}

export function SafeRichText({ content, className = '' }: SafeRichTextProps) {
  const blocks = useMemo(() => parseRichTextBlocks(content), [content]);
  return (
    <div className={`safe-rich-text ${className}`.trim()}>
      {blocks.map((block, index) => (
        <Block key={index} block={block} />
      ))}
    </div>
  );
}
