// The bazi archive end to end: the test build signs in against a loopback
// service (session in a test keyring, run through scripts/with-keyring.sh),
// creates a record by its lunar birth date, finds it in the sidebar, keeps a
// prediction note on the selected year, edits the note and deletes the record.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { emailSignIn, pageHelpers, privateHome, runInPageAt, serveJson } from './harness.mjs';

const TOKEN = 'e2e-archive-token-0123456789abcdefghijklmnopqrstuvwxyz';

/** The service's side: records and notes kept here, changed by the page's calls. */
function archiveService() {
  const records = [
    { id: 'rec-1', baziId: 11, name: '周明', gender: 'male', category: 'family', bazi: '庚午辛巳壬申癸卯', birthTime: '1990-05-01T02:30:00.000Z', birthTimezone: 'Asia/Shanghai', updatedAt: '2030-01-02T00:00:00.000Z', tags: [] },
  ];
  const notes = [];
  let nextBaziId = 100;
  let nextNoteId = 500;
  const ok = (data) => [200, { error: 0, data }];
  const routes = {
    'GET /v1/auth/capabilities': () => ok({ desktopQrLogin: false }),
    'POST /v1/email/send': () => [200, { error: 0 }],
    'POST /v1/auth/login': () => [200, { error: 0, accessToken: TOKEN, expiresIn: 2592000, user: { nick_name: '林清远' } }],
    // No birthday: the list holds only the saved records.
    'GET /v1/users/get_user_info': () => ok({ nickName: '林清远' }),
    'GET /v1/bazi/get_list': () => ok({ list: records, pagination: { limit: 20, page: 1, total: records.length, totalPages: 1 } }),
    'POST /v1/bazi/update': (body) => {
      const input = JSON.parse(body);
      const at = records.findIndex((r) => r.id === input.id);
      const baziId = at >= 0 ? records[at].baziId : nextBaziId++;
      const record = { ...input, baziId, updatedAt: new Date().toISOString(), tags: [] };
      if (at >= 0) records[at] = record;
      else records.unshift(record);
      return ok(null);
    },
    'GET /v1/bazi/prediction-notes': (_body, query) => {
      const baziId = Number(query.get('baziId'));
      const items = notes.filter((n) => n.baziId === baziId).sort((a, b) => b.id - a.id);
      return ok({ items, pagination: { limit: 20, total: items.length, hasMore: false } });
    },
    'POST /v1/bazi/prediction-notes': (body) => {
      const note = { ...JSON.parse(body), id: nextNoteId++, createdAt: new Date().toISOString() };
      notes.push(note);
      return ok(note);
    },
  };
  const answer = ({ method, path, query, body }) => {
    const route = routes[`${method} ${path}`];
    if (route) return route(body, query);
    if (method === 'PUT' && path.startsWith('/v1/bazi/prediction-notes/')) {
      const note = notes.find((n) => n.id === Number(path.split('/').pop()));
      return note ? ok(Object.assign(note, JSON.parse(body), { updatedAt: new Date().toISOString() })) : undefined;
    }
    if (method === 'DELETE' && path.startsWith('/v1/bazi/delete/')) {
      const at = records.findIndex((r) => r.id === decodeURIComponent(path.slice('/v1/bazi/delete/'.length)));
      if (at >= 0) records.splice(at, 1);
      return [200, { error: 0 }];
    }
    return undefined;
  };
  return serveJson(answer).then((served) => ({ ...served, records, notes }));
}

