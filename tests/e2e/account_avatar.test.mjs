// The avatar change end to end: the test build starts signed in from a session
// placed in a private test keyring (run through scripts/with-keyring.sh), the
// page asks for a new avatar through the bridge, GTK's open dialog is answered
// with a PNG named like a JPEG, and the loopback service receives the image as
// a PNG data URL: its kind comes from its bytes, never from its name.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { pageHelpers } from './harness.mjs';
import { pngImage, runWithPickedFile, serveRoutes } from './open_dialog.mjs';

const TOKEN = 'e2e-avatar-token-0123456789abcdefghijklmnopqrstuvwxyz';

/** The account side of the service: the user record, an empty archive and the avatar change. */
function accountService() {
  const ok = (data) => [200, { error: 0, data }];
  return serveRoutes({
    'GET /v1/users/get_user_info': () => ok({ nickName: '林清远', gender: 1, updatedAt: '2030-01-03T00:00:00.000Z' }),
    'GET /v1/bazi/get_list': () => ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 0 } }),
    'POST /v1/users/update_user': () => ok(null),
  });
}

const FLOW = `${pageHelpers}
  await waitFor(() => $('.desktop-shell')?.dataset.session === 'signed-in', 'the stored session');
  try {
    return { summary: await window.__ZUVO_HOST__.invoke('update_account_avatar', { locale: 'en' }) };
  } catch (error) {
    return { error: String(error?.message ?? error) };
  }`;

test('the avatar picked in the open dialog reaches the service as a data URL of its real kind', async () => {
  const service = await accountService();
  // Named as a JPEG, but PNG inside.
  const image = pngImage();
  try {
    await runWithPickedFile({ token: TOKEN, fileName: 'portrait.jpg', bytes: image, flow: FLOW }, (result, outcome) => {
      const dataUrl = `data:image/png;base64,${image.toString('base64')}`;
      assert.deepEqual(result, { summary: { cancelled: false, dataUrl } }, outcome.stderr);

      const changes = service.requests.filter((r) => r.path === '/v1/users/update_user');
      assert.equal(changes.length, 1, 'the change is sent once');
      assert.equal(changes[0].method, 'POST');
      assert.equal(changes[0].body.toString(), JSON.stringify({ avatar: dataUrl }));
      assert.match(changes[0].headers['content-type'] ?? '', /^application\/json/);
      assert.equal(changes[0].headers.authorization, `Bearer ${TOKEN}`);
    });
  } finally {
    await service.close();
  }
});
