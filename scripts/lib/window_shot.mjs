// The README's picture of the window: the test build signs in by e-mail code
// against a loopback service that knows one account and three saved charts,
// opens a saved chart and is photographed at its default size. Run it through
// scripts/screenshot.sh, which gives it a private display and keyring.
//
//   node scripts/lib/window_shot.mjs OUTPUT.png
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { CHECKPOINT_HELPERS, runWithCheckpoints } from '../../tests/e2e/checkpoints.mjs';
import { emailSignIn, pageHelpers } from '../../tests/e2e/harness.mjs';

const output = resolve(process.argv[2] ?? 'docs/window.png');
const ok = (data) => [200, { error: 0, data }];
const TOKEN = 'window-shot-token-0123456789abcdefghijklmnopqrstuvwxyz';

const RECORDS = [
  { id: 'rec-1', baziId: 11, name: '周明', gender: 'male', category: 'family', bazi: '', birthTime: '1990-05-01T02:30:00.000Z', birthTimezone: 'Asia/Shanghai', birthLocation: '杭州市', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] },
  { id: 'rec-2', baziId: 12, name: 'Ana Ruiz', gender: 'female', category: 'friend', bazi: '', birthTime: '1992-11-20T10:00:00.000Z', birthTimezone: 'Europe/Madrid', birthLocation: 'Madrid', updatedAt: '2030-01-01T00:00:00.000Z', tags: [] },
  { id: 'rec-3', baziId: 13, name: '林小雨', gender: 'female', category: 'case', bazi: '', birthTime: '1995-03-08T00:30:00.000Z', birthTimezone: 'Asia/Shanghai', birthLocation: '上海市', updatedAt: '2029-12-30T00:00:00.000Z', tags: [] },
];

const ROUTES = {
  'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
  'POST /v1/email/send': () => [200, { error: 0 }],
  'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }],
  'GET /v1/users/get_user_info': () =>
    ok({ nickName: '林清远', birthday: '1988-08-08 04:00:00', gender: 1, country: '中国', city: '杭州', account: 1000, extraAccount: 0, updatedAt: '2030-01-03T00:00:00.000Z' }),
  'GET /v1/bazi/get_list': () => ok({ list: RECORDS, pagination: { limit: 20, page: 1, total: RECORDS.length, totalPages: 1 } }),
};

const PAGE = `${pageHelpers}${CHECKPOINT_HELPERS}
${emailSignIn}
  await waitFor(() => document.querySelectorAll('.record-card').length === ${RECORDS.length + 1}, 'the saved charts');
  [...document.querySelectorAll('.record-card')].find((card) => card.textContent.includes('周明')).click();
  await waitFor(() => $('.bazi-chart-canvas')?.dataset.recordId === 'rec-1', 'the chart');
  await document.fonts.ready;
  // The sign-in toast goes before the picture.
  await waitFor(() => !$('.toast.visible'), 'the toast to go');
  // The scripted sign-in hands the focus on from its dialog as keys would; a
  // mouse user's window shows no focus ring.
  document.activeElement?.blur();
  await new Promise((r) => setTimeout(r, 1500));
  await checkpoint('shot-window');
  return { shown: $('.bazi-chart-canvas').dataset.recordId };`;

// Photographed at the window's default size, 1440 × 900.
const { photos: [shot] } = await runWithCheckpoints(PAGE, ROUTES);
mkdirSync(dirname(output), { recursive: true });
// A palette of 256 colours without dithering keeps the picture small (about
// a third of the full-colour one); the page's flat colours survive it.
execFileSync('convert', [shot.file, '-strip', '+dither', '-colors', '256', '-define', 'png:compression-level=9', `PNG8:${output}`]);
console.info(`window (${shot.size.join(' × ')}): ${output}`);
