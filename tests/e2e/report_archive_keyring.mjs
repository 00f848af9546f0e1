// The report archive end to end: the test build starts signed in from a
// session in a private test keyring (run through scripts/with-keyring.sh),
// loads all 24 report lists from its loopback service, lists a bazi, a ziwei
// and a dream report, opens the bazi report and prints it to a PDF.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pageHelpers, runQuiet, serveJson, startApp, until } from './harness.mjs';

const TOKEN = 'e2e-archive-reports-token-0123456789abcdefghijklmnopqrstuv';
const KEYRING_ITEM = ['service', 'org.ferulcade.native.app.zuvo', 'account', 'access-token'];
const BODY = 'ARCHIVE REPORT BODY: the decade of Bing Yin runs steady.';

const ok = (data) => [200, { error: 0, data }];
const chartPage = (list) => ok({ list, pagination: { page: 1, limit: 30, total: list.length } });
const toolPage = (items) => ok({ items, pagination: { hasMore: false, total: items.length } });

/** The service side: three report kinds hold one report each, every other list is empty. */
function answer({ method, path, query }) {
  if (method !== 'GET') return undefined;
  if (path === '/v1/deepseek/getReportsByType') {
    return chartPage(query.get('type') === 'dayun_analysis'
      ? [{ id: 15, status: 2, baziId: 0, reportIndex: '丙寅', title: null, createdAt: '2024-05-05 09:00:00' }]
      : []);
  }
  if (path === '/v1/ziwei/getReportsByType') {
    return chartPage(query.get('type') === 'ziwei_analysis'
      ? [{ id: 21, status: 2, baziId: 12, baziName: 'Lin', reportIndex: '0', createdAt: '2024-05-04 09:00:00' }]
      : []);
  }
  if (path === '/v1/jiemeng') {
    return toolPage(query.get('status') === '2'
      ? [{ id: 31, status: 2, dreamContent: 'A calm sea at dawn', createdAt: '2024-05-03T09:00:00.000Z' }]
      : []);
  }
  if (/^\/v1\/(liuyao|qiming|haoma|taohua|heyuan|hehuo|kline|palmistry|physiognomy)$/.test(path)) return toolPage([]);
  if (path === '/v1/deepseek/getReport/15') {
    return ok({ id: 15, status: 2, baziId: 0, reportIndex: '丙寅', createdAt: '2024-05-05 09:00:00', answerContent: BODY });
  }
  if (path === '/v1/bazi/get_list') return ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 0 } });
  return undefined;
}

const FLOW = `${pageHelpers}
  const entries = () => [...document.querySelectorAll('.report-archive-list button')];
  await waitFor(() => $('.desktop-shell')?.dataset.session === 'signed-in', 'the stored session');
  $('.rail-button[data-nav=reports]').click();
  await waitFor(() => entries().length === 3, 'the three reports');
  const listed = entries().map((entry) => entry.dataset.key);
  const warning = $('.report-archive-warning')?.textContent ?? null;
  $('.report-archive-list button[data-key="bazi:dayun_analysis:15"]').click();
  await waitFor(() => $('.report-archive-reading .report-archive-document')?.textContent.includes('ARCHIVE REPORT BODY'), 'the open report');
  const heading = $('.report-archive-reader-header p').textContent;
  const printed = new Promise((resolve) => window.addEventListener('afterprint', resolve, { once: true }));
  $('.report-archive-print').click();
  await printed;
  return { listed, warning, heading, view: document.body.dataset.printView };`;

test('lists bazi, ziwei and dream reports, opens the bazi report and prints it', async (t) => {
  const service = await serveJson(answer);
  const folder = mkdtempSync(join(tmpdir(), 'zuvo-e2e-archive-pdf-'));
  const session = JSON.stringify({ expiresAtUnixSeconds: Math.floor(Date.now() / 1000) + 30 * 86_400, token: TOKEN, version: 1 });
  execFileSync('secret-tool', ['store', '--label', 'Tevrando session', ...KEYRING_ITEM], { input: session });
  const app = startApp(FLOW, {
    DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS,
    LANGUAGE: 'en',
    LC_ALL: 'C.UTF-8',
    ZUVO_TEST_PRINT_TO: folder,
  });
  t.after(async () => {
    await app.stop();
    await service.close();
    rmSync(folder, { recursive: true, force: true });
    execFileSync('secret-tool', ['clear', ...KEYRING_ITEM]);
  });

  const result = await app.result();
  assert.equal(result?.hookError, undefined, result?.hookError);
  assert.deepEqual(result.listed, ['bazi:dayun_analysis:15', 'ziwei:ziwei_analysis:21', 'lingji:jiemeng:31']);
  assert.equal(result.warning, null);
  assert.match(result.heading, /^My chart · 丙寅 · May 05, 2024/);
  assert.equal(result.view, 'archive-report');

  // All 24 lists were asked once, with the bearer token of the stored session.
  const lists = service.requests.filter((r) => /^\/v1\/(deepseek|ziwei)\/getReportsByType$|^\/v1\/(liuyao|jiemeng|qiming|haoma|taohua|heyuan|hehuo|kline|palmistry|physiognomy)$/.test(r.path));
  assert.equal(lists.length, 24);
  assert.deepEqual(service.requests.filter((r) => r.path === '/v1/deepseek/getReport/15').map((r) => r.query), ['type=dayun_analysis']);

  // The PDF holds the report and nothing of the list around it.
  const pdf = join(folder, 'print-1.pdf');
  await until(() => existsSync(pdf) && runQuiet('pdfinfo', [pdf]), 'the printed PDF', 60_000);
  const text = runQuiet('pdftotext', [pdf, '-']) ?? '';
  assert.match(text, /ARCHIVE REPORT BODY/);
  assert.doesNotMatch(text, /A calm sea at dawn/);
  const [, width, height] = (runQuiet('pdfinfo', [pdf]) ?? '').match(/Page size:\s+([\d.]+) x ([\d.]+) pts/) ?? [];
  assert.ok(Number(width) < Number(height), 'printed in portrait');
});
