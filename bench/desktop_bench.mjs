#!/usr/bin/env node
// Prints the shell's figures: start-up to first paint beside a bare WebKitGTK
// window, the round trip of a synchronous command from the page beside the bare
// window's message echo (on one core and across cores), and the host's resident
// memory once idle. Figures only; nothing is asserted.
//
// Start-up is measured twice. Cold: every launch gets empty user folders, as
// the first launch after installing. Warm: each program keeps its own user
// folders (configuration, data, caches with the GL shader cache) across its
// launches, one untimed launch filling them first, as on every later launch.
//
//   node bench/desktop_bench.mjs BUILD-DIR [RUNS]
import { readFileSync, existsSync, readdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { cpus } from 'node:os';
import { launch, privateHome } from '../tests/e2e/harness.mjs';

const build = resolve(process.argv[2] ?? 'build');
const runs = Number(process.argv[3] ?? 11);
const app = join(build, 'zuvo-desktop-test');
const bare = join(build, 'zuvo-bench-bare-webview');

const firstPaint = `
  const paint = await new Promise((resolve) => {
    const found = () => performance.getEntriesByName('first-contentful-paint')[0];
    if (found()) return resolve(found().startTime);
    try {
      new PerformanceObserver(() => found() && resolve(found().startTime)).observe({ type: 'paint', buffered: true });
    } catch { /* paint timing not offered */ }
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => resolve(found()?.startTime ?? performance.now()), 1000)));
  });
  // The app also reports when its frame (not only the chrome drawn before the script) is on screen.
  let frame = null;
  if (document.getElementById('root')) {
    while (!document.querySelector('.desktop-shell')) await new Promise((r) => setTimeout(r, 5));
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    frame = performance.timeOrigin + performance.now();
  }
  return { paintEpochMs: performance.timeOrigin + paint, frameEpochMs: frame };`;

// The round trip: the app and the bare window run at once, on the same CPUs,
// and take turns in slots of SLOT_MS, each making calls back to back through
// its own slot and idle through the other's; each pair of slots gives one
// ratio (why: docs/development.md, The round trip).
const SLOT_MS = 400;
const PAIRS = 25;
const LAUNCHES = 4;
const roundTrip = (call, startEpochMs, firstSlot) => `
  // Timed on an idle page: the app's frame first finishes loading (its
  // scripts, first requests, entrance animations and paints would otherwise
  // run beside the calls). A fixed wait is not enough on a busy machine, so
  // the turns begin after a whole second with no new request, no running
  // animation and no late timer (a busy main thread).
  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  if (document.getElementById('root')) {
    while (!document.querySelector('.desktop-shell')) await sleep(5);
  }
  let requests = performance.getEntriesByType('resource').length;
  let quietSince = performance.now();
  for (const giveUp = quietSince + 20000; performance.now() - quietSince < 1000 && performance.now() < giveUp; ) {
    const before = performance.now();
    await sleep(50);
    const late = performance.now() - before > 80;
    const now = performance.getEntriesByType('resource').length;
    if (late || now !== requests || document.getAnimations().some((a) => a.playState === 'running')) quietSince = performance.now();
    requests = now;
  }
  // Both pages read the same wall clock. A slot this page reached late is
  // left out (null), with its pair.
  const clock = () => performance.timeOrigin + performance.now();
  const slots = [];
  for (let k = ${firstSlot}; k < ${2 * PAIRS}; k += 2) {
    const begin = ${startEpochMs} + k * ${SLOT_MS};
    const end = begin + ${SLOT_MS} - 5;
    if (clock() > begin + 5) {
      slots.push(null);
      continue;
    }
    while (clock() < begin - 3) await sleep(begin - 3 - clock());
    while (clock() < begin) {}
    let calls = 0;
    const t = performance.now();
    while (clock() < end) {
      for (let i = 0; i < 10; i++) ${call};
      calls += 10;
    }
    slots.push((performance.now() - t) / calls);
  }
  return slots;`;

const appCall = "await window.__ZUVO_HOST__.invoke('runtime_info', {})";
// The bare window's echo handler: the message and its answer are JSON texts
// as the app's bridge sends them.
const echoCall = "JSON.parse(await window.webkit.messageHandlers.echo.postMessage(JSON.stringify({ cmd: 'runtime_info', args: {} })))";

// `kept`: a home the caller keeps across launches (warm); otherwise a fresh one.
// `core`: run the program and all its processes on that one CPU.
async function runScript(binary, script, extraEnv = {}, kept = null, core = null) {
  const home = kept ?? privateHome();
  try {
    const scriptPath = join(home.home, 'hook.js');
    const resultPath = join(home.home, 'result.json');
    writeFileSync(scriptPath, script);
    const started = performance.timeOrigin + performance.now();
    const env = { ...home.env, ZUVO_TEST_SCRIPT: scriptPath, ZUVO_TEST_RESULT: resultPath, ...extraEnv };
    const { child, done } = core === null ? launch(binary, { env }) : launch('taskset', { env, args: ['-c', core, binary] });
    // WebKit's helper processes hold the output pipes until they exit, up to
    // 300 ms after the program: the next launch waits for them, so that no
    // launch is timed beside the last one's teardown.
    const gone = new Promise((resolve) => child.on('close', resolve));
    return { started, child, done, gone, resultPath, home: kept ? { ...home, cleanup: () => {} } : home };
  } catch (e) {
    if (!kept) home.cleanup();
    throw e;
  }
}

async function startupMs(binary, kept = null) {
  // A launch that gives no answer (the display busy, a helper process lost) is tried again.
  for (let attempt = 0; ; attempt++) {
    const r = await runScript(binary, firstPaint, {}, kept);
    const { code, stderr } = await r.done;
    await r.gone;
    const answered = existsSync(r.resultPath);
    const result = answered ? JSON.parse(readFileSync(r.resultPath, 'utf8')) : null;
    r.home.cleanup();
    if (result) return { paint: result.paintEpochMs - r.started, frame: result.frameEpochMs === null ? null : result.frameEpochMs - r.started };
    if (attempt === 2) throw new Error(`${binary} gave no answer (status ${code}): ${stderr}`);
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function rssKiB(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(status.match(/VmRSS:\s+(\d+)/)?.[1] ?? 0);
}

function childrenOf(pid) {
  return readdirSync('/proc')
    .filter((d) => /^\d+$/.test(d))
    .filter((d) => {
      try {
        return readFileSync(`/proc/${d}/stat`, 'utf8').split(') ')[1].split(' ')[1] === String(pid);
      } catch {
        return false;
      }
    })
    .map(Number);
}

async function idleMemory(binary) {
  const r = await runScript(binary, 'await new Promise((r) => setTimeout(r, 100)); return true;', { ZUVO_TEST_KEEP_OPEN: '1' });
  while (!existsSync(r.resultPath)) await new Promise((res) => setTimeout(res, 50));
  await new Promise((res) => setTimeout(res, 3000));
  const host = rssKiB(r.child.pid);
  const helpers = childrenOf(r.child.pid).reduce((sum, pid) => sum + rssKiB(pid), 0);
  r.child.kill('SIGTERM');
  await r.done;
  await r.gone;
  r.home.cleanup();
  return { host, helpers };
}

const appTimes = [];
const bareTimes = [];
for (let i = 0; i < runs; i++) {
  appTimes.push(await startupMs(app));
  bareTimes.push(await startupMs(bare));
}
const appHome = privateHome();
const bareHome = privateHome();
await startupMs(app, appHome);
await startupMs(bare, bareHome);
const warmApp = [];
const warmBare = [];
for (let i = 0; i < runs; i++) {
  warmApp.push(await startupMs(app, appHome));
  warmBare.push(await startupMs(bare, bareHome));
}
// One launch of both programs together, taking turns; `appFirst` says whose
// slot comes first. Answers each program's per-call time in every slot.
async function turns(core, appFirst) {
  // Both load and go quiet well before the first slot, even on one core.
  const startEpochMs = Date.now() + 12000;
  const runs = [
    await runScript(app, roundTrip(appCall, startEpochMs, appFirst ? 0 : 1), {}, null, core),
    await runScript(bare, roundTrip(echoCall, startEpochMs, appFirst ? 1 : 0), {}, null, core),
  ];
  const slots = [];
  for (const [r, binary] of [[runs[0], app], [runs[1], bare]]) {
    const { stderr } = await r.done;
    await r.gone;
    const answer = existsSync(r.resultPath) ? JSON.parse(readFileSync(r.resultPath, 'utf8')) : null;
    r.home.cleanup();
    if (!Array.isArray(answer)) throw new Error(`${binary} gave no round trip: ${stderr}`);
    slots.push(answer);
  }
  return { app: slots[0], bare: slots[1] };
}

// LAUNCHES launches, the app taking the first slot in every other one; each
// program's figure is the median of its slots; the ratio is the median of the
// pairs' ratios. Across cores the round trip also follows how soon the cores
// its processes land on wake up; on one core (both programs and all their
// processes, taskset) it is closer to the work each call costs.
async function trips(core) {
  const launches = [];
  for (let i = 0; i < LAUNCHES; i++) launches.push(await turns(core, i % 2 === 0));
  const ratios = [];
  for (const { app: a, bare: b } of launches) {
    for (let j = 0; j < PAIRS; j++) if (a[j] !== null && b[j] !== null) ratios.push(a[j] / b[j]);
  }
  if (ratios.length === 0) throw new Error('no pair of slots was timed by both programs');
  const timed = (slots) => slots.filter((x) => x !== null);
  const all = (key) => timed(launches.flatMap((l) => l[key]));
  const quantile = (xs, q) => [...xs].sort((x, y) => x - y)[Math.floor(q * (xs.length - 1))];
  return {
    app: median(all('app')),
    bare: median(all('bare')),
    ratio: median(ratios),
    quartiles: [quantile(ratios, 0.25), quantile(ratios, 0.75)],
    pairs: ratios.length,
    // A launch whose slots were all missed shows NaN.
    each: launches.map((l) => [l.app, l.bare].map((slots) => median(timed(slots)) ?? NaN)),
  };
}

// The last CPU this process may run on (a container may not offer them all).
const allowed = readFileSync('/proc/self/status', 'utf8').match(/Cpus_allowed_list:\s*([\d,-]+)/)?.[1];
const oneCore = allowed ? allowed.split(/[,-]/).at(-1) : String(cpus().length - 1);
const tripsOnOneCore = await trips(oneCore);
const tripsAcrossCores = await trips(null);
const memory = await idleMemory(app);
const bareMemory = await idleMemory(bare);

// Where the app's start-up goes: the host's steps (stderr of the test build) and
// the page's own performance entries, in ms from the process start, median of
// a few cold and a few warm launches.
const timelineScript = `${firstPaint.replace(/return \{ paintEpochMs[^\n]*$/, '')}
  const at = (t) => performance.timeOrigin + t;
  const entries = [];
  const nav = performance.getEntriesByType('navigation')[0];
  if (nav) {
    for (const key of ['fetchStart', 'responseStart', 'responseEnd', 'domInteractive', 'domContentLoadedEventEnd', 'loadEventEnd']) {
      if (nav[key]) entries.push(['page ' + key, at(nav[key])]);
    }
  }
  for (const r of performance.getEntriesByType('resource')) {
    entries.push(['page fetch ' + r.name, at(r.startTime)], ['page got ' + r.name, at(r.responseEnd)]);
  }
  for (const p of performance.getEntriesByType('paint')) entries.push(['page ' + p.name, at(p.startTime)]);
  entries.push(['page timeOrigin', performance.timeOrigin]);
  if (frame !== null) entries.push(['page frame drawn by the script', frame]);
  return entries;`;

// Page addresses without the origin and the build's content hash.
const shortName = (name) => name.replace(/[a-z-]+:\/\/[^/]+/, '').replace(/-[A-Za-z0-9_-]{8}\./, '.');

async function timeline(binary, kept) {
  const r = await runScript(binary, timelineScript, { ZUVO_TEST_TIMELINE: '1' }, kept);
  const { stderr } = await r.done;
  await r.gone;
  const answer = existsSync(r.resultPath) ? JSON.parse(readFileSync(r.resultPath, 'utf8')) : null;
  if (!Array.isArray(answer)) throw new Error(`${binary} gave no timeline: ${JSON.stringify(answer)} ${stderr}`);
  const page = answer;
  r.home.cleanup();
  const steps = [];
  const seen = new Map();
  for (const line of stderr.split('\n')) {
    const m = line.match(/^startup-step (.+) (\d+\.\d+)$/);
    if (!m) continue;
    // Requests of the page after the first paint are not start-up.
    const name = shortName('host ' + m[1]);
    if (!seen.has(name)) seen.set(name, Number(m[2]) - r.started);
  }
  for (const [name, t] of seen) steps.push([name, t]);
  for (const [name, t] of page) steps.push([shortName(name), t - r.started]);
  return steps;
}

if (process.env.ZUVO_BENCH_TIMELINE !== '0') {
  for (const warm of [false, true]) {
    for (const [label, binary, home] of [['the app', app, appHome], ['the bare WebKitGTK window', bare, bareHome]]) {
      const runsOf = [];
      for (let i = 0; i < 5; i++) runsOf.push(await timeline(binary, warm ? home : null));
      const byName = new Map();
      for (const run of runsOf) for (const [name, t] of run) byName.set(name, [...(byName.get(name) ?? []), t]);
      const rows = [...byName].map(([name, ts]) => [name, median(ts), ts.length]).sort((x, y) => x[1] - y[1]);
      console.log(`start-up timeline of ${label}, ${warm ? 'warm' : 'cold'} (ms from the process start, median of 5 launches):`);
      for (const [name, t, n] of rows) console.log(`  ${t.toFixed(1).padStart(8)}  ${name}${n < runsOf.length ? ` (in ${n} of ${runsOf.length})` : ''}`);
    }
  }
}
appHome.cleanup();
bareHome.cleanup();

const paints = (xs) => xs.map((x) => x.paint);
const a = median(paints(appTimes));
const b = median(paints(bareTimes));
console.log(`start-up to first paint, cold (median of ${runs}): app ${a.toFixed(0)} ms, bare WebKitGTK window ${b.toFixed(0)} ms, ratio ${(a / b).toFixed(2)}`);
const wa = median(paints(warmApp));
const wb = median(paints(warmBare));
console.log(`start-up to first paint, warm (median of ${runs}): app ${wa.toFixed(0)} ms, bare WebKitGTK window ${wb.toFixed(0)} ms, ratio ${(wa / wb).toFixed(2)}`);
console.log(
  `app frame drawn by the script (median): cold ${median(appTimes.map((x) => x.frame)).toFixed(0)} ms, warm ${median(warmApp.map((x) => x.frame)).toFixed(0)} ms`,
);
const tripLine = (where, t) =>
  `synchronous command round trip from the page, ${where} (app and bare window taking turns in ${SLOT_MS} ms slots, ` +
  `${LAUNCHES} launches of ${PAIRS} pairs of slots): median ${t.app.toFixed(3)} ms; bare message echo median ${t.bare.toFixed(3)} ms; ` +
  `ratio ${t.ratio.toFixed(2)} (median of ${t.pairs} pairs' ratios, quartiles ${t.quartiles.map((x) => x.toFixed(2)).join('–')})\n` +
  `  each launch (ms, app/bare): ${t.each.map(([a, b]) => `${a.toFixed(2)}/${b.toFixed(2)}`).join(' ')}`;
console.log(tripLine(`on one core (CPU ${oneCore})`, tripsOnOneCore));
console.log(tripLine('across cores', tripsAcrossCores));
const mib = (kib) => (kib / 1024).toFixed(1);
console.log(
  `resident memory once idle: host process ${mib(memory.host)} MiB (web and network helpers ${mib(memory.helpers)} MiB); ` +
    `bare window ${mib(bareMemory.host)} MiB (helpers ${mib(bareMemory.helpers)} MiB); host ratio ${(memory.host / bareMemory.host).toFixed(2)}`,
);
