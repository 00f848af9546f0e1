// The daily hexagram's file through the real bridge: a message that gives a
// key twice is refused whole and writes nothing, and a saved state is read
// back by the next launch with the same user folders.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { privateHome, runInPageAt } from './harness.mjs';

const stateFile = (home) => join(home.env.XDG_CONFIG_HOME, 'org.ferulcade.native.app.zuvo', 'daily-hexagram.json');

const members = '"lines":["yin","yang","yin","yang","yang","yin"],"startTime":"2026-12-18T01:02:03.456Z","version":1';

// Posts raw message texts the way the bridge script does, past JSON.stringify.
const postRaw = (texts) => `
  const answers = [];
  for (const text of ${JSON.stringify(texts)}) {
    answers.push(JSON.parse(await window.webkit.messageHandlers.zuvoHost.postMessage(text)));
  }
  return answers;`;

test('a message giving a key twice is refused and writes nothing; a saved day is read by the next launch', async () => {
  const home = privateHome();
  try {
    const twice = `{"cmd":"save_daily_hexagram_state","args":{"input":{"dateKey":"2026-12-18","dateKey":"2026-12-19",${members}}}}`;
    const first = await runInPageAt(home, postRaw([twice]));
    assert.equal(first.code, 0, first.stderr);
    assert.deepEqual(first.result, [{ ok: false, error: 'malformed bridge message' }]);
    assert.equal(existsSync(stateFile(home)), false);

    const once = `{"cmd":"save_daily_hexagram_state","args":{"input":{"accountLocale":" en ","dateKey":"2026-12-18",${members}}}}`;
    const saved = await runInPageAt(home, postRaw([once]));
    assert.equal(saved.result[0].ok, true, saved.result[0].error);
    const written = readFileSync(stateFile(home), 'utf8');
    assert.deepEqual(JSON.parse(written), saved.result[0].value);
    assert.match(written, /^\{"accountAnalysis":null,"accountInterpretation":null,"accountLocale":"en",.*"version":1\}$/);
    assert.equal(saved.result[0].value.accountLocale, 'en');

    const next = await runInPageAt(home, `return await window.__ZUVO_HOST__.invoke('get_daily_hexagram_state', {});`);
    assert.equal(next.code, 0, next.stderr);
    assert.deepEqual(next.result, saved.result[0].value);
    assert.equal(readFileSync(stateFile(home), 'utf8'), written, 'reading leaves the file as it was');
  } finally {
    home.cleanup();
  }
});
