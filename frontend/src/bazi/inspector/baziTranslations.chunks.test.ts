// @vitest-environment node
import { fileURLToPath } from 'node:url';
import { build, type Rollup } from 'vite';
import { describe, expect, it } from 'vitest';
import { SUPPORTED_LANGUAGES } from '../../i18n/languages';

// The per-language texts are only worth splitting if each language really
// becomes its own chunk that nothing fetches before it is asked for.
describe('bazi translation modules', () => {
  it('are emitted as one lazily loaded chunk per language', async () => {
    const root = fileURLToPath(new URL('../../..', import.meta.url));
    const result = await build({
      configFile: false,
      root,
      logLevel: 'silent',
      build: {
        write: false,
        lib: { entry: 'src/bazi/inspector/baziTranslations.ts', formats: ['es'] },
        rollupOptions: { external: [/^i18next/, /^react/] },
      },
    });
    const outputs = (Array.isArray(result) ? result : [result]).flatMap((r) => (r as Rollup.RollupOutput).output);
    const chunks = outputs.filter((o): o is Rollup.OutputChunk => o.type === 'chunk');
    const lazy = chunks.filter((c) => c.isDynamicEntry).map((c) => c.facadeModuleId?.replace(/^.*\//, ''));
    expect(lazy.sort()).toEqual(SUPPORTED_LANGUAGES.map((code) => `bazi-${code}.ts`).sort());
    const entry = chunks.find((c) => c.isEntry);
    expect(entry?.imports).toEqual([]);
    expect(entry?.dynamicImports).toHaveLength(SUPPORTED_LANGUAGES.length);
  });
});
