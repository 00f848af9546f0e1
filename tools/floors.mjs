#!/usr/bin/env node
// The floors of the house, checked: every import runs down. Used by the
// frontend's lint rule (one import at a time) and run whole by the test suite
// (`node tools/floors.mjs [repo]` prints what runs upward or in a circle).
//
// The page (frontend/src): the ground (host, i18n, shared, styles, types)
// imports only the ground; a feature folder imports the ground and other
// features but never the frame (app) and never in a circle with another
// feature; the frame imports anything below it. No files import each other in
// a circle. The style sheets: the entry (styles/app.css) composes every
// sheet with @import, in the cascade's order; no other sheet imports one, so a
// feature's sheet never pulls in another's and a shared sheet pulls in none.
// The host (src): platform → shell → service → account → one folder per
// subsystem, each including only the floors below it and never another
// subsystem; desktop/ and the files beside main.cpp put everything together.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const PAGE_GROUND = ['host', 'i18n', 'shared', 'styles', 'types'];
export const PAGE_FEATURES = ['academy', 'account', 'bazi', 'calendar', 'divination', 'feedback', 'lingji', 'messages', 'reports', 'ziwei'];
export const PAGE_FRAME = ['app'];

export const HOST_FLOORS = ['platform', 'shell', 'service', 'account'];
export const HOST_FEATURES = ['academy', 'bazi', 'calendar', 'divination', 'feedback', 'messages', 'reports', 'tools'];
export const HOST_TOP = ['desktop'];

const SOURCE = /\.(tsx?|mjs|js)$/;
const EXTENSIONS = ['', '.ts', '.tsx', '.mjs', '.js', '/index.ts', '/index.tsx'];

/** The floor of a path relative to the page's src: its first folder, or '' for a file at the top (main.tsx). */
function pageFolder(relative) {
  const parts = relative.split('/');
  return parts.length > 1 ? parts[0] : '';
}

function pageKind(folder) {
  if (folder === '') return 'top';
  if (PAGE_GROUND.includes(folder)) return 'ground';
  if (PAGE_FEATURES.includes(folder)) return 'feature';
  if (PAGE_FRAME.includes(folder)) return 'frame';
  return null;
}

/**
 * Why an import from one page file to another runs the wrong way, or null when
 * it may. Both paths are relative to the page's src folder, with '/'.
 */
export function pageImportProblem(from, to) {
  const source = pageFolder(from);
  const target = pageFolder(to);
  const sourceKind = pageKind(source);
  const targetKind = pageKind(target);
  if (sourceKind === null) return `src/${source}/ is on no floor: add it to tools/floors.mjs`;
  if (targetKind === null) return `src/${target}/ is on no floor: add it to tools/floors.mjs`;
  if (source === target || sourceKind === 'top') return null;
  if (targetKind === 'top') return `src/${to} is the page's start-up: nothing imports it`;
  if (sourceKind === 'ground' && targetKind !== 'ground') return `src/${source}/ is the ground floor: it imports no ${targetKind === 'frame' ? 'frame' : 'feature'} (src/${target}/)`;
  if (sourceKind === 'feature' && targetKind === 'frame') return `a feature (src/${source}/) never imports the frame (src/${target}/): move what it needs down, or hand it in from above`;
  return null;
}

/** The relative imports of a page file: static, re-exports and dynamic. */
export function pageImportSpecifiers(text) {
  const found = [];
  const patterns = [
    /^\s*(?:import|export)\s[^;]*?\sfrom\s*['"]([^'"]+)['"]/gm,
    /^\s*import\s*['"]([^'"]+)['"]/gm,
    /\bimport\s*\(\s*['"]([^'"]+)['"]\s*\)/g,
  ];
  for (const pattern of patterns) {
    for (const match of text.matchAll(pattern)) if (match[1].startsWith('.')) found.push(match[1]);
  }
  return found;
}

function walk(dir, keep, out = []) {
  if (!fs.existsSync(dir)) return out;
  const entries = fs.readdirSync(dir, { withFileTypes: true }).sort((x, y) => (x.name < y.name ? -1 : x.name > y.name ? 1 : 0));
  for (const entry of entries) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(full, keep, out);
    else if (keep(entry.name)) out.push(full);
  }
  return out;
}

const posix = (p) => p.split(path.sep).join('/');

