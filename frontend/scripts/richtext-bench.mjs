#!/usr/bin/env node
// Prints how long SafeRichText takes on its largest input: a text at the
// 200,000-character cap made of every block kind and inline mark, rendered to
// markup by React (parse, element tree and serialisation). Median of the runs.
//
//   node scripts/richtext-bench.mjs [runs]     (default 31)

import { dirname, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';

// The page ships React's production build; measure that one.
process.env.NODE_ENV = 'production';

const FRONTEND = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const RUNS = Math.max(1, Number.parseInt(process.argv[2] ?? '31', 10) || 31);
const WARM_UP = 5;

// One section of every block kind with inline marks; repeated past the cap.
const SECTION = [
  '## 日主 **戊土** 的 *格局* 与 `用神`',
  '',
  'A paragraph with **strong**, *emphasis* and `code`, then a <script>alert(1)</script> that stays text.',
  'Its second line joins the same paragraph.',
  '',
  '| 柱 | 天干 | 地支 |',
  '| :--- | :---: | ---: |',
  '| 年 | **乙** | 亥 |',
  '| 月 | 己 | *卯* |',
  '',
  '> A quote line',
  '> and another',
  '',
  '- first item with **mark**',
  '- second item',
  '1. ordered one',
  '2) ordered two',
  '',
  '---',
  '',
].join('\n');

function largestInput(limit) {
  let text = '';
  while (text.length < limit) text += SECTION;
  return text;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const server = await createServer({
  root: FRONTEND,
  configFile: false,
  logLevel: 'error',
  appType: 'custom',
  server: { middlewareMode: true, hmr: false, ws: false },
});
try {
  const { SafeRichText, RICH_TEXT_MAX_CHARS, parseRichTextBlocks } = await server.ssrLoadModule('/src/shared/SafeRichText.tsx');
  const { createElement } = await import('react');
  const { renderToStaticMarkup } = await import('react-dom/server');

  // A little over the cap, so the cut itself is part of the work.
  const content = largestInput(RICH_TEXT_MAX_CHARS + 1000);
  const render = () => renderToStaticMarkup(createElement(SafeRichText, { content }));
  const blocks = parseRichTextBlocks(content).length;
  if (render().includes('<script')) throw new Error('a script element reached the markup');

  const time = (task) => {
    for (let i = 0; i < WARM_UP; i += 1) task();
    const samples = [];
    for (let i = 0; i < RUNS; i += 1) {
      const start = performance.now();
      task();
      samples.push(performance.now() - start);
    }
    return median(samples);
  };

  const renderMs = time(render);
  const parseMs = time(() => parseRichTextBlocks(content));
  console.log(`SafeRichText, largest input (${content.length} characters, cut to ${RICH_TEXT_MAX_CHARS}; ${blocks} blocks):`);
  console.log(`  render to markup: median ${renderMs.toFixed(2)} ms over ${RUNS} runs`);
  console.log(`  parse only:       median ${parseMs.toFixed(2)} ms over ${RUNS} runs`);
} finally {
  await server.close();
}
