// A page of the development server (not in the production routes) opened in Debian's Chromium: a
// Vite server on a free loopback port with a fresh dependency cache of its own (a cache left by an
// earlier run with other packages makes the server reload the page midway; a shared one would
// disturb a developer's running server), the page's dependencies found before the first request, and
// the page visited once before the tests.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser } from 'playwright-core';
import { createServer } from 'vite';
import { CHROMIUM_PATH } from './webClient';

const frontendDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

export interface DevServerPage {
  browser: Browser;
  pageUrl: string;
  close(): Promise<void>;
}

// `pagePath` starts with "/"; `cacheName` names the dependency cache folder of this test file.
export async function openDevServerPage(pagePath: string, cacheName: string): Promise<DevServerPage> {
  const cacheDir = mkdtempSync(join(tmpdir(), `${cacheName}-`));
  const server = await createServer({
    root: frontendDir,
    configFile: join(frontendDir, 'vite.config.ts'),
    logLevel: 'warn',
    cacheDir,
    optimizeDeps: { entries: [pagePath.slice(1)] },
    server: { host: '127.0.0.1', port: 0, strictPort: false, hmr: false, watch: null },
  });
  await server.listen();
  const address = server.httpServer?.address();
  if (!address || typeof address === 'string') throw new Error('the development server has no port');
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: ['--no-sandbox'] });
  const pageUrl = `http://127.0.0.1:${String(address.port)}${pagePath}`;
  // The first visit makes the server transform the page's modules, which takes many seconds on a
  // busy machine; it happens here, within the set-up's time, so a test's visit takes a page's time.
  const warmUp = await browser.newPage();
  await warmUp.goto(pageUrl);
  await warmUp.waitForFunction(() => (document.getElementById('root')?.childElementCount ?? 0) > 0, undefined, { timeout: 90_000 });
  await warmUp.close();
  return {
    browser,
    pageUrl,
    async close() {
      await browser.close();
      await server.close();
      rmSync(cacheDir, { recursive: true, force: true });
    },
  };
}
