// Desktop preferences end to end: the page stores a value through the bridge,
// and a later launch with the same user folders reads it back from disk.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { privateHome, runInPageAt } from './harness.mjs';

const preferencesFile = (home) => join(home.env.XDG_CONFIG_HOME, 'org.ferulcade.native.app.zuvo', 'preferences.json');

// Calls one command in the page; answers its reply or its error text.
const call = (name, args) => `
  try {
    return { ok: true, value: await window.__ZUVO_HOST__.invoke(${JSON.stringify(name)}, ${JSON.stringify(args)}) };
  } catch (error) {
    return { ok: false, error: String(error) };
  }`;

test('a coin code set in the page is read back by the next launch', async () => {
  const home = privateHome();
  try {
    const first = await runInPageAt(home, call('set_desktop_coin_code', { coinCode: ' jpy ' }));
    assert.equal(first.code, 0, first.stderr);
    assert.equal(first.result.ok, true, first.result.error);
    assert.equal(first.result.value.coinCode, 'JPY');
    assert.equal(first.result.value.version, 5);
    const written = readFileSync(preferencesFile(home), 'utf8');
    assert.match(written, /^\{"baziInspectorCollapsed":false,.*"coinCode":"JPY",.*"version":5\}$/);

    const second = await runInPageAt(home, call('get_desktop_preferences', {}));
    assert.equal(second.code, 0, second.stderr);
    assert.equal(second.result.ok, true, second.result.error);
    assert.equal(second.result.value.coinCode, 'JPY');
    assert.equal(second.result.value.divinationTool, 'yijing');
    assert.equal(readFileSync(preferencesFile(home), 'utf8'), written, 'reading leaves the file as it was');
  } finally {
    home.cleanup();
  }
});

test('a refused value answers its bare code and writes nothing', async () => {
  const home = privateHome();
  try {
    const fresh = await runInPageAt(home, call('set_desktop_coin_code', { coinCode: 'BTC' }));
    assert.equal(fresh.code, 0, fresh.stderr);
    assert.deepEqual(fresh.result, { ok: false, error: 'INVALID_COIN_CODE' });
    assert.equal(existsSync(preferencesFile(home)), false, 'no file is created by a refused value');

    const stored = await runInPageAt(home, call('set_desktop_coin_code', { coinCode: 'EUR' }));
    assert.equal(stored.result.ok, true, stored.result.error);
    const before = readFileSync(preferencesFile(home));
    const refused = await runInPageAt(home, call('set_desktop_coin_code', { coinCode: 'eur1' }));
    assert.deepEqual(refused.result, { ok: false, error: 'INVALID_COIN_CODE' });
    assert.deepEqual(readFileSync(preferencesFile(home)), before);
  } finally {
    home.cleanup();
  }
});
