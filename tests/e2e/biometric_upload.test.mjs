// A palm photo end to end: the test build starts signed in from the test
// keyring, the page asks for an upload through the bridge, GTK's open dialog
// is answered with a PNG named photo.jpg, and the loopback service receives a
// multipart form whose image part is photo.png: the kind comes from the
// bytes. The stored photo of a record whose image was deleted then answers
// expired through the same bridge.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { API_ORIGIN, pageHelpers } from './harness.mjs';
import { pngImage, runWithPickedFile, serveRoutes } from './open_dialog.mjs';

const TOKEN = 'e2e-palm-token-0123456789abcdefghijklmnopqrstuvwxyz';

/** The parts of a multipart/form-data body, in their order. */
function formParts(body, contentType) {
  const boundary = /boundary=("?)([^";]+)\1/.exec(contentType ?? '')?.[2];
  if (!boundary) return [];
  const delimiter = Buffer.from(`--${boundary}`);
  const parts = [];
  let at = body.indexOf(delimiter);
  while (at >= 0) {
    const start = at + delimiter.length;
    if (body.subarray(start, start + 2).toString() === '--') break;
    const next = body.indexOf(delimiter, start);
    if (next < 0) break;
    const part = body.subarray(start + 2, next - 2);  // after CRLF, before CRLF
    const split = part.indexOf('\r\n\r\n');
    const head = part.subarray(0, split).toString('utf8');
    const disposition = /content-disposition:[^\r\n]*/i.exec(head)?.[0] ?? '';
    parts.push({
      name: /\bname="([^"]*)"/.exec(disposition)?.[1],
      fileName: /filename="([^"]*)"/.exec(disposition)?.[1],
      contentType: /content-type:\s*([^\r\n]*)/i.exec(head)?.[1],
      content: part.subarray(split + 4),
    });
    at = next;
  }
  return parts;
}

/** The palm side of the service: an empty archive, the upload and one stored record. */
function palmService() {
  const ok = (data) => [200, { error: 0, data }];
  const image = `${API_ORIGIN}/media/41.png`;
  return serveRoutes({
    'GET /v1/users/get_user_info': () => ok({ nickName: '林清远', gender: 1, updatedAt: '2030-01-03T00:00:00.000Z' }),
    'GET /v1/bazi/get_list': () => ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 0 } }),
    'POST /v1/palmistry': () => ok({ record: { id: 41, status: 0, createdAt: '2030-01-04T00:00:00.000Z', imageUrl: image } }),
    'GET /v1/palmistry/report/41': () => ok({ record: { id: 41, imageUrl: image, imageDeletedAt: '2030-02-04T00:00:00.000Z' } }),
  });
}

const FLOW = `${pageHelpers}
  await waitFor(() => $('.desktop-shell')?.dataset.session === 'signed-in', 'the stored session');
  const invoke = (name, args) => window.__ZUVO_HOST__.invoke(name, args).catch((error) => ({ error: String(error?.message ?? error) }));
  const summary = await invoke('upload_biometric_image', { input: { aiConsent: true, module: 'palmistry', userMessage: ' 左手 ' }, locale: 'zh-Hant' });
  const stored = await invoke('load_biometric_image', { module: 'palmistry', recordId: 41, locale: 'en' });
  return { summary, stored };`;

