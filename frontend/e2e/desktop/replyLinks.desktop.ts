// Replies inside the real shell, driven through WebKitWebDriver: the thread's development page
// runs at the app origin with the shell's session; a reply's web link opens in the default browser
// while the page stays, a citation's fragment is requested with the bearer token and no cookie,
// and a reply's code is highlighted under the shell's content security policy.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { RICH_EVIDENCE, RICH_EVIDENCE_ID, RICH_UPLOAD_ID } from '../../testing/richReply';
import { buildPageForShell, type ShellDevelopmentPage } from './support/developmentPage';
import { forgetStoredToken, startDesktopWorld, storeNewUserSession, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

const WEB_LINK = 'https://example.org/filings/2025?q=revenue';
const CODE_REPLY = 'The open lines:\n\n```ts\nconst open = lines.filter((line) => line.ledger !== line.bank);\n```\n\nThat is all.';
const REPLY = `See [the filing](${WEB_LINK}). Revenue rose [Annual report, p. 4](#source/${RICH_UPLOAD_ID}/page/4/evidence/${RICH_EVIDENCE_ID}).`;

describe.skipIf(SHELL_UNDER_TEST === '')('a reply in the shell', () => {
  let world: DesktopWorld;
  let page: ShellDevelopmentPage | undefined;
  let token: string;
  let shell: DrivenShell | null = null;

  beforeAll(async () => {
    [world, page] = await Promise.all([startDesktopWorld(), buildPageForShell('/dev/chat/threadPage/index.html')]);
    world.api.documentEvidence.add(RICH_UPLOAD_ID, RICH_EVIDENCE_ID, RICH_EVIDENCE);
    token = await storeNewUserSession(world.api);
    shell = await startDrivenShell({ ...world.shellEnvironment, ...page.environment });
    const driven = shell;
    await shell.navigate(`${page.url}?state=welcome`);
    await waitFor(async () => ((await driven.execute<boolean>('return window.threadDev !== undefined')) ? true : null), 'the page’s controls', 120_000);
    // Building the page takes a minute or more, and on a loaded machine several.
  }, 600_000);
  afterAll(async () => {
    await shell?.close();
    await page?.remove();
    await world.close();
    await forgetStoredToken();
  });

  function drivenShell(): DrivenShell {
    if (!shell) throw new Error('the shell did not start');
    return shell;
  }

  it('opens a web link in the default browser and loads a citation’s fragment with the bearer token', async () => {
    const shell = drivenShell();
    const driven = shell;
    await shell.execute('window.threadDev.sendReply(arguments[0])', REPLY);

    const link = await shell.waitForElement("//a[normalize-space()='the filing']", 'xpath');
    const before = await shell.url();
    await shell.click(link);
    expect(await waitFor(() => driven.openedInBrowser()[0] ?? null, 'the default browser')).toBe(WEB_LINK);
    expect(await shell.url()).toBe(before);

    // Focus loads the cited fragment through the shell's session.
    const chip = await shell.waitForElement('//button[@aria-label="Open Annual report at page 4"]', 'xpath');
    await shell.execute('arguments[0].focus()', { 'element-6066-11e4-a52e-4f735466cecf': chip });
    await waitFor(() => world.api.documentEvidence.requests[0] ?? null, 'the fragment’s request');
    expect(world.api.documentEvidence.requests).toEqual([
      expect.objectContaining({ uploadId: RICH_UPLOAD_ID, evidenceId: RICH_EVIDENCE_ID, authorization: `Bearer ${token}`, cookie: null }),
    ]);
  });

  it('highlights a reply’s code with the highlighter’s JavaScript engine, which the shell’s policy admits', async () => {
    const shell = drivenShell();
    await shell.execute('window.threadDev.sendReply(arguments[0])', CODE_REPLY);
    // Each token is a span coloured by the theme; code that is not highlighted is one plain text.
    // The block may render again while it is read, so the token and its code are read in one step.
    const code = await waitFor(
      () =>
        shell.execute<string | null>(
          'const token = document.querySelector(arguments[0]); return token ? token.closest("pre").textContent : null',
          '[data-slot="code-block"][data-language="ts"] [data-highlighted] .shiki span[style*="color"]',
        ),
      'the highlighted code',
      60_000,
    );
    expect(code).toContain('const open = lines.filter');
  });
});
