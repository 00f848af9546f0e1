// The bazi reports panel end to end: the test build signs in against a
// loopback service (session in a test keyring, run through
// scripts/with-keyring.sh), opens the account's own chart, requests a natal
// report after the credit confirmation, follows it until it is written, opens
// and prints it, asks one follow-up question, and is photographed.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { SHOTS, emailSignIn, pageHelpers, photograph, serveJson, startApp, until, windowOf } from './harness.mjs';

const TOKEN = 'e2e-bazi-reports-token-0123456789abcdefghijklmnopqrstuvwxyz';

/** The service's side: one account with 1000 credits, its reports kept in memory. */
function reportService() {
  const state = { account: 1000, reports: [], progressAsked: 0 };
  const quota = { authorizedRemaining: 0, authorizedTotal: 0, balance: 1000, basePrice: 3, freeLimit: 3, freeRemaining: 3, freeUsed: 0, hardCapRemaining: 20, memberLevel: 0, paidUsed: 0 };
  const ok = (data) => [200, { error: 0, data }];
  const user = () => ({
    nickName: '林清远',
    birthday: '1995-03-08 00:30:00',
    birthTimezone: 'Asia/Shanghai',
    defaultBazi: '乙亥 己卯 戊戌 丙辰',
    gender: 1,
    account: state.account,
    extraAccount: 0,
    bazi_analysis: 300,
  });
  const content = {
    basic: { type: 'basic', coreMessage: '戊土日主，**稳重**可靠。', solarDate: '1995-03-08' },
    fiveElements: { type: 'fiveElements', dayMasterStrength: 62, fiveElements: { earth: 40, fire: { value: 30 }, wood: 20 } },
    advice: { type: 'markdown', description: '## 建议\n\n- 稳中求进' },
  };
  const answer = ({ method, path, body }) => {
    switch (`${method} ${path}`) {
      case 'GET /v1/auth/capabilities':
        return ok({ desktopQrLogin: false });
      case 'POST /v1/email/send':
        return [200, { error: 0 }];
      case 'POST /v1/auth/login':
        return [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }];
      case 'GET /v1/users/get_user_info':
        return ok(user());
      case 'GET /v1/bazi/get_list':
        return ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 1 } });
      case 'POST /v1/deepseek/getReports':
        return ok(state.reports.map((report) => ({ ...report })));
      case 'POST /v1/deepseek/generateReport': {
        const input = JSON.parse(body);
        const report = { id: 71, baziId: input.bazi_id, reportIndex: input.report_index, reportType: input.report_type, status: 1, createdAt: '2026-12-18T09:00:00.000Z' };
        state.reports.unshift(report);
        state.account -= 300;
        return ok({ reportId: report.id, estimatedEndTime: '2026-12-18 09:02:00' });
      }
      case 'GET /v1/deepseek/progress/71': {
        // Written by the second question about it.
        state.progressAsked += 1;
        const done = state.progressAsked >= 2;
        if (done) state.reports[0].status = 2;
        return ok({ status: done ? 2 : 1, progressPercentage: done ? 100 : 45 });
      }
      case 'GET /v1/deepseek/getReport/71':
        return ok({ ...state.reports[0], answerContent: content });
      case 'POST /v1/chat/sessions':
        return ok({ quota, reused: false, session: { id: 42, refId: 71, refType: 'bazi_analysis', title: '林清远 · 个人结构' } });
      case 'GET /v1/chat/sessions/42/messages':
        return ok({ session: { id: 42, refId: 71, refType: 'bazi_analysis' }, items: [] });
      case 'POST /v1/chat/sessions/42/messages': {
        const question = JSON.parse(body).content;
        quota.freeRemaining -= 1;
        quota.freeUsed += 1;
        return ok({
          userMessage: { id: 101, role: 'user', content: question },
          assistantMessage: { id: 102, role: 'assistant', content: '今年**宜守不宜攻**。' },
          quota,
        });
      }
      default:
        return undefined;
    }
  };
  return serveJson(answer).then((served) => ({ ...served, state }));
}

