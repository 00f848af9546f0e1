#!/usr/bin/env node
// Navigation soak: drives the real window of the test build round after round
// through the rail's workspaces, every divination tool and every view of the
// tool hub, and prints the resident memory of the WebKit web process along the
// way (start, 5, 15 and 30 minutes, and a line every minute for the curve).
// Figures only; nothing is asserted. Needs a display (scripts/soak.sh gives one).
//
//   node bench/navigation_soak.mjs BUILD-DIR [MINUTES] [IDLE-MINUTES]
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { emailSignIn, launch, privateHome, serveJson } from '../tests/e2e/harness.mjs';

const build = resolve(process.argv[2] ?? 'build');
const minutes = Number(process.argv[3] ?? process.env.SOAK_MINUTES ?? 30);
const idleMinutes = Number(process.argv[4] ?? process.env.SOAK_IDLE_MINUTES ?? 0);
const app = join(build, 'zuvo-desktop-test');
const CHECKPOINTS = [0, 5, 15, 30, 60, 120].filter((m) => m <= minutes);
// SOAK_RAIL narrows a round to some workspaces (comma-separated), to find which one keeps memory.
// SOAK_SIGNED_IN=1 signs in by e-mail first against a loopback service on the
// test build's API port (ZUVO_TEST_API_ORIGIN) that knows the account and one
// chart and answers nothing else; run it inside scripts/with-keyring.sh.
const signedIn = process.env.SOAK_SIGNED_IN === '1';
const rail = (process.env.SOAK_RAIL ?? 'divination,calendar,lingji,reports,academy,messages,settings,workspace').split(',');
// SOAK_TOOLS narrows the divination tools visited (comma-separated, may be empty).
const tools = process.env.SOAK_TOOLS === undefined ? null : process.env.SOAK_TOOLS.split(',').filter(Boolean);
// SOAK_TRACE=1 also counts the elements the rounds make and checks that every
// view the page removes is collected (a JavaScript reference to one would keep
// its whole subtree); off by default, as the counting makes objects of its own.
const trace = process.env.SOAK_TRACE === '1';
// SOAK_REPLAY=1 runs two ordinary rounds, keeping the markup of each view they
// remove, then until the deadline inserts and removes copies of that markup
// without React: what the page's own code does apart, the same elements made
// and dropped.
const replay = process.env.SOAK_REPLAY === '1';

