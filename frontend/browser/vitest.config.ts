// The page in headless Chromium: run with `npm run test:browser`.
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

export default defineConfig({
  root: fileURLToPath(new URL('..', import.meta.url)),
  test: {
    environment: 'node',
    include: ['browser/**/*.test.ts'],
    // Each file serves the page on a port of its own to a Chromium of its own:
    // files run side by side, eight at a time (each browser renders in software).
    maxWorkers: Number(process.env.ZUVO_BROWSER_JOBS ?? 8),
    testTimeout: 120_000,
    hookTimeout: 300_000,
  },
});
