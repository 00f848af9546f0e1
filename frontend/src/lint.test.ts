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
