import { readFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';

// Tests read the sheets from disk: Vitest hands CSS imports to tests empty.
const SRC = join(import.meta.dirname, '..');
const ENTRY = join(SRC, 'styles', 'app.css');

/** The files the entry sheet composes, relative to src/ with '/', in its order. */
export function composedSheetFiles(): string[] {
  const entry = readFileSync(ENTRY, 'utf8');
  return [...entry.matchAll(/^@import\s+"([^"]+)";$/gm)].map(([, target = '']) =>
    relative(SRC, join(dirname(ENTRY), target)).split('\\').join('/'),
  );
}

/** The one sheet as the build composes it: every imported file in the entry's order. */
export function composedSheet(): string {
  return composedSheetFiles()
    .map((file) => readFileSync(join(SRC, file), 'utf8'))
    .join('\n');
}
