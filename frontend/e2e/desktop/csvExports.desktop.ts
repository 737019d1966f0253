// The organization's CSV exports inside the real shell, driven through WebKitWebDriver: "Download
// CSV" on the activity page opens the program's save dialog (answered by the test's scripted
// answers, in order), the chosen file holds the server's CSV and the toast says so; a cancelled
// dialog writes nothing and shows nothing. The members page's project access export, a download
// of a blob, goes through the same dialog.
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { forgetStoredToken, startDesktopWorld, storeToken, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

const EXPORT_PATH = '/organizations/activity/export';
const DOWNLOAD_CSV = "//button[normalize-space()='Download CSV']";

describe.skipIf(SHELL_UNDER_TEST === '')('CSV exports in the shell', () => {
  let world: DesktopWorld;
  let shell: DrivenShell | null = null;
  let folder = '';

  beforeAll(async () => {
    world = await startDesktopWorld();
    folder = await mkdtemp(join(tmpdir(), 'quarlent-csv-exports-'));
    const organization = world.api.addOrganization({ name: 'Northwind Finance' });
    const user = world.api.addUser({ name: 'Ada Lovelace', email: 'ada@example.com', locale: 'en' });
    world.api.auth.addMember(organization.id, user.id, 'owner');
    world.api.projects.add({ organizationId: organization.id, name: 'Month-end close' });
    world.api.organizationActivity.seed(organization.id, 3, {
      newest: new Date('2025-03-03T12:00:00.000Z'),
      actorEmail: 'ada@example.com',
      actorUserId: user.id,
    });
    await forgetStoredToken();
    await storeToken(world.api.startSession(user.id, organization.id));
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
    await forgetStoredToken();
    await rm(folder, { recursive: true, force: true });
  });

  it('save where the dialog says, with a toast for the activity log, and nothing when it is cancelled', async () => {
    const activityFile = join(folder, 'activity of march.csv');
    const accessFile = join(folder, 'access.csv');
    shell = await startDrivenShell({ ...world.shellEnvironment, QUARLENT_TEST_DIALOG_ANSWERS: JSON.stringify([activityFile, null, accessFile]) });
    const driven = shell;
    // The router follows the history's own navigation, as a link inside the client would go.
    const go = (path: string) => driven.execute<null>('history.pushState(null, "", arguments[0]); dispatchEvent(new PopStateEvent("popstate")); return null;', path);
    const exports = () => world.api.requests.filter((request) => request.path === EXPORT_PATH).length;
    const toasts = () => driven.execute<string[]>('return [...document.querySelectorAll(\'[data-slot="toast"]\')].map((toast) => toast.textContent)');
    await shell.waitForElement('[data-testid="sidebar"]', 'css selector', 60_000);

    await go('/settings/activity');
    await shell.waitForElement('table[aria-label="Organization activity"] tbody tr:nth-child(3)');
    await shell.clickElement(DOWNLOAD_CSV, 'xpath');
    await waitFor(async () => ((await toasts()).some((text) => text.includes('The CSV was downloaded.')) ? true : null), 'the saved toast');
    // Saved as served, the server's byte-order mark included.
    expect(await readFile(activityFile, 'utf8')).toBe(
      '\uFEFFoccurredAt,actorType,actorEmail,action,target,ip\n' +
        '2025-03-03T12:00:00.000Z,user,ada@example.com,project.created,Project 0,203.0.113.7\n' +
        '2025-03-03T11:00:00.000Z,agent,,project.updated,Project 1,203.0.113.7\n' +
        '2025-03-03T10:00:00.000Z,user,ada@example.com,project.updated,Project 2,203.0.113.7\n',
    );

    // The toast leaves by itself; then the cancelled export must add none.
    await waitFor(async () => ((await toasts()).length === 0 ? true : null), 'the toast to leave');
    await shell.clickElement(DOWNLOAD_CSV, 'xpath');
    await waitFor(() => (exports() === 2 ? true : null), 'the second export request');
    // The button is enabled again once the export has settled, toast or not.
    await shell.waitForElement(`${DOWNLOAD_CSV}[not(@disabled)]`, 'xpath');
    expect(await toasts()).toEqual([]);

    await go('/settings/organization/members');
    await shell.clickElement(DOWNLOAD_CSV, 'xpath', 60_000);
    const saved = await waitFor(() => (existsSync(accessFile) ? readFile(accessFile, 'utf8').then((text) => (text.endsWith('\r\n') ? text : null)) : null), 'the access export');
    expect(saved).toBe('member_email,project,level,via\r\nada@example.com,Month-end close,admin,org_admin\r\n');
    // The cancelled dialog wrote nothing anywhere in the folder.
    expect((await readdir(folder)).sort()).toEqual(['access.csv', 'activity of march.csv']);
  });
});
