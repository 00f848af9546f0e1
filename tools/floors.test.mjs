// The floor check on small trees that show each fault, then on this repository.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { checkHost, checkPage, checkRepository, checkSheets, circles, hostIncludeProblem, pageImportProblem } from './floors.mjs';

const made = [];
after(() => {
  for (const root of made) fs.rmSync(root, { recursive: true, force: true });
});

function tree(files) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'floors-'));
  made.push(root);
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(root, name)), { recursive: true });
    fs.writeFileSync(path.join(root, name), text);
  }
  return root;
}

describe('the page', () => {
  it('refuses upward imports and lets downward ones through', () => {
    const cases = [
      ['i18n/setup.ts', 'bazi/baziRows.ts', false],
      ['shared/workspace.ts', 'app/navigation.ts', false],
      ['host/config.ts', 'reports/reportCredits.ts', false],
      ['lingji/biometric/View.tsx', 'app/workspaces.ts', false],
      ['bazi/engine/chart.ts', 'main.tsx', false],
      ['widgets/Thing.tsx', 'shared/Icon.tsx', false],
      ['i18n/brand.ts', 'host/config.ts', true],
      ['ziwei/ZiweiWorkspace.tsx', 'reports/ReportDocument.tsx', true],
      ['app/App.tsx', 'lingji/LingjiWorkspace.tsx', true],
      ['main.tsx', 'app/App.tsx', true],
    ];
    for (const [from, to, allowed] of cases) assert.equal(pageImportProblem(from, to) === null, allowed, `${from} → ${to}`);
  });

  it('finds upward imports of every form, feature circles and file circles', () => {
    const src = tree({
      'i18n/table.ts': "import { ROWS } from '../bazi/rows';\nexport const ALL = [...ROWS];\n",
      'bazi/rows.ts': 'export const ROWS = [];\n',
      'bazi/Panel.tsx': "export const Panel = lazy(() => import('../reports/Parts'));\n",
      'reports/Parts.tsx': "export {\n  demo,\n} from '../bazi/demo';\n",
      'bazi/demo.ts': 'export const demo = 1;\n',
      'lingji/View.tsx': "import type { Props } from '../app/types';\n",
      'app/types.ts': 'export type Props = {};\n',
      'shared/a.ts': "import { b } from './b';\nexport const a = b;\n",
      'shared/b.ts': "import { a } from './a';\nexport const b = a;\n",
      'shared/self.ts': "export * from './self';\n",
      'main.tsx': "import './app/types';\n",
    });
    const problems = checkPage(src);
    assert.equal(problems.length, 5, problems.join('\n'));
    assert.match(problems[0], /^src\/i18n\/table\.ts imports '\.\.\/bazi\/rows': src\/i18n\/ is the ground floor/);
    assert.match(problems[1], /^src\/lingji\/View\.tsx imports '\.\.\/app\/types': a feature/);
    assert.equal(problems[2], 'feature folders import each other in a circle: src/bazi/, src/reports/');
    assert.equal(problems[3], 'files import each other in a circle: src/shared/a.ts, src/shared/b.ts');
    assert.equal(problems[4], 'files import each other in a circle: src/shared/self.ts');
  });

  it('finds a circle through many files once', () => {
    const graph = new Map([
      ['a', new Set(['b'])],
      ['b', new Set(['c'])],
      ['c', new Set(['a', 'd'])],
      ['d', new Set()],
    ]);
    assert.deepEqual(circles(graph), [['a', 'b', 'c']]);
  });
});

describe('the style sheets', () => {
  it('let only the entry compose sheets, and each sheet of the page once it exists', () => {
    const src = tree({
      'styles/app.css': '/* @import "./ignored.css"; */\n@import "./tokens.css";\n@import "../bazi/chart.css";\n@import "../lingji/gone.css";\n@import url("../reports/archive.css");\n',
      'styles/tokens.css': ':root { --ink: #111; }\n',
      'styles/print.css': "@import '../bazi/chart.css';\n",
      'bazi/chart.css': '@import "../lingji/hub.css";\n.chart { color: red; }\n',
      'bazi/inspector/inspector.css': '@import "../chart.css";\n',
      'lingji/hub.css': '.hub {}\n',
      'reports/archive.css': '@import "https://example.com/x.css";\n',
      'app/title-bar.css': '@import "../styles/tokens.css";\n',
    });
    assert.deepEqual(checkSheets(src), [
      "src/app/title-bar.css imports '../styles/tokens.css': the shared and frame sheets import none: the entry (src/styles/app.css) composes them",
      "src/bazi/chart.css imports '../lingji/hub.css': a feature's sheet (src/bazi/) never imports another feature's (src/lingji/): the entry composes them",
      "src/bazi/inspector/inspector.css imports '../chart.css': a view's sheet imports none: the entry (src/styles/app.css) composes them, in the cascade's order",
      "src/reports/archive.css imports 'https://example.com/x.css': sheets import only sheets of the page, by a relative path",
      "src/styles/app.css imports '../lingji/gone.css': no such file",
      "src/styles/print.css imports '../bazi/chart.css': the shared and frame sheets import none: the entry (src/styles/app.css) composes them",
    ]);
  });
});

describe('the host', () => {
  it('lets each floor include only those below it', () => {
    const cases = [
      ['platform', 'shell', false],
      ['shell', 'service', false],
      ['shell', 'tools', false],
      ['service', 'account', false],
      ['reports', 'tools', false],
      ['tools', 'desktop', false],
      ['gadgets', 'platform', false],
      ['shell', 'platform', true],
      ['account', 'service', true],
      ['reports', 'account', true],
      ['desktop', 'shell', true],
      ['', 'tools', true],
    ];
    for (const [from, to, allowed] of cases) assert.equal(hostIncludeProblem(from, to) === null, allowed, `${from} → ${to}`);
  });

  it('finds upward includes and include circles, skipping headers from elsewhere', () => {
    const src = tree({
      'shell/links.cpp': '#include "shell/links.h"\n#include "tools/record.h"\n#include <vector>\n#include "command_registry.h"\n',
      'shell/links.h': '#pragma once\n',
      'tools/record.h': '#pragma once\n#include "tools/other.h"\n',
      'tools/other.h': '#pragma once\n#include "record.h"\n',
      'links.cpp': '#include "tools/record.h"\n#include "reports/sources.h"\n',
      'reports/sources.h': '#pragma once\n',
    });
    assert.deepEqual(checkHost(src), [
      'src/shell/links.cpp:2 includes "tools/record.h": src/shell/ is below the subsystems: it includes none (src/tools/)',
      'files include each other in a circle: src/tools/other.h, src/tools/record.h',
    ]);
  });
});

describe('this repository', () => {
  it('runs every import down', () => {
    const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
    assert.deepEqual(checkRepository(root), []);
  });
});
