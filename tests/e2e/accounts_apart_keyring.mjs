// Two accounts in one window against one loopback service (session in a test
// keyring, run through scripts/with-keyring.sh). A cast made signed out stays
// through the sign-in that saves it. For each casting tool,
// account A casts with a private question, saves it and asks for its report,
// and signs out while the report is being written; account B then signs in
// in the same window, casts and asks for a report of its own and waits until
// its poll finds it ready. Neither the signed-out screen nor B's shows anything
// of A, and no request about A's records ever carries B's session.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { emailSignIn, pageHelpers, privateHome, runInPageAt, serveJson } from './harness.mjs';

const ACCOUNTS = {
  'anna@example.com': { token: 'e2e-apart-anna-0123456789abcdefghijklmnopqrstuvwxyz01', name: 'Anna', firstId: 40 },
  'bo@example.com': { token: 'e2e-apart-bo-0123456789abcdefghijklmnopqrstuvwxyz0123', name: 'Bo', firstId: 80 },
};

// The tools, by the service's path word.
const TOOLS = [
  { id: 'liuyao', word: 'liuyao' },
  { id: 'meihua', word: 'meihua-yishu' },
  { id: 'xiaoliuren', word: 'xiao-liu-ren' },
  { id: 'qimen', word: 'qimen' },
];

/** The record a path reads, with or without the "report/" segment (qimen reads both). */
const recordIdOf = (tool, path) => {
  const one = new RegExp(`^/v1/${tool.word}/(?:report/)?(\\d+)$`).exec(path);
  return one ? Number(one[1]) : null;
};

/**
 * Each account's records, kept per session. A's reports stay "being written";
 * B's is found written at its first poll. A record is answered only to the
 * session that owns it.
 */
function twoAccountService() {
  const byToken = new Map(Object.values(ACCOUNTS).map((account) => [`Bearer ${account.token}`, { ...account, nextId: account.firstId, records: [] }]));
  const ok = (data) => [200, { error: 0, data }];
  const answer = ({ method, path, body, authorization }) => {
    const account = byToken.get(authorization);
    if (method === 'GET' && path === '/v1/auth/capabilities') return ok({ desktopQrLogin: false });
    if (method === 'POST' && path === '/v1/email/send') return [200, { error: 0 }];
    if (method === 'POST' && path === '/v1/auth/login') {
      const signing = Object.entries(ACCOUNTS).find(([address]) => body.includes(address))?.[1];
      return signing ? [200, { error: 0, accessToken: signing.token, expiresIn: 2592000, user: { nick_name: signing.name } }] : [401, { error: 401, message: 'unknown' }];
    }
    if (!account) return [401, { error: 401, message: 'no session' }];
    if (method === 'GET' && path === '/v1/users/get_user_info') return ok({ nickName: account.name, account: 5000 });
    if (method === 'GET' && path === '/v1/bazi/get_list') return ok({ list: [], pagination: { limit: 20, page: 1, total: 0, totalPages: 1 } });
    for (const tool of TOOLS) {
      const own = account.records.filter((r) => r.tool === tool.id);
      if (path === `/v1/${tool.word}` && method === 'GET') return ok({ items: own, pagination: { hasMore: false, total: own.length } });
      if (path === `/v1/${tool.word}` && method === 'POST') {
        const record = { ...JSON.parse(body), id: account.nextId++, status: 0, tool: tool.id };
        account.records.unshift(record);
        return ok(record);
      }
      if (path === `/v1/${tool.word}/generate-report` && method === 'POST') {
        const record = own.find((r) => r.id === JSON.parse(body).id);
        if (!record) return [404, { error: 404, message: 'not found' }];
        record.status = 1;
        return ok({ id: record.id, status: 1 });
      }
      const id = recordIdOf(tool, path);
      if (method === 'GET' && id !== null) {
        const record = own.find((r) => r.id === id);
        if (!record) return [404, { error: 404, message: 'not found' }];
        if (record.status === 1 && account.name === 'Bo') Object.assign(record, { status: 2, answerContent: 'Report for Bo' });
        return ok(record);
      }
    }
    return undefined;
  };
  return serveJson(answer).then((served) => ({ ...served, byToken }));
}

