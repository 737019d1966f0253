// A project's overview in Chromium against the fake server, on "/projects/<id>": the tabs with
// their counts, the automations' search, a folder opened from the documents tab and left by the
// breadcrumb, and "New" → "Upload Document" with an upload into a folder. The page at two window
// sizes in both themes passes the accessibility check; its screenshots go to
// QUARLENT_SCREENSHOT_DIR or a new temporary folder.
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
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-project-hub-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`project overview screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

function northwind() {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Ada Lovelace', locale: 'en' });
  world.api.auth.addMember(organization.id, user.id, 'owner');
  const project = world.api.projects.add({ organizationId: organization.id, ownerId: user.id, canManageAccess: true, name: 'Month-end close' });
  world.api.projectAutomations.addAutomation(project.id, {
    name: 'Accrual reversals',
    description: 'Reverses last month’s accruals on the first working day and posts the journal.',
    productionVersion: 4,
    nodeCount: 7,
    lastRun: { startedAt: '2026-03-02T08:15:00Z' },
  });
  world.api.projectAutomations.addAutomation(project.id, { name: 'FX revaluation', lifecycle: 'needs_attention', compileErrors: 1200, nodeCount: 5 });
  world.api.projectAutomations.addAutomation(project.id, { name: 'Close checklist reminders', lifecycle: 'draft', nodeCount: 2 });
  world.api.projectApps.addApp(project.id, { name: 'Accruals tracker', description: 'Tracks open accruals by entity and owner.' });
  world.api.projectApps.addParameterTable(project.id, { name: 'FX rates', slug: 'fx-rates' });
  world.api.documents.add({ projectId: project.id, path: 'Statements/march.csv' });
  world.api.documents.addFolder(project.id, 'Statements');
  return { token: world.api.startSession(user.id, organization.id), project };
}

describe('the project overview', () => {
  it('switches tabs with counts, searches, opens a folder and goes back, and starts an upload', { timeout: WALK_TIMEOUT_MS }, async () => {
    const { token, project } = northwind();
    const page = await openSignedInPage(world, token, `/projects/${project.id}`, { viewport: { width: 1440, height: 900 } });
    const tabs = page.getByRole('tablist', { name: 'Project contents' });
    await page.getByRole('link', { name: 'Open automation Accrual reversals' }).waitFor();
    expect(await tabs.getByTestId('project-hub-tab-count-automations').textContent()).toBe('3');
    expect(await tabs.getByTestId('project-hub-tab-count-apps').textContent()).toBe('1');
    expect(await tabs.getByTestId('project-hub-tab-count-parameters').textContent()).toBe('1');

    await page.getByTestId('project-hub-search').getByRole('button', { name: 'Search automations' }).first().click();
    await page.getByRole('searchbox', { name: 'Search automations' }).or(page.getByPlaceholder('Search automations')).first().fill('revaluation');
    await expect.poll(() => page.getByRole('link', { name: /^Open automation/ }).count()).toBe(1);

    await tabs.getByRole('tab', { name: /Apps/ }).click();
    await page.getByRole('link', { name: 'Open app Accruals tracker' }).waitFor();
    expect(new URL(page.url()).search).toBe('?tab=apps');

    await tabs.getByRole('tab', { name: /Documents/ }).click();
    await page.getByRole('button', { name: 'Open folder Statements' }).click();
    await expect.poll(() => new URL(page.url()).search).toBe('?tab=documents&folder=Statements');
    await page.getByTestId('project-hub-breadcrumb').getByRole('link', { name: 'Documents' }).click();
    await expect.poll(() => new URL(page.url()).search).toBe('?tab=documents');
    // The address changes before the page draws it: the root's folders show once it has.
    await page.getByRole('button', { name: 'Open folder Statements' }).waitFor();

    await tabs.getByRole('tab', { name: /Automations/ }).click();
    await page.getByTestId('project-hub-create').click();
    await page.getByRole('menuitem', { name: 'Upload Document' }).click();
    await page.getByRole('dialog').waitFor();
    expect(new URL(page.url()).search).toBe('?tab=documents');

    // An upload started into a folder shows that folder, as a new entry of the history.
    await page.getByTestId('project-hub-upload-files-input').setInputFiles({ name: 'april.csv', mimeType: 'text/csv', buffer: Buffer.from('date,amount\n2026-04-30,120.00\n') });
    await page.getByRole('button', { name: 'Change', exact: true }).click();
    await page.getByRole('combobox', { name: 'Destination' }).click();
    await page.getByRole('option', { name: 'Statements' }).click();
    await page.getByTestId('project-hub-create-document-submit').click();
    await expect.poll(() => new URL(page.url()).search).toBe('?tab=documents&folder=Statements');
    await expect.poll(() => world.api.documents.documentsOf(project.id).map((document) => document.path), { timeout: 30_000 }).toContain('Statements/april.csv');
    await page.goBack();
    await expect.poll(() => new URL(page.url()).search).toBe('?tab=documents');
    await page.context().close();
  });

  describe.each(SCREENSHOT_LOOKS)('in $colorScheme at $viewport.width x $viewport.height', (look) => {
    it('draws the automations, the Apps and the "New" menu, and passes the accessibility check', { timeout: WALK_TIMEOUT_MS }, async () => {
      const size = `${String(look.viewport.width)}x${String(look.viewport.height)}`;
      const { token, project } = northwind();
      const page = await openSignedInPage(world, token, `/projects/${project.id}`, look);
      await page.getByRole('link', { name: 'Open automation Accrual reversals' }).waitFor();
      await page.screenshot({ path: join(screenshotDir, `hub-automations-${size}-${look.colorScheme}.png`) });
      expect(await seriousAccessibilityViolations(page), 'automations').toEqual([]);

      await page.getByTestId('project-hub-create').click();
      await page.getByRole('menuitem', { name: 'Upload Document' }).waitFor();
      // The pointer leaves "New", whose hover colour is measured otherwise.
      await page.mouse.move(1, look.viewport.height - 1);
      await page.screenshot({ path: join(screenshotDir, `hub-new-${size}-${look.colorScheme}.png`) });
      expect(await seriousAccessibilityViolations(page), 'new menu').toEqual([]);
      await page.keyboard.press('Escape');

      await page.getByRole('tab', { name: /Apps/ }).click();
      await page.getByRole('link', { name: 'Open app Accruals tracker' }).waitFor();
      await page.screenshot({ path: join(screenshotDir, `hub-apps-${size}-${look.colorScheme}.png`) });
      expect(await seriousAccessibilityViolations(page), 'apps').toEqual([]);
      await page.context().close();
    });
  });
});
