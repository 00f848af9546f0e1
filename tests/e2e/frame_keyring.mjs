// The window's frame end to end: the test build signs in against a loopback
// service inside a private D-Bus session with a test keyring (run through
// scripts/with-keyring.sh), lists the records with the own chart first,
// creates, edits and deletes one, opens its chart, and is photographed at the
// default and the minimum window size.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { API_ORIGIN, SHOTS, emailSignIn, pageHelpers, photograph, startApp, windowOf } from './harness.mjs';

const TOKEN = 'e2e-frame-token-0123456789abcdefghijklmnopqrstuvwxyz';

/** The service's side of the bazi archive: a list kept here, changed by save and delete. */
function archiveService() {
  const records = [
    { id: 'rec-1', name: '周明', gender: 'male', category: 'family', bazi: '庚午辛巳壬申癸卯', birthTime: '1990-05-01T02:30:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: ['family'] },
    { id: 'rec-2', name: 'Ana', gender: 'female', category: 'friend', bazi: '', birthTime: '1992-11-20T10:00:00.000Z', birthTimezone: 'Europe/Madrid', updatedAt: '2030-01-01T00:00:00.000Z', tags: [] },
  ];
  const requests = [];
  const routes = {
    'GET /v1/auth/capabilities': () => [200, { error: 0, data: { desktopQrLogin: false } }],
    'POST /v1/email/send': () => [200, { error: 0 }],
    'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }],
    'GET /v1/users/get_user_info': () => [
      200,
      { error: 0, data: { nickName: '林清远', birthday: '1988-08-08 04:00:00', gender: 1, country: '中国', city: '杭州', updatedAt: '2030-01-03T00:00:00.000Z' } },
    ],
    'GET /v1/bazi/get_list': () => [200, { error: 0, data: { list: records, pagination: { limit: 20, page: 1, total: records.length, totalPages: 1 } } }],
    'POST /v1/bazi/update': (body) => {
      const input = JSON.parse(body);
      const record = { ...input, updatedAt: new Date().toISOString(), tags: [] };
      const at = records.findIndex((r) => r.id === input.id);
      if (at >= 0) records[at] = record;
      else records.unshift(record);
      return [200, { error: 0, data: null }];
    },
  };
  const server = createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      const path = req.url.split('?')[0];
      requests.push({ method: req.method, path, query: req.url.split('?')[1] ?? '', body });
      let answer = routes[`${req.method} ${path}`]?.(body);
      if (!answer && req.method === 'DELETE' && path.startsWith('/v1/bazi/delete/')) {
        const id = decodeURIComponent(path.slice('/v1/bazi/delete/'.length));
        records.splice(records.findIndex((r) => r.id === id) >>> 0, 1);
        answer = [200, { error: 0 }];
      }
      const [status, reply] = answer ?? [404, { error: 404, message: 'not found' }];
      res.writeHead(status, { 'content-type': 'application/json' });
      res.end(JSON.stringify(reply));
    });
  });
  const { port } = new URL(API_ORIGIN);
  return new Promise((resolve) =>
    server.listen(Number(port), '127.0.0.1', () => resolve({ records, requests, close: () => new Promise((r) => server.close(r)) })),
  );
}

const FLOW = `${pageHelpers}
  const names = () => [...document.querySelectorAll('.record-card strong')].map((n) => n.textContent);
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);

  // Signed out: no user data at all.
  await waitFor(() => $('.status-login'), 'the status bar');
  const signedOut = { cards: names().length, empty: $('.record-empty-workspace')?.dataset.state };

  // Sign in with an e-mail code from the status bar.
${emailSignIn}  await waitFor(() => names().length === 3, 'three records');
  await waitFor(() => $('.bazi-chart-canvas'), 'the chart of the selected record');
  const listed = { names: names(), chart: $('.bazi-chart-canvas').dataset.recordId, count: $('.sidebar-foot span').textContent };

  // Create.
  $('.sidebar-heading .icon-button').click();
  await waitFor(() => $('.record-editor-dialog input[name=name]'), 'the editor');
  setValue($('.record-editor-dialog input[name=name]'), 'E2E 新档案');
  setValue($('.record-editor-dialog input[name=birthLocal]'), '2001-02-03T04:05');
  setValue($('.record-editor-dialog input[name=birthTimezone]'), 'Asia/Shanghai');
  $('.record-editor-dialog button[type=submit]').click();
  await waitFor(() => !$('.record-editor-dialog'), 'the editor to close');
  await waitFor(() => names().includes('E2E 新档案'), 'the new record');
  await waitFor(() => $('[data-testid=record-name]')?.textContent === 'E2E 新档案', 'the new record chart');
  const created = { chartId: $('.bazi-chart-canvas').dataset.recordId, toast: $('.toast').textContent };

  // Edit the new record's name.
  button(${JSON.stringify('Edit record')}).click();
  await waitFor(() => $('.record-editor-dialog[data-mode=edit]'), 'the edit dialog');
  setValue($('.record-editor-dialog input[name=name]'), 'E2E 已修改');
  $('.record-editor-dialog button[type=submit]').click();
  await waitFor(() => names().includes('E2E 已修改') && !names().includes('E2E 新档案'), 'the renamed record');
  const editedChart = $('[data-testid=record-name]').textContent;

  // Open another record's chart from the sidebar.
  [...document.querySelectorAll('.record-card')].find((c) => c.textContent.includes('Ana')).click();
  await waitFor(() => $('.bazi-chart-canvas')?.dataset.recordId === 'rec-2', 'the chart of Ana');

  // Delete the edited record, confirming the question.
  [...document.querySelectorAll('.record-card')].find((c) => c.textContent.includes('E2E 已修改')).click();
  await waitFor(() => $('[data-testid=record-name]')?.textContent === 'E2E 已修改', 'the edited record chart');
  let asked = '';
  window.confirm = (text) => { asked = text; return true; };
  button(${JSON.stringify('Delete record')}).click();
  await waitFor(() => !names().includes('E2E 已修改'), 'the record to go');
  return { signedOut, listed, created, editedChart, asked, after: names() };`;

