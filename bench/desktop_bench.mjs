#!/usr/bin/env node
// Prints the shell's figures: start-up to first paint beside a bare WebKitGTK
// window, the median round trip of a synchronous command from the page, and
// the host's resident memory once idle. Figures only; nothing is asserted.
//
//   node bench/desktop_bench.mjs BUILD-DIR [RUNS]
import { readFileSync, existsSync, readdirSync } from 'node:fs';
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
  return { paintEpochMs: performance.timeOrigin + paint };`;

const roundTrip = `
  // The page's clock is coarse (about 1 ms), so time batches of ten calls.
  const perCall = [];
  for (let batch = 0; batch < 100; batch++) {
    const t = performance.now();
    for (let i = 0; i < 10; i++) await window.__ZUVO_HOST__.invoke('runtime_info', {});
    perCall.push((performance.now() - t) / 10);
  }
  perCall.sort((a, b) => a - b);
  return { median: perCall[50], p95: perCall[95] };`;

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

async function startupMs(binary) {
  const r = await runScript(binary, firstPaint);
  await r.done;
  const result = JSON.parse(readFileSync(r.resultPath, 'utf8'));
  r.home.cleanup();
  return result.paintEpochMs - r.started;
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

async function idleMemory() {
  const r = await runScript(app, 'await new Promise((r) => setTimeout(r, 100)); return true;', { ZUVO_TEST_KEEP_OPEN: '1' });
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
const rt = await runScript(app, roundTrip);
await rt.done;
const trip = JSON.parse(readFileSync(rt.resultPath, 'utf8'));
rt.home.cleanup();
const memory = await idleMemory();

const a = median(appTimes);
const b = median(bareTimes);
console.log(`start-up to first paint (median of ${runs}): app ${a.toFixed(0)} ms, bare WebKitGTK window ${b.toFixed(0)} ms, ratio ${(a / b).toFixed(2)}`);
console.log(`synchronous command round trip from the page (1000 calls, batches of 10): median ${trip.median.toFixed(3)} ms, p95 ${trip.p95.toFixed(3)} ms`);
console.log(`resident memory once idle: host process ${(memory.host / 1024).toFixed(1)} MiB (web and network helpers ${(memory.helpers / 1024).toFixed(1)} MiB)`);
