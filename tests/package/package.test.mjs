// What a Linux user installs: the install tree, the desktop entry and the
// AppStream metadata through their validators, the Debian package's fields
// and files, and the executable taken out of the package in a real window.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { launch, privateHome, until } from '../e2e/harness.mjs';

const BUILD = process.env.ZUVO_BUILD_DIR;
const ID = 'org.ferulcade.native.app.zuvo';
const ICON_SIZES = [32, 48, 64, 128, 256, 512];
const TITLE = '^Tevrando · Metaphysics Workspace$';

// Exactly these files, relative to the prefix; nothing else of the build tree.
const EXPECTED_TREE = [
  'bin/zuvo-desktop',
  'lib/zuvo-desktop/gstreamer-1.0/libgstzuvomedia.so',
  `share/applications/${ID}.desktop`,
  ...ICON_SIZES.map((n) => `share/icons/hicolor/${n}x${n}/apps/${ID}.png`),
  `share/icons/hicolor/scalable/apps/${ID}.svg`,
  `share/metainfo/${ID}.metainfo.xml`,
].sort();

let work;
let prefix;
let deb;
let root;

function filesUnder(dir) {
  return readdirSync(dir, { recursive: true })
    .map(String)
    .filter((p) => statSync(join(dir, p)).isFile())
    .sort();
}

function run(command, args) {
  const r = spawnSync(command, args, { encoding: 'utf8' });
  return { code: r.status, out: `${r.stdout}${r.stderr}`.trim() };
}