// The page's side: one round visits every workspace of the rail, each divination
// tool and each tool of the hub that opens a view here, then returns to the
// frame. Runs until the deadline, then answers the number of rounds.
const pageScript = (deadline, rail, tools, trace, replay) => `
  const $ = (selector) => document.querySelector(selector);
  const pause = (ms) => new Promise((r) => setTimeout(r, ms));
  const waitFor = async (test, what, ms = 20000) => {
    const end = Date.now() + ms;
    while (!test()) {
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await pause(25);
    }
  };
  const go = async (id) => {
    $('.rail-button[data-nav=' + id + ']').click();
    await waitFor(() => $('.rail-button[data-nav=' + id + '][aria-current=page]'), id);
    await pause(250);
  };
  const escape = () => document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
  await waitFor(() => $('.rail-button[data-nav=divination]'), 'the frame');
  const TRACE = ${trace}, REPLAY = ${replay};
  const traced = { made: 0, removed: 0, collected: 0 };
  const kept = new Map(); // the markup REPLAY inserts again, one of each removed view
  const collected = TRACE ? new FinalizationRegistry(() => (traced.collected += 1)) : null;
  if (TRACE || REPLAY) {
    new MutationObserver((records) => {
      for (const record of records) {
        if (TRACE) for (const node of record.addedNodes) if (node.nodeType === 1) traced.made += 1 + node.querySelectorAll('*').length;
        for (const node of record.removedNodes) {
          if (node.nodeType !== 1 || node.isConnected) continue;
          const size = node.querySelectorAll('*').length + 1;
          if (size < 6) continue;
          if (TRACE) (traced.removed += 1), collected.register(node, null);
          const key = (node.getAttribute('class') ?? node.tagName) + ':' + size;
          if (REPLAY && !kept.has(key)) kept.set(key, { html: node.outerHTML, parent: record.target, size });
        }
      }
    }).observe(document.body, { childList: true, subtree: true });
  }
  ${signedIn ? emailSignIn : ''}
  const RAIL = ${JSON.stringify(rail)};
  let rounds = 0;
  const visits = {};
  while (Date.now() < ${deadline}) {
    for (const id of RAIL) {
      await go(id);
      visits[id] = (visits[id] ?? 0) + 1;
      if (id === 'divination') {
        await waitFor(() => $('.divination-ribbon-tool'), 'the ribbon');
        const tools = ${JSON.stringify(tools)} ?? [...document.querySelectorAll('.divination-ribbon-tool')].map((button) => button.dataset.tool);
        for (const tool of tools) {
          $('.divination-ribbon-tool[data-tool=' + tool + ']').click();
          await waitFor(() => $('.divination-workspace[data-tool=' + tool + '] .divination-tool-area > :not(.workshop-loading)'), tool);
          await pause(250);
        }
      }
      if (id === 'lingji') {
        await waitFor(() => $('.lingji-card'), 'the hub');
        const tools = [...document.querySelectorAll('.lingji-card:not(:disabled)')].map((card) => card.dataset.tool);
        for (const tool of tools) {
          const card = $('.lingji-card[data-tool=' + tool + ']');
          if (!card) break;
          card.click();
          // A view (its back button), the sign-in dialog, another workspace, or
          // after a second the hub itself (a notice only).
          const shown = Date.now();
          await waitFor(() => $('.tool-back') || $('[role=dialog]') || !$('.rail-button[data-nav=lingji][aria-current=page]') || ($('.lingji-card') && Date.now() - shown > 1000), 'the tool ' + tool);
          await pause(250);
          if ($('.tool-back')) $('.tool-back').click();
          if ($('[role=dialog]')) escape();
          await pause(100);
          if (!$('.rail-button[data-nav=lingji][aria-current=page]')) await go('lingji');
          await waitFor(() => $('.lingji-card'), 'the hub again');
        }
      }
    }
    rounds += 1;
    if (REPLAY && rounds === 2) break;
  }
  const madeInRounds = traced.made;
  let copies = 0, copied = 0;
  if (REPLAY) {
    const views = [...kept.values()];
    const frame = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    while (Date.now() < ${deadline}) {
      for (const view of views) {
        const template = document.createElement('template');
        template.innerHTML = view.html;
        const copy = template.content.firstElementChild;
        (view.parent.isConnected ? view.parent : document.body).appendChild(copy);
        await frame();
        await pause(40);
        copy.remove();
        copies += 1;
        copied += view.size;
      }
    }
  }
  return { rounds, visits, trace: TRACE ? { made: traced.made, madeInRounds, removed: traced.removed, collected: traced.collected } : null, replay: REPLAY ? { views: kept.size, copies, copied } : null };`;

/** The resident memory of `pid` in KiB, whole and by kind (heap, mapped files, shared memory). */
function residentKiB(pid) {
  try {
    const status = readFileSync(`/proc/${pid}/status`, 'utf8');
    const field = (name) => Number(status.match(new RegExp(`${name}:\\s+(\\d+)`))?.[1] ?? 0);
    return { rss: field('VmRSS'), anon: field('RssAnon'), file: field('RssFile'), shmem: field('RssShmem') };
  } catch {
    return { rss: 0, anon: 0, file: 0, shmem: 0 };
  }
}
const rssKiB = (pid) => residentKiB(pid).rss;

function processes() {
  const out = [];
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      out.push({ pid: Number(d), ppid, name });
    } catch {
      /* gone */
    }
  }
  return out;
}

/** The web process among the descendants of `root`. */
function webProcessOf(root) {
  const all = processes();
  const mine = new Set([root]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const p of all) if (!mine.has(p.pid) && mine.has(p.ppid)) (mine.add(p.pid), (grew = true));
  }
  return all.find((p) => mine.has(p.pid) && p.name.startsWith('WebKitWebProces'))?.pid;
}

const mb = (kib) => (kib / 1024).toFixed(0);