const FLOW = `${pageHelpers}${emailSignIn}
  const names = () => [...document.querySelectorAll('.record-card strong')].map((n) => n.textContent);
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event(el instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  };
  const editor = (selector) => $('.record-editor-dialog ' + selector);

  await waitFor(() => names().length === 1, 'the saved record');

  // Create a record by its lunar birth date: the leap fourth month of 2020, day 10, 08:15.
  $('.sidebar-heading .icon-button').click();
  await waitFor(() => editor('input[name=name]'), 'the editor');
  setValue(editor('input[name=name]'), '农历档案');
  setValue(editor('input[name=birthTimezone]'), 'Asia/Shanghai');
  editor('button[data-input-mode=lunar]').click();
  await waitFor(() => editor('select[name=lunarYear]'), 'the lunar fields');
  setValue(editor('select[name=lunarYear]'), '2020');
  await waitFor(() => editor('select[name=lunarMonth] option[value="-4"]'), 'the leap month of 2020');
  setValue(editor('select[name=lunarMonth]'), '-4');
  await waitFor(() => editor('select[name=lunarMonth]').value === '-4', 'the leap month chosen');
  setValue(editor('select[name=lunarDay]'), '10');
  setValue(editor('input[name=lunarTime]'), '08:15');
  await waitFor(() => editor('select[name=lunarDay]').value === '10' && editor('input[name=lunarTime]').value === '08:15', 'the day and time');
  const months = [...document.querySelectorAll('.record-editor-dialog select[name=lunarMonth] option')].map((o) => o.textContent);
  editor('button[type=submit]').click();
  await waitFor(() => !$('.record-editor-dialog'), 'the editor to close');
  await waitFor(() => names().includes('农历档案'), 'the new record in the sidebar');
  await waitFor(() => $('[data-testid=record-name]')?.textContent === '农历档案', 'the new record chart');
  const created = { names: names(), pressed: $('.record-card[aria-pressed=true] strong').textContent };

  // The luck path comes from the professional tab; add a note for the selected year.
  $('[role=tab][data-tab=professional]').click();
  $('.inspector-tabs [data-tab=history]').click();
  await waitFor(() => $('.prediction-notes[data-state=ready]'), 'the notes of the new record');
  $('.prediction-notes-add').click();
  await waitFor(() => $('.prediction-note-editor'), 'the note editor');
  $('.prediction-note-scopes button[data-scope=liunian]').click();
  await waitFor(() => $('.prediction-note-scopes button[data-scope=liunian][aria-pressed=true]'), 'the year scope');
  const path = $('.prediction-note-editor .prediction-note-path').textContent;
  setValue($('textarea[name=predictionContent]'), '今年宜守不宜攻');
  $('.prediction-note-judgments[data-judgments=prediction] button[data-judgment="1"]').click();
  await waitFor(() => $('.prediction-note-judgments[data-judgments=prediction] button[data-judgment="1"][aria-pressed=true]'), 'the judgment');
  $('.prediction-note-editor button[type=submit]').click();
  await waitFor(() => document.querySelectorAll('.prediction-note').length === 1, 'the note in the list');
  const added = { text: $('.prediction-note-content').textContent, path: $('.prediction-note .prediction-note-path').textContent };

  // Edit it: the outcome is added.
  $('.prediction-note [data-action=edit]').click();
  await waitFor(() => $('.prediction-note-editor[data-mode=edit]'), 'the note editor for the note');
  setValue($('textarea[name=predictionContent]'), '今年宜守不宜攻，秋后转好');
  setValue($('textarea[name=feedbackContent]'), '九月升职');
  await waitFor(() => document.querySelectorAll('.prediction-note-count')[1]?.textContent === '4 / 4000', 'the outcome text');
  $('.prediction-note-editor button[type=submit]').click();
  await waitFor(() => $('.prediction-note-feedback'), 'the edited note');
  const edited = { text: $('.prediction-note-content').textContent, feedback: $('.prediction-note-feedback').textContent };

  // Delete the record, confirming the question.
  let asked = '';
  window.confirm = (text) => { asked = text; return true; };
  [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Delete record').click();
  await waitFor(() => !names().includes('农历档案'), 'the record to go');
  return { months, created, path, added, edited, asked, after: names() };`;

test('a record made from a lunar date carries prediction notes and is deleted', async () => {
  const service = await archiveService();
  const env = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
  const home = privateHome();
  try {
    const run = await runInPageAt(home, FLOW, { env, timeoutMs: 120_000 });
    const { result } = run;
    assert.ok(result, run.stderr);
    assert.equal(result.hookError, undefined, result.hookError);
    assert.deepEqual(result.months.slice(3, 6), ['Month 4', 'Leap month 4', 'Month 5']);

    const save = JSON.parse(service.requests.find((r) => r.path === '/v1/bazi/update').body);
    assert.equal(save.name, '农历档案');
    assert.equal(save.birthTime, '2020-06-01T00:15:00.000Z', 'the lunar date is sent as its solar instant');
    assert.equal(save.bazi, '');
    assert.deepEqual(result.created, { names: ['农历档案', '周明'], pressed: '农历档案' });

    const created = service.requests.find((r) => r.method === 'POST' && r.path === '/v1/bazi/prediction-notes');
    const note = JSON.parse(created.body);
    const year = new Date().getFullYear();
    const [dayun, liunian] = result.path.split(' → ');
    assert.deepEqual(note, {
      baziId: 100,
      dayun,
      endDate: `${year}-12-31`,
      liunian,
      predictionContent: '今年宜守不宜攻',
      predictionJudgment: 1,
      startDate: `${year}-01-01`,
    });
    assert.match(liunian, /^[甲乙丙丁戊己庚辛壬癸][子丑寅卯辰巳午未申酉戌亥]$/);
    assert.ok(service.requests.some((r) => r.path === '/v1/bazi/prediction-notes' && r.method === 'GET' && /(^|&)baziId=100(&|$)/.test(r.query)));
    assert.deepEqual(result.added, { text: 'Favorable今年宜守不宜攻', path: result.path });

    const update = service.requests.find((r) => r.method === 'PUT');
    assert.equal(update.path, `/v1/bazi/prediction-notes/${service.notes[0].id}`);
    assert.deepEqual(JSON.parse(update.body), { feedbackContent: '九月升职', feedbackJudgment: 0, predictionContent: '今年宜守不宜攻，秋后转好', predictionJudgment: 1 });
    assert.deepEqual(result.edited, { text: 'Favorable今年宜守不宜攻，秋后转好', feedback: 'Outcome九月升职' });

    assert.equal(result.asked, 'Delete “农历档案”? This also deletes the cloud record and cannot be undone.');
    assert.ok(service.requests.some((r) => r.method === 'DELETE' && r.path === `/v1/bazi/delete/${save.id}`));
    assert.deepEqual(result.after, ['周明']);
  } finally {
    home.cleanup();
    await service.close();
  }
});
