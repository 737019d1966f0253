// The world of a benchmark on the built web client: the client built for a fake workspace server
// on a free port, served over HTTPS beside that server, a headless Chromium, and an owner of one
// organization. Everything is taken down when the run ends, whatever it throws.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Worker } from 'node:worker_threads';
import { chromium, type BrowserContext } from 'playwright-core';
import { freePort } from '../../e2e/support/freePort';
import { CHROMIUM_PATH } from '../../e2e/support/webClient';
import { FakeWorkspaceServer, SESSION_COOKIE } from '../../testing/fakeWorkspaceServer';
import { startFakeHttpServer } from '../../testing/fakeWorkspaceServer/httpServer';
import { makeTestCertificate } from '../../testing/fakeWorkspaceServer/testCertificate';

/**
 * An init script that gives the page `benchPainted(ready)`: checked each frame, it resolves with the
 * time after the frame drawn once `ready()` first holds (the second frame begins once the first is
 * painted).
 */
export const PAINTED_WHEN_SOURCE = `
  window.benchPainted = (ready) => new Promise((resolve) => {
    const check = () => {
      if (ready()) requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
      else requestAnimationFrame(check);
    };
    check();
  });
`;

/** What `PAINTED_WHEN_SOURCE` gives the page. */
export interface PaintedWhen {
  benchPainted: (ready: () => boolean) => Promise<number>;
}

export interface BuiltClientWorld {
  api: FakeWorkspaceServer;
  organizationId: string;
  /** Where the built client is served. */
  pageOrigin: string;
  /** The folder the client was built into. */
  clientDir: string;
  /** A fresh browser context (no cache, no storage) signed in as the organization's owner. */
  signedInContext: () => Promise<BrowserContext>;
}

// The build runs in a worker thread of its own: it leaves well over a gigabyte of garbage, which in
// this process (the one that serves the fake server) would be collected in one long pause in the
// middle of a later measurement, holding up the server's answers and taking processor time from
// the browser.
const BUILD_IN_WORKER = `
  const { workerData } = require('node:worker_threads');
  import('vite').then(({ build }) => build(workerData)).then(() => process.exit(0), (error) => { console.error(error); process.exit(1); });
`;

/** Builds the client with Vite's `build(options)` in a worker thread, whose heap goes when it ends. */
function buildInWorker(options: Record<string, unknown>): Promise<void> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(BUILD_IN_WORKER, { eval: true, workerData: options });
    worker.once('error', reject);
    worker.once('exit', (code) => (code === 0 ? resolve() : reject(new Error(`the client build failed (exit ${String(code)})`))));
  });
}

export async function withBuiltClient(folderPrefix: string, run: (world: BuiltClientWorld) => Promise<void>): Promise<void> {
  const apiPort = await freePort();
  const clientDir = await mkdtemp(join(tmpdir(), folderPrefix));
  await buildInWorker({
    root: process.cwd(),
    configFile: join(process.cwd(), 'vite.config.ts'),
    logLevel: 'warn',
    // A traced run (QUARLENT_TRACE_DIR) keeps the code unminified, so the trace names its functions.
    build: { outDir: clientDir, emptyOutDir: true, minify: process.env.QUARLENT_TRACE_DIR === undefined },
    define: { __QUARLENT_API_BASE__: JSON.stringify(`https://127.0.0.1:${String(apiPort)}/api`) },
  });
  const api = new FakeWorkspaceServer();
  const tls = makeTestCertificate();
  const apiServer = await startFakeHttpServer({ api, tls, port: apiPort });
  const pageServer = await startFakeHttpServer({ api, staticRoot: clientDir, tls });
  const browser = await chromium.launch({
    executablePath: CHROMIUM_PATH,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking'],
  });
  try {
    const organization = api.addOrganization({ name: 'Northwind Finance' });
    const user = api.addUser({ name: 'Ada Lovelace' });
    api.auth.addMember(organization.id, user.id, 'owner');
    const signedInContext = async () => {
      const context = await browser.newContext({ ignoreHTTPSErrors: true, viewport: { width: 1440, height: 900 } });
      await context.addCookies([{ name: SESSION_COOKIE, value: api.startSession(user.id, organization.id), url: apiServer.origin }]);
      return context;
    };
    await run({ api, organizationId: organization.id, pageOrigin: pageServer.origin, clientDir, signedInContext });
  } finally {
    await browser.close();
    await Promise.all([apiServer.close(), pageServer.close()]);
    await rm(clientDir, { recursive: true, force: true });
  }
}
