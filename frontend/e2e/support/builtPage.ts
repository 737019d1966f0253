// A development page (not in the production routes) built for production into a temporary folder,
// served as static files and opened in Debian's Chromium. A page that a test opens many times
// loads as a few files instead of the development server's hundreds of modules, and runs as users
// get it (no development-only double renders).
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';
import { startFakeHttpServer } from '../../testing/fakeWorkspaceServer/httpServer';
import type { DevServerPage } from './devServerPage';
import { CHROMIUM_PATH } from './webClient';

const frontendDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

/** Builds the page at `pagePath` (relative to the web client's folder, an HTML file) into `outDir`, where it keeps that path. */
export async function buildDevelopmentPage(pagePath: string, outDir: string): Promise<void> {
  await build({
    root: frontendDir,
    configFile: join(frontendDir, 'vite.config.ts'),
    logLevel: 'error',
    build: { outDir, emptyOutDir: true, rollupOptions: { input: join(frontendDir, pagePath) } },
  });
}

// `pagePath` starts with "/"; `folderName` names the temporary folder of this test file.
export async function openBuiltPage(pagePath: string, folderName: string): Promise<DevServerPage> {
  const site = await mkdtemp(join(tmpdir(), `${folderName}-`));
  await buildDevelopmentPage(pagePath.slice(1), site);
  const server = await startFakeHttpServer({ staticRoot: site });
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: ['--no-sandbox'] });
  return {
    browser,
    pageUrl: `${server.origin}${pagePath}`,
    async close() {
      await browser.close();
      await server.close();
      await rm(site, { recursive: true, force: true });
    },
  };
}
