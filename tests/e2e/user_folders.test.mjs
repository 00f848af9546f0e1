// The per-user folders when XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME
// hold relative paths: such values are ignored and the folders under $HOME
// are used, by the commands and by the window and its helper processes alike.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { DISPATCH, pageHelpers, privateHome, runInPageAt } from './harness.mjs';

const ID = 'org.ferulcade.native.app.zuvo';
// The calendar's notice when its local state cannot be read, in every language.
const ALMANAC_LOAD_FAILED = [
  '本地择日资料读取失败，请重试。',
  '本機擇日資料讀取失敗，請重試。',
  'Could not load local date-finder data.',
  'No se pudieron cargar los datos locales del buscador.',
  'ローカルの日取りデータを読み込めませんでした。',
  '로컬 택일 데이터를 불러오지 못했습니다.',
  'โหลดข้อมูลค้นหาวันในเครื่องไม่สำเร็จ',
];

// A home of its own with relative XDG values; `work` is the folder the process starts in.
function relativeHome() {
  const home = privateHome();
  const work = join(home.home, 'work');
  mkdirSync(work);
  const env = {
    HOME: home.home,
    XDG_CONFIG_HOME: 'config',
    XDG_DATA_HOME: './data',
    XDG_CACHE_HOME: 'cache/',
    DBUS_SESSION_BUS_ADDRESS: home.env.DBUS_SESSION_BUS_ADDRESS,
  };
  return { ...home, env, work };
}

test('commands keep their files under $HOME/.config when XDG_CONFIG_HOME is relative', () => {
  const home = relativeHome();
  try {
    const dispatch = (name, args) =>
      JSON.parse(
        execFileSync(DISPATCH, [name, JSON.stringify(args)], {
          encoding: 'utf8',
          cwd: home.work,
          env: { ...process.env, ...home.env },
        }),
      );
    assert.equal(dispatch('set_desktop_coin_code', { coinCode: 'eur' }).coinCode, 'EUR');
    assert.equal(dispatch('get_desktop_preferences', {}).coinCode, 'EUR');
    const toggled = dispatch('toggle_almanac_favorite', { activityKey: '嫁娶', dateKey: '2025-03-01', type: 0 });
    assert.ok(toggled, JSON.stringify(toggled));
    assert.equal(dispatch('get_desktop_almanac_state', {}).favorites.length, 1);
    assert.equal(dispatch('get_daily_hexagram_state', {}), null, 'nothing stored yet, and no failure');

    const folder = join(home.home, '.config', ID);
    assert.match(readFileSync(join(folder, 'preferences.json'), 'utf8'), /"coinCode":"EUR"/);
    assert.match(readFileSync(join(folder, 'almanac.json'), 'utf8'), /嫁娶/);
    assert.deepEqual(readdirSync(home.work), [], 'nothing is written under the starting folder');
  } finally {
    home.cleanup();
  }
});

test('the window keeps its settings and web storage under $HOME when the XDG folders are relative', async () => {
  const home = relativeHome();
  // runInPageAt starts the app in this process's folder: the relative names must not show up there either.
  const names = ['config', 'data', 'cache'].map((kind) => `zuvo-relative-${process.pid}-${kind}`);
  try {
    const run = await runInPageAt(
      home,
      `localStorage.setItem('zuvo-folders', 'kept');
       return await window.__ZUVO_HOST__.invoke('set_desktop_coin_code', { coinCode: 'JPY' });`,
      { env: { XDG_CONFIG_HOME: names[0], XDG_DATA_HOME: names[1], XDG_CACHE_HOME: names[2] } },
    );
    assert.equal(run.code, 0, run.stderr);
    assert.equal(run.result?.coinCode, 'JPY', run.stderr);
    assert.match(readFileSync(join(home.home, '.config', ID, 'preferences.json'), 'utf8'), /"coinCode":"JPY"/);
    assert.ok(existsSync(join(home.home, '.local', 'share', ID)), 'the web storage folder');
    for (const name of names) assert.equal(existsSync(name), false, `${name} under ${process.cwd()}`);
  } finally {
    for (const name of names) rmSync(name, { recursive: true, force: true });
    home.cleanup();
  }
});

test('with XDG_CONFIG_HOME naming a file, the local reads answer their read failures and the calendar says so', async () => {
  const home = privateHome();
  try {
    writeFileSync(home.env.XDG_CONFIG_HOME, 'not a folder');
    const script = `${pageHelpers}
      const answer = async (name) => {
        try {
          await window.__ZUVO_HOST__.invoke(name, {});
          return 'answered';
        } catch (error) {
          return String(error.message ?? error);
        }
      };
      const codes = {};
      for (const name of ['get_desktop_preferences', 'get_daily_hexagram_state', 'get_desktop_almanac_state']) {
        codes[name] = await answer(name);
      }
      await waitFor(() => $('.rail-button[data-nav=calendar]'), 'the rail');
      $('.rail-button[data-nav=calendar]').click();
      const notices = ${JSON.stringify(ALMANAC_LOAD_FAILED)};
      await waitFor(() => notices.some((text) => document.body.innerText.includes(text)), 'the load failure notice');
      return codes;`;
    const run = await runInPageAt(home, script);
    assert.equal(run.code, 0, run.stderr);
    assert.deepEqual(run.result, {
      get_desktop_preferences: 'PREFERENCES_READ_FAILED',
      get_daily_hexagram_state: 'DAILY_HEXAGRAM_STATE_READ_FAILED',
      get_desktop_almanac_state: 'ALMANAC_STATE_READ_FAILED',
    });
  } finally {
    home.cleanup();
  }
});
