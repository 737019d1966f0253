// Desktop tests: the test build of the native shell with the real web client compiled in, against
// the fake workspace server. tools/run-tests.sh runs them under a private X display, D-Bus session
// and keyring, and names the shell in QUARLENT_SHELL_UNDER_TEST.
import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/desktop/**/*.desktop.ts'],
    // One shell at a time: they share the keyring.
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 60_000,
    // A browser on a busy machine can take seconds to place a popup or answer a page; a poll
    // returns as soon as its condition holds, so a generous limit costs nothing when it passes.
    expect: { poll: { timeout: 30_000 } },
  },
});
