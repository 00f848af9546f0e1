// Times the luck navigator's computations for one selection and prints the
// median beside one 16 ms frame. Figures only; nothing is asserted.
// Run from frontend/: node scripts/bazi-bench.mjs [runs]
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';
import { runnerImport } from 'vite';

const root = fileURLToPath(new URL('..', import.meta.url));
const FRAME_MS = 16;
const runs = Math.max(10, Number(process.argv[2]) || 300);
const WARM_UP = 20;

async function load(path) {
  const { module } = await runnerImport(`${root}${path}`, { root, configFile: false, logLevel: 'silent' });
  return module;
}

const engine = await load('src/bazi/engine/index.ts');
const fortune = await load('src/bazi/engine/fortune.ts');

const births = [
  ['1893-12-26T08:00', 'Asia/Shanghai', 'male'],
  ['1955-02-24T19:15', 'America/Los_Angeles', 'male'],
  ['1990-06-15T13:30', 'Asia/Shanghai', 'female'],
  ['2013-07-22T16:24', 'Europe/London', 'male'],
];

const charts = births.map(([wallClock, zone, gender]) => {
  const record = engine.toChartRecord({
    bazi: '',
    birthLatitude: null,
    birthLocation: '',
    birthLongitude: null,
    birthTime: engine.zonedWallClockToInstant(wallClock, zone),
    birthTimezone: zone,
    category: '',
    gender,
    id: wallClock,
    isDefault: false,
    isDST: false,
    isSolarTime: false,
    isSouth: false,
    isUnknownTime: false,
    name: wallClock,
    note: null,
    serverId: null,
    solarTime: null,
    tags: [],
    updatedAt: null,
  });
  return engine.applyChartSettings(record, { forceSouthHemisphere: false, lateZiSect: false });
});

const now = new Date(2024, 5, 15, 10, 30);

// What the navigator computes when a chart is shown: the model, today's
// indexes, and the year, month, day and hour lists of that selection.
function selection(shown) {
  const model = fortune.buildFortuneModel(shown, 2024, { isMangPai: false, lateZiSect: false });
  if (!model) throw new Error(`no model for ${shown.id}`);
  const today = fortune.currentFortuneIndices(model, now);
  const years = fortune.fortuneYears(model, model.decades[today.decade]);
  const months = fortune.fortuneMonths(model.dayStem, years[today.year]?.year ?? 2024);
  const days = fortune.fortuneDays(model.dayStem, months[today.month]);
  fortune.fortuneHours(model.dayStem, days[today.day]);
  return days.length;
}

function modelOnly(shown) {
  return fortune.buildFortuneModel(shown, 2024, {})?.decades.length ?? 0;
}

// Choosing another month: its month and day lists.
function monthAndDays(shown, index) {
  const months = fortune.fortuneMonths('甲', 1990 + (index % 40));
  return fortune.fortuneDays('甲', months[index % 12]).length;
}

function median(samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function measure(name, work) {
  let sink = 0;
  for (let i = 0; i < WARM_UP; i += 1) sink += work(charts[i % charts.length], i);
  const samples = [];
  for (let i = 0; i < runs; i += 1) {
    const start = performance.now();
    sink += work(charts[i % charts.length], i);
    samples.push(performance.now() - start);
  }
  const sorted = [...samples].sort((a, b) => a - b);
  const p95 = sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.95))];
  const m = median(samples);
  console.log(
    `${name.padEnd(46)} median ${m.toFixed(3).padStart(7)} ms   p95 ${p95.toFixed(3).padStart(7)} ms   ` +
      `${((m / FRAME_MS) * 100).toFixed(1).padStart(5)}% of a ${FRAME_MS} ms frame`,
  );
  return sink;
}

console.log(`bazi luck computations, ${runs} runs each after ${WARM_UP} warm-up runs, ${births.length} charts in turn (node ${process.version})`);
measure('buildFortuneModel', modelOnly);
measure('one selection (model, today, years … hours)', selection);
measure('another month of another year (months, days)', monthAndDays);
