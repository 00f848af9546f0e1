#!/usr/bin/env node
// Prints how long the ten-decade input builder takes for one archive chart
// (lunar date, luck, ten decades with every year's pillars), the work the
// peach-blossom and life K-line views do per offered record, against the
// 16 ms of one frame. Median of the runs.
//
//   node scripts/decade-bench.mjs [runs]     (default 50)

import { dirname, resolve } from 'node:path';
import { performance } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';

const FRONTEND = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const RUNS = Math.max(1, Number.parseInt(process.argv[2] ?? '50', 10) || 50);
const WARM_UP = 5;
const FRAME_MS = 16;

const RECORD = {
  id: 'bench',
  serverId: 7,
  isDefault: true,
  name: 'Bench',
  gender: '女',
  bazi: '庚午壬午甲寅己巳',
  pillars: [],
  birthTime: null,
  birthTimezone: 'Asia/Shanghai',
  birthDate: '1990-06-18 10:00',
  birthPlace: '—',
  birthLatitude: null,
  birthLongitude: null,
  isDST: false,
  isSolarTime: false,
  isSouth: false,
  isUnknownTime: false,
  solarTime: null,
  lunarDate: '—',
  category: 'default',
  relation: 'self',
  note: null,
  tags: [],
  status: 'ready',
  updatedAt: '2026-01-01T00:00:00.000Z',
};

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const server = await createServer({ root: FRONTEND, configFile: false, logLevel: 'error', appType: 'custom', server: { middlewareMode: true, hmr: false, ws: false } });
try {
  const { buildTenDecadeInput } = await server.ssrLoadModule('/src/lingji/tenDecade.ts');
  const build = () => buildTenDecadeInput(RECORD, '何时遇见稳定的伴侣？');
  const first = build();
  if (!('input' in first)) throw new Error(`the builder refused the bench chart: ${first.error}`);
  for (let i = 0; i < WARM_UP; i += 1) build();
  const samples = [];
  for (let i = 0; i < RUNS; i += 1) {
    const start = performance.now();
    build();
    samples.push(performance.now() - start);
  }
  const ms = median(samples);
  console.log(`ten-decade builder, one chart: median ${ms.toFixed(2)} ms over ${RUNS} runs (${((ms / FRAME_MS) * 100).toFixed(1)}% of a ${FRAME_MS} ms frame)`);
} finally {
  await server.close();
}