function resolvePageImport(file, specifier) {
  const base = path.resolve(path.dirname(file), specifier);
  for (const ext of EXTENSIONS) {
    const candidate = base + ext;
    if (fs.existsSync(candidate) && fs.statSync(candidate).isFile()) return candidate;
  }
  return null;
}

/** The circles of a graph (file → files it uses): each strongly connected group of two or more, or one that uses itself. */
export function circles(graph) {
  let index = 0;
  const indices = new Map();
  const low = new Map();
  const stack = [];
  const onStack = new Set();
  const found = [];
  const visit = (node) => {
    indices.set(node, index);
    low.set(node, index);
    index += 1;
    stack.push(node);
    onStack.add(node);
    for (const next of graph.get(node) ?? []) {
      if (!indices.has(next)) {
        visit(next);
        low.set(node, Math.min(low.get(node), low.get(next)));
      } else if (onStack.has(next)) {
        low.set(node, Math.min(low.get(node), indices.get(next)));
      }
    }
    if (low.get(node) === indices.get(node)) {
      const group = [];
      let member;
      do {
        member = stack.pop();
        onStack.delete(member);
        group.push(member);
      } while (member !== node);
      if (group.length > 1 || (graph.get(node) ?? new Set()).has(node)) found.push(group.sort());
    }
  };
  for (const node of [...graph.keys()].sort()) if (!indices.has(node)) visit(node);
  return found.sort((a, b) => (a[0] < b[0] ? -1 : 1));
}

/** What runs upward or in a circle in the page under `srcDir`; each problem is one line. */
export function checkPage(srcDir) {
  const problems = [];
  const files = walk(srcDir, (name) => SOURCE.test(name) && !name.endsWith('.d.ts'));
  const fileGraph = new Map();
  const featureGraph = new Map();
  for (const file of files) {
    const from = posix(path.relative(srcDir, file));
    const uses = new Set();
    fileGraph.set(from, uses);
    for (const specifier of pageImportSpecifiers(fs.readFileSync(file, 'utf8'))) {
      const target = resolvePageImport(file, specifier);
      if (!target || !target.startsWith(srcDir + path.sep)) continue;
      const to = posix(path.relative(srcDir, target));
      uses.add(to);
      const problem = pageImportProblem(from, to);
      if (problem) problems.push(`src/${from} imports '${specifier}': ${problem}`);
      const [source, dest] = [pageFolder(from), pageFolder(to)];
      if (source !== dest && pageKind(source) === 'feature' && pageKind(dest) === 'feature') {
        if (!featureGraph.has(source)) featureGraph.set(source, new Set());
        featureGraph.get(source).add(dest);
      }
    }
  }
  for (const group of circles(featureGraph)) {
    problems.push(`feature folders import each other in a circle: ${group.map((f) => `src/${f}/`).join(', ')}`);
  }
  for (const group of circles(fileGraph)) {
    problems.push(`files import each other in a circle: ${group.map((f) => `src/${f}`).join(', ')}`);
  }
  return problems;
}

export const SHEET_ENTRY = 'styles/app.css';

