// Sign-up inside the shell, driven through WebKitWebDriver as a user would: the account made on
// "/sign-up" brings a session token that the shell keeps in the Secret Service, so the next start
// of the program opens the workspace signed in.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { forgetStoredToken, startDesktopWorld, storedToken, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

describe.skipIf(SHELL_UNDER_TEST === '')('sign-up in the shell', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;

  beforeAll(async () => {
    world = await startDesktopWorld();
    await forgetStoredToken();
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
    await forgetStoredToken();
  });

  async function field(driven: DrivenShell, label: string): Promise<string> {
    const id = await driven.execute<string | null>(
      `return [...document.querySelectorAll('label')].find((each) => each.textContent.trim() === arguments[0])?.htmlFor ?? null;`,
      label,
    );
    if (!id) throw new Error(`no field labelled ${label}`);
    return driven.waitForElement(`#${id}`);
  }

  async function path(driven: DrivenShell): Promise<string> {
    return new URL(await driven.url()).pathname;
  }

  it('keeps the new account signed in after a restart', async () => {
    shell = await startDrivenShell(world.shellEnvironment);
    const driven = shell;
    await driven.click(await driven.waitForElement("//a[normalize-space(.)='Create account']", 'xpath'));
    await driven.waitForElement("//h1[normalize-space(.)='Create your account']", 'xpath');

    await driven.type(await field(driven, 'Name'), 'Desktop Person');
    await driven.type(await field(driven, 'Organization'), 'Desktop Finance');
    await driven.type(await field(driven, 'Email'), 'desktop.person@example.com');
    await driven.type(await field(driven, 'Password'), 'a long password');
    await driven.click(await driven.waitForElement("//button[normalize-space(.)='Create account' and not(@disabled)]", 'xpath'));

    // The ready view, then the workspace of the new organization.
    await driven.waitForElement("//h1[normalize-space(.)=\"You're in\"]", 'xpath');
    await waitFor(async () => ((await path(driven)) === '/chat/new' ? true : null), 'the workspace to open');
    const token = await waitFor(storedToken, 'the token to be stored');
    const person = [...world.api.users.values()].find((user) => user.email === 'desktop.person@example.com');
    expect(world.api.sessions.get(token)?.userId).toBe(person?.id);
    expect(world.api.auth.organizationsOf(person?.id ?? '').map((organization) => organization.name)).toEqual(['Desktop Finance']);

    // A new start of the program reads the kept token and stays signed in.
    await driven.close();
    shell = await startDrivenShell(world.shellEnvironment);
    const restarted = shell;
    await restarted.waitForElement('h1');
    await waitFor(async () => ((await path(restarted)) === '/chat/new' ? true : null), 'the workspace after the restart');
    expect(await restarted.execute<string | null>("return document.querySelector('h1')?.textContent ?? null;")).not.toBe('Sign in');
    expect(world.api.requests.some((request) => request.path === '/auth/get-session' && request.authorization === `Bearer ${token}`)).toBe(true);
  });
});