// A later launch finds the session in the keyring, lists the records and signs out.
const LATER = `${pageHelpers}
  await waitFor(() => document.querySelectorAll('.record-card').length === 3, 'the records of the stored session');
  $('.status-signout').click();
  await waitFor(() => $('.desktop-shell').dataset.session === 'signed-out', 'the sign-out');
  return { cards: document.querySelectorAll('.record-card').length, toast: $('.toast').textContent };`;

test('signed in, the frame lists, creates, edits and deletes records and opens their charts', async () => {
  mkdirSync(SHOTS, { recursive: true });
  const service = await archiveService();
  // Without a GPU (Xvfb), WebKit's compositor compiles its shaders in software
  // and falls seconds behind the page; drawing without it keeps the pictures current.
  const env = {
    DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS,
    LANGUAGE: 'en',
    LC_ALL: 'C.UTF-8',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
  };
  const app = startApp(FLOW, env);
  try {
    const result = await app.result();
    assert.equal(result.hookError, undefined, result.hookError);
    assert.deepEqual(result.signedOut, { cards: 0, empty: 'signedOut' });
    assert.deepEqual(result.listed, { names: ['林清远', '周明', 'Ana'], chart: 'default', count: '3 records' });

    assert.equal(result.created.toast, 'The chart record was saved and synced.');
    const saves = service.requests.filter((r) => r.path === '/v1/bazi/update').map((r) => JSON.parse(r.body));
    assert.equal(saves.length, 2);
    assert.equal(saves[0].name, 'E2E 新档案');
    assert.equal(saves[0].birthTime, '2001-02-02T20:05:00.000Z');
    assert.equal(saves[0].bazi, '', 'a new record is charted by the service');
    assert.equal(result.created.chartId, saves[0].id);
    assert.equal(saves[1].id, saves[0].id);
    assert.equal(saves[1].name, 'E2E 已修改');
    assert.equal(result.editedChart, 'E2E 已修改');

    assert.equal(result.asked, 'Delete “E2E 已修改”? This also deletes the cloud record and cannot be undone.');
    assert.ok(service.requests.some((r) => r.method === 'DELETE' && r.path === `/v1/bazi/delete/${saves[0].id}`));
    assert.deepEqual(result.after, ['林清远', '周明', 'Ana']);
    const lists = service.requests.filter((r) => r.path === '/v1/bazi/get_list');
    assert.ok(lists.every((r) => /(^|&)limit=20(&|$)/.test(r.query)));

    const id = windowOf(app.pid);
    const wide = await photograph(id, [1440, 900], 'frame-1440x900.png');
    assert.deepEqual(wide.size, [1440, 900]);
    const narrow = await photograph(id, [1080, 720], 'frame-1080x720.png');
    assert.deepEqual(narrow.size, [1080, 720]);
    console.info(`screenshots: ${wide.file} ${narrow.file}`);
    await app.stop();

    const later = startApp(LATER, env);
    try {
      const signedOut = await later.result();
      assert.equal(signedOut.hookError, undefined, signedOut.hookError);
      assert.deepEqual(signedOut, { cards: 0, toast: 'Signed out securely.' });
    } finally {
      await later.stop();
    }
    assert.throws(
      () => execFileSync('secret-tool', ['lookup', 'service', 'org.ferulcade.native.app.zuvo', 'account', 'access-token'], { stdio: 'pipe' }),
      'signing out removes the keyring item',
    );
  } finally {
    await app.stop();
    await service.close();
  }
});
