// Builds the web client once for the browser tests, with its API base on a local HTTPS port that
// each test file's fake server then listens on.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import type { TestProject } from 'vitest/node';
import { freePort } from './freePort';

declare module 'vitest' {
  export interface ProvidedContext {
    apiPort: number;
    webClientDir: string;
  }
}

const frontendDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  const apiPort = await freePort();
  const webClientDir = await mkdtemp(join(tmpdir(), 'quarlent-web-e2e-'));
  await build({
    root: frontendDir,
    configFile: join(frontendDir, 'vite.config.ts'),
    logLevel: 'warn',
    build: { outDir: webClientDir, emptyOutDir: true },
    define: { __QUARLENT_API_BASE__: JSON.stringify(`https://127.0.0.1:${apiPort}/api`) },
  });
  project.provide('apiPort', apiPort);
  project.provide('webClientDir', webClientDir);
  return async () => {
    await rm(webClientDir, { recursive: true, force: true });
  };
}
