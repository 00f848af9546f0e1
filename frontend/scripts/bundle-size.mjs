#!/usr/bin/env node
// Prints what the built page costs inside the executable: every file below
// the build folder compressed the way the asset packer stores it (brotli,
// window 22; quality 11 in text mode for text files, quality 5 for the
// already-compressed rest), summed by kind.
//
//   node scripts/bundle-size.mjs [folder]     (default: the frontend's dist/)

import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, extname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants } from 'node:zlib';

// Same list as tools/asset_pack: these are compressed at full quality.
const TEXT_EXTENSIONS = new Set(['.html', '.js', '.css', '.json', '.svg', '.txt', '.map']);

const KINDS = [
  ['js', ['.js', '.mjs']],
  ['css', ['.css']],
  ['html', ['.html']],
  ['json', ['.json', '.webmanifest']],
  ['images', ['.png', '.jpg', '.jpeg', '.gif', '.webp', '.avif', '.svg', '.ico']],
];

const kindOf = (file) => KINDS.find(([, extensions]) => extensions.includes(extname(file).toLowerCase()))?.[0] ?? 'other';

function storedSize(content, file) {
  const text = TEXT_EXTENSIONS.has(extname(file).toLowerCase());
  return brotliCompressSync(content, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: text ? 11 : 5,
      [constants.BROTLI_PARAM_LGWIN]: 22,
      [constants.BROTLI_PARAM_MODE]: text ? constants.BROTLI_MODE_TEXT : constants.BROTLI_MODE_GENERIC,
      [constants.BROTLI_PARAM_SIZE_HINT]: content.length,
    },
  }).length;
}

// Regular files only; symbolic links are skipped, as the packer skips them.
function listFiles(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return listFiles(path);
    return entry.isFile() ? [path] : [];
  });
}

const format = (bytes) => bytes.toLocaleString('en-US');

function main() {
  const here = dirname(fileURLToPath(import.meta.url));
  const folder = resolve(process.argv[2] ?? join(here, '..', 'dist'));
  if (!statSync(folder, { throwIfNoEntry: false })?.isDirectory()) {
    console.error(`bundle-size: ${folder} is not a folder; build the frontend first`);
    process.exit(1);
  }
  const files = listFiles(folder);
  if (files.length === 0) {
    console.error(`bundle-size: no files below ${folder}`);
    process.exit(1);
  }

  const totals = new Map([...KINDS.map(([kind]) => kind), 'other'].map((kind) => [kind, { files: 0, raw: 0, stored: 0 }]));
  for (const file of files) {
    const content = readFileSync(file);
    const entry = totals.get(kindOf(file));
    entry.files += 1;
    entry.raw += content.length;
    entry.stored += storedSize(content, file);
  }

  const rows = [...totals].filter(([, entry]) => entry.files > 0);
  const all = rows.reduce(
    (sum, [, entry]) => ({ files: sum.files + entry.files, raw: sum.raw + entry.raw, stored: sum.stored + entry.stored }),
    { files: 0, raw: 0, stored: 0 },
  );
  const line = (kind, { files: count, raw, stored }) =>
    `${kind.padEnd(8)}${String(count).padStart(6)}${format(raw).padStart(14)}${format(stored).padStart(14)}`;

  const shown = relative(process.cwd(), folder);
  console.log(`Stored size of ${shown.startsWith('..') ? folder : shown || '.'} (brotli, as embedded)`);
  console.log(`${'kind'.padEnd(8)}${'files'.padStart(6)}${'raw bytes'.padStart(14)}${'stored bytes'.padStart(14)}`);
  for (const [kind, entry] of rows) console.log(line(kind, entry));
  console.log(line('total', all));
}

main();
