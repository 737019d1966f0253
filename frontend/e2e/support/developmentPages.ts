// The development pages of the browser tests, built once for the whole run (support/globalSetup.ts).
import { inject } from 'vitest';
import { serveBuiltPage, type DevelopmentPage } from './builtPage';

export type { DevelopmentPage };

/** Serves the built development page at `pagePath` (starting with "/") and opens a browser for it. */
export function openDevelopmentPage(pagePath: string): Promise<DevelopmentPage> {
  return serveBuiltPage(inject('developmentPagesDir'), pagePath);
}

/** The folder that holds every built development page at its own path. */
export function developmentPagesDir(): string {
  return inject('developmentPagesDir');
}
