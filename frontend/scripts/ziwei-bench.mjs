// Times one ziwei chart computation (the astrolabe, its horoscope for an
// analysis date and the projection into the chart model) and one set of
// relationship lines, and prints the medians beside one 16 ms frame.
// Figures only; nothing is asserted.
// Run from frontend/: node scripts/ziwei-bench.mjs [runs]
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';
import { runnerImport } from 'vite';

const root = fileURLToPath(new URL('..', import.meta.url));
const FRAME_MS = 16;
const runs = Math.max(10, Number(process.argv[2]) || 200);
const WARM_UP = 10;

const { module: model } = await runnerImport(`${root}src/ziwei/ziweiChart.ts`, { root, configFile: false, logLevel: 'silent' });

function median(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Different births and day divides so no run repeats the one before it.
const pad = (n) => String(n).padStart(2, '0');
const births = Array.from({ length: 24 }, (_, i) => `${1950 + i * 3}-${pad(1 + (i % 12))}-${pad(1 + i)} ${pad((i * 7) % 24)}:15`);
const analysis = model.parseAnalysisDate('2026-02-15');

const chartAt = (i) => model.buildZiweiChart(analysis, births[i % births.length], i % 2 ? 'current' : 'forward', i % 3 ? '男' : '女');
for (let i = 0; i < WARM_UP; i += 1) chartAt(i);
const samples = [];
const charts = [];
for (let i = 0; i < runs; i += 1) {
  const start = performance.now();
  const chart = chartAt(i);
  samples.push(performance.now() - start);
  if (charts.length < births.length) charts.push(chart);
}
console.log(`Ziwei chart with its horoscope: median ${median(samples).toFixed(2)} ms over ${runs} runs (a frame is ${FRAME_MS} ms)`);

const lineSamples = [];
for (let i = 0; i < runs; i += 1) {
  const chart = charts[i % charts.length];
  const branch = chart.palaces[i % 12].earthlyBranch;
  const start = performance.now();
  for (const mode of ['sanhe', 'flyStar', 'sihua']) model.relationshipLines(chart.horoscope.yearly.heavenlyStem, chart, mode, branch);
  lineSamples.push(performance.now() - start);
}
console.log(`Ziwei relationship lines, three modes: median ${median(lineSamples).toFixed(3)} ms over ${runs} runs`);
