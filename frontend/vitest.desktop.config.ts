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
  },
});
