// A feedback ticket end to end: the test build starts signed in from the test
// keyring, the page files a ticket in the feedback center with two screenshots
// picked in GTK's open dialog, opens it and sees both tiles load from a TLS
// image host (mapped onto the loopback), replies, and deletes the ticket.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:https';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pageHelpers } from './harness.mjs';
import { pngImage, runWithPickedFiles, serveRoutes } from './open_dialog.mjs';
import { makeCertificates } from './video_host.mjs';

const TOKEN = 'e2e-feedback-token-0123456789abcdefghijklmnopqrstuvwxyz';
const IMAGE_HOST = 'api-test.tevrando.com';

/** The image host: the two screenshots over TLS, every request kept. */
function serveImages(cert, image) {
  const requests = [];
  const server = createServer(cert, (req, res) => {
    requests.push({ path: req.url, authorization: req.headers.authorization });
    if (req.url !== '/shots/1.png' && req.url !== '/shots/2.png') return res.writeHead(404).end();
    res.writeHead(200, { 'content-type': 'image/png' }).end(image);
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () => resolve({ requests, port: server.address().port, close: () => new Promise((r) => server.close(r)) })),
  );
}

/** The feedback side of the service: one ticket's life, from upload to deletion. */
function feedbackService() {
  const ok = (data) => [200, { error: 0, data }];
  const created = '2030-01-04T00:00:00.000Z';
  let uploads = 0;
  let ticket = null;
  const messages = [];
  return serveRoutes({
    'GET /v1/users/get_user_info': () => ok({ nickName: '林清远', gender: 1, updatedAt: '2030-01-03T00:00:00.000Z' }),
    'GET /v1/bazi/get_list': () => ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 0 } }),
    'POST /v1/feedback/upload-screenshot': () => ok({ url: `https://${IMAGE_HOST}/shots/${++uploads}.png` }),
    'GET /v1/feedback': () => ok({ items: ticket ? [ticket] : [], pagination: { total: ticket ? 1 : 0, hasMore: false } }),
    'POST /v1/feedback': () => {
      ticket = { id: 88, type: 'bug', status: 0, title: 'Crash on start', description: 'It closes at once after the splash.',
        screenshotUrls: [`https://${IMAGE_HOST}/shots/1.png`, `https://${IMAGE_HOST}/shots/2.png`], createdAt: created };
      return ok(ticket);
    },
    'GET /v1/feedback/88': () => (ticket ? ok(ticket) : [404, { error: 404, message: 'gone' }]),
    'GET /v1/feedback/88/messages': () => ok({ items: messages }),
    'POST /v1/feedback/88/messages': () => {
      const message = { id: 301, senderType: 'user', content: 'Still happens today.', imageUrls: [], createdAt: created };
      messages.push(message);
      return ok(message);
    },
    'DELETE /v1/feedback/88': () => {
      ticket = null;
      return ok({ id: 88 });
    },
  });
}

const FLOW = `${pageHelpers}
  const setInputValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const count = (selector) => document.querySelectorAll(selector).length;
  await waitFor(() => $('.desktop-shell')?.dataset.session === 'signed-in', 'the stored session');
  $('.rail-button[data-nav=settings]').click();
  await waitFor(() => $('.account-nav-button[data-tab=feedback]'), 'the account workspace');
  $('.account-nav-button[data-tab=feedback]').click();
  await waitFor(() => $('.feedback-center-header .primary-button'), 'the feedback center');
  $('.feedback-center-header .primary-button').click();
  await waitFor(() => $('.feedback-create'), 'the new-ticket form');
  setInputValue($('.feedback-create input:not([type])'), 'Crash on start');
  setInputValue($('.feedback-create textarea'), 'It closes at once after the splash.');
  $('.feedback-add-image').click();
  await waitFor(() => count('.feedback-thumb') === 1, 'the first screenshot', 90000);
  $('.feedback-add-image').click();
  await waitFor(() => count('.feedback-thumb') === 2, 'the second screenshot', 90000);
  $('.feedback-create-footer .primary-button').click();
  await waitFor(() => $('.feedback-thread-header'), 'the new ticket');
  await waitFor(() => count('.feedback-bubble-user .feedback-tile img') === 2, 'both tiles');
  const tiles = [...document.querySelectorAll('.feedback-bubble-user .feedback-tile img')].map((img) => img.getAttribute('src'));
  const listed = $('.feedback-ticket[aria-current=true]')?.textContent ?? '';
  setInputValue($('.feedback-reply textarea'), '  Still happens today.  ');
  await waitFor(() => !$('.feedback-send').disabled, 'the send button');
  $('.feedback-send').click();
  await waitFor(() => [...document.querySelectorAll('.feedback-bubble-user')].some((b) => b.textContent.includes('Still happens today.')), 'the reply');
  window.confirm = () => true;
  $('.feedback-delete').click();
  await waitFor(() => count('.feedback-ticket') === 0 && !$('.feedback-thread'), 'the deletion');
  return { tiles, listed, error: $('.feedback-detail .feedback-error')?.textContent ?? null };`;