const TOKEN = 'soak-token-0123456789abcdefghijklmnopqrstuvwxyz0123456789';
const CHART = { id: 'rec-1', baziId: 1, name: 'Soak', gender: 'female', category: 'default', bazi: '庚午壬午甲寅己巳', birthTime: '1990-06-18T01:00:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] };
const service = signedIn
  ? await serveJson(({ method, path }) => {
      const ok = (data) => [200, { error: 0, data }];
      const routes = {
        'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
        'POST /v1/email/send': () => [200, { error: 0 }],
        'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: 'Soak' } }],
        'GET /v1/users/get_user_info': () => ok({ nickName: 'Soak', account: 300, extraAccount: 0, creditsMultiplier: 1, defaultMiddleAnalysisPrice: 200 }),
        'GET /v1/bazi/get_list': () => ok({ list: [CHART], pagination: { limit: 20, page: 1, total: 1, totalPages: 1 } }),
      };
      return routes[`${method} ${path}`]?.();
    })
  : null;

const home = privateHome();
const scriptPath = join(home.home, 'soak.js');
const resultPath = join(home.home, 'result.json');
const lead = 20_000; // start-up before the rounds begin
const started = Date.now();
const deadline = started + lead + minutes * 60_000;
writeFileSync(scriptPath, pageScript(deadline, rail, tools, trace, replay));
const run = launch(app, {
  env: {
    ...home.env,
    // Signed in, the session lives in the keyring of scripts/with-keyring.sh.
    ...(signedIn ? { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS } : {}),
    LANGUAGE: 'en',
    LC_ALL: 'C.UTF-8',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    ZUVO_TEST_SCRIPT: scriptPath,
    ZUVO_TEST_RESULT: resultPath,
    ZUVO_TEST_KEEP_OPEN: '1',
  },
  timeoutMs: lead + (minutes + idleMinutes + 5) * 60_000,
});

const sleepUntil = async (at) => {
  while (Date.now() < at && run.child.exitCode === null) await new Promise((r) => setTimeout(r, 500));
};
await sleepUntil(started + lead);
const web = webProcessOf(run.child.pid);
if (!web) {
  run.child.kill('SIGTERM');
  const end = await run.done;
  console.error('no web process found', end.stderr.slice(-2000));
  process.exit(1);
}
console.log(`navigation soak (${signedIn ? 'signed in' : 'signed out'}): ${minutes} min of rounds, then ${idleMinutes} min idle; web process ${web}`);
console.log('minute  web process RSS (MB)   heap  files  shared');
const figures = {};
for (let minute = 0; minute <= minutes; minute++) {
  await sleepUntil(started + lead + minute * 60_000);
  if (run.child.exitCode !== null) break;
  const resident = residentKiB(web);
  const rss = resident.rss;
  figures[minute] = rss;
  if (minute < minutes && existsSync(resultPath)) {
    console.log('the rounds stopped early: ' + readFileSync(resultPath, 'utf8').trim());
    break;
  }
  const kinds = [resident.anon, resident.file, resident.shmem].map((k, i) => mb(k).padStart([13, 6, 7][i])).join('');
  console.log(`${String(minute).padStart(6)}  ${mb(rss).padStart(6)}${kinds}${CHECKPOINTS.includes(minute) ? '  *' : ''}`);
}
for (let i = 0; i < 1200 && !existsSync(resultPath) && run.child.exitCode === null; i++) await new Promise((r) => setTimeout(r, 100));
const result = existsSync(resultPath) ? JSON.parse(readFileSync(resultPath, 'utf8')) : null;
for (let minute = 1; minute <= idleMinutes; minute++) {
  await sleepUntil(started + lead + (minutes + minute) * 60_000);
  console.log(`idle ${String(minute).padStart(2)}  ${mb(rssKiB(web)).padStart(6)}`);
}
run.child.kill('SIGTERM');
const ended = await run.done;
if (process.env.SOAK_STDERR) writeFileSync(process.env.SOAK_STDERR, ended.stderr);
home.cleanup();
await service?.close();
console.log(`rounds: ${result?.rounds ?? '?'}${result?.hookError ? ` (stopped: ${result.hookError})` : ''}`);
if (result?.trace) {
  const { made, madeInRounds, removed, collected } = result.trace;
  console.log(`elements made: ${made} (${(madeInRounds / Math.max(1, result.rounds)).toFixed(0)} a round); views removed: ${removed}, collected: ${collected}`);
}
if (result?.replay) console.log(`replayed without React: ${result.replay.copies} copies of ${result.replay.views} views, ${result.replay.copied} elements`);
console.log('checkpoints: ' + CHECKPOINTS.filter((m) => m in figures).map((m) => `${m === 0 ? 'start' : `${m} min`} ${mb(figures[m])} MB`).join(', '));
const last = Math.max(...Object.keys(figures).map(Number));
if (last >= 5 && 5 in figures) console.log(`growth from 5 min to ${last} min: ${mb(figures[last] - figures[5])} MB`);
