// The projects page in Chromium against the fake server: search, the list view with a project
// expanded, a clone started from a card whose banner follows the server through its phases, fails
// and is retried from the toast; and the page at two window sizes in both themes passes the
// accessibility check, its screenshots going to QUARLENT_SCREENSHOT_DIR or a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { openSignedInPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-projects-page-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`projects page screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** An owner of an organization with two active projects and an archived one. */
function northwind() {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Ada Lovelace', locale: 'en' });
  world.api.auth.addMember(organization.id, user.id, 'owner');
  const common = { organizationId: organization.id, ownerId: user.id, canManageAccess: true };
  const close = world.api.projects.add({
    ...common,
    name: 'Month-end close',
    description: 'March books',
    appearance: { type: 'icon', value: 'bank', color: 'green' },
    automationCount: 4,
    appCount: 2,
    documentCount: 12,
    accessMemberCount: 3,
  });
  world.api.projects.add({ ...common, name: 'Vendor payments', visibility: 'organization', appearance: { type: 'emoji', value: '💸', color: 'default' } });
  world.api.projects.add({ ...common, name: 'Treasury 2023', archived: true });
  world.api.documents.add({ projectId: close.id, path: 'ledgers/march.csv' });
  world.api.chats.add({ organizationId: organization.id, projectId: close.id, title: 'Accruals review' });
  return { token: world.api.startSession(user.id, organization.id), close };
}

describe('the projects page', () => {
  it('searches, shows the list view, and clones a project that fills, fails and is retried', async () => {
    const { token, close } = northwind();
    const page = await openSignedInPage(world, token, '/projects', { viewport: { width: 1440, height: 900 } });
    await page.getByTestId('projects-page').getByRole('link', { name: 'Open Month-end close' }).waitFor();

    await page.getByTestId('projects-page').getByRole('button', { name: 'Search projects', exact: true }).click();
    await page.getByTestId('projects-page').getByRole('searchbox', { name: 'Search projects', exact: true }).fill('treasury');
    await page.getByRole('heading', { name: 'Archived' }).waitFor();
    await page.getByText('Treasury 2023').waitFor();
    expect(await page.getByTestId('projects-page').getByRole('link', { name: 'Open Month-end close' }).count()).toBe(0);
    await page.getByTestId('projects-page').getByRole('searchbox', { name: 'Search projects', exact: true }).press('Escape');

    await page.getByRole('button', { name: 'List view' }).click();
    await page.getByRole('button', { name: 'Expand Month-end close' }).click();
    await page.getByTestId('projects-page').getByRole('link', { name: 'march.csv' }).waitFor();
    await page.getByTestId('projects-page').getByRole('link', { name: 'Accruals review' }).waitFor();
    await page.getByRole('button', { name: 'Card view' }).click();

    await page.getByRole('button', { name: 'Actions for Month-end close' }).click();
    await page.getByRole('menuitem', { name: 'Clone project' }).click();
    await page.waitForURL(/\/projects\/[^/]+-copy-\d+$/);
    const cloneId = new URL(page.url()).pathname.split('/').pop() ?? '';
    expect(cloneId.startsWith(close.id)).toBe(true);
    const status = page.getByTestId('clone-fill-status');
    await status.getByText('Cloning…').waitFor();
    world.api.projectClones.advance(cloneId, { inputs: [{ automationId: 'a1', nodeId: 'n1', name: 'Ledger', done: 1, total: 3 }] });
    await status.getByText('Filling data').waitFor();
    world.api.projectClones.fail(cloneId, 'The ledger could not be read');
    const toast = page.getByRole('button', { name: 'Retry', exact: true }).first();
    await toast.waitFor();
    await page.getByText('Could not clone «Month-end close (copy)»').waitFor();
    await toast.click();
    await status.getByText('Cloning…').waitFor();
    await page.context().close();
  }, WALK_TIMEOUT_MS);

  describe.each(SCREENSHOT_LOOKS)('in $colorScheme at $viewport.width x $viewport.height', (look) => {
    it('looks right in cards and in the list, and passes the accessibility check', async () => {
      const { token } = northwind();
      const page = await openSignedInPage(world, token, '/projects', look);
      await page.getByTestId('projects-page').getByRole('link', { name: 'Open Month-end close' }).waitFor();
      await page.evaluate(() => document.fonts.ready.then(() => undefined));
      const size = `${String(look.viewport.width)}x${String(look.viewport.height)}`;
      const shot = async (name: string) => {
        await page.screenshot({ path: join(screenshotDir, `${name}-${size}-${look.colorScheme}.png`) });
        expect(await seriousAccessibilityViolations(page), name).toEqual([]);
      };
      // The keyboard's focus shows its ring on the search button.
      await page.getByTestId('projects-page').getByRole('button', { name: 'Search projects', exact: true }).focus();
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Tab');
      await shot('projects-cards');
      await page.getByRole('button', { name: 'List view' }).click();
      await page.getByRole('button', { name: 'Expand Month-end close' }).click();
      await page.getByTestId('projects-page').getByRole('link', { name: 'march.csv' }).waitFor();
      await shot('projects-list');
      await page.getByTestId('projects-page').getByRole('button', { name: 'Archived', exact: true }).click();
      await page.getByRole('button', { name: 'Card view' }).click();
      await page.getByText('Treasury 2023').waitFor();
      await shot('projects-archived');
      await page.context().close();
    }, WALK_TIMEOUT_MS);
  });
});
