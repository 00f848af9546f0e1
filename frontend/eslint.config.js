import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { pageImportProblem } from '../tools/floors.mjs';

// Server text and translations are rendered as text; rich text goes through
// the one safe renderer. No raw-HTML sink is allowed anywhere.
export const rawHtmlSinks = [
  {
    selector: "JSXAttribute[name.name='dangerouslySetInnerHTML']",
    message: 'Raw HTML is not allowed: render text, or rich text through the safe renderer.',
  },
  {
    selector: "MemberExpression[property.name=/^(innerHTML|outerHTML)$/]",
    message: 'Raw HTML is not allowed: use textContent or React.',
  },
  {
    selector: "CallExpression[callee.property.name='insertAdjacentHTML']",
    message: 'Raw HTML is not allowed.',
  },
  {
    selector: "CallExpression[callee.object.name='document'][callee.property.name=/^write(ln)?$/]",
    message: 'document.write is not allowed.',
  },
  {
    selector: "CallExpression[callee.property.name='createContextualFragment']",
    message: 'Raw HTML is not allowed.',
  },
];

// Every import runs down: the ground (host, i18n, shared) imports no feature,
// a feature never imports the frame (app). The floors are named in
// tools/floors.mjs, which the test suite also runs whole for circles.
const pageSource = path.join(path.dirname(fileURLToPath(import.meta.url)), 'src');
const posix = (p) => p.split(path.sep).join('/');

export const floorsPlugin = {
  rules: {
    'import-direction': {
      meta: { type: 'problem', schema: [], messages: { upward: '{{problem}}' } },
      create(context) {
        const file = path.resolve(context.filename);
        if (!file.startsWith(pageSource + path.sep)) return {};
        const from = posix(path.relative(pageSource, file));
        const check = (source) => {
          if (!source || source.type !== 'Literal' || typeof source.value !== 'string' || !source.value.startsWith('.')) return;
          const to = posix(path.relative(pageSource, path.resolve(path.dirname(file), source.value)));
          if (to.startsWith('..')) return;
          const problem = pageImportProblem(from, to);
          if (problem) context.report({ node: source, messageId: 'upward', data: { problem } });
        };
        return {
          ImportDeclaration: (node) => check(node.source),
          ExportNamedDeclaration: (node) => check(node.source),
          ExportAllDeclaration: (node) => check(node.source),
          ImportExpression: (node) => check(node.source),
        };
      },
    },
  },
};

// Every Intl formatter holds a large native object that the web view's script
// collector does not count: views take shared ones from src/shared/intlFormats.
export const freshFormatters = [
  {
    selector: "NewExpression[callee.object.name='Intl']",
    message: 'Take the formatter from src/shared/intlFormats instead of making one here.',
  },
  {
    selector: "CallExpression[callee.property.name=/^toLocale(Date|Time)?String$/]",
    message: 'This makes a formatter per call: format with one from src/shared/intlFormats.',
  },
];

export default tseslint.config(
  { ignores: ['dist/**', 'node_modules/**', 'src/**/*.generated.ts'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx,js,mjs}'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { 'react-hooks': reactHooks, floors: floorsPlugin },
    rules: {
      ...reactHooks.configs.recommended.rules,
      'no-restricted-syntax': ['error', ...rawHtmlSinks],
      'floors/import-direction': 'error',
    },
  },
  {
    files: ['src/**/*.{ts,tsx}'],
    ignores: ['src/**/*.test.{ts,tsx}', 'src/shared/intlFormats.ts'],
    rules: { 'no-restricted-syntax': ['error', ...rawHtmlSinks, ...freshFormatters] },
  },
);
