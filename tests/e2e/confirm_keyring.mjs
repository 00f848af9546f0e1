// The page's confirmations asked as the app, with real key presses (xdotool
// on the test's own display), signed in against a loopback service (session
// in a test keyring, run through scripts/with-keyring.sh): the record
// editor's "discard the changes?" and a record's delete open a dialog of the
// window titled "Tevrando" (not the web view's "JavaScript - …" box); Return
// and Escape both answer no (the editor stays open, nothing is deleted) and
// choosing OK (its mnemonic, Alt+O) answers yes. The box's buttons speak the
// page's language: in Spanish "Aceptar" (Alt+A) answers yes.
//
// The page asks for each confirmation through a city search on the loopback
// service (a checkpoint "confirm-TRIGGER-ANSWER"): the test presses TRIGGER in
// the window, which opens the confirmation, answers it with ANSWER and
// replies once the box has gone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { CHECKPOINT_HELPERS } from './checkpoints.mjs';
import { SHOTS, emailSignIn, pageHelpers, privateHome, runQuiet, serveJson, startApp, until, windowOf } from './harness.mjs';
import { forgetSession } from './open_dialog.mjs';

const TOKEN = 'e2e-confirm-token-0123456789abcdefghijklmnopqrstuvwxyz';
const ok = (data) => [200, { error: 0, data }];
const RECORD = { id: 'rec-confirm', baziId: 31, name: '周明', gender: 'male', category: 'family', bazi: '', birthTime: '1995-05-17T15:30:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] };

const ANSWERS = ['Return', 'Escape', 'alt+o'];

const FLOW = `${pageHelpers}${emailSignIn}${CHECKPOINT_HELPERS}
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const canvasButton = (label) => [...document.querySelectorAll('.bazi-chart-canvas header button')].find((b) => b.textContent.trim() === label);
  const out = { discard: [], remove: [] };

  await waitFor(() => $('.record-card'), 'the record');
  $('.record-card').click();
  await waitFor(() => canvasButton('Edit record'), 'the chart');

  // The editor with a changed name: Escape asks whether to discard it.
  canvasButton('Edit record').click();
  await waitFor(() => $('.record-editor-dialog input[name=name]'), 'the editor');
  const field = $('.record-editor-dialog input[name=name]');
  setValue(field, '周明远');
  for (const answer of ${JSON.stringify(ANSWERS)}) {
    field.focus();
    await checkpoint('confirm-Escape-' + answer);
    await frames();
    out.discard.push({ answer, open: Boolean($('.record-editor-dialog')), name: $('.record-editor-dialog input[name=name]')?.value });
  }

  // The record's delete, pressed with Return on its button: in English, then
  // in Spanish, where the box's words follow the page (Alt+A: "Aceptar").
  const remove = async (label, answers) => {
    await waitFor(() => canvasButton(label) && !canvasButton(label).disabled, 'the delete button');
    for (const answer of answers) {
      canvasButton(label).focus();
      await checkpoint('confirm-Return-' + answer);
      await frames();
      out.remove.push(answer);
    }
  };
  await remove('Delete record', ['Return', 'Escape']);
  await language('es');
  await remove('Eliminar registro', ['Return', 'alt+a']);
  await waitFor(() => !$('.record-card'), 'the record gone');
  return out;`;

test("a confirmation is the app's own box: Return and Escape answer no, OK answers yes", async () => {
  forgetSession();
  const deleted = [];
  const seen = [];
  const state = { pid: undefined, main: undefined };
  let records = [RECORD];
  const routes = {
    'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
    'POST /v1/email/send': () => [200, { error: 0 }],
    'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }],
    'GET /v1/users/get_user_info': () => ok({ nickName: '林清远', account: 1000, extraAccount: 0 }),
    'GET /v1/bazi/get_list': () => ok({ list: records, pagination: { limit: 20, page: 1, total: records.length, totalPages: 1 } }),
  };
  // The boxes: the process's visible windows that stand over another (transient for it).
  const dialogs = () =>
    (runQuiet('xdotool', ['search', '--onlyvisible', '--pid', String(state.pid), '.*']) ?? '')
      .split('\n')
      .filter((id) => id && /window id # 0x/.test(runQuiet('xprop', ['-id', id, 'WM_TRANSIENT_FOR']) ?? ''));
  const confirm = async (trigger, answer) => {
    state.main ??= windowOf(state.pid);
    assert.deepEqual(dialogs(), [], 'a box before the trigger');
    runQuiet('xdotool', ['windowfocus', '--sync', state.main, 'key', '--clearmodifiers', trigger]);
    const [box] = await until(() => dialogs().length > 0 && dialogs(), 'the confirmation box');
    const entry = { trigger, answer, title: runQuiet('xdotool', ['getwindowname', box]), mainTitle: runQuiet('xdotool', ['getwindowname', state.main]) };
    if (seen.length === 0 || answer === 'alt+a') {
      mkdirSync(SHOTS, { recursive: true });
      entry.shot = join(SHOTS, `confirm-box-${seen.length}.png`);
      execFileSync('import', ['-window', 'root', entry.shot]);
    }
    runQuiet('xdotool', ['windowfocus', '--sync', box, 'key', '--clearmodifiers', answer]);
    await until(() => dialogs().length === 0, `the box gone after ${answer}`);
    seen.push(entry);
  };
  const service = await serveJson(async ({ method, path, query }) => {
    if (method === 'GET' && path.startsWith('/v1/region/cities/')) {
      const asked = /^confirm-(\S+?)-(\S+)$/.exec(query.get('q') ?? '');
      if (asked) await confirm(asked[1], asked[2]);
      return [200, []];
    }
    if (method === 'DELETE' && path.startsWith('/v1/bazi/delete/')) {
      deleted.push(path);
      records = [];
      return [200, { error: 0 }];
    }
    return routes[`${method} ${path}`]?.();
  });
  const home = privateHome();
  const app = startApp(FLOW, { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1' }, home);
  state.pid = app.pid;
  try {
    const result = await app.result();
    assert.equal(result.hookError, undefined, result.hookError);
    assert.equal(seen.length, 7, JSON.stringify(seen));
    for (const entry of seen) {
      assert.equal(entry.title, 'Tevrando', JSON.stringify(entry));
      assert.doesNotMatch(entry.mainTitle ?? '', /JavaScript/);
    }
    // Return and Escape keep the editor and its change; OK discards it.
    assert.deepEqual(result.discard, [
      { answer: 'Return', open: true, name: '周明远' },
      { answer: 'Escape', open: true, name: '周明远' },
      { answer: 'alt+o', open: false },
    ]);
    // Return and Escape delete nothing; OK deletes the record once.
    assert.deepEqual(result.remove, ['Return', 'Escape', 'Return', 'alt+a']);
    assert.deepEqual(deleted, [`/v1/bazi/delete/${RECORD.id}`]);
    console.info(`confirmation boxes: ${seen.filter((e) => e.shot).map((e) => e.shot).join(' ')}`);
  } finally {
    await app.stop();
    await service.close();
    forgetSession();
    home.cleanup();
  }
});
