// Development pages (not in the production routes) built for production, served as static files
// and opened in Debian's Chromium. A page that a test opens many times loads as a few files instead
// of the development server's hundreds of modules, and runs as users get it (no development-only
// double renders).
import { readdirSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser } from 'playwright-core';
import { build } from 'vite';
import { startFakeHttpServer } from '../../testing/fakeWorkspaceServer/httpServer';
import { CHROMIUM_PATH } from './webClient';

const frontendDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

/** A built development page served on a loopback port, with a browser to open it in. */
export interface DevelopmentPage {
  browser: Browser;
  pageUrl: string;
  close(): Promise<void>;
}

/** Builds the pages (HTML files, relative to the web client's folder) into `outDir`, where each keeps its path. */
async function buildPages(pagePaths: readonly string[], outDir: string): Promise<void> {
  await build({
    root: frontendDir,
    configFile: join(frontendDir, 'vite.config.ts'),
    logLevel: 'error',
    build: { outDir, emptyOutDir: true, rollupOptions: { input: pagePaths.map((pagePath) => join(frontendDir, pagePath)) } },
  });
}

/** Builds the page at `pagePath` (relative to the web client's folder, an HTML file) into `outDir`, where it keeps that path. */
export async function buildDevelopmentPage(pagePath: string, outDir: string): Promise<void> {
  await buildPages([pagePath], outDir);
}

/** Every development page's HTML file (dev/<subsystem>/<name>Page/index.html), relative to the web client's folder. */
export function developmentPagePaths(): string[] {
  const devDir = join(frontendDir, 'dev');
  return readdirSync(devDir, { recursive: true, encoding: 'utf8' })
    .filter((path) => path.endsWith(`${sep}index.html`))
    .map((path) => relative(frontendDir, join(devDir, path)).split(sep).join('/'))
    .sort();
}

/** Builds every development page into `outDir` in one build, which shares the work of their common code. */
export async function buildDevelopmentPages(outDir: string): Promise<void> {
  await buildPages(developmentPagePaths(), outDir);
}

/** Serves the built pages in `site` and opens a browser; `pagePath` starts with "/". */
export async function serveBuiltPage(site: string, pagePath: string): Promise<DevelopmentPage> {
  const server = await startFakeHttpServer({ staticRoot: site });
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: ['--no-sandbox'] });
  return {
    browser,
    pageUrl: `${server.origin}${pagePath}`,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

/** Builds the page into a temporary folder of its own and serves it; `folderName` names that folder. */
export async function openBuiltPage(pagePath: string, folderName: string): Promise<DevelopmentPage> {
  const site = await mkdtemp(join(tmpdir(), `${folderName}-`));
  await buildDevelopmentPage(pagePath.slice(1), site);
  const served = await serveBuiltPage(site, pagePath);
  return {
    ...served,
    async close() {
      await served.close();
      await rm(site, { recursive: true, force: true });
    },
  };
}
