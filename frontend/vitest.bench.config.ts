// Benchmarks that need the page's environment (jsdom) but are not tests: each prints its figures
// and fails only when it cannot run. Not part of `npm test`; run one with its package script.
import { defineConfig } from 'vitest/config';
import viteConfig from './vite.config';

export default defineConfig({
  ...viteConfig,
  test: {
    ...viteConfig.test,
    // The benchmarks alone, in the default pool, without the test suite's projects.
    projects: undefined,
    // The other benchmarks of dev/benchmarks are scripts that drive Chromium or time plain code.
    include: ['dev/benchmarks/documentQueue.bench.ts', 'dev/benchmarks/conversationExport.bench.ts'],
    exclude: ['node_modules/**', 'dist/**'],
    testTimeout: 120_000,
  },
});
