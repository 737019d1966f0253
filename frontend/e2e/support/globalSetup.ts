// Builds what the browser tests serve, once for the whole run, whichever worker runs a file: the web
// client and every development page. The client's API base is a fixed text that each test file's
// page server replaces with its own fake server's origin, so test files run side by side, each with
// its own servers on free ports. A client already built (frontend/dist from `make test`'s web
// build) is served as it is: QUARLENT_E2E_WEB_CLIENT names its folder and QUARLENT_WEB_ORIGIN the
// origin it was built for.
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import type { TestProject } from 'vitest/node';
import { readBuildSettings } from '../../buildSettings.config';
import { buildDevelopmentPages } from './builtPage';

declare module 'vitest' {
  export interface ProvidedContext {
    /** The folder of the built web client. */
    webClientDir: string;
    /** The API base the client was built with, which the page servers replace with their own. */
    builtApiBase: string;
    /** The folder of the built development pages, each at its own path (dev/…/index.html). */
    developmentPagesDir: string;
  }
}

const frontendDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
/** The API base of a client built here: a port nothing listens on, so a text left unreplaced fails at once. */
const PLACEHOLDER_API_BASE = 'https://127.0.0.1:9/quarlent-e2e-api';

async function webClient(): Promise<{ dir: string; apiBase: string; owned: boolean }> {
  const given = process.env.QUARLENT_E2E_WEB_CLIENT;
  if (given) {
    const dir = resolve(frontendDir, given);
    if (!existsSync(join(dir, 'index.html'))) throw new Error(`QUARLENT_E2E_WEB_CLIENT names no built web client: ${dir}`);
    return { dir, apiBase: readBuildSettings(process.env).apiBase, owned: false };
  }
  const dir = await mkdtemp(join(tmpdir(), 'quarlent-web-e2e-'));
  await build({
    root: frontendDir,
    configFile: join(frontendDir, 'vite.config.ts'),
    logLevel: 'warn',
    build: { outDir: dir, emptyOutDir: true },
    define: { __QUARLENT_API_BASE__: JSON.stringify(PLACEHOLDER_API_BASE) },
  });
  return { dir, apiBase: PLACEHOLDER_API_BASE, owned: true };
}

export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  const developmentPagesDir = await mkdtemp(join(tmpdir(), 'quarlent-dev-pages-e2e-'));
  const [client] = await Promise.all([webClient(), buildDevelopmentPages(developmentPagesDir)]);
  project.provide('webClientDir', client.dir);
  project.provide('builtApiBase', client.apiBase);
  project.provide('developmentPagesDir', developmentPagesDir);
  return async () => {
    await rm(developmentPagesDir, { recursive: true, force: true });
    if (client.owned) await rm(client.dir, { recursive: true, force: true });
  };
}