test('a photo picked in the open dialog reaches the service as a reading of its real kind', async () => {
  const service = await palmService();
  const image = pngImage();
  try {
    await runWithPickedFile({ token: TOKEN, fileName: 'photo.jpg', bytes: image, flow: FLOW }, (result, outcome) => {
      const summary = result?.summary;
      assert.equal(summary?.cancelled, false, outcome.stderr);
      assert.equal(summary.previewDataUrl, `data:image/png;base64,${image.toString('base64')}`);
      assert.equal(summary.record?.id, 41);
      assert.equal(summary.record.hasImage, true);
      assert.equal(summary.record.imageUrl, undefined, 'the image address stays on the host side');
      assert.deepEqual(result.stored, { dataUrl: null, expired: true });

      const uploads = service.requests.filter((r) => r.path === '/v1/palmistry');
      assert.equal(uploads.length, 1, 'the upload is sent once');
      assert.equal(uploads[0].method, 'POST');
      assert.equal(uploads[0].headers.authorization, `Bearer ${TOKEN}`);
      assert.equal(uploads[0].headers['x-custom-lang'], 'zh-Hant');
      const parts = formParts(uploads[0].body, uploads[0].headers['content-type']);
      assert.deepEqual(parts.map((p) => p.name), ['image', 'language', 'userMessage']);
      assert.equal(parts[0].fileName, 'photo.png');
      assert.equal(parts[0].contentType, 'image/png');
      assert.ok(parts[0].content.equals(image), 'the photo arrives byte for byte');
      assert.equal(parts[1].content.toString(), 'zh-hant');
      assert.equal(parts[2].content.toString(), '左手');
      assert.equal(service.requests.filter((r) => r.path === '/v1/palmistry/report/41').length, 1);
    });
  } finally {
    await service.close();
  }
});

/** The palm view's side of the service: the account, an empty history and the upload. */
function palmViewService() {
  const ok = (data) => [200, { error: 0, data }];
  return serveRoutes({
    'GET /v1/users/get_user_info': () => ok({ nickName: '林清远', gender: 1, account: 500, extraAccount: 100, creditsMultiplier: 1, updatedAt: '2030-01-03T00:00:00.000Z' }),
    'GET /v1/bazi/get_list': () => ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 0 } }),
    'GET /v1/palmistry': () => ok({ items: [], pagination: { hasMore: false, total: 0 } }),
    'POST /v1/palmistry': () => ok({ record: { id: 52, status: 0, createdAt: '2030-01-04T00:00:00.000Z', imageUrl: `${API_ORIGIN}/media/52.png` } }),
  });
}

const VIEW_FLOW = `${pageHelpers}
  await waitFor(() => $('.desktop-shell')?.dataset.session === 'signed-in', 'the stored session');
  $('.rail-button[data-nav=lingji]').click();
  await waitFor(() => $('.lingji-card[data-tool=palm]'), 'the hub');
  $('.lingji-card[data-tool=palm]').click();
  await waitFor(() => $('.biometric-pick') && !$('.biometric-pick').disabled, 'the palm view');
  $('.biometric-pick').click();
  await waitFor(() => $('#biometric-consent'), 'the consent dialog');
  $('.biometric-consent-accept').click();
  await waitFor(() => $('.biometric-frame[data-uploaded=true] img'), 'the uploaded photo', 60000);
  const rows = [...document.querySelectorAll('.tool-history-row')].map((row) => row.dataset.id);
  return { rows, badge: $('.biometric-badge')?.textContent ?? null, preview: $('.biometric-frame img')?.getAttribute('src')?.slice(0, 22) ?? null };`;

test('the palm view opens the open dialog after consent and the photo reaches the service', async () => {
  const service = await palmViewService();
  try {
    await runWithPickedFile({ token: TOKEN, fileName: 'left-hand.png', bytes: pngImage(), flow: VIEW_FLOW }, (result, outcome) => {
      assert.deepEqual(result?.rows, ['52'], outcome.stderr);
      assert.equal(result.badge, '#52');
      assert.equal(result.preview, 'data:image/png;base64,');
      const uploads = service.requests.filter((r) => r.method === 'POST' && r.path === '/v1/palmistry');
      assert.equal(uploads.length, 1, 'the upload is sent once');
      const parts = formParts(uploads[0].body, uploads[0].headers['content-type']);
      assert.deepEqual(parts.map((p) => p.name), ['image', 'language']);
      assert.equal(parts[0].contentType, 'image/png');
    });
  } finally {
    await service.close();
  }
});