function pngSize(path) {
  const bytes = readFileSync(path);
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', path);
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

function desktopEntry(path) {
  const entry = {};
  for (const line of readFileSync(path, 'utf8').split('\n')) {
    const m = line.match(/^([A-Za-z0-9-]+(?:\[[A-Za-z_@.]+\])?)=(.*)$/);
    if (m) entry[m[1]] = m[2];
  }
  return entry;
}

before(() => {
  work = mkdtempSync(join(tmpdir(), 'zuvo-package-'));
  prefix = join(work, 'prefix');
  // Only their error output.
  const quiet = { stdio: ['ignore', 'ignore', 'inherit'] };
  execFileSync(process.env.ZUVO_CMAKE, ['--install', BUILD, '--prefix', prefix], quiet);
  const out = join(work, 'deb');
  execFileSync(process.env.ZUVO_CPACK, ['-G', 'DEB', '-B', out, '--config', join(BUILD, 'CPackConfig.cmake')], quiet);
  const arch = execFileSync('dpkg', ['--print-architecture'], { encoding: 'utf8' }).trim();
  deb = join(out, `zuvo-desktop_1.0.2_${arch}.deb`);
  root = join(work, 'root');
  execFileSync('dpkg-deb', ['-x', deb, root]);
});

after(() => rmSync(work, { recursive: true, force: true }));

test('the install tree holds the executable, the desktop entry, the metadata and the icons only', () => {
  assert.deepEqual(filesUnder(prefix), EXPECTED_TREE);
  for (const n of ICON_SIZES) {
    assert.deepEqual(pngSize(join(prefix, `share/icons/hicolor/${n}x${n}/apps/${ID}.png`)), [n, n]);
  }
  const entry = desktopEntry(join(prefix, `share/applications/${ID}.desktop`));
  assert.equal(entry.Exec, 'zuvo-desktop');
  assert.equal(entry.Icon, ID);
  assert.equal(entry.StartupWMClass, ID);
  assert.equal(entry.Name, 'Tevrando');
});

// The page's own texts: the brand, the window title and the brand mark's
// description, one column per language (key, zh-Hans, zh-Hant, en, es, ja, ko, th).
function pageTexts(key) {
  const rows = readFileSync(new URL('../../frontend/src/i18n/frameRows.ts', import.meta.url), 'utf8');
  const line = rows.split('\n').find((l) => l.trimStart().startsWith(`['${key}',`));
  assert.ok(line, `frameRows.ts has no ${key}`);
  const [, ...texts] = [...line.matchAll(/'([^']*)'/g)].map((m) => m[1]);
  assert.equal(texts.length, 7, line);
  return Object.fromEntries(['zh-Hans', 'zh-Hant', 'en', 'es', 'ja', 'ko', 'th'].map((language, i) => [language, texts[i]]));
}

// A localized key as a desktop reads it for a locale lang_COUNTRY: the
// lang_COUNTRY form, else the lang form, else the plain key.
function localized(entry, key, locale) {
  const [lang] = locale.split('_');
  return entry[`${key}[${locale}]`] ?? entry[`${key}[${lang}]`] ?? entry[key];
}

// The locales a desktop session runs in, and the page's language for each.
const LOCALES = {
  en_US: 'en', en_GB: 'en', de_DE: 'en', zh_CN: 'zh-Hans', zh_SG: 'zh-Hans', zh_TW: 'zh-Hant', zh_HK: 'zh-Hant',
  es_ES: 'es', es_MX: 'es', ja_JP: 'ja', ko_KR: 'ko', th_TH: 'th',
};

test('the desktop entry names the app as the page does, in each of its languages', () => {
  const entry = desktopEntry(join(prefix, `share/applications/${ID}.desktop`));
  const expected = { Name: pageTexts('app.brand'), GenericName: pageTexts('app.windowTitle'), Comment: pageTexts('nav.brandTitle') };
  for (const [key, texts] of Object.entries(expected)) {
    for (const [locale, language] of Object.entries(LOCALES)) {
      assert.equal(localized(entry, key, locale), texts[language], `${key} under ${locale}`);
    }
  }
  assert.equal(localized(entry, 'Name', 'zh_CN'), '岚穹');
});

// What each language's own script looks like, so that an English text left in
// a translation's place is caught.
const SCRIPT = {
  'zh-Hans': /\p{Script=Han}/u,
  'zh-Hant': /\p{Script=Han}/u,
  ja: /[\p{Script=Hiragana}\p{Script=Katakana}]/u,
  ko: /\p{Script=Hangul}/u,
  th: /\p{Script=Thai}/u,
};

test('a menu search finds the app by the words of each language the page speaks', () => {
  const entry = desktopEntry(join(prefix, `share/applications/${ID}.desktop`));
  const keywords = (locale) => localized(entry, 'Keywords', locale).split(';').filter(Boolean).map((k) => k.toLowerCase());
  // The page's own names of the two chart systems and of the destiny workspace.
  const names = ['record.system.bazi', 'record.system.ziwei', 'nav.workspace'].map(pageTexts);
  for (const [locale, language] of Object.entries(LOCALES)) {
    const words = keywords(locale);
    for (const texts of names) assert.ok(words.includes(texts[language].toLowerCase()), `Keywords under ${locale} lack "${texts[language]}": ${words.join(';')}`);
    if (SCRIPT[language]) assert.ok(words.some((w) => SCRIPT[language].test(w)), `Keywords under ${locale} are not in its script`);
  }
  // The searches a Chinese reader types for the app called 岚穹.
  for (const word of ['八字', '紫微', '命理']) {
    assert.ok(keywords('zh_CN').includes(word), word);
    assert.ok(keywords('zh_TW').some((w) => w.startsWith(word)), word);
  }
});

test('the metadata gives its name, summary and every paragraph and list item in each language', () => {
  const xml = readFileSync(join(prefix, `share/metainfo/${ID}.metainfo.xml`), 'utf8');
  const entry = desktopEntry(join(prefix, `share/applications/${ID}.desktop`));
  // The same locale keys as the desktop entry's name.
  const keys = Object.keys(entry)
    .map((k) => /^Name\[(.+)\]$/.exec(k)?.[1])
    .filter(Boolean);
  assert.ok(keys.length >= 8, keys.join(', '));
  // Each text element in order, an untranslated one followed by its translations.
  const elements = [...xml.matchAll(/<(name|summary|p|li)(?: xml:lang="([^"]+)")?>([^<]*)<\/\1>/g)].map(([, tag, lang, text]) => ({ tag, lang, text: text.trim().replace(/\s+/g, ' ') }));
  const originals = elements.filter((e) => !e.lang);
  assert.deepEqual([...new Set(originals.map((e) => e.tag))], ['name', 'summary', 'p', 'li']);
  // What a locale reads: its own form, else its language's.
  const languageOf = (key) => ({ zh: 'zh-Hans', zh_TW: 'zh-Hant', zh_HK: 'zh-Hant', zh_MO: 'zh-Hant' })[key] ?? key;
  const brand = pageTexts('app.brand');
  originals.forEach((original, i) => {
    const start = elements.indexOf(original);
    const end = i + 1 < originals.length ? elements.indexOf(originals[i + 1]) : elements.length;
    const translations = Object.fromEntries(elements.slice(start + 1, end).map((e) => [e.lang, e.text]));
    for (const key of keys) {
      const language = languageOf(key);
      if (original.tag === 'name') {
        // Only the languages whose brand differs carry a name of their own.
        assert.equal(translations[key] ?? original.text, brand[language], `name under ${key}`);
        continue;
      }
      const text = translations[key];
      assert.ok(text, `"${original.text}" has no ${key} translation`);
      assert.notEqual(text, original.text, `"${original.text}" under ${key}`);
      if (SCRIPT[language]) assert.match(text, SCRIPT[language], `"${text}" under ${key}`);
    }
    assert.deepEqual(Object.keys(translations).filter((k) => !keys.includes(k)), [], `"${original.text}" in other locales`);
  });
  assert.match(elements.find((e) => e.tag === 'summary' && e.lang === 'zh').text, /命理/);
});

test('the desktop entry and the metadata pass their validators', () => {
  const entry = run('desktop-file-validate', [join(prefix, `share/applications/${ID}.desktop`)]);
  assert.deepEqual(entry, { code: 0, out: '' });
  const metainfo = run('appstreamcli', ['validate', '--no-net', join(prefix, `share/metainfo/${ID}.metainfo.xml`)]);
  assert.equal(metainfo.code, 0, metainfo.out);
  const xml = readFileSync(join(prefix, `share/metainfo/${ID}.metainfo.xml`), 'utf8');
  assert.match(xml, new RegExp(`<launchable type="desktop-id">${ID}\\.desktop</launchable>`));
  assert.match(xml, /<release version="1\.0\.2"/);
});

test('the installed executable is the shipped build', () => {
  const binary = readFileSync(join(prefix, 'bin/zuvo-desktop'));
  // Neither the page-script and print hooks nor the loopback service origin of the test build.
  for (const mark of ['ZUVO_TEST_SCRIPT', 'ZUVO_TEST_RESULT', 'ZUVO_TEST_PRINT_TO', process.env.ZUVO_TEST_API_ORIGIN]) {
    assert.equal(binary.includes(mark), false, `${mark} is in the installed executable`);
  }
  assert.equal(binary.includes('https://api.tevrando.com'), true);
});

test('the Debian package carries its identity, computed dependencies and the install tree', () => {
  const field = (name) => execFileSync('dpkg-deb', ['-f', deb, name], { encoding: 'utf8' }).trim();
  assert.equal(field('Package'), 'zuvo-desktop');
  assert.equal(field('Version'), '1.0.2');
  assert.equal(field('Maintainer'), 'Bostrel');
  const description = field('Description');
  assert.equal(description.split('\n')[0], 'Tevrando desktop workspace for Chinese metaphysics');
  assert.doesNotMatch(description, /macOS|Windows|Mac OS|Linux/i, 'what the app is, without naming systems');
  assert.match(field('Installed-Size'), /^\d+$/);
  const depends = field('Depends').split(/,\s*/).map((d) => d.split(/[\s(]/)[0]);
  // From dpkg-shlibdeps (the linked libraries) and the run-time parts.
  const media = ['gstreamer1.0-plugins-good', 'gstreamer1.0-plugins-bad', 'gstreamer1.0-libav'];
  for (const name of ['libc6', 'libgtk-3-0', 'libwebkit2gtk-4.1-0', 'libcurl4', 'libsecret-1-0', 'fonts-noto-cjk', 'fonts-noto-core', 'fonts-noto-color-emoji', ...media]) {
    assert.ok(depends.includes(name), `Depends lacks ${name}: ${depends.join(', ')}`);
  }
  assert.match(field('Recommends'), /\bgnome-keyring\b/, 'a Secret Service provider');
  const listed = execFileSync('dpkg-deb', ['-c', deb], { encoding: 'utf8' })
    .split('\n')
    .filter((line) => line.startsWith('-'))
    .map((line) => line.split(/\s+/).pop().replace(/^\.\/usr\//, ''))
    .sort();
  assert.deepEqual(listed, EXPECTED_TREE);
  assert.match(execFileSync('file', ['-b', join(root, 'usr/bin/zuvo-desktop')], { encoding: 'utf8' }), /, stripped/);
});

// The icon list the window gives the window manager: [width, height, ARGB pixels] per icon.
function windowIcons(window) {
  const out = execFileSync('xprop', ['-id', window, '-notype', '32c', '_NET_WM_ICON'], {
    encoding: 'utf8',
    maxBuffer: 256 * 1024 * 1024,
  });
  const values = out.slice(out.indexOf('=') + 1).split(',').map(Number);
  const icons = [];
  for (let i = 0; i + 2 <= values.length; ) {
    const [w, h] = [values[i], values[i + 1]];
    icons.push({ w, h, argb: values.slice(i + 2, i + 2 + w * h) });
    i += 2 + w * h;
  }
  return icons;
}

// Largest difference (0..255) of a pixel's alpha or colour (alpha applied)
// between an ARGB icon and an RGBA image of the same size.
function largestDifference(argb, rgba) {
  return Math.max(
    ...argb.map((p, i) => {
      const a = p >>> 24;
      const b = rgba[i * 4 + 3];
      const colour = [16, 8, 0].map((shift, k) => Math.abs((((p >>> shift) & 255) * a - rgba[i * 4 + k] * b) / 255));
      return Math.max(Math.abs(a - b), ...colour);
    }),
  );
}

// Opens the packaged executable, reads its window, closes it like the close button does.
async function openPackagedWindow(dataDirs) {
  const home = privateHome();
  try {
    const { child, done } = launch(join(root, 'usr/bin/zuvo-desktop'), { env: { ...home.env, XDG_DATA_DIRS: dataDirs } });
    const window = await until(() => {
      const r = spawnSync('xdotool', ['search', '--all', '--pid', String(child.pid), '--name', TITLE], { encoding: 'utf8' });
      return r.status === 0 ? r.stdout.trim().split('\n')[0] : undefined;
    }, 'the packaged window');
    // The icon is set before the window is mapped; the class with it.
    const wmClass = execFileSync('xprop', ['-id', window, 'WM_CLASS'], { encoding: 'utf8' }).trim();
    const icons = windowIcons(window);
    execFileSync(process.env.ZUVO_X11_CLOSE, [window]);
    const { code, signal, stderr } = await done;
    return { code, signal, stderr, wmClass, icons };
  } finally {
    home.cleanup();
  }
}

test('the packaged executable opens its window with the themed icon and closes with status 0', async () => {
  const opened = await openPackagedWindow(`${join(root, 'usr/share')}:/usr/share`);
  assert.equal(opened.signal, null);
  assert.equal(opened.code, 0, opened.stderr);
  // The class the desktop entry's StartupWMClass names.
  assert.equal(opened.wmClass, `WM_CLASS(STRING) = "${ID}", "${ID}"`);
  // From the theme: the larger sizes, not only the drawn 32 px one.
  assert.ok(opened.icons.some((i) => i.w >= 128), JSON.stringify(opened.icons.map((i) => i.w)));
});

test('without the themed icon the window draws the same artwork as the installed icon', async (t) => {
  if (existsSync(`/usr/share/icons/hicolor/scalable/apps/${ID}.svg`)) {
    t.skip('the package is installed on this machine, so its themed icon is always found');
    return;
  }
  const opened = await openPackagedWindow('/usr/share');
  assert.equal(opened.code, 0, opened.stderr);
  assert.deepEqual(
    opened.icons.map((i) => [i.w, i.h]),
    [[32, 32]],
  );
  const png = join(root, `usr/share/icons/hicolor/32x32/apps/${ID}.png`);
  const rgba = execFileSync('convert', [png, '-depth', '8', 'RGBA:-'], { maxBuffer: 1 << 20 });
  // The two renderers smooth edges a little differently; another figure is off by half the range.
  const difference = largestDifference(opened.icons[0].argb, rgba);
  assert.ok(difference <= 64, `a pixel differs by ${difference}`);
});
