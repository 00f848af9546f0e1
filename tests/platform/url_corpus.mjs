#!/usr/bin/env node
// Writes a fixed corpus of web addresses with the serialisation that Node's
// WHATWG `URL` gives each (null when it refuses the text), one JSON object a
// line. The seed is fixed, so every run writes the same corpus; the C++ URL
// parser's test compares itself against it.
//
//   node tests/platform/url_corpus.mjs [count]
const count = Number(process.argv[2] ?? 6000);

// mulberry32: small, fast and the same on every machine.
let seed = 0x5eed1234;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = seed;
  t = Math.imul(t ^ (t >>> 15), t | 1);
  t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];
const chance = (p) => random() < p;

const schemes = ['https', 'https', 'https', 'HTTPS', 'HtTpS', 'http', 'wss', 'ws', 'ftp'];
const afterScheme = ['://', '://', '://', '://', ':', ':/', ':///', ':\\\\', ':/\\', '://///'];
const edges = ['', '', '', ' ', '  ', '\t', '\n', '\u0000', '\u001f', '\r\n'];
const userinfo = ['', '', '', '', 'user@', 'user:pass@', '@', ':@', 'u:@', ':p@', 'a@b@', 'us er@', '%40@', 'ü:ß@', 'a:b:c@', 'x^y|z@'];
const hosts = [
  'docs.tevrando.com', 'docs.tevrando.com', 'DOCS.Tevrando.COM', 'docs.tevrando.com.', '%64ocs.tevrando.com',
  'docs%2Etevrando.com', 'do\tcs.tevrando.com', 'example.org', 'a', 'A.B-C_D.e', '127.0.0.1', '0x7f.1', '1.2.3',
  '0', '0x', '09', '1.09', 'a.09', '256.1.1.1', '1.256', '4294967295', '4294967296', '0x100000000', '0xffffffff',
  '017700000001', '1.2.3.4.', '1.2.3.4..', '1..2', 'a.b.c.0x', 'a.0xg', 'example.123', 'ex ample.org', 'a%20b',
  'a^b', 'a<b', 'a|b', 'a%25b', 'a%zzb', 'a%', '[::1]', '[0:0::1]', '[1:2:3:4:5:6:7:8]', '[::ffff:1.2.3.4]',
  '[1:2:3:4:5:6:1.2.3.4]', '[1::2::3]', '[1:2:3:4:5:6:7:8:9]', '[::1.2.3]', '[::01.2.3.4]', '[::1.2.3.256]',
  '[fe80::1%25eth0]', '[::1', '::1]', '[', '[]', '[:]', '[::]', '[1:0:0:2:0:0:0:3]', '[0:0:1:0:0:1:0:0]', '',
  'xn--nxasmq6b', 'XN--abc.com', 'bücher.de', 'ёлка.рф', '%E4%BD%A0', 'ｄｏｃｓ.tevrando.com', 'a\u00adb',
];
const ports = ['', '', '', '', ':', ':443', ':0443', ':8443', ':65535', ':65536', ':99999999999', ':80', ':21', ':1a', ': 443', ':+1'];
const segments = [
  'app', 'app', 'data', 'books', 'video', 'courses', 'App', '..', '.', '%2e', '%2E', '.%2e', '%2E.', '%2e%2E', '...',
  'a b', 'ä', '%41', '%zz', '%', 'a^b', '{x}', '`', '"', '<>', 'a|b', '', 'a.png', 'a.PNG', 'cover.svg', '1.mp4',
  '你好', '😀', 'a;b=c', '@', ':', "'", '\u0000', '\u007f', '\u0080', '\u00a0', '\ufeff', '?', '#', '[x]', '~_!$&()*+,',
];
const queries = ['', '', '', '?', '?v=2', '?a b', "?'x'", '?ä', '?#', '?a=1&b=2', '?%zz', '?`{}<>"', '?name=a.png', '??', '?\\/'];
const fragments = ['', '', '', '', '#', '#top', '#a b', '#`x`', '#ä', '#<>"', '#%zz', '##', '#?x'];

function address() {
  let text = pick(edges) + pick(schemes) + pick(afterScheme) + pick(userinfo) + pick(hosts) + pick(ports);
  const depth = Math.floor(random() * 5);
  for (let i = 0; i < depth; i++) text += (chance(0.85) ? '/' : '\\') + pick(segments);
  if (chance(0.2)) text += '/';
  text += pick(queries) + pick(fragments) + pick(edges);
  return text;
}

const lines = [];
for (let i = 0; i < count; i++) {
  const input = address();
  let href = null;
  try {
    href = new URL(input).href;
  } catch {
    href = null;
  }
  lines.push(JSON.stringify({ input, href }));
}
process.stdout.write(lines.join('\n') + '\n');
