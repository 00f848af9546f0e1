#!/usr/bin/env node
// Prints the shell's figures: start-up to first paint beside a bare WebKitGTK
// window, the median round trip of a synchronous command from the page, and
// the host's resident memory once idle. Figures only; nothing is asserted.
//
// Start-up is measured twice. Cold: every launch gets empty user folders, as
// the first launch after installing. Warm: the GL shader cache is kept across
// launches (one untimed launch of each program fills it), as on every later
// launch; on a machine without a GPU (Xvfb, llvmpipe) compiling the
// compositor's shaders is most of a cold first paint.
//
//   node bench/desktop_bench.mjs BUILD-DIR [RUNS]
import { readFileSync, existsSync, readdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launch, privateHome } from '../tests/e2e/harness.mjs';
import { writeFileSync } from 'node:fs';

const build = resolve(process.argv[2] ?? 'build');
const runs = Number(process.argv[3] ?? 7);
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

const roundTrip = `
  // The page's clock is coarse (about 1 ms), so time batches of a hundred calls.
  const perCall = [];
  for (let batch = 0; batch < 40; batch++) {
    const t = performance.now();
    for (let i = 0; i < 100; i++) await window.__ZUVO_HOST__.invoke('runtime_info', {});
    perCall.push((performance.now() - t) / 100);
  }
  perCall.sort((a, b) => a - b);
  return { median: perCall[20], p95: perCall[38] };`;

// The same loop against the bare window's echo handler: the message and its
// answer are JSON texts as the app's bridge sends them.
const echoTrip = roundTrip.replace(
  "await window.__ZUVO_HOST__.invoke('runtime_info', {})",
  "JSON.parse(await window.webkit.messageHandlers.echo.postMessage(JSON.stringify({ cmd: 'runtime_info', args: {} })))",
);

async function runScript(binary, script, extraEnv = {}) {
  const home = privateHome();
  try {
    const scriptPath = join(home.home, 'hook.js');
    const resultPath = join(home.home, 'result.json');
    writeFileSync(scriptPath, script);
    const started = performance.timeOrigin + performance.now();
    const { child, done } = launch(binary, {
      env: { ...home.env, ZUVO_TEST_SCRIPT: scriptPath, ZUVO_TEST_RESULT: resultPath, ...extraEnv },
    });
    return { started, child, done, resultPath, home };
  } catch (e) {
    home.cleanup();
    throw e;
  }
}

async function startupMs(binary, extraEnv = {}) {
  // A launch that gives no answer (the display busy, a helper process lost) is tried again.
  for (let attempt = 0; ; attempt++) {
    const r = await runScript(binary, firstPaint, extraEnv);
    const { code, stderr } = await r.done;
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
  r.home.cleanup();
  return { host, helpers };
}

const appTimes = [];
const bareTimes = [];
for (let i = 0; i < runs; i++) {
  appTimes.push(await startupMs(app));
  bareTimes.push(await startupMs(bare));
}
const shaderCache = mkdtempSync(join(tmpdir(), 'zuvo-bench-shaders-'));
const warmEnv = { MESA_SHADER_CACHE_DIR: shaderCache };
await startupMs(app, warmEnv);
await startupMs(bare, warmEnv);
const warmApp = [];
const warmBare = [];
for (let i = 0; i < runs; i++) {
  warmApp.push(await startupMs(app, warmEnv));
  warmBare.push(await startupMs(bare, warmEnv));
}
rmSync(shaderCache, { recursive: true, force: true });
async function trip(binary, script) {
  const r = await runScript(binary, script);
  const { stderr } = await r.done;
  if (!existsSync(r.resultPath)) throw new Error(`${binary} gave no round trip: ${stderr}`);
  const answer = JSON.parse(readFileSync(r.resultPath, 'utf8'));
  r.home.cleanup();
  return answer;
}
const appTrip = await trip(app, roundTrip);
const bareTrip = await trip(bare, echoTrip);
const memory = await idleMemory(app);
const bareMemory = await idleMemory(bare);

// Where the app's start-up goes: the host's steps (stderr of the test build) and
// the page's own performance entries, in ms from the process start, median of
// a few warm launches.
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

async function timeline(binary, env) {
  const r = await runScript(binary, timelineScript, { ...env, ZUVO_TEST_TIMELINE: '1' });
  const { stderr } = await r.done;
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
  const cache = mkdtempSync(join(tmpdir(), 'zuvo-bench-shaders-'));
  const env = { MESA_SHADER_CACHE_DIR: cache };
  await startupMs(app, env);
  await startupMs(bare, env);
  for (const [label, binary] of [['the app', app], ['the bare WebKitGTK window', bare]]) {
    const runsOf = [];
    for (let i = 0; i < 5; i++) runsOf.push(await timeline(binary, env));
    const byName = new Map();
    for (const run of runsOf) for (const [name, t] of run) byName.set(name, [...(byName.get(name) ?? []), t]);
    const rows = [...byName].map(([name, ts]) => [name, median(ts), ts.length]).sort((x, y) => x[1] - y[1]);
    console.log(`start-up timeline of ${label}, warm (ms from the process start, median of 5 launches):`);
    for (const [name, t, n] of rows) console.log(`  ${t.toFixed(1).padStart(8)}  ${name}${n < runsOf.length ? ` (in ${n} of ${runsOf.length})` : ''}`);
  }
  rmSync(cache, { recursive: true, force: true });
}

const paints = (xs) => xs.map((x) => x.paint);
const a = median(paints(appTimes));
const b = median(paints(bareTimes));
console.log(`start-up to first paint, cold (median of ${runs}): app ${a.toFixed(0)} ms, bare WebKitGTK window ${b.toFixed(0)} ms, ratio ${(a / b).toFixed(2)}`);
const wa = median(paints(warmApp));
const wb = median(paints(warmBare));
console.log(`start-up to first paint, warm shader cache (median of ${runs}): app ${wa.toFixed(0)} ms, bare WebKitGTK window ${wb.toFixed(0)} ms, ratio ${(wa / wb).toFixed(2)}`);
console.log(
  `app frame drawn by the script (median): cold ${median(appTimes.map((x) => x.frame)).toFixed(0)} ms, warm ${median(warmApp.map((x) => x.frame)).toFixed(0)} ms`,
);
console.log(
  `synchronous command round trip from the page (4000 calls, batches of 100): median ${appTrip.median.toFixed(3)} ms, p95 ${appTrip.p95.toFixed(3)} ms; ` +
    `bare message echo median ${bareTrip.median.toFixed(3)} ms, p95 ${bareTrip.p95.toFixed(3)} ms; ratio ${(appTrip.median / bareTrip.median).toFixed(2)}`,
);
const mib = (kib) => (kib / 1024).toFixed(1);
console.log(
  `resident memory once idle: host process ${mib(memory.host)} MiB (web and network helpers ${mib(memory.helpers)} MiB); ` +
    `bare window ${mib(bareMemory.host)} MiB (helpers ${mib(bareMemory.helpers)} MiB); host ratio ${(memory.host / bareMemory.host).toFixed(2)}`,
);
