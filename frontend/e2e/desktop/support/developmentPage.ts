// A development page (not in the program's own web content) inside the shell: built for production
// into a temporary folder that the shell under test serves as its web content, at the app origin,
// so the page has the bridge and the shell's session as the program's pages do.
import { copyFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { buildDevelopmentPage } from '../../support/builtPage';

/** The origin of the shell's own pages on Linux. */
export const APP_ORIGIN = 'app://localhost';

export interface ShellDevelopmentPage {
  /** The shell's environment that serves the built page. */
  environment: Record<string, string>;
  /** The page's address inside the shell (it is also the page that the window opens). */
  url: string;
  remove(): Promise<void>;
}

/** Builds the page at `pagePath` (starting with "/", an HTML file of the web client) for the shell. */
export async function buildPageForShell(pagePath: string): Promise<ShellDevelopmentPage> {
  const site = await mkdtemp(join(tmpdir(), 'quarlent-shell-page-'));
  await buildDevelopmentPage(pagePath.slice(1), site);
  // Also the page the window opens first; its files are named from the site's root.
  await copyFile(join(site, pagePath.slice(1)), join(site, 'index.html'));
  return {
    environment: { QUARLENT_TEST_WEB_CONTENT: site },
    url: `${APP_ORIGIN}${pagePath}`,
    remove: () => rm(site, { recursive: true, force: true }),
  };
}
