// The sidebar's project tree in Chromium against the fake server: a project unfolds into its
// sections, five automations show three and "Show more (2)", a folder opens and its document opens
// as the row marked current, and the project is archived from its menu. The keyboard folds and
// unfolds a row: Enter or Space on its toggle, Enter on the current project's name. The unfolded
// tree at two window sizes in both themes passes the accessibility check; the screenshots go to
// QUARLENT_SCREENSHOT_DIR or a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-project-tree-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`project tree screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** A project holding automations, a folder with a document, an App, a parameter table and a session. */
function seed(organizationId: string, userId: string): string {
  const projectId = `close-${organizationId}`;
  world.api.projects.add({ id: projectId, name: 'Month-end close', organizationId, ownerId: userId, canManageAccess: true });
  for (const name of ['Bank reconciliation', 'Accrual reversal', 'Card matching', 'Payroll accrual', 'Fixed assets roll-forward']) {
    world.api.projectAutomations.addAutomation(projectId, { name });
  }
  world.api.documents.add({ projectId, path: 'Q1/trial-balance.csv' });
  world.api.projectApps.addApp(projectId, { name: 'Variance explorer', createdBy: userId });
  world.api.projectApps.addParameterTable(projectId, { name: 'FX rates' });
  world.api.chats.add({ organizationId, title: 'Accruals still open', projectId, messages: [{ role: 'user', content: 'Accruals' }] });
  return projectId;
}

/** A signed-in owner's page on the sessions list, beside a freshly seeded project. */
async function sessionsBesideProject(look?: SignedInPageOptions): Promise<{ page: Page; projectId: string }> {
  const { page, organizationId } = await signedInOwnerPage(world, look);
  const userId = world.api.auth.members.find((member) => member.organizationId === organizationId)?.userId ?? '';
  const projectId = seed(organizationId, userId);
  await page.goto(`${world.pageOrigin}/sessions`);
  return { page, projectId };
}

async function unfold(page: Page, projectId: string) {
  await page.getByTestId(`sidebar-project-toggle-${projectId}`).click();
  await expect.poll(() => page.getByTestId('sidebar-tree-automations').count(), { timeout: 30_000 }).toBe(1);
  await expect.poll(() => page.getByTestId('sidebar-project-tree').getAttribute('aria-busy')).toBeNull();
}

describe('the sidebar project tree', () => {
  it(
    'unfolds a project, shows more automations, opens a document from a folder and archives the project',
    async () => {
      const { page, projectId } = await sessionsBesideProject();
      await unfold(page, projectId);

      const automations = page.getByTestId('sidebar-tree-automations');
      await expect.poll(() => automations.getByRole('link').count()).toBe(3);
      await automations.getByRole('button', { name: 'Show 2 more automations' }).click();
      await expect.poll(() => automations.getByRole('link').count()).toBe(5);

      const documents = page.getByTestId('sidebar-tree-documents');
      await documents.getByRole('button', { name: 'Q1' }).click();
      await documents.getByRole('link', { name: 'trial-balance.csv' }).click();
      await expect.poll(() => documents.getByRole('link', { name: 'trial-balance.csv' }).getAttribute('aria-current')).toBe('page');
      expect(new URL(page.url()).searchParams.get('surface')).toMatch(/^document:/);

      // Opening the document showed the project's panel, which folds the sidebar to its rail and
      // stores that; the project is archived from the sessions page with the sidebar open again.
      await page.addInitScript(() => localStorage.setItem('qnt.workspace.sidebarCollapsed', 'false'));
      await page.goto(`${world.pageOrigin}/sessions`);
      await page.getByTestId(`sidebar-project-options-${projectId}`).click();
      await page.getByTestId(`sidebar-project-archive-${projectId}`).click();
      const dialog = page.getByTestId('archive-project-dialog');
      await dialog.getByRole('button', { name: 'Archive project' }).click();
      await expect.poll(() => page.getByTestId(`sidebar-project-${projectId}`).count()).toBe(0);
      await expect.poll(() => page.getByText('Project archived').count()).toBeGreaterThan(0);
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'folds and unfolds a project from the keyboard',
    async () => {
      const { page, projectId } = await sessionsBesideProject();
      const toggle = page.getByTestId(`sidebar-project-toggle-${projectId}`);
      const trees = page.getByTestId('sidebar-project-tree');
      await toggle.focus();
      await page.keyboard.press('Enter');
      await expect.poll(() => toggle.getAttribute('aria-expanded')).toBe('true');
      await expect.poll(() => page.getByTestId('sidebar-tree-automations').count(), { timeout: 30_000 }).toBe(1);
      await page.keyboard.press('Space');
      await expect.poll(() => toggle.getAttribute('aria-expanded')).toBe('false');
      // The tree leaves the page once its closing animation has played.
      await expect.poll(() => trees.count()).toBe(0);
      await page.keyboard.press('Space');
      await expect.poll(() => toggle.getAttribute('aria-expanded')).toBe('true');
      await page.keyboard.press('Enter');
      await expect.poll(() => toggle.getAttribute('aria-expanded')).toBe('false');

      // Enter on another project's name opens it, folded; on the current project's name it folds
      // and unfolds without leaving the page.
      const link = page.getByTestId(`sidebar-project-link-${projectId}`);
      await link.focus();
      await page.keyboard.press('Enter');
      await expect.poll(() => new URL(page.url()).pathname).toBe(`/projects/${projectId}`);
      await expect.poll(() => link.getAttribute('aria-current')).toBe('page');
      expect(await toggle.getAttribute('aria-expanded')).toBe('false');
      await link.focus();
      await page.keyboard.press('Enter');
      await expect.poll(() => link.getAttribute('aria-expanded')).toBe('true');
      await expect.poll(() => page.getByTestId('sidebar-tree-automations').count(), { timeout: 30_000 }).toBe(1);
      await page.keyboard.press('Enter');
      await expect.poll(() => link.getAttribute('aria-expanded')).toBe('false');
      expect(new URL(page.url()).pathname).toBe(`/projects/${projectId}`);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'passes the accessibility check unfolded, at two sizes in both themes',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const { page, projectId } = await sessionsBesideProject(look);
        await unfold(page, projectId);
        // The keyboard's focus on the toggle shows in the screenshot.
        await page.getByTestId(`sidebar-project-toggle-${projectId}`).focus();
        const name = `${look.colorScheme}-${String(look.viewport.width)}`;
        await page.screenshot({ path: join(screenshotDir, `project-tree-${name}.png`) });
        expect(await seriousAccessibilityViolations(page)).toEqual([]);
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS,
  );
});
