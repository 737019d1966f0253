// The shell driven through WebKitWebDriver, as a user would drive it: the window shows the real web
// client, and a real click on the page's Google button starts the desktop sign-in in the browser.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { WEB_ORIGIN, forgetStoredToken, startDesktopWorld, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

describe.skipIf(SHELL_UNDER_TEST === '')('the shell driven through WebDriver', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;

  beforeAll(async () => {
    world = await startDesktopWorld();
    // Signed out: no session token kept from an earlier test.
    await forgetStoredToken();
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
  });

  it('shows sign-in to a signed-out user, and a click on Google sends the browser to desktop sign-in', async () => {
    shell = await startDrivenShell(world.shellEnvironment);
    const heading = await shell.waitForElement('h1');
    expect(await shell.elementText(heading)).toBe('Sign in');
    expect(new URL(await shell.url()).pathname).toBe('/login');

    const google = await shell.waitForElement("//button[contains(., 'Continue with Google')]", 'xpath');
    await shell.click(google);

    const driven = shell;
    const opened = new URL(await waitFor(() => driven.openedInBrowser()[0] ?? null, 'the browser to be opened'));
    expect(`${opened.origin}${opened.pathname}`).toBe(`${WEB_ORIGIN.origin}/desktop-login`);
    // The page waits for the browser's answer meanwhile.
    expect(await shell.elementText(google)).toContain('Waiting for browser');
  });
});
