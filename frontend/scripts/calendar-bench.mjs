// Times the date finder's longest search (367 days, the whole allowed span)
// and one keystroke of the China region search over the shipped tree, and
// prints the medians beside one 16 ms frame. Figures only; nothing is asserted.
// Run from frontend/: node scripts/calendar-bench.mjs [runs]
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';
import { runnerImport } from 'vite';
import { buildChinaRegionData } from './chinaRegions.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const FRAME_MS = 16;
const runs = Math.max(5, Number(process.argv[2]) || 30);
const WARM_UP = 3;

async function load(path) {
  const { module } = await runnerImport(`${root}${path}`, { root, configFile: false, logLevel: 'silent' });
  return module;
}

function median(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function time(task) {
  for (let i = 0; i < WARM_UP; i += 1) task();
  const samples = [];
  for (let i = 0; i < runs; i += 1) {
    const start = performance.now();
    task();
    samples.push(performance.now() - start);
  }
  return median(samples);
}

const planner = await load('src/calendar/planner.ts');
const regions = await load('src/calendar/regions.ts');
const today = new Date(2026, 1, 17, 12);

let found = 0;
const searchMs = time(() => {
  found = planner.findAlmanacDates('嫁娶', '2026-01-01', '2027-01-02', 0, false, today).length;
});
console.log(`Date finder, 367 days for 嫁娶: median ${searchMs.toFixed(2)} ms over ${runs} runs (${found} dates; a frame is ${FRAME_MS} ms)`);

const { tree, names } = buildChinaRegionData();
for (const [query, language] of [
  ['南山', 'zh-Hans'],
  ['新区', 'zh-Hans'],
  ['南山', 'zh-Hant'],
]) {
  let hits = 0;
  const keystrokeMs = time(() => {
    hits = regions.searchChinaRegions(tree, query, language, language === 'zh-Hant' ? names : null).length;
  });
  console.log(`China region search "${query}" (${language}): median ${keystrokeMs.toFixed(2)} ms per keystroke over ${runs} runs (${hits} hits)`);
}
