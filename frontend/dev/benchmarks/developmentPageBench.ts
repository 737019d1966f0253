// What the thread's browser benchmarks share: the development page built for production and
// served by the fake server to a headless Chromium, and the percentile of a series of figures.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser } from 'playwright-core';
import { buildDevelopmentPage } from '../../e2e/support/builtPage';
import { startFakeHttpServer } from '../../testing/fakeWorkspaceServer/httpServer';

const CHROMIUM = process.env.QUARLENT_CHROMIUM ?? '/usr/bin/chromium';

/** Builds the page at `pagePath`, serves it and runs `bench` with the browser and the server's origin; cleans up after. */
export async function withDevelopmentPage(pagePath: string, bench: (browser: Browser, origin: string) => Promise<void>): Promise<void> {
  const site = await mkdtemp(join(tmpdir(), 'quarlent-bench-'));
  await buildDevelopmentPage(pagePath, site);
  const server = await startFakeHttpServer({ staticRoot: site });
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking'],
  });
  try {
    await bench(browser, server.origin);
  } finally {
    await browser.close();
    await server.close();
    await rm(site, { recursive: true, force: true });
  }
}

export function percentile(values: readonly number[], share: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(share * sorted.length) - 1)] ?? Number.NaN;
}
