/// <reference types="vitest/config" />
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { readBuildSettings } from './buildSettings.config';
import { emojiTablePlugin } from './tools/emojiTablePlugin';
import { reexportModulesPlugin } from './tools/reexportModulesPlugin';
import { uiTextsPlugin } from './tools/uiTextsPlugin';

const settings = readBuildSettings(process.env);

export default defineConfig({
  plugins: [react(), tailwindcss(), emojiTablePlugin(), uiTextsPlugin(), reexportModulesPlugin()],
  define: {
    __QUARLENT_API_BASE__: JSON.stringify(settings.apiBase),
    __QUARLENT_DESKTOP_UPDATES_ENABLED__: JSON.stringify(settings.desktopUpdatesEnabled),
    __QUARLENT_BUILD_VERSION__: JSON.stringify(settings.buildVersion),
  },
  // The code highlighter's worker loads each language's grammar when first needed, as a module.
  worker: { format: 'es' },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The shell's web view is WebKitGTK 2.50 and the browser road is any current browser.
    target: 'es2022',
    // The embedded table holds every file; source maps would only grow the program.
    sourcemap: false,
    rollupOptions: {
      onwarn(warning, warn) {
        // The validation library marks pure calls in comment positions that the bundler drops;
        // the code is unaffected.
        if (warning.code === 'INVALID_ANNOTATION' && warning.id?.includes('/node_modules/zod/')) return;
        warn(warning);
      },
    },
  },
  test: {
    environment: 'jsdom',
    setupFiles: ['./testing/setupTests.ts'],
    include: ['**/*.test.{ts,tsx}'],
    // The lint's fixture tree holds files named as tests that are only linted.
    exclude: ['node_modules/**', 'dist/**', 'e2e/**', 'tools/layerFixtures/**'],
    restoreMocks: true,
    unstubGlobals: true,
    // Test files run in parallel on a machine that may be busy (`make test` builds the shell beside
    // them); the first import of the whole route table or of every language's texts alone can take
    // tens of seconds there. The limits only catch a hang, which the test runner's limit on the
    // whole suite also does.
    testTimeout: 120_000,
    hookTimeout: 120_000,
    // As in the browser tests: a poll returns as soon as its condition holds, so a generous limit
    // costs nothing when it passes and keeps a busy machine from failing it (Testing Library's
    // waits take the same limit in testing/setupTests.ts).
    expect: { poll: { timeout: 30_000 } },
    // A worker process runs many test files one after another, each in a VM context of its own with
    // a new window (testing/testRealm.ts makes that context behave as one realm): the libraries load
    // once per worker instead of once per file, which halves the suite's time, and no state passes
    // from one file to the next. The tools' tests drive ESLint and the TypeScript compiler, whose
    // module loading a VM context cannot host, so they keep a process per file.
    projects: [
      { extends: true, test: { name: 'web', pool: 'vmForks', exclude: ['tools/**'] } },
      { extends: true, test: { name: 'tools', pool: 'forks', dir: 'tools', exclude: ['layerFixtures/**'] } },
    ],
  },
});