const signInAs = `const signIn = async (destination) => {${emailSignIn.replace("'reader@example.com'", 'destination')}};`;

const FLOW = `${pageHelpers}${signInAs}
  const setValue = (el, value) => {
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el), 'value').set.call(el, value);
    el.dispatchEvent(new Event(el instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  };
  const TOOLS = {
    liuyao: { result: '.liuyao-result', fill: async () => {
      $('.workshop-method-switch button[data-method="2"]').click();
      await waitFor(() => $('input[name=number-lower]'), 'the number fields');
      setValue($('input[name=number-lower]'), '9');
      setValue($('input[name=number-upper]'), '10');
      setValue($('input[name=number-moving]'), '7');
      await waitFor(() => $('input[name=number-moving]').value === '7', 'the numbers');
    } },
    meihua: { result: '.meihua-result', fill: async () => {
      $('.workshop-method-switch button[data-method="3"]').click();
      await waitFor(() => $('.workshop-method-switch button[data-method="3"][aria-checked=true]'), 'the manual method');
    } },
    xiaoliuren: { result: '.xiaoliuren-result', fill: async () => {
      $('.workshop-method-switch button[data-method="1"]').click();
      await waitFor(() => $('input[name=heartNumber]'), 'the heart number');
      setValue($('input[name=heartNumber]'), '123');
      await waitFor(() => $('input[name=heartNumber]').value === '123', 'the heart number typed');
    } },
    qimen: { result: '.qimen-result', fill: async () => {
      setValue($('input[name=castTime]'), '2024-01-02T01:30');
      await waitFor(() => $('input[name=castTime]').value === '2024-01-02T01:30', 'the casting time');
    } },
  };
  const shown = (tool) => {
    // What is written on the screen and in its fields.
    const fields = [...document.querySelectorAll('input, textarea')].map((field) => field.value);
    const text = [$('.desktop-shell').innerText, ...fields].join(' ');
    return {
      question: text.includes('A的私事'),
      name: text.includes('Anna'),
      result: Boolean($(TOOLS[tool].result)),
      progress: Boolean($('.workshop-progress')),
      readReport: Boolean($('.workshop-read-report')),
    };
  };
  const castAndAsk = async (tool, question) => {
    await waitFor(() => $('.casting-tool[data-tool=' + tool + ']'), 'the ' + tool + ' tool');
    await TOOLS[tool].fill();
    setValue($('select[name=category]'), 'career');
    setValue($('textarea[name=matter]'), question);
    await waitFor(() => $('textarea[name=matter]').value === question, 'the question');
    $('.workshop-cast').click();
    await waitFor(() => $(TOOLS[tool].result), 'the ' + tool + ' cast');
    await waitFor(() => $('.workshop-request-report') && !$('.workshop-request-report').disabled && /\\d/.test($('.workshop-request-report').textContent), 'the report price');
    $('.workshop-request-report').click();
    await waitFor(() => $('.report-credit-submit') && !$('.report-credit-submit').disabled, 'the credit dialog');
    $('.report-credit-submit').click();
    await waitFor(() => $('.workshop-progress'), 'the report being written');
  };
  const signOut = async () => {
    $('.status-signout').click();
    await waitFor(() => $('.desktop-shell').dataset.session === 'signed-out', 'the sign-out');
  };

  const openTool = async (tool) => {
    await waitFor(() => $('.rail-button[data-nav=divination]'), 'the rail');
    $('.rail-button[data-nav=divination]').click();
    await waitFor(() => $('.divination-ribbon-tool[data-tool=' + tool + ']'), 'the tool ribbon');
    $('.divination-ribbon-tool[data-tool=' + tool + ']').click();
    await waitFor(() => $('.casting-tool[data-tool=' + tool + ']'), 'the ' + tool + ' tool');
  };

  // A cast made signed out belongs to no account: it waits through the sign-in to be saved.
  await openTool('liuyao');
  await TOOLS.liuyao.fill();
  setValue($('select[name=category]'), 'career');
  setValue($('textarea[name=matter]'), '未登录时的问题');
  $('.workshop-cast').click();
  await waitFor(() => $('.liuyao-result'), 'the signed-out cast');
  $('.workshop-save').click();
  await waitFor(() => $('.auth-dialog, [role=dialog]'), 'the sign-in asked for');
  await signIn('anna@example.com');
  await waitFor(() => $('.workshop-save') && $('.workshop-save').textContent === 'Save', 'the save button');
  const keptCast = { result: Boolean($('.liuyao-result')), question: $('textarea[name=matter]').value };
  await signOut();

  const seen = { keptCast };
  for (const tool of Object.keys(TOOLS)) {
    await signIn('anna@example.com');
    await openTool(tool);
    await castAndAsk(tool, 'A的私事');
    const asA = shown(tool);
    await signOut();
    await waitFor(() => $('.casting-tool[data-tool=' + tool + ']'), 'the tool signed out');
    const signedOut = shown(tool);
    await signIn('bo@example.com');
    await waitFor(() => $('.casting-tool[data-tool=' + tool + ']'), 'the tool for Bo');
    const asB = shown(tool);
    // Bo's own report, found written by Bo's poll a few seconds later.
    await castAndAsk(tool, 'B的问题');
    await waitFor(() => $('.workshop-read-report') && !$('.workshop-progress'), 'the report of Bo', 30000);
    const afterB = shown(tool);
    await signOut();
    seen[tool] = { asA, signedOut, asB, afterB };
  }
  return seen;`;