test('a ticket filed with two screenshots picked in the dialog opens with its tiles, takes a reply and is deleted', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'zuvo-feedback-'));
  makeCertificates(dir, IMAGE_HOST);
  const image = pngImage();
  const images = await serveImages({ key: readFileSync(join(dir, 'host.key')), cert: readFileSync(join(dir, 'host.pem')) }, image);
  const service = await feedbackService();
  const first = Buffer.concat([image, Buffer.from('first')]);
  const second = Buffer.concat([image, Buffer.from('second')]);
  try {
    const env = { ZUVO_TEST_DOCS_CONNECT_TO: `${IMAGE_HOST}:443:127.0.0.1:${images.port}`, ZUVO_TEST_CA_FILE: join(dir, 'ca.pem') };
    const files = [{ fileName: 'first.png', bytes: first }, { fileName: 'second.jpg', bytes: second }];
    await runWithPickedFiles({ token: TOKEN, files, flow: FLOW, env }, (result, outcome) => {
      const dataUrl = `data:image/png;base64,${image.toString('base64')}`;
      assert.deepEqual(result?.tiles, [dataUrl, dataUrl], outcome.stderr);
      assert.match(result.listed, /#88/);
      assert.equal(result.error, null);

      const uploads = service.requests.filter((r) => r.path === '/v1/feedback/upload-screenshot');
      assert.equal(uploads.length, 2);
      for (const [n, upload] of uploads.entries()) {
        assert.equal(upload.headers.authorization, `Bearer ${TOKEN}`);
        assert.ok(upload.body.includes([first, second][n]), 'each screenshot arrives byte for byte');
        assert.match(upload.body.toString('latin1'), /name="file"; filename="photo\.png"/);
      }
      const filed = service.requests.filter((r) => r.method === 'POST' && r.path === '/v1/feedback');
      assert.equal(filed.length, 1);
      assert.deepEqual(JSON.parse(filed[0].body.toString()), {
        contact: null,
        description: 'It closes at once after the splash.',
        deviceInfo: { appVersion: '1.0.2', platform: 'macos' },
        screenshotUrls: [`https://${IMAGE_HOST}/shots/1.png`, `https://${IMAGE_HOST}/shots/2.png`],
        title: 'Crash on start',
        type: 'bug',
      });
      const replies = service.requests.filter((r) => r.method === 'POST' && r.path === '/v1/feedback/88/messages');
      assert.deepEqual(replies.map((r) => JSON.parse(r.body.toString())), [{ content: 'Still happens today.', imageUrls: [] }]);
      assert.equal(service.requests.filter((r) => r.method === 'DELETE' && r.path === '/v1/feedback/88').length, 1);

      assert.deepEqual([...new Set(images.requests.map((r) => r.path))].sort(), ['/shots/1.png', '/shots/2.png']);
      assert.ok(images.requests.every((r) => r.authorization === undefined), 'the image host never gets the token');
    });
  } finally {
    await service.close();
    await images.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
