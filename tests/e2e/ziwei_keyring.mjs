// The ziwei chart end to end: the test build signs in against a loopback
// service (session in a test keyring, run through scripts/with-keyring.sh),
// opens a saved record's ziwei board, reads a palace, switches the late-Zi
// rule, prints the board in landscape, requests a natal report and follows it
// until it is written; the board is photographed, and a second start of the
// program with the same folders still has the late-Zi rule switched on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { SHOTS, emailSignIn, pageHelpers, photograph, privateHome, runInPageAt, runQuiet, serveJson, startApp, until, windowOf } from './harness.mjs';
import { forgetSession } from './open_dialog.mjs';

const TOKEN = 'e2e-ziwei-token-0123456789abcdefghijklmnopqrstuvwxyz';

/** The service's side: one saved record (born 23:30 in Shanghai), its reports kept in memory. */
function ziweiService() {
  const state = { reports: [], progressAsked: 0 };
  const record = { id: 'rec-zw', baziId: 21, name: '周明', gender: 'male', category: 'family', bazi: '', birthTime: '1995-05-17T15:30:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] };
  const ok = (data) => [200, { error: 0, data }];
  const answer = ({ method, path, query, body }) => {
    switch (`${method} ${path}`) {
      case 'GET /v1/auth/capabilities':
        return ok({ desktopQrLogin: false });
      case 'POST /v1/email/send':
        return [200, { error: 0 }];
      case 'POST /v1/auth/login':
        return [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }];
      case 'GET /v1/users/get_user_info':
        // No birthday: the list holds only the saved record.
        return ok({ nickName: '林清远', account: 1000, extraAccount: 0, ziwei_analysis: 300 });
      case 'GET /v1/bazi/get_list':
        return ok({ list: [record], pagination: { limit: 20, page: 1, total: 1, totalPages: 1 } });
      case 'POST /v1/ziwei/palaceReading':
        return ok({ content: '命宫**稳中求进**，宜守正道。' });
      case 'GET /v1/ziwei/getReportsByType': {
        const list = state.reports.filter((report) => report.reportType === query.get('type'));
        return ok({ list, total: list.length, page: 1, totalPages: 1 });
      }
      case 'POST /v1/ziwei/generateReport': {
        const input = JSON.parse(body);
        state.reports.unshift({ id: 81, baziId: input.bazi_id ?? input.baziId, reportIndex: input.report_index ?? input.reportIndex, reportType: input.report_type ?? input.reportType, status: 1, createdAt: '2026-12-18T09:00:00.000Z' });
        return ok({ reportId: 81, estimatedEndTime: '2026-12-18 09:02:00' });
      }
      case 'GET /v1/ziwei/progress/81': {
        // Written by the second question about it.
        state.progressAsked += 1;
        const done = state.progressAsked >= 2;
        if (done) state.reports[0].status = 2;
        return ok({ status: done ? 2 : 1, progressPercentage: done ? 100 : 45 });
      }
      case 'GET /v1/ziwei/getReport/81':
        return ok({ ...state.reports[0], answerContent: { summary: '紫微本命格局稳健。' } });
      default:
        return undefined;
    }
  };
  return serveJson(answer).then((served) => ({ ...served, state }));
}

const OPEN_BOARD = `
  await waitFor(() => $('.record-card'), 'the saved record');
  $('.record-card').click();
  await waitFor(() => $('.metaphysics-system-switch [data-system=ziwei]'), 'the system switch');
  $('.metaphysics-system-switch [data-system=ziwei]').click();
  await waitFor(() => document.querySelectorAll('.ziwei-board .ziwei-palace').length === 12, 'the board');
`;

