// "Attach files" on the new chat page inside the real shell, driven through WebKitWebDriver: the
// program's open dialog (answered by the test's scripted answer) chooses a file, the page reads it
// through the shell, and its upload reaches the fake server with the bearer token and no cookie.
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { forgetStoredToken, startDesktopWorld, storeToken, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

const LEDGER = 'date,account,amount\n2025-03-01,Cash,1200.00\n2025-03-02,Receivables,-300.00\n';

describe.skipIf(SHELL_UNDER_TEST === '')('attaching files in the shell', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;
  let folder = '';
  let token = '';

  beforeAll(async () => {
    world = await startDesktopWorld();
    folder = await mkdtemp(join(tmpdir(), 'quarlent-composer-attach-'));
    const organization = world.api.addOrganization({ name: 'Northwind Finance' });
    const user = world.api.addUser({ name: 'Ada Lovelace', locale: 'en' });
    world.api.auth.addMember(organization.id, user.id, 'owner');
    token = world.api.startSession(user.id, organization.id);
    await forgetStoredToken();
    await storeToken(token);
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
    await forgetStoredToken();
    await rm(folder, { recursive: true, force: true });
  });

  it('reads the file the open dialog chose and uploads it with the bearer token', async () => {
    const ledger = join(folder, 'march ledger.csv');
    await writeFile(ledger, LEDGER);
    shell = await startDrivenShell({ ...world.shellEnvironment, QUARLENT_TEST_DIALOG_ANSWERS: JSON.stringify([[ledger]]) });
    await shell.waitForElement('[data-testid="new-chat-composer-input"]', 'css selector', 60_000);

    await shell.clickElement('button[aria-label^="Attach files"]');
    const session = await waitFor(
      () => [...world.api.uploads.sessions.values()].find((upload) => upload.name === 'march ledger.csv' && upload.digest !== null) ?? null,
      'the completed upload',
      60_000,
    );
    expect(session.size).toBe(new TextEncoder().encode(LEDGER).byteLength);
    expect(session.scopeKey).toMatch(/^draft:/);
    // The file shows in the composer's tray.
    await shell.waitForElement("//*[normalize-space()='march ledger.csv']", 'xpath');

    const uploadCalls = world.api.requests.filter((request) => request.path === '/upload-sessions/init' || request.path.endsWith('/complete'));
    expect(uploadCalls.map((request) => request.path)).toEqual(['/upload-sessions/init', `/upload-sessions/${session.uploadId}/complete`]);
    for (const request of uploadCalls) expect(request).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
  });
});
