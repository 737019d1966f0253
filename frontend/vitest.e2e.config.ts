// Browser tests: the built web client in Debian's Chromium, driven with Playwright, against the
// fake workspace server on real sockets.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    globalSetup: ['./e2e/support/globalSetup.ts'],
    // One browser at a time, and the API server of each file on the port the build was made for.
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 120_000,
    // A browser on a busy machine can take seconds to place a popup or answer a page; a poll
    // returns as soon as its condition holds, so a generous limit costs nothing when it passes.
    expect: { poll: { timeout: 10_000 } },
  },
});
