// The message workspace end to end: the test build starts signed in from a
// session placed in a private test keyring (run through
// scripts/with-keyring.sh), serves the four notification sources on its
// loopback port, shows the unread badge, marks an opened item read and then
// marks everything read.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { API_ORIGIN, privateHome, runInPageAt } from './harness.mjs';

const TOKEN = 'e2e-messages-token-0123456789abcdefghijklmnopqrstuvwxyz';
const KEYRING_ITEM = ['service', 'org.ferulcade.native.app.zuvo', 'account', 'access-token'];

/** The service's four notification sources, with read marks kept here. */
function notificationService() {
  const sources = {
    system: [{ id: 12, createdAt: '2024-05-03 10:00:00', title: '报告已生成', content: '大运报告已完成', refType: 'bazi_dayun', refId: 42, isRead: 0 }],
    likes: [{ id: 7, createdAt: '2024-05-02T00:00:00.000Z', commentContent: '赞了你的评论', isRead: 1 }],
    replies: [{ id: 30, createdAt: '2024-05-04T08:00:00.000Z', replyContent: '谢谢分享', isRead: 0 }],
    feedbacks: [{ id: 5, createdAt: '2024-05-01 09:30:00.5', adminReply: '问题已修复', isRead: false }],
  };
  const unread = (segment) => sources[segment].filter((item) => !item.isRead).length;
  const requests = [];
  const ok = (data) => [200, { error: 0, data }];
  const server = createServer((req, res) => {
    let body = '';
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      const url = new URL(req.url, API_ORIGIN);
      const path = url.pathname;
      requests.push({ method: req.method, path, query: url.search, body });
      const parts = path.split('/').slice(3);  // after /v1/notifications
      let answer;
      if (req.method === 'GET' && path === '/v1/notifications/unread-counts') {
        answer = ok({ system: unread('system'), like: unread('likes'), reply: unread('replies'), feedback: unread('feedbacks') });
      } else if (req.method === 'GET' && path.startsWith('/v1/notifications/') && sources[parts[0]]) {
        const lastId = url.searchParams.get('lastId');
        const limit = Number(url.searchParams.get('limit'));
        const below = sources[parts[0]].filter((item) => lastId === null || item.id < Number(lastId));
        answer = ok({ items: below.slice(0, limit), pagination: { hasMore: below.length > limit } });
      } else if (req.method === 'PATCH' && sources[parts[0]]) {
        for (const item of sources[parts[0]]) if (parts[1] === 'read-all' || (String(item.id) === parts[1] && parts[2] === 'read')) item.isRead = 1;
        answer = ok(null);
      } else if (path === '/v1/bazi/get_list') {
        answer = ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 0 } });
      }
      const [status, reply] = answer ?? [404, { error: 404, message: 'not found' }];
      res.writeHead(status, { 'content-type': 'application/json' });
      res.end(JSON.stringify(reply));
    });
  });
  const { port } = new URL(API_ORIGIN);
  return new Promise((resolve) => server.listen(Number(port), '127.0.0.1', () => resolve({ requests, close: () => new Promise((r) => server.close(r)) })));
}

const FLOW = `
  const waitFor = async (test, what, ms = 20000) => {
    const end = Date.now() + ms;
    while (!test()) {
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await new Promise((r) => setTimeout(r, 25));
    }
  };
  const $ = (selector) => document.querySelector(selector);
  const railBadge = () => $('.rail-button[data-nav=messages] .rail-unread')?.textContent ?? null;
  const rows = () => [...document.querySelectorAll('.message-row')];

  await waitFor(() => $('.desktop-shell')?.dataset.session === 'signed-in', 'the stored session');
  await waitFor(() => railBadge() === '3', 'the unread badge');
  const badgeTitle = $('.rail-button[data-nav=messages]').title;

  $('.rail-button[data-nav=messages]').click();
  await waitFor(() => rows().length === 4, 'the merged inbox');
  const order = rows().map((row) => row.dataset.uuid);
  const detail = $('.message-detail h2').textContent;

  $('.message-row[data-uuid="system:12"]').click();
  await waitFor(() => !$('.message-row[data-uuid="system:12"]').classList.contains('unread'), 'the read mark');
  await waitFor(() => railBadge() === '2', 'the lower badge');
  const opened = { heading: $('.message-detail h2').textContent, action: $('.message-action')?.textContent ?? null };

  $('.message-mark-all').click();
  await waitFor(() => railBadge() === null, 'the badge to go');
  await waitFor(() => document.querySelectorAll('.message-row.unread').length === 0, 'every row read');
  return { badgeTitle, order, detail, opened, toast: $('.toast').textContent, markAllDisabled: $('.message-mark-all').disabled };`;

test('the badge shows the unread count, opening an item marks it read and mark-all clears the rest', async () => {
  const service = await notificationService();
  const home = privateHome();
  const session = JSON.stringify({ expiresAtUnixSeconds: Math.floor(Date.now() / 1000) + 30 * 86_400, token: TOKEN, version: 1 });
  execFileSync('secret-tool', ['store', '--label', 'Tevrando session', ...KEYRING_ITEM], { input: session });
  try {
    const env = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8' };
    const run = await runInPageAt(home, FLOW, { env, timeoutMs: 120_000 });
    assert.equal(run.code, 0, run.stderr);
    assert.equal(run.result?.hookError, undefined, run.result?.hookError);
    assert.deepEqual(run.result, {
      badgeTitle: 'Messages · 3 Unread',
      order: ['comment:30', 'system:12', 'like:7', 'feedback:5'],
      detail: 'Replies',
      opened: { heading: '报告已生成', action: 'View Report' },
      toast: 'Messages in the selected category were marked as read.',
      markAllDisabled: true,
    });

    const lists = service.requests.filter((r) => r.method === 'GET' && /^\/v1\/notifications\/(system|likes|replies|feedbacks)$/.test(r.path));
    assert.deepEqual(lists.map((r) => r.path).sort(), ['/v1/notifications/feedbacks', '/v1/notifications/likes', '/v1/notifications/replies', '/v1/notifications/system']);
    assert.ok(lists.every((r) => r.query === '?limit=24'), 'the first page asks every source without lastId');
    const marks = service.requests.filter((r) => r.method === 'PATCH');
    assert.deepEqual(
      marks.map((r) => r.path),
      [
        '/v1/notifications/system/12/read',
        '/v1/notifications/system/read-all',
        '/v1/notifications/likes/read-all',
        '/v1/notifications/replies/read-all',
        '/v1/notifications/feedbacks/read-all',
      ],
    );
    assert.ok(marks.every((r) => r.body === ''), 'read marks carry no body');
  } finally {
    home.cleanup();
    await service.close();
    execFileSync('secret-tool', ['clear', ...KEYRING_ITEM]);
  }
});
