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
    // Beside other work a software-rendered step can take tens of seconds:
    // the deadlines are for hangs, not for speed.
    testTimeout: 300_000,
    hookTimeout: 300_000,
    // expect.poll waits for what the user would see; its own default gives up after one second.
    expect: { poll: { timeout: 60_000 } },
  },
});
