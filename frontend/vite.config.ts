/// <reference types="vitest/config" />
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { readBuildSettings } from './buildSettings.config';
import { emojiTablePlugin } from './tools/emojiTablePlugin';

const settings = readBuildSettings(process.env);

export default defineConfig({
  plugins: [react(), tailwindcss(), emojiTablePlugin()],
  define: {
    __QUARLENT_API_BASE__: JSON.stringify(settings.apiBase),
    __QUARLENT_DESKTOP_UPDATES_ENABLED__: JSON.stringify(settings.desktopUpdatesEnabled),
  },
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
    // Test files run in parallel on a machine that may be busy (CI builds the shell first); the
    // first import of the whole route table alone can take seconds there.
    testTimeout: 30_000,
    // The ICU formatter's module build imports its message formatter's CommonJS default, which
    // only a bundler resolves; left to Node, every message would show unformatted in tests.
    server: { deps: { inline: ['i18next-icu'] } },
  },
});