const FLOW = `${pageHelpers}${emailSignIn}
  await waitFor(() => $('.bazi-chart-canvas[data-record-id=default]'), 'the own chart');
  $('[role=tab][data-tab=professional]').click();
  await waitFor(() => $('.inspector-tabs [data-tab=reports]'), 'the inspector');
  $('.inspector-tabs [data-tab=reports]').click();
  await waitFor(() => document.querySelectorAll('.ziwei-report-card').length === 5, 'the five cards');
  const layers = [...document.querySelectorAll('.ziwei-report-card')].map((card) => card.dataset.layer);
  const natal = () => $('.ziwei-report-card[data-layer=natal]');

  natal().querySelector('.ziwei-report-generate').click();
  await waitFor(() => $('.report-credit-confirm[role=dialog]'), 'the credit dialog');
  const before = $('.report-credit-wallet').textContent;
  const hint = $('.report-credit-hint').textContent;
  $('.report-credit-submit').click();
  await waitFor(() => !$('.report-credit-confirm[role=dialog]'), 'the dialog to close');
  await waitFor(() => natal().querySelector('.ziwei-report-view'), 'the report to be written', 30000);
  const status = natal().querySelector('.ziwei-report-card-status').textContent;

  // Asking again shows what the request cost.
  natal().querySelector('.ziwei-report-regenerate').click();
  await waitFor(() => $('.report-credit-confirm[role=dialog]'), 'the credit dialog again');
  const after = $('.report-credit-wallet').textContent;
  const scene = $('#bazi-report-confirm-title').textContent;
  $('.report-credit-cancel').click();
  await waitFor(() => !$('.report-credit-confirm[role=dialog]'), 'the dialog to close again');

  natal().querySelector('.ziwei-report-view').click();
  await waitFor(() => $('.ziwei-report-reader .ziwei-report-document'), 'the reader');
  const reader = {
    title: $('.ziwei-report-reader-header h2').textContent,
    hero: $('.bazi-report-hero .safe-rich-text').textContent,
    metrics: [...document.querySelectorAll('.bazi-report-metric strong')].map((node) => node.textContent),
  };
  $('.ziwei-report-print').click();
  await waitFor(() => document.body.dataset.printView === 'bazi-report', 'the print mark');

  $('.ziwei-chat-open').click();
  await waitFor(() => $('.ziwei-chat-composer textarea'), 'the chat');
  const area = $('.ziwei-chat-composer textarea');
  Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(area, '今年事业如何？');
  area.dispatchEvent(new Event('input', { bubbles: true }));
  await waitFor(() => !$('.ziwei-chat-composer button').disabled, 'the send button');
  $('.ziwei-chat-composer button').click();
  await waitFor(() => document.querySelectorAll('.ziwei-chat-messages article').length === 2, 'the answer');
  const chat = [...document.querySelectorAll('.ziwei-chat-messages article .safe-rich-text')].map((node) => node.textContent);
  return { layers, before, hint, status, after, scene, reader, chat };`;

/** The page's answer once its file is whole: it may be seen while still being written. */
async function settledResult(app) {
  for (let attempt = 0; ; attempt += 1) {
    try {
      return await app.result();
    } catch (error) {
      if (!(error instanceof SyntaxError) || attempt >= 50) throw error;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
}

test('a natal report is requested, followed, read, printed and asked about', async () => {
  const service = await reportService();
  const printed = mkdtempSync(join(tmpdir(), 'zuvo-e2e-print-'));
  const env = {
    DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS,
    LANGUAGE: 'en',
    LC_ALL: 'C.UTF-8',
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    ZUVO_TEST_PRINT_TO: printed,
  };
  const app = startApp(FLOW, env);
  try {
    const result = await settledResult(app);
    assert.equal(result.hookError, undefined, result.hookError);
    assert.deepEqual(result.layers, ['natal', 'dayun', 'liunian', 'liuyue', 'liuri']);
    assert.equal(result.before, 'Pay with creditsBalance 1000');
    assert.equal(result.hint, 'Balance after this: 700');
    assert.equal(result.after, 'Pay with creditsBalance 700');
    assert.equal(result.status, 'Completed');
    assert.equal(result.scene, 'Generate report again');
    assert.deepEqual(result.reader, { title: 'Personal structure', hero: '戊土日主，稳重可靠。', metrics: ['Earth', 'Fire', 'Wood'] });
    assert.deepEqual(result.chat, ['今年事业如何？', '今年宜守不宜攻。']);

    const generated = service.requests.filter((r) => r.method === 'POST' && r.path === '/v1/deepseek/generateReport');
    assert.equal(generated.length, 1);
    const sent = JSON.parse(generated[0].body);
    assert.equal(sent.bazi_id, 0);
    assert.equal(sent.report_type, 'bazi_analysis');
    assert.deepEqual(sent.user.bazi, ['乙', '亥', '己', '卯', '戊', '戌', '丙', '辰']);
    assert.ok(service.requests.some((r) => r.method === 'GET' && r.path === '/v1/deepseek/getReport/71'));

    const pdf = await until(() => readdirSync(printed).find((name) => name.endsWith('.pdf') && readFileSync(join(printed, name)).length > 1000), 'the printed report');
    assert.equal(readFileSync(join(printed, pdf)).subarray(0, 5).toString(), '%PDF-');

    mkdirSync(SHOTS, { recursive: true });
    const photo = await photograph(windowOf(app.pid), [1440, 900], 'bazi-report-reader-1440x900.png');
    assert.ok(existsSync(photo.file));
  } finally {
    await app.stop();
    await service.close();
    rmSync(printed, { recursive: true, force: true });
  }
});