const FLOW = `${pageHelpers}${emailSignIn}${OPEN_BOARD}
  const palaces = [...document.querySelectorAll('.ziwei-palace .ziwei-palace-name')].map((node) => node.firstChild.textContent);
  const pillarsBefore = $('.ziwei-centre-pillars').textContent;

  $('.ziwei-read-button').click();
  await waitFor(() => $('.ziwei-reading-body[data-source=server]'), 'the palace reading');
  const reading = $('.ziwei-reading-body').textContent;

  $('.ziwei-late-zi input').click();
  await waitFor(() => $('.ziwei-late-zi input').checked && !$('.ziwei-late-zi input').disabled, 'the stored rule');
  const pillarsAfter = $('.ziwei-centre-pillars').textContent;

  // WebKit tells the page once the page is printed.
  const printed = new Promise((resolve) => window.addEventListener('afterprint', resolve, { once: true }));
  $('.ziwei-print').click();
  await waitFor(() => document.body.dataset.printView === 'ziwei-chart', 'the print mark');
  await printed;

  $('.ziwei-side-tabs [data-tab=reports]').click();
  await waitFor(() => document.querySelectorAll('.ziwei-report-card').length === 4, 'the four cards');
  const natal = () => $('.ziwei-report-card[data-layer=natal]');
  natal().querySelector('.ziwei-report-generate').click();
  await waitFor(() => $('.ziwei-confirm-dialog'), 'the confirmation');
  const credit = $('.ziwei-confirm-credit').textContent;
  $('.ziwei-confirm-dialog .primary-button').click();
  await waitFor(() => natal().dataset.status === '1', 'the queued report');
  await waitFor(() => natal().querySelector('.ziwei-report-view'), 'the written report', 30000);
  $('.ziwei-side-tabs [data-tab=palace]').click();
  await waitFor(() => $('.ziwei-palace-inspector'), 'the palace tab');
  return { palaces, pillarsBefore, reading, pillarsAfter, credit };`;

const AFTER_RESTART = `${pageHelpers}
  await waitFor(() => $('.desktop-shell') && $('.desktop-shell').dataset.session === 'signed-in', 'the kept session');
  ${OPEN_BOARD}
  await waitFor(() => $('.ziwei-late-zi input').checked, 'the kept rule');
  return { pillars: $('.ziwei-centre-pillars').textContent };`;

test('a saved record is drawn, read, switched, printed and reported on; late Zi survives a restart', async () => {
  // Whatever session an earlier file left in the keyring, this one signs in afresh.
  forgetSession();
  const service = await ziweiService();
  const home = privateHome();
  const printed = mkdtempSync(join(tmpdir(), 'zuvo-e2e-print-'));
  const env = {
    DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS,
    // GTK names its file printer in the interface language; the test hook asks for it in English.
    LANGUAGE: 'en',
    LC_ALL: 'C.UTF-8',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    ZUVO_TEST_PRINT_TO: printed,
  };
  try {
    const app = startApp(FLOW, env, home);
    try {
      const result = await app.result();
      assert.equal(result.hookError, undefined, result.hookError);
      assert.equal(result.palaces.length, 12);
      assert.ok(result.palaces.includes('交友'));
      assert.ok(!result.palaces.includes('仆役'));
      assert.match(result.reading, /稳中求进/);
      // 23:30 counts as the next day by default and as the same day once switched.
      assert.notEqual(result.pillarsBefore, result.pillarsAfter);
      assert.match(result.credit, /300/);
      assert.match(result.credit, /1000/);

      const reading = service.requests.find((r) => r.method === 'POST' && r.path === '/v1/ziwei/palaceReading');
      assert.ok(reading);
      assert.match(reading.body, /交友|命宫|兄弟|夫妻|子女|财帛|疾厄|迁移|官禄|田宅|福德|父母/);
      const generated = service.requests.filter((r) => r.method === 'POST' && r.path === '/v1/ziwei/generateReport');
      assert.equal(generated.length, 1);
      assert.match(generated[0].body, /ziwei_analysis/);
      assert.match(generated[0].body, /current/);

      const pdf = await until(() => readdirSync(printed).find((name) => name.endsWith('.pdf') && readFileSync(join(printed, name)).length > 1000), 'the printed board');
      const size = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(runQuiet('pdfinfo', [join(printed, pdf)]) ?? '');
      assert.ok(size, 'the printed page size');
      assert.ok(Number(size[1]) > Number(size[2]), `a landscape page: ${size[0]}`);

      mkdirSync(SHOTS, { recursive: true });
      const photo = await photograph(windowOf(app.pid), [1440, 900], 'ziwei-board-1440x900.png');
      assert.ok(existsSync(photo.file));
    } finally {
      await app.stop();
    }

    const again = await runInPageAt(home, AFTER_RESTART, { env, timeoutMs: 90_000 });
    assert.equal(again.result?.hookError, undefined, again.result?.hookError ?? again.stderr);
    assert.ok(again.result?.pillars);
    const preferences = JSON.parse(readFileSync(join(home.env.XDG_CONFIG_HOME, readdirSync(home.env.XDG_CONFIG_HOME)[0], 'preferences.json'), 'utf8'));
    assert.equal(preferences.ziweiDayDivide, 'current');
  } finally {
    await service.close();
    forgetSession();
    home.cleanup();
    rmSync(printed, { recursive: true, force: true });
  }
});
