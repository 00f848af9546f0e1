#!/usr/bin/env node
// Prints how long ReportDocument takes to draw a report of about 1 MiB: a bazi
// report of many blocks (prose, element bars, charts, period cards, key
// dates and nested sections), rendered to markup by React, from the JSON text
// the service sends (parse, walk, element tree and serialisation). Median of
// the runs; the ziwei layout of the same size as a second figure.
//
//   node scripts/report-bench.mjs [runs]     (default 15)

import { dirname, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';

process.env.NODE_ENV = 'production';

const FRONTEND = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const RUNS = Math.max(1, Number.parseInt(process.argv[2] ?? '15', 10) || 15);
const WARM_UP = 3;
const TARGET_BYTES = 1024 * 1024;

const PROSE = '日主戊土生于卯月，**官星**透出，*财星*暗藏。A paragraph of reading with `code` and more words to fill the line. ';

function block(index) {
  switch (index % 5) {
    case 0:
      return { type: 'markdown', title: `第 ${index} 节`, description: `## 小结 ${index}\n\n${PROSE.repeat(12)}\n\n- 一\n- 二\n\n| 柱 | 干 |\n| --- | --- |\n| 年 | 乙 |` };
    case 1:
      return { type: 'fiveElements', dayMasterStrength: 60 + (index % 30), fiveElements: Object.fromEntries(['wood', 'fire', 'earth', 'metal', 'water'].map((key, k) => [key, { value: 20 + k * 13, status: 'ok', explanation: PROSE.repeat(2) }])), chart: { title: 'trend', labels: Array.from({ length: 25 }, (_, k) => `${2000 + k}`), data: Array.from({ length: 25 }, (_, k) => (k * 7) % 100) } };
    case 2:
      return { currentDayun: { period: '2024–2033', stemBranch: '壬午', favorability: 71, coreEffect: PROSE.repeat(3) }, nextDayun: { period: '2034–2043', stemBranch: '癸未', briefSummary: PROSE.repeat(3) }, keyYears: Array.from({ length: 10 }, (_, k) => ({ year: 2026 + k, stemBranch: '丙午', significance: 'key', description: PROSE.repeat(2) })), advice: PROSE.repeat(4) };
    case 3:
      return { type: 'godsAnalysis', yongShen: { name: '用神', element: '火', score: 88, explanation: PROSE.repeat(4) }, xiShen: { name: '喜神', element: '木', score: 70, explanation: PROSE.repeat(4) } };
    default:
      return { section: { detail: { deeper: { deepest: { leaf: PROSE.repeat(3), list: [PROSE, PROSE, { note: PROSE }] } } } } };
  }
}

function reportOfSize(bytes, ziwei) {
  const content = ziwei ? { basic: { summary: PROSE, wuxingJu: '水二局', mingGong: '子' }, scores: { overall: 82, career: 75, wealth: 64, love: 70, health: 88, personality: 91 } } : {};
  let index = 0;
  while (JSON.stringify(content).length < bytes) {
    content[`block${index}`] = ziwei ? { overview: PROSE.repeat(6), advice: [PROSE, PROSE], geju: [{ name: '格', level: 'ji', desc: PROSE }], nested: block(index) } : block(index);
    index += 1;
  }
  return JSON.stringify(content);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const server = await createServer({ root: FRONTEND, configFile: false, logLevel: 'error', appType: 'custom', server: { middlewareMode: true, hmr: false, ws: false } });
try {
  const { ReportDocument } = await server.ssrLoadModule('/src/reports/ReportDocument.tsx');
  await server.ssrLoadModule('/src/app/texts.ts');
  const { initI18n } = await server.ssrLoadModule('/src/i18n/setup.ts');
  const i18next = (await import('i18next')).default;
  const { I18nextProvider } = await import('react-i18next');
  const { createElement } = await import('react');
  const { renderToStaticMarkup } = await import('react-dom/server');
  const i18n = initI18n(i18next.createInstance(), 'en');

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

  for (const [name, reportType, ziwei] of [
    ['bazi layout', 'bazi_analysis', false],
    ['ziwei layout', 'ziwei_analysis', true],
  ]) {
    const content = reportOfSize(TARGET_BYTES, ziwei);
    const render = () => renderToStaticMarkup(createElement(I18nextProvider, { i18n }, createElement(ReportDocument, { content, reportType })));
    const markup = render();
    if (!markup.includes('ziwei-report-document')) throw new Error('the report was not drawn');
    const ms = time(render);
    console.log(`ReportDocument, ${name}: ${(content.length / 1024).toFixed(0)} KiB of JSON text → ${(markup.length / 1024).toFixed(0)} KiB of markup`);
    console.log(`  draw to markup: median ${ms.toFixed(1)} ms over ${RUNS} runs`);
  }
} finally {
  await server.close();
}
