// Benchmarks that need the page's environment (jsdom) but are not tests: each prints its figures
// and fails only when it cannot run. Not part of `npm test`; run one with its package script.
import { defineConfig } from 'vitest/config';
import viteConfig from './vite.config';

export default defineConfig({
  ...viteConfig,
  test: {
    ...viteConfig.test,
    include: ['**/benchmarks/*.bench.ts'],
    // The chat's benchmarks run in Chromium through their own scripts.
    exclude: ['node_modules/**', 'dist/**', 'e2e/**', 'chat/**/benchmarks/**'],
    testTimeout: 120_000,
  },
});
