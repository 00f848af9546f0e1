// Times one qimen cast by the zhirun method (the heavier ju method: six years
// of solar terms) and one by chaibu, with the palace analysis, and prints the
// medians beside one 16 ms frame. Figures only; nothing is asserted.
// Run from frontend/: node scripts/qimen-bench.mjs [runs]
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';
import { runnerImport } from 'vite';

const root = fileURLToPath(new URL('..', import.meta.url));
const FRAME_MS = 16;
const runs = Math.max(10, Number(process.argv[2]) || 200);
const WARM_UP = 10;

const { module: engine } = await runnerImport(`${root}src/divination/qimen/qimenEngine.ts`, { root, configFile: false, logLevel: 'silent' });

function median(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Different moments so no run repeats the one before it.
const moments = Array.from({ length: 24 }, (_, i) => new Date(1950 + i * 5, i % 12, 1 + i, (i * 7) % 24, 15));

for (const method of ['zhirun', 'chaibu']) {
  const cast = (i) => engine.calculateQimen({ date: moments[i % moments.length], lateZiSect: 1, dingJuMethod: method, purpose: '事业' });
  for (let i = 0; i < WARM_UP; i += 1) cast(i);
  const samples = [];
  let bytes = 0;
  for (let i = 0; i < runs; i += 1) {
    const start = performance.now();
    const chart = cast(i);
    samples.push(performance.now() - start);
    bytes = Math.max(bytes, JSON.stringify(chart).length);
  }
  console.log(`Qimen cast (${method}) with palace analysis: median ${median(samples).toFixed(2)} ms over ${runs} runs (largest chart ${bytes} characters; a frame is ${FRAME_MS} ms)`);
}
