// A locked keyring at start-up, in the real shell driven through WebKitWebDriver: the page shows
// the saved-session card with Retry instead of the application; once the user unlocks the keyring,
// Retry reads the session and the signed-in page follows.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { forgetStoredToken, setKeyringLocked, startDesktopWorld, storeToken, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

describe.skipIf(SHELL_UNDER_TEST === '')('a locked keyring', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;

  beforeAll(async () => {
    world = await startDesktopWorld();
  });
  afterAll(async () => {
    await shell?.close();
    // Whatever happened, the next test finds the keyring unlocked and empty.
    await setKeyringLocked(false);
    await forgetStoredToken();
    await world.close();
  });

  it('shows the card with Retry, and after unlocking, Retry continues to the signed-in page', async () => {
    const user = world.api.addUser();
    const organization = world.api.addOrganization();
    world.api.auth.addMember(organization.id, user.id, 'owner');
    await storeToken(world.api.startSession(user.id, organization.id));
    await setKeyringLocked(true);

    shell = await startDrivenShell(world.shellEnvironment);
    const alert = await shell.waitForElement('[role="alert"]');
    expect(await shell.elementText(alert)).toBe(
      'Could not access your saved session. Allow Quarlent to access the system keyring, then press Retry.',
    );
    // Nothing of the application starts while the session cannot be read.
    expect(world.api.requestsTo('/auth/get-session')).toEqual([]);

    await setKeyringLocked(false);
    await shell.clickElement("//button[normalize-space(.)='Retry']", 'xpath');
    await shell.waitForElement("//*[@data-testid='new-chat-page']", 'xpath');
    expect(new URL(await shell.url()).pathname).toBe('/chat/new');
    expect(world.api.requestsTo('/auth/get-session').length).toBeGreaterThan(0);
  });
});
