// Project roles, teams and access details in Chromium against the fake server's HTTP server: an
// administrator creates the role "Reconciler" and a team, adds a member to it, and on the members
// page reads that member's project access with the ways they reach the project; a member opening
// the roles page sees its heading only. The roles and teams pages pass the accessibility check in
// both themes, show keyboard focus, and are screenshot at two window sizes (to
// QUARLENT_SCREENSHOT_DIR, or a new temporary folder).
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { openSignedInPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-roles-teams-pages-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`roles and teams page screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** An organization with custom roles, its owner Ada, the member Bob and the project "Month-end close". */
function northwind() {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  world.api.auth.customRolesEnabled.add(organization.id);
  const member = (name: string, role: string) => {
    const user = world.api.addUser({ email: `${name.split(' ')[0]?.toLowerCase() ?? 'someone'}.${crypto.randomUUID().slice(0, 6)}@example.com`, name, locale: 'en' });
    world.api.auth.addMember(organization.id, user.id, role);
    return { user, token: () => world.api.startSession(user.id, organization.id) };
  };
  const owner = member('Ada Lovelace', 'owner');
  const bob = member('Bob Stone', 'member');
  const project = world.api.projects.add({ name: 'Month-end close', organizationId: organization.id, ownerId: owner.user.id, visibility: 'private' });
  return { organization, owner, bob, project };
}

describe('project roles and teams', () => {
  it('let an administrator define a role, group a member in a team and see how that member reaches a project', async () => {
    const { organization, owner, bob, project } = northwind();
    const page = await openSignedInPage(world, owner.token(), '/settings/organization/roles');
    await page.getByRole('heading', { name: 'Project roles', level: 1 }).waitFor();
    await page.getByText('No roles yet.').waitFor();
    await page.getByRole('button', { name: 'New role' }).click();
    await page.getByRole('textbox', { name: 'Name' }).fill('Reconciler');
    await page.getByRole('checkbox', { name: 'Reconcile manually' }).click();
    await page.getByRole('button', { name: 'Save role' }).click();
    await page.getByRole('button', { name: 'View where Reconciler is assigned' }).waitFor();
    const role = world.api.projectAccess.roles.find((candidate) => candidate.organizationId === organization.id);
    expect(role?.permissions).toEqual(['project.read', 'reconciliation.manual']);

    await page.getByRole('link', { name: 'Teams', exact: true }).click();
    await page.getByRole('heading', { name: 'Teams', level: 1 }).waitFor();
    await page.getByText('No Teams yet').waitFor();
    await page.getByRole('button', { name: 'Create Team' }).click();
    const create = page.getByRole('dialog', { name: 'Create Team' });
    await create.getByRole('textbox', { name: 'Team name' }).fill('Treasury');
    await create.getByRole('button', { name: 'Create Team' }).click();
    await page.getByText('Treasury created').waitFor();
    await page.getByText('This Team has no members.').waitFor();
    await page.getByRole('button', { name: 'Add people' }).click();
    const add = page.getByRole('dialog', { name: 'Add people' });
    await add.getByRole('button', { name: /Bob Stone/ }).click();
    await page.getByText(`${bob.user.email} added to Treasury`).waitFor();
    await add.getByRole('button', { name: 'Done' }).last().click();
    await page.getByRole('button', { name: `Remove ${bob.user.email} from Treasury` }).waitFor();

    // The project is shared with the team under the new role and with Bob directly.
    const team = world.api.projectAccess.teams.find((candidate) => candidate.organizationId === organization.id);
    world.api.projectAccess.grant({ projectId: project.id, principal: { type: 'team', id: team?.id ?? '' }, roleId: role?.id });
    world.api.projectAccess.grant({ projectId: project.id, principal: { type: 'user', id: bob.user.id }, level: 'view' });

    await page.getByRole('link', { name: 'Members', exact: true }).click();
    await page.getByRole('button', { name: `View project access of ${bob.user.email}` }).click();
    const sheet = page.getByRole('dialog', { name: 'Project access' });
    await sheet.getByRole('link', { name: 'Month-end close' }).waitFor();
    await sheet.getByText('Reconcile manually').waitFor();
    expect(await sheet.getByRole('listitem').allTextContents()).toEqual(['Team Treasury · Reconciler', 'Direct · View']);
    await page.context().close();

    const memberPage = await openSignedInPage(world, bob.token(), '/settings/organization/roles');
    await memberPage.getByRole('heading', { name: 'Project roles', level: 1 }).waitFor();
    await memberPage.getByText('Define named sets of permissions', { exact: false }).waitFor();
    expect(await memberPage.getByRole('button', { name: 'New role' }).count()).toBe(0);
    expect(await memberPage.getByText('Reconciler').count()).toBe(0);
    await memberPage.context().close();
  });

  it.each(SCREENSHOT_LOOKS)('look right ($colorScheme, $viewport.width x $viewport.height)', async (look) => {
    const { organization, owner, bob, project } = northwind();
    const role = world.api.projectAccess.addRole(organization.id, { name: 'Reconciler', permissions: ['project.read', 'run.trigger', 'reconciliation.manual'] });
    world.api.projectAccess.addRole(organization.id, { name: 'Viewer' });
    const team = world.api.projectAccess.addTeam(organization.id, { name: 'Treasury', description: 'Cash, banks and month-end reconciliations.', userIds: [owner.user.id, bob.user.id] });
    world.api.projectAccess.addTeam(organization.id, { name: 'Payables' });
    world.api.projectAccess.grant({ projectId: project.id, principal: { type: 'team', id: team.id }, roleId: role.id });
    const size = `${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;

    const page = await openSignedInPage(world, owner.token(), '/settings/organization/roles', look);
    await page.getByRole('button', { name: 'View where Reconciler is assigned' }).click();
    await page.getByRole('region', { name: 'Reconciler' }).getByRole('link', { name: 'Month-end close' }).waitFor();
    await page.getByRole('button', { name: 'Edit Viewer' }).click();
    await page.getByRole('textbox', { name: 'Name' }).waitFor();
    await page.mouse.move(0, 0);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('button', { name: 'New role' }).focus();
    await page.keyboard.press('Tab');
    await expect.poll(() => page.getByRole('button', { name: 'View where Reconciler is assigned' }).evaluate((element) => element.matches(':focus-visible'))).toBe(true);
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.screenshot({ path: join(screenshotDir, `roles-${size}.png`), fullPage: true });

    await page.getByRole('link', { name: 'Teams', exact: true }).click();
    await page.getByRole('heading', { name: 'Teams', level: 1 }).waitFor();
    await page.getByRole('region', { name: 'Projects' }).getByRole('link', { name: 'Month-end close' }).waitFor();
    await page.mouse.move(0, 0);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('button', { name: 'Treasury', exact: true }).focus();
    await page.keyboard.press('Tab');
    await expect.poll(() => page.getByRole('button', { name: 'Payables' }).evaluate((element) => element.matches(':focus-visible'))).toBe(true);
    await page.screenshot({ path: join(screenshotDir, `teams-${size}.png`), fullPage: true });

    await page.getByRole('button', { name: 'Create Team' }).click();
    await page.getByRole('dialog', { name: 'Create Team' }).waitFor();
    await expect.poll(() => page.getByRole('textbox', { name: 'Team name' }).evaluate((element) => element === document.activeElement)).toBe(true);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `teams-create-${size}.png`) });
    await page.keyboard.press('Escape');

    await page.getByRole('link', { name: 'Members', exact: true }).click();
    await page.getByRole('button', { name: `View project access of ${bob.user.email}` }).click();
    const sheet = page.getByRole('dialog', { name: 'Project access' });
    await sheet.getByRole('link', { name: 'Month-end close' }).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `member-access-${size}.png`) });
    await page.context().close();
  });
});
