// Browser tests: the built web client in Debian's Chromium, driven with Playwright, against the
// fake workspace server on real sockets.
import { availableParallelism } from 'node:os';
import { defineConfig } from 'vitest/config';

// Test files run side by side, each with its own browser and its own servers on free ports. A
// browser and its page take about two cores while a test drives them, so a file runs per two
// cores; QUARLENT_E2E_WORKERS sets the number instead.
const workers = Number(process.env.QUARLENT_E2E_WORKERS) || Math.max(1, Math.floor(availableParallelism() / 2));

export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    globalSetup: ['./e2e/support/globalSetup.ts'],
    maxWorkers: workers,
    testTimeout: 60_000,
    hookTimeout: 120_000,
    // A browser on a busy machine can take seconds to place a popup or answer a page; a poll
    // returns as soon as its condition holds, so a generous limit costs nothing when it passes.
    expect: { poll: { timeout: 30_000 } },
  },
});
