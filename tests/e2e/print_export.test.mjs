// Printing and PNG export end to end: the page's own print and export modules
// running in the real window, the host commands behind the bridge, GTK's
// print dialog and its save dialog, answered the way a person would.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';
import { APP, TEST_APP, privateHome, runQuiet as run, until } from './harness.mjs';

const frontend = join(dirname(fileURLToPath(import.meta.url)), '../../frontend');
const MAIN_TITLE = 'Tevrando · Metaphysics Workspace';

// The page modules under test, bundled into one script that the test build's
// page hook runs before each test's own lines.
let pageModules = '';
before(async () => {
  const require = createRequire(join(frontend, 'package.json'));
  const vite = await import(pathToFileURL(require.resolve('vite')).href);
  const dir = mkdtempSync(join(tmpdir(), 'zuvo-e2e-bundle-'));
  try {
    const entry = join(dir, 'entry.ts');
    writeFileSync(
      entry,
      `export { printView } from ${JSON.stringify(join(frontend, 'src/shared/print.ts'))};\n` +
        `export { exportElementToPng } from ${JSON.stringify(join(frontend, 'src/shared/imageExport.ts'))};\n`,
    );
    const built = await vite.build({
      configFile: false,
      root: frontend,
      logLevel: 'silent',
      build: { write: false, minify: false, lib: { entry, formats: ['iife'], name: '__zuvoPage' } },
    });
    pageModules = (Array.isArray(built) ? built[0] : built).output[0].code;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

/**
 * The visible windows of one process with their titles, once its main window
 * is among them; undefined when that cannot be told yet (a search fails while
 * other tests' windows come and go on the same display).
 */
function windowsOf(pid) {
  // xdotool takes a pid it cannot read as "any process".
  if (!Number.isInteger(pid) || pid <= 0) return undefined;
  const ids = run('xdotool', ['search', '--onlyvisible', '--pid', String(pid), '--name', '']);
  if (!ids) return undefined;
  // Windows without a title answer nothing here.
  const windows = ids.split('\n').map((id) => ({ id, name: run('xdotool', ['getwindowname', id]) ?? '' }));
  return windows.some((w) => w.name === MAIN_TITLE) ? windows : undefined;
}

/** The main window and the first other titled window of the process, once both are shown. */
function mainAndDialog(pid, isDialog) {
  const windows = windowsOf(pid);
  const main = windows?.find((w) => w.name === MAIN_TITLE);
  const dialog = windows?.find((w) => w !== main && isDialog(w.name));
  return main && dialog && { main, dialog };
}

/**
 * Presses a key in a dialog until the dialog has gone. A press may be lost to
 * another test's window taking the focus, so it is repeated, but only after
 * the dialog had time to act on it: a new Return restarts the save dialog's
 * own check of the chosen name.
 */
async function answerDialog(app, dialog, key) {
  let pressedAt = 0;
  await until(() => {
    // Once the page has its answer the program may close its window and end.
    if (!app.running()) return true;
    const windows = windowsOf(app.pid);
    if (!windows) return false;
    if (!windows.some((w) => w.id === dialog.id)) return true;
    if (Date.now() - pressedAt > 3000) {
      run('xdotool', ['windowfocus', '--sync', dialog.id, 'key', '--clearmodifiers', key]);
      pressedAt = Date.now();
    }
    return false;
  }, `the dialog to take ${key}`);
}

/**
 * Starts the test build with `script` (an async function body that may use
 * `__zuvoPage`) run in its page, in a private home and the given folder.
 */
function startApp(script, { env = {}, cwd } = {}) {
  const home = privateHome();
  const scriptPath = join(home.home, 'hook.js');
  const resultPath = join(home.home, 'result.json');
  writeFileSync(scriptPath, `${pageModules}\n${script}`);
  const child = spawn(TEST_APP, [], {
    cwd: cwd ?? home.home,
    env: {
      ...process.env,
      ...home.env,
      LC_ALL: 'C.UTF-8',
      LANGUAGE: 'en',
      ZUVO_TEST_SCRIPT: scriptPath,
      ZUVO_TEST_RESULT: resultPath,
      ...env,
    },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let stderr = '';
  let running = true;
  child.stderr.on('data', (d) => (stderr += d));
  child.on('error', (error) => (stderr += `\n${error.message}`));
  const exited = new Promise((resolve) => child.on('close', resolve)).finally(() => (running = false));
  // The answer file may be seen while it is still being written.
  const answer = () => {
    try {
      return { value: JSON.parse(readFileSync(resultPath, 'utf8')) };
    } catch {
      return undefined;
    }
  };
  const app = {
    pid: child.pid,
    running: () => running,
    /** Waits for `check`, failing at once when the program has ended. */
    waitFor: (check, what) =>
      until(() => {
        const value = check();
        if (!value && !running) throw new Error(`the program ended before ${what}:\n${stderr}`);
        return value;
      }, `${what}\n${stderr}`),
    result: async () => (await app.waitFor(answer, 'the page script answered')).value,
    stop: async () => {
      if (running) child.kill('SIGTERM');
      await exited.catch(() => undefined);
      home.cleanup();
    },
  };
  return app;
}

// Just enough of PNG to read back what the page rendered: 8-bit RGBA, no interlace.
function decodePng(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  assert.deepEqual([bytes[24], bytes[25], bytes[28]], [8, 6, 0], 'an 8-bit RGBA image without interlace');
  const chunks = [];
  for (let at = 8; at < bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    if (bytes.toString('latin1', at + 4, at + 8) === 'IDAT') chunks.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * 4;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const byte = raw[y * (stride + 1) + 1 + x];
      const a = x >= 4 ? pixels[y * stride + x - 4] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? pixels[(y - 1) * stride + x - 4] : 0;
      const p = a + b - c;
      const paeth =
        Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predictor = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[y * stride + x] = (byte + predictor) & 0xff;
    }
  }
  const at = (x, y) => [...pixels.subarray((y * width + x) * 4, (y * width + x) * 4 + 3)];
  return { width, height, at };
}

test('printing a view opens the GTK print dialog on the window', async (t) => {
  const app = startApp(
    `await __zuvoPage.printView('bazi-chart');
     return { mark: document.body.dataset.printView, rule: document.getElementById('zuvo-print-page-style')?.textContent };`,
    { env: { ZUVO_TEST_KEEP_OPEN: '1' } },
  );
  t.after(app.stop);
  assert.deepEqual(await app.result(), { mark: 'bazi-chart', rule: '@page { size: A4 landscape; margin: 9mm; }' });

  const { main, dialog } = await app.waitFor(() => mainAndDialog(app.pid, (name) => name === 'Print'), 'the print dialog');
  const transientFor = run('xprop', ['-id', dialog.id, 'WM_TRANSIENT_FOR']) ?? '';
  assert.match(transientFor, new RegExp(`0x0*${Number(main.id).toString(16)}\\b`), 'the dialog belongs to the window');

  const shot = join(mkdtempSync(join(tmpdir(), 'zuvo-e2e-shot-')), 'screen.png');
  execFileSync('import', ['-window', 'root', shot]);
  const screen = readFileSync(shot);
  assert.equal(screen.toString('latin1', 1, 4), 'PNG', 'a screenshot of the display with the dialog was taken');
  rmSync(dirname(shot), { recursive: true, force: true });

  await answerDialog(app, dialog, 'Escape');
  assert.ok(app.running(), 'cancelling closes the dialog, not the program');
  assert.ok(windowsOf(app.pid) ?? (await app.waitFor(() => windowsOf(app.pid), 'the window after the dialog')));
});

test('each print is in the orientation it asked for and shows the marked view', async (t) => {
  const folder = mkdtempSync(join(tmpdir(), 'zuvo-e2e-pdf-'));
  // Alternating, so that no print can pass on what the one before it left set.
  const prints = [
    ['printView of a chart', `await __zuvoPage.printView('bazi-chart');`, 'landscape', 'CHART SURFACE'],
    ['printView of a report', `await __zuvoPage.printView('ziwei-report');`, 'portrait', 'REPORT READER'],
    ['the command in its object form', `await host.invoke('print_webview', { orientation: { landscape: null } });`, 'landscape'],
    ['the command with a string', `await host.invoke('print_webview', { orientation: 'portrait' });`, 'portrait'],
  ];
  // Each view keeps only its own element in print; WebKit sends afterprint once a page is printed.
  const script = `
    const host = window.__ZUVO_HOST__;
    for (const [kind, text] of [['bazi-export-surface', 'CHART SURFACE'], ['ziwei-report-reader', 'REPORT READER']]) {
      const element = document.createElement('div');
      element.className = kind;
      element.textContent = text;
      document.body.append(element);
    }
    let printed;
    ${prints.map(([, call]) => `printed = new Promise((r) => window.addEventListener('afterprint', r, { once: true }));\n${call}\nawait printed;`).join('\n')}
    return true;`;
  const app = startApp(script, { env: { ZUVO_TEST_KEEP_OPEN: '1', ZUVO_TEST_PRINT_TO: folder } });
  t.after(async () => {
    await app.stop();
    rmSync(folder, { recursive: true, force: true });
  });
  assert.equal(await app.result(), true);
  for (const [index, [name, , orientation, shown]] of prints.entries()) {
    const pdf = join(folder, `print-${index + 1}.pdf`);
    const info = await app.waitFor(() => existsSync(pdf) && run('pdfinfo', [pdf]), `the PDF of ${name}`);
    const [, width, height] = info.match(/Page size:\s+([\d.]+) x ([\d.]+) pts/) ?? [];
    assert.equal(Number(width) > Number(height), orientation === 'landscape', `${name}: ${info}`);
    assert.match(info, /Page rot:\s+0\b/);
    if (shown) {
      const text = run('pdftotext', [pdf, '-']) ?? '';
      for (const candidate of ['CHART SURFACE', 'REPORT READER']) {
        assert.equal(text.includes(candidate), candidate === shown, `${name} prints ${shown} alone: ${text}`);
      }
      // The view's left margin (9 mm for charts, 14 mm for reports) keeps the text off the paper's edge.
      const [, left] = (run('pdftotext', ['-bbox', pdf, '-']) ?? '').match(/<word xMin="([\d.]+)"/) ?? [];
      const marginPoints = ((orientation === 'landscape' ? 9 : 14) / 25.4) * 72;
      assert.ok(Number(left) >= marginPoints - 0.5, `${name}: text starts ${left} pt from the edge`);
    }
  }
});

const EXPORT_SCRIPT = `
  const chart = document.createElement('div');
  chart.style.cssText = 'position:fixed;left:0;top:0;width:240px;height:130px;margin:0;padding:0;z-index:10';
  const block = document.createElement('div');
  block.style.cssText = 'width:240px;height:60px;background:#cc3333';
  const hidden = document.createElement('button');
  hidden.dataset.exportExclude = 'true';
  hidden.textContent = 'Export';
  hidden.style.cssText = 'display:block;width:240px;height:70px;margin:0;border:0;background:#000000';
  chart.append(block, hidden);
  document.body.append(chart);
  const summary = await __zuvoPage.exportElementToPng(chart, 'E2E chart: ../../escape');
  return { summary, marked: chart.hasAttribute('data-exporting') };`;

test('a PNG export from the page is saved whole at the place chosen in the save dialog', async (t) => {
  const folder = mkdtempSync(join(tmpdir(), 'zuvo-e2e-png-'));
  // The dialog opens in the program's working folder; Return accepts the proposed name there.
  const chosen = join(folder, 'chosen');
  mkdirSync(chosen);
  const app = startApp(EXPORT_SCRIPT, { cwd: chosen });
  t.after(async () => {
    await app.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  const { dialog } = await app.waitFor(() => mainAndDialog(app.pid, (name) => name !== ''), 'the save dialog');
  await answerDialog(app, dialog, 'Return');
  const { summary, marked } = await app.result();

  assert.equal(summary.cancelled, false);
  assert.equal(summary.fileName, 'E2E-chart-escape.png');
  assert.deepEqual(readdirSync(chosen), ['E2E-chart-escape.png'], 'one file, no temporary left over');
  assert.deepEqual(readdirSync(folder), ['chosen'], 'the suggested name never leaves the chosen folder');
  assert.equal(marked, false, 'the export mark is taken off again');

  const bytes = readFileSync(join(chosen, 'E2E-chart-escape.png'));
  assert.equal(summary.bytesWritten, bytes.length);
  const image = decodePng(bytes);
  assert.deepEqual([image.width, image.height], [480, 260], 'twice the element size');
  assert.deepEqual(image.at(240, 60), [0xcc, 0x33, 0x33], 'the content is drawn');
  assert.deepEqual(image.at(240, 200), [0xff, 0xfa, 0xf8], 'the excluded button is left out');
});

test('cancelling the save dialog writes nothing and is no error', async (t) => {
  const folder = mkdtempSync(join(tmpdir(), 'zuvo-e2e-png-'));
  const app = startApp(EXPORT_SCRIPT, { cwd: folder });
  t.after(async () => {
    await app.stop();
    rmSync(folder, { recursive: true, force: true });
  });
  const { dialog } = await app.waitFor(() => mainAndDialog(app.pid, (name) => name !== ''), 'the save dialog');
  await answerDialog(app, dialog, 'Escape');
  assert.deepEqual(await app.result(), {
    summary: { bytesWritten: 0, cancelled: true, fileName: null },
    marked: false,
  });
  assert.deepEqual(readdirSync(folder), []);
});

test('the shipped program holds none of the test hooks', () => {
  const shipped = readFileSync(APP);
  for (const hook of ['ZUVO_TEST_PRINT_TO', 'ZUVO_TEST_SCRIPT']) {
    assert.equal(shipped.includes(hook), false, `${hook} is in ${APP}`);
  }
  assert.equal(readFileSync(TEST_APP).includes('ZUVO_TEST_PRINT_TO'), true);
});
