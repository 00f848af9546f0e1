/// <reference types="vitest/config" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { chinaRegionsPlugin } from './scripts/chinaRegions.mjs';

export default defineConfig({
  plugins: [react(), chinaRegionsPlugin()],
  base: '/',
  server: { port: 1430, strictPort: true },
  build: {
    outDir: 'dist',
    target: 'safari16',
    assetsInlineLimit: 0,
    sourcemap: false,
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    // The frame registers every workspace's texts, as the page's start-up does.
    setupFiles: ['src/app/texts.ts'],
    // The suite runs beside the browser and window tests: a test that takes a
    // second alone can take several there (the default is 5 s). Hooks too: some
    // wait for a lazily loaded view to settle before the root goes (default 10 s).
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
