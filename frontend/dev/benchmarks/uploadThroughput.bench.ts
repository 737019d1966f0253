// Upload throughput in Chromium: a generated 1 GiB file, then ten of 100 MiB, uploaded to the
// local fake workspace server through the page's upload manager and through the floor (the same
// parts with one plain fetch PUT after another), printing the throughput and the peak JavaScript
// heap growth of each. Run from frontend/ (about 2 GiB of temporary disk, a few minutes):
//   npm run bench:uploads
// QUARLENT_BENCH_ROUNDS (default 2) sets how many times each way runs; the best round counts.
// Goal: the manager reaches at least 0.8 of the floor's throughput, and the heap never grows by
// more than the parts in flight (12 parts of 8 MiB).
import { randomBytes } from 'node:crypto';
import { mkdir, mkdtemp, open, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type CDPSession, type Page } from 'playwright-core';
import { build } from 'vite';
import { FakeWorkspaceServer } from '../../testing/fakeWorkspaceServer';
import { startFakeHttpServer } from '../../testing/fakeWorkspaceServer/httpServer';

const MIB = 1024 * 1024;
const PART_SIZE = 8 * MIB;
const PARTS_IN_FLIGHT = 12;
const ROUNDS = Number(process.env.QUARLENT_BENCH_ROUNDS ?? 2);
const CHROMIUM = process.env.QUARLENT_CHROMIUM ?? '/usr/bin/chromium';

interface Workload {
  name: string;
  files: { name: string; size: number }[];
}

const WORKLOADS: Workload[] = [
  { name: 'one file of 1 GiB', files: [{ name: 'archive.bin', size: 1024 * MIB }] },
  { name: 'ten files of 100 MiB', files: Array.from({ length: 10 }, (_, index) => ({ name: `part-${index}.bin`, size: 100 * MIB })) },
];

/** Writes a file of random-looking bytes; each 8 MiB block starts with its own label, so no two parts or files are equal. */
async function generate(path: string, size: number): Promise<void> {
  const block = randomBytes(PART_SIZE);
  const handle = await open(path, 'w');
  try {
    for (let offset = 0; offset < size; offset += PART_SIZE) {
      const length = Math.min(PART_SIZE, size - offset);
      block.write(`${path}:${offset}:`, 0);
      await handle.write(block, 0, length);
    }
  } finally {
    await handle.close();
  }
}

async function bundlePage(): Promise<string> {
  const output = await build({
    configFile: false,
    logLevel: 'error',
    define: {
      __QUARLENT_API_BASE__: JSON.stringify(''),
      __QUARLENT_DESKTOP_UPDATES_ENABLED__: 'false',
      __QUARLENT_BUILD_VERSION__: JSON.stringify('0.0.0-test'),
      'process.env.NODE_ENV': JSON.stringify('production'),
    },
    build: {
      write: false,
      target: 'es2022',
      lib: { entry: new URL('./uploadBenchPage.ts', import.meta.url).pathname, formats: ['iife'], name: 'uploadBenchPage' },
    },
  });
  const [result] = Array.isArray(output) ? output : [output];
  if (!('output' in result)) throw new Error('the page was not built');
  return result.output[0].code;
}

/** Samples the page's used heap until stopped; answers the peak. */
function sampleHeap(session: CDPSession): { stop(): Promise<number> } {
  let peak = 0;
  const state = { running: true };
  const loop = (async () => {
    while (state.running) {
      const { usedSize } = await session.send('Runtime.getHeapUsage');
      peak = Math.max(peak, usedSize);
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
  })();
  return {
    async stop() {
      state.running = false;
      await loop;
      return peak;
    },
  };
}

async function measure(page: Page, session: CDPSession, way: 'viaManager' | 'viaSequentialFetch', draftKey: string) {
  await session.send('HeapProfiler.collectGarbage');
  const { usedSize: baseline } = await session.send('Runtime.getHeapUsage');
  const heap = sampleHeap(session);
  const seconds = await page.evaluate(
    ([name, key]) => (window as unknown as { uploadBench: Record<typeof name, (key: string) => Promise<number>> }).uploadBench[name](key),
    [way, draftKey] as const,
  );
  const peak = await heap.stop();
  return { seconds, heapGrowth: Math.max(0, peak - baseline) };
}

const mb = (bytes: number) => (bytes / MIB).toFixed(1);

async function main(): Promise<void> {
  const folder = await mkdtemp(join(tmpdir(), 'quarlent-upload-bench-'));
  const api = new FakeWorkspaceServer();
  api.uploads.partSize = PART_SIZE;
  api.uploads.limits.maxFileBytes = 2048 * MIB;
  const user = api.addUser();
  const token = api.startSession(user.id);
  const site = join(folder, 'site');
  await mkdir(site);
  await writeFile(join(site, 'bench.js'), await bundlePage());
  await writeFile(join(site, 'index.html'), '<!doctype html><meta charset="utf-8"><title>Upload benchmark</title><input id="files" type="file" multiple><script src="/bench.js"></script>');
  const server = await startFakeHttpServer({ api, staticRoot: site });
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking'],
  });
  try {
    console.log(`upload benchmark: parts of ${mb(PART_SIZE)} MiB, best of ${ROUNDS} round(s), fake server at ${server.origin}`);
    for (const workload of WORKLOADS) {
      const paths: string[] = [];
      for (const file of workload.files) {
        const path = join(folder, file.name);
        await generate(path, file.size);
        paths.push(path);
      }
      const bytes = workload.files.reduce((sum, file) => sum + file.size, 0);
      const context = await browser.newContext();
      await context.addCookies([{ name: 'quarlent.session_token', value: token, url: server.origin }]);
      const page = await context.newPage();
      await page.goto(`${server.origin}/index.html`);
      await page.locator('#files').setInputFiles(paths);
      const session = await context.newCDPSession(page);
      await session.send('HeapProfiler.enable');
      const best = { viaManager: { seconds: Infinity, heapGrowth: 0 }, viaSequentialFetch: { seconds: Infinity, heapGrowth: 0 } };
      for (let round = 0; round < ROUNDS; round += 1) {
        for (const way of ['viaSequentialFetch', 'viaManager'] as const) {
          const result = await measure(page, session, way, `bench-${way}-${round}-${Date.now()}`);
          if (result.seconds < best[way].seconds) best[way].seconds = result.seconds;
          best[way].heapGrowth = Math.max(best[way].heapGrowth, result.heapGrowth);
        }
      }
      const manager = bytes / MIB / best.viaManager.seconds;
      const floor = bytes / MIB / best.viaSequentialFetch.seconds;
      console.log(`\n${workload.name} (${mb(bytes)} MiB)`);
      console.log(`  manager:           ${manager.toFixed(1)} MiB/s, peak heap growth ${mb(best.viaManager.heapGrowth)} MiB`);
      console.log(`  floor (fetch PUTs): ${floor.toFixed(1)} MiB/s, peak heap growth ${mb(best.viaSequentialFetch.heapGrowth)} MiB`);
      console.log(`  ratio manager/floor: ${(manager / floor).toFixed(2)} (goal at least 0.80)`);
      console.log(`  heap growth within the parts in flight (${mb(PARTS_IN_FLIGHT * PART_SIZE)} MiB): ${best.viaManager.heapGrowth <= PARTS_IN_FLIGHT * PART_SIZE ? 'yes' : 'no'}`);
      await context.close();
      await Promise.all(paths.map((path) => rm(path, { force: true })));
    }
  } finally {
    await browser.close();
    await server.close();
    await rm(folder, { recursive: true, force: true });
  }
}

await main();
