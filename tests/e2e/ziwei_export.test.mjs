// The ziwei board saved as a PNG from the real window: the test build starts
// signed in from the test keyring (run through scripts/with-keyring.sh),
// opens a saved record's ziwei board and exports it; GTK's save dialog is
// answered with Return, which keeps the proposed name in the program's
// working folder. Alone, like the other dialog tests.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { TEST_APP, launch, pageHelpers, privateHome, runQuiet as run, until } from './harness.mjs';
import { clearSession, dialogOf, serveRoutes, storeSession } from './open_dialog.mjs';

const TOKEN = 'e2e-ziwei-export-token-0123456789abcdefghijklmnopqrstuvwxyz';

const FLOW = `${pageHelpers}
  await waitFor(() => $('.desktop-shell') && $('.desktop-shell').dataset.session === 'signed-in', 'the session');
  await waitFor(() => $('.record-card'), 'the saved record');
  $('.record-card').click();
  await waitFor(() => $('.metaphysics-system-switch [data-system=ziwei]'), 'the system switch');
  $('.metaphysics-system-switch [data-system=ziwei]').click();
  await waitFor(() => document.querySelectorAll('.ziwei-board .ziwei-palace').length === 12, 'the board');
  $('.ziwei-control-bar [data-mode=sihua]').click();
  await waitFor(() => $('svg.ziwei-relationship-lines line'), 'the transformation lines');
  $('.ziwei-export').click();
  await waitFor(() => /\\.png|PNG/.test($('.toast')?.textContent ?? '') && !$('.ziwei-export').disabled, 'the saved notice', 60000);
  return { notice: $('.toast').textContent, marked: $('.ziwei-board').hasAttribute('data-exporting') };`;

test('the ziwei board is saved as a square PNG where the save dialog puts it', async () => {
  const service = await serveRoutes({
    'GET /v1/auth/capabilities': () => [200, { error: 0, data: { desktopQrLogin: false } }],
    'GET /v1/users/get_user_info': () => [200, { error: 0, data: { nickName: '林清远' } }],
    'GET /v1/bazi/get_list': () => [
      200,
      {
        error: 0,
        data: {
          list: [{ id: 'rec-zw', baziId: 21, name: '周明', gender: 'male', category: 'family', bazi: '', birthTime: '1995-05-17T03:30:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] }],
          pagination: { limit: 20, page: 1, total: 1, totalPages: 1 },
        },
      },
    ],
  });
  const home = privateHome();
  const chosen = mkdtempSync(join(tmpdir(), 'zuvo-e2e-ziwei-png-'));
  storeSession(TOKEN);
  const scriptPath = join(home.home, 'hook.js');
  const resultPath = join(home.home, 'result.json');
  writeFileSync(scriptPath, FLOW);
  // The save dialog opens in the program's working folder.
  const before = process.cwd();
  process.chdir(chosen);
  const app = launch(TEST_APP, {
    env: {
      ...home.env,
      DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS,
      LANGUAGE: 'en',
      LC_ALL: 'C.UTF-8',
      ZUVO_TEST_SCRIPT: scriptPath,
      ZUVO_TEST_RESULT: resultPath,
    },
    timeoutMs: 120_000,
  });
  process.chdir(before);
  let ended;
  app.done.then((outcome) => (ended = outcome));
  try {
    const dialog = await until(() => {
      if (ended) throw new Error(`the program ended before its dialog: ${existsSync(resultPath) ? readFileSync(resultPath, 'utf8') : ''}\n${ended.stderr}`);
      return dialogOf(app.child.pid);
    }, 'the save dialog', 60_000);
    // Repeated only if a press was lost and the dialog is still there after it had time to act.
    let pressedAt = 0;
    await until(() => {
      if (ended || !dialogOf(app.child.pid)) return true;
      if (Date.now() - pressedAt > 3000) {
        run('xdotool', ['windowfocus', '--sync', dialog.id, 'key', '--clearmodifiers', 'Return']);
        pressedAt = Date.now();
      }
      return false;
    }, 'the dialog to take Return', 60_000);
    await app.done;
    const result = existsSync(resultPath) ? JSON.parse(readFileSync(resultPath, 'utf8')) : undefined;
    assert.equal(result?.hookError, undefined, result?.hookError ?? ended?.stderr);

    const files = readdirSync(chosen);
    assert.equal(files.length, 1, `one file: ${files}`);
    assert.match(files[0], /^Tevrando-周明-natal-\d{4}-\d{2}-\d{2}\.png$/);
    assert.match(result.notice, new RegExp(files[0].replace(/[.]/g, '\\.')));
    assert.equal(result.marked, false, 'the export mark is taken off again');
    const png = readFileSync(join(chosen, files[0]));
    assert.equal(png.toString('latin1', 1, 4), 'PNG');
    const [width, height] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.ok(width >= 1000, `drawn at twice its size: ${width}`);
    assert.equal(width, height, 'the square board');
  } finally {
    if (!ended) app.child.kill('SIGTERM');
    await app.done;
    await service.close();
    clearSession();
    home.cleanup();
    rmSync(chosen, { recursive: true, force: true });
  }
});
