import { ESLint } from 'eslint';
import { describe, expect, it } from 'vitest';

// The lint gate is what keeps raw HTML out of the page; make sure it bites.
describe('raw-HTML sinks are refused by the lint rules', () => {
  const eslint = new ESLint({ cwd: process.cwd() });

  it.each([
    ['dangerouslySetInnerHTML', 'export const A = () => <div dangerouslySetInnerHTML={{ __html: "x" }} />;\n'],
    ['innerHTML', 'export function f(el: HTMLElement) { el.innerHTML = "x"; }\n'],
    ['outerHTML', 'export function f(el: HTMLElement) { el.outerHTML = "x"; }\n'],
    ['insertAdjacentHTML', 'export function f(el: HTMLElement) { el.insertAdjacentHTML("beforeend", "x"); }\n'],
    ['document.write', 'export function f() { document.write("x"); }\n'],
  ])('%s', async (_name, code) => {
    const [result] = await eslint.lintText(code, { filePath: 'src/sample.tsx' });
    expect(result?.messages.map((m) => m.ruleId)).toContain('no-restricted-syntax');
  });

  it('lets text rendering through', async () => {
    const [result] = await eslint.lintText('export function f(el: HTMLElement) { el.textContent = "x"; }\n', {
      filePath: 'src/sample.ts',
    });
    expect(result?.errorCount).toBe(0);
  });
});

// The lint gate also keeps every import running down the floors.
describe('imports that run upward are refused by the lint rules', () => {
  const eslint = new ESLint({ cwd: process.cwd() });
  const problems = async (filePath: string, code: string) => {
    const [result] = await eslint.lintText(code, { filePath });
    return result?.messages.filter((m) => m.ruleId === 'floors/import-direction').map((m) => m.message) ?? [];
  };

  it.each([
    ['the ground importing a feature', 'src/i18n/sample.ts', "export { BAZI_CANVAS_ROWS } from '../bazi/baziRows';\n"],
    ['the ground importing the frame', 'src/shared/sample.ts', "import type { WorkspaceId } from '../app/workspaces';\nexport type Id = WorkspaceId;\n"],
    ['a feature importing the frame', 'src/lingji/biometric/sample.ts', "import type { WorkspaceId } from '../../app/workspaces';\nexport type Id = WorkspaceId;\n"],
    ['a feature loading the frame lazily', 'src/reports/sample.ts', "export const load = () => import('../app/workspaces');\n"],
    ['a folder on no floor', 'src/widgets/sample.ts', "export { Icon } from '../shared/Icon';\n"],
  ])('%s', async (_name, filePath, code) => {
    expect(await problems(filePath, code)).toHaveLength(1);
  });

  it.each([
    ['the frame importing a feature', 'src/app/sample.ts', "export { WORKSPACE_VIEWS } from './workspaces';\nexport { toChartRecord } from '../bazi/engine';\n"],
    ['a feature importing the ground and a feature below it', 'src/ziwei/sample.ts', "export { Icon } from '../shared/Icon';\nexport { toChartRecord } from '../bazi/engine';\n"],
    ['the start-up importing the frame', 'src/sample.ts', "export { App } from './app/App';\n"],
  ])('lets %s through', async (_name, filePath, code) => {
    expect(await problems(filePath, code)).toEqual([]);
  });
});

// Each Intl formatter is a large native object: the views share the ones of src/shared/intlFormats.
describe('fresh formatters are refused outside the shared ones', () => {
  const eslint = new ESLint({ cwd: process.cwd() });

  it.each([
    ['a date format', 'export const f = (d: Date) => new Intl.DateTimeFormat("en").format(d);\n'],
    ['a number format', 'export const f = (n: number) => new Intl.NumberFormat("en").format(n);\n'],
    ['a date written with toLocaleDateString', 'export const f = (d: Date) => d.toLocaleDateString("en");\n'],
    ['a number written with toLocaleString', 'export const f = (n: number) => n.toLocaleString("en");\n'],
  ])('%s', async (_name, code) => {
    const [result] = await eslint.lintText(code, { filePath: 'src/divination/sample.tsx' });
    expect(result?.messages.map((m) => m.ruleId)).toContain('no-restricted-syntax');
  });

  it('lets the shared module make them', async () => {
    const [result] = await eslint.lintText('export const f = () => new Intl.DateTimeFormat("en");\n', { filePath: 'src/shared/intlFormats.ts' });
    expect(result?.errorCount).toBe(0);
  });
});
