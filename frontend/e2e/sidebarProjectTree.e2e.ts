// The sidebar's project tree in Chromium against the fake server: a project unfolds into its
// sections, five automations show three and "Show more (2)", a folder opens and its document opens
// as the row marked current, and the project is archived from its menu. Long names end in an
// ellipsis inside the column, and nothing in the sidebar scrolls sideways. The keyboard folds and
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

/**
 * What in the sidebar reaches past its column: its content wider than the column, an area that
 * could scroll sideways, anything scrolled sideways, and a control of the header or footer whose box
 * ends beyond the column's right edge. (A name cut with an ellipsis is wider than its box by design.)
 */
function outsideTheColumn(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const sidebar = document.querySelector<HTMLElement>('[data-testid="sidebar"]');
    if (!sidebar) return ['no sidebar'];
    const right = sidebar.getBoundingClientRect().right;
    const faults: string[] = [];
    const name = (element: Element) => element.getAttribute('data-testid') ?? element.getAttribute('data-slot') ?? element.getAttribute('aria-label') ?? element.tagName.toLowerCase();
    const content = sidebar.querySelector<HTMLElement>('[data-slot="sidebar-content"]');
    for (const element of [sidebar, ...sidebar.querySelectorAll<HTMLElement>('*')]) {
      if (element.scrollLeft !== 0) faults.push(`${name(element)} is scrolled ${String(element.scrollLeft)} px sideways`);
      const overflow = getComputedStyle(element).overflowX;
      const scrolls = overflow === 'auto' || overflow === 'scroll';
      if ((scrolls || element === content) && element.scrollWidth > element.clientWidth + 1) {
        faults.push(`${name(element)} is ${String(element.scrollWidth)} px wide inside ${String(element.clientWidth)} px`);
      }
    }
    for (const control of sidebar.querySelectorAll('header button, header a, footer button, footer a')) {
      const box = control.getBoundingClientRect();
      if (box.width > 0 && box.right > right + 0.5) faults.push(`${name(control)} ends ${String(Math.round(box.right - right))} px past the column`);
    }
    return faults;
  });
}

/** Whether the sidebar's row of that title is cut with an ellipsis inside its width. */
function endsInEllipsis(page: Page, title: string): Promise<boolean> {
  return page.evaluate((wanted) => {
    const box = [...document.querySelectorAll<HTMLElement>('[data-testid="sidebar"] [data-slot="sidebar-overflow-text"]')].find((element) => element.textContent === wanted);
    const text = box?.firstElementChild;
    if (!box || !(text instanceof HTMLElement)) return false;
    return getComputedStyle(text).textOverflow === 'ellipsis' && text.scrollWidth > text.clientWidth && box.getBoundingClientRect().width <= box.parentElement!.getBoundingClientRect().width;
  }, title);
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
    'keeps every row inside its column: long names end in an ellipsis, and opening a deep document scrolls nothing sideways',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const userId = world.api.auth.members.find((member) => member.organizationId === organizationId)?.userId ?? '';
      const projectId = `long-${organizationId}`;
      world.api.projects.add({ id: projectId, name: 'Month-end close of the northern subsidiaries and their intercompany balances', organizationId, ownerId: userId });
      world.api.projectAutomations.addAutomation(projectId, { name: 'Reconciliation of the intercompany balances between the northern subsidiaries' });
      const folders = ['Quarterly reconciliations of every northern subsidiary', 'Bank statements received from the custodian', 'March'];
      world.api.documents.add({ projectId, path: `${folders.join('/')}/trial-balance-with-intercompany-eliminations-final-v3.csv` });
      world.api.chats.add({ organizationId, title: 'Why do the intercompany balances of the northern subsidiaries not eliminate in March?', projectId: null, messages: [{ role: 'user', content: 'Why?' }] });
      await page.goto(`${world.pageOrigin}/sessions`);
      await unfold(page, projectId);
      const documents = page.getByTestId('sidebar-tree-documents');
      for (const folder of folders) await documents.getByRole('button', { name: folder }).click();
      const file = documents.getByRole('link', { name: 'trial-balance-with-intercompany-eliminations-final-v3.csv' });
      await file.waitFor();
      expect(await outsideTheColumn(page)).toEqual([]);
      expect(await endsInEllipsis(page, 'Why do the intercompany balances of the northern subsidiaries not eliminate in March?')).toBe(true);

      await file.click();
      await expect.poll(() => new URL(page.url()).searchParams.get('surface')).toMatch(/^document:/);
      expect(await outsideTheColumn(page)).toEqual([]);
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