test('a casting tool shows nothing of the account that signed out and asks nothing about its records', async () => {
  const service = await twoAccountService();
  const env = { DBUS_SESSION_BUS_ADDRESS: process.env.DBUS_SESSION_BUS_ADDRESS, LANGUAGE: 'en', LC_ALL: 'C.UTF-8', WEBKIT_DISABLE_COMPOSITING_MODE: '1' };
  const home = privateHome();
  try {
    const run = await runInPageAt(home, FLOW, { env, timeoutMs: 240_000 });
    const { result } = run;
    assert.ok(result, run.stderr);
    assert.equal(result.hookError, undefined, result.hookError);
    assert.deepEqual(result.keptCast, { result: true, question: '未登录时的问题' });
    const nothing = { question: false, name: false, result: false, progress: false, readReport: false };
    for (const tool of TOOLS) {
      const seen = result[tool.id];
      assert.deepEqual({ ...seen.asA, name: undefined }, { question: true, name: undefined, result: true, progress: true, readReport: false }, `${tool.id} as A`);
      assert.deepEqual(seen.signedOut, nothing, `${tool.id} signed out`);
      assert.deepEqual(seen.asB, nothing, `${tool.id} as B`);
      assert.deepEqual(seen.afterB, { ...nothing, result: true, readReport: true }, `${tool.id} after B's report`);
    }

    // Every record of A's was asked about under A's session only.
    const anna = service.byToken.get(`Bearer ${ACCOUNTS['anna@example.com'].token}`);
    const bo = `Bearer ${ACCOUNTS['bo@example.com'].token}`;
    assert.equal(anna.records.length, TOOLS.length);
    for (const record of anna.records) {
      const tool = TOOLS.find((entry) => entry.id === record.tool);
      const aboutIt = service.requests.filter((r) => recordIdOf(tool, r.path) === record.id || (r.path.endsWith('/generate-report') && r.body.includes(`${record.id}`)));
      assert.ok(aboutIt.length > 0, `A's ${tool.id} record was asked for`);
      assert.deepEqual(aboutIt.filter((r) => r.authorization === bo), [], `A's ${tool.id} record under B's session`);
    }
    assert.deepEqual(service.requests.filter((r) => r.authorization === bo && /\/(report\/)?(4\d)$/.test(r.path)), []);
  } finally {
    home.cleanup();
    await service.close();
  }
});