/** The targets of a sheet's @import rules, in order: `@import "x"`, `'x'` or `url(x)`. */
export function sheetImportSpecifiers(text) {
  const bare = text.replace(/\/\*[\s\S]*?\*\//g, '');
  return [...bare.matchAll(/@import\s+(?:url\(\s*)?['"]?([^'")\s;]+)/g)].map((match) => match[1]);
}

/** Why a sheet in `from` may not import `to` (both relative to the page's src, with '/'), or null. */
export function sheetImportProblem(from, to) {
  if (from === SHEET_ENTRY) return to.endsWith('.css') ? null : `the entry sheet imports sheets only (src/${to})`;
  const [source, target] = [pageFolder(from), pageFolder(to)];
  if (pageKind(source) === 'feature' && source !== target && pageKind(target) === 'feature') {
    return `a feature's sheet (src/${source}/) never imports another feature's (src/${target}/): the entry composes them`;
  }
  if (pageKind(source) !== 'feature') return `the shared and frame sheets import none: the entry (src/${SHEET_ENTRY}) composes them`;
  return `a view's sheet imports none: the entry (src/${SHEET_ENTRY}) composes them, in the cascade's order`;
}

/** What the style sheets under `srcDir` import the wrong way; each problem is one line. */
export function checkSheets(srcDir) {
  const problems = [];
  for (const file of walk(srcDir, (name) => name.endsWith('.css'))) {
    const from = posix(path.relative(srcDir, file));
    for (const specifier of sheetImportSpecifiers(fs.readFileSync(file, 'utf8'))) {
      const target = path.resolve(path.dirname(file), specifier);
      const to = posix(path.relative(srcDir, target));
      if (!specifier.startsWith('.') || !target.startsWith(srcDir + path.sep)) {
        problems.push(`src/${from} imports '${specifier}': sheets import only sheets of the page, by a relative path`);
        continue;
      }
      if (!fs.existsSync(target)) {
        problems.push(`src/${from} imports '${specifier}': no such file`);
        continue;
      }
      const problem = sheetImportProblem(from, to);
      if (problem) problems.push(`src/${from} imports '${specifier}': ${problem}`);
    }
  }
  return problems;
}

function hostKind(folder) {
  if (folder === '') return 'top';
  if (HOST_TOP.includes(folder)) return 'top';
  if (HOST_FLOORS.includes(folder)) return 'floor';
  if (HOST_FEATURES.includes(folder)) return 'feature';
  return null;
}

/** Why a host file in `from` (its first folder under src, '' beside main.cpp) may not include a header of `to`, or null. */
export function hostIncludeProblem(from, to) {
  const sourceKind = hostKind(from);
  const targetKind = hostKind(to);
  if (sourceKind === null) return `src/${from}/ is on no floor: add it to tools/floors.mjs`;
  if (targetKind === null) return `src/${to}/ is on no floor: add it to tools/floors.mjs`;
  if (from === to || sourceKind === 'top') return null;
  if (targetKind === 'top') return `src/${to}/ is the top floor: nothing below includes it`;
  if (targetKind === 'feature') {
    return sourceKind === 'feature'
      ? `a subsystem (src/${from}/) never includes another (src/${to}/): link them beside main.cpp`
      : `src/${from}/ is below the subsystems: it includes none (src/${to}/)`;
  }
  if (sourceKind === 'floor' && HOST_FLOORS.indexOf(to) > HOST_FLOORS.indexOf(from)) return `src/${from}/ is below src/${to}/`;
  return null;
}

/** What includes upward or in a circle in the host under `srcDir`. */
export function checkHost(srcDir) {
  const problems = [];
  const files = walk(srcDir, (name) => /\.(h|hpp|cpp|cc|c)$/.test(name));
  const graph = new Map();
  for (const file of files) {
    const from = posix(path.relative(srcDir, file));
    const folder = from.includes('/') ? from.slice(0, from.indexOf('/')) : '';
    const uses = new Set();
    graph.set(from, uses);
    const lines = fs.readFileSync(file, 'utf8').split('\n');
    lines.forEach((line, at) => {
      const match = /^\s*#\s*include\s*"([^"]+)"/.exec(line);
      if (!match) return;
      const header = match[1];
      const besides = path.join(path.dirname(file), header);
      const fromRoot = path.join(srcDir, header);
      const target = fs.existsSync(besides) ? besides : fs.existsSync(fromRoot) ? fromRoot : null;
      if (!target) return; // generated or outside headers
      const to = posix(path.relative(srcDir, target));
      uses.add(to);
      const targetFolder = to.includes('/') ? to.slice(0, to.indexOf('/')) : '';
      const problem = hostIncludeProblem(folder, targetFolder);
      if (problem) problems.push(`src/${from}:${at + 1} includes "${header}": ${problem}`);
    });
  }
  for (const group of circles(graph)) problems.push(`files include each other in a circle: ${group.map((f) => `src/${f}`).join(', ')}`);
  return problems;
}

/** Every problem of the repository at `root`: the page's, its sheets', then the host's. */
export function checkRepository(root) {
  const page = path.join(root, 'frontend', 'src');
  return [...checkPage(page), ...checkSheets(page), ...checkHost(path.join(root, 'src'))];
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const root = path.resolve(process.argv[2] ?? path.join(path.dirname(fileURLToPath(import.meta.url)), '..'));
  const problems = checkRepository(root);
  for (const problem of problems) console.error(problem);
  if (problems.length > 0) {
    console.error(`${problems.length} import(s) run the wrong way; see the floors in docs/architecture.md.`);
    process.exit(1);
  }
  console.log('Every import runs down.');
}
