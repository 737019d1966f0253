// "Download" in a project's Documents inside the real shell, driven through WebKitWebDriver: the
// page fetches the document's bytes with the bearer token and hands them to the program's save
// dialog (answered by the test's scripted answer), which writes them where the dialog says.
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { forgetStoredToken, startDesktopWorld, storeToken, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

const ENTER = '\uE007';
const STATEMENT = 'date,amount\n2025-03-01,1200.00\n2025-03-02,-300.00\n';

describe.skipIf(SHELL_UNDER_TEST === '')('downloading a document in the shell', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;
  let folder = '';
  let token = '';
  let projectId = '';
  let documentId = '';

  beforeAll(async () => {
    world = await startDesktopWorld();
    folder = await mkdtemp(join(tmpdir(), 'quarlent-document-download-'));
    const organization = world.api.addOrganization({ name: 'Northwind Finance' });
    const user = world.api.addUser({ name: 'Ada Lovelace', locale: 'en' });
    world.api.auth.addMember(organization.id, user.id, 'owner');
    projectId = world.api.projects.add({ organizationId: organization.id, name: 'Month-end close' }).id;
    documentId = world.api.documents.add({ projectId, path: 'march statement.csv', contentType: 'text/csv', content: new TextEncoder().encode(STATEMENT) }).id;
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

  it('saves the bytes where the save dialog says, fetched with the bearer token', async () => {
    const saved = join(folder, 'statement for audit.csv');
    shell = await startDrivenShell({ ...world.shellEnvironment, QUARLENT_TEST_DIALOG_ANSWERS: JSON.stringify([saved]) });
    const driven = shell;
    const go = (path: string) => driven.execute<null>('history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate")); return null;', path);
    await shell.waitForElement('[data-testid="sidebar"]', 'css selector', 60_000);

    await go(`/projects/${projectId}?surface=documents`);
    // The row's menu button shows on hover or focus; the keyboard opens its menu.
    const menuButton = await shell.waitForElement('button[aria-label="Actions for march statement.csv"]', 'css selector', 60_000);
    await shell.execute<null>('arguments[0].focus(); return null;', { 'element-6066-11e4-a52e-4f735466cecf': menuButton });
    await shell.pressKeys(ENTER);
    await shell.clickElement("//*[@role='menuitem'][normalize-space()='Download']", 'xpath');

    const content = await waitFor(() => readFile(saved, 'utf8').then((text) => (text === STATEMENT ? text : null), () => null), 'the saved document');
    expect(content).toBe(STATEMENT);
    const reads = world.api.requests.filter((request) => request.path === `/projects/${projectId}/documents/${documentId}/content`);
    expect(reads).toHaveLength(1);
    expect(reads[0]).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
  });
});
