// The resource workspace in Chromium against the fake server: an automation opened from the sidebar
// and a parameter table opened through "Open tab" become two tabs; Back and Forward step between
// them and keep both; "Start Session" lands on the new chat with both tabs in its panel, the kept
// automation's surface moved there as the same node. The workspace at two window sizes in both
// themes passes the accessibility check; the screenshots go to QUARLENT_SCREENSHOT_DIR or a new
// temporary folder.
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
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-resource-workspace-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`resource workspace screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

const resourceTabs = (page: Page) => page.getByRole('tablist', { name: 'Resource surfaces' });
const tabNames = (page: Page) => resourceTabs(page).getByRole('tab').allTextContents();
const selectedTab = (page: Page) => resourceTabs(page).getByRole('tab', { selected: true }).textContent();

/** A signed-in owner's page on the sessions list, beside a project with two automations and a parameter table. */
async function pageBesideProject(look?: SignedInPageOptions): Promise<{ page: Page; projectId: string }> {
  const { page, organizationId } = await signedInOwnerPage(world, look);
  const userId = world.api.auth.members.find((member) => member.organizationId === organizationId)?.userId ?? '';
  const projectId = `close-${organizationId}`;
  world.api.projects.add({ id: projectId, name: 'Month-end close', organizationId, ownerId: userId, canManageAccess: true });
  for (const name of ['Bank reconciliation', 'Accrual reversal']) world.api.projectAutomations.addAutomation(projectId, { name });
  world.api.projectApps.addParameterTable(projectId, { name: 'FX rates' });
  await page.goto(`${world.pageOrigin}/sessions`);
  return { page, projectId };
}

/** The automation opened from the sidebar's project tree, then the table through "Open tab". */
async function openAutomationAndTable(page: Page, projectId: string): Promise<void> {
  await page.getByTestId(`sidebar-project-toggle-${projectId}`).click();
  await page.getByTestId('sidebar-tree-automations').getByRole('link', { name: /Bank reconciliation/ }).click();
  await resourceTabs(page).getByRole('tab', { name: 'Bank reconciliation', selected: true }).waitFor();
  await page.getByRole('button', { name: 'Open tab' }).click();
  await page.getByRole('menuitem', { name: /Parameter tables/ }).hover();
  await page.getByRole('menuitem', { name: /FX rates/ }).click();
  await resourceTabs(page).getByRole('tab', { name: 'FX rates', selected: true }).waitFor();
}

describe('the resource workspace', () => {
  it('keeps an automation and a table as tabs through Back and Forward, and starts a session with both', { timeout: WALK_TIMEOUT_MS }, async () => {
    const { page, projectId } = await pageBesideProject();
    await openAutomationAndTable(page, projectId);
    expect(await tabNames(page)).toEqual(['Bank reconciliation', 'FX rates']);

    await page.goBack();
    await expect.poll(() => selectedTab(page)).toBe('Bank reconciliation');
    expect(await tabNames(page)).toEqual(['Bank reconciliation', 'FX rates']);
    await page.goForward();
    await expect.poll(() => selectedTab(page)).toBe('FX rates');
    expect(await tabNames(page)).toEqual(['Bank reconciliation', 'FX rates']);

    const chatsBefore = new Set(world.api.chats.chats.keys());
    await page.getByRole('button', { name: 'Start Session' }).click();
    await expect.poll(() => [...world.api.chats.chats.keys()].filter((id) => !chatsBefore.has(id)).length).toBe(1);
    const chatId = [...world.api.chats.chats.keys()].find((id) => !chatsBefore.has(id)) ?? '';
    await expect.poll(() => page.url()).toContain(encodeURIComponent(chatId));
    const chatTabs = page.getByRole('tablist', { name: 'Project surfaces' });
    await expect.poll(() => chatTabs.getByRole('tab').allTextContents()).toEqual(['Bank reconciliation', 'FX rates']);
    await chatTabs.getByRole('tab', { name: 'FX rates', selected: true }).waitFor();
    await page.context().close();
  });

  it('moves the kept automation to the new chat on "Start Session" rather than making it again', { timeout: WALK_TIMEOUT_MS }, async () => {
    const { page, projectId } = await pageBesideProject();
    await openAutomationAndTable(page, projectId);
    await resourceTabs(page).getByRole('tab', { name: 'Bank reconciliation' }).click();
    await resourceTabs(page).getByRole('tab', { name: 'Bank reconciliation', selected: true }).waitFor();
    // The automation's surface node is remembered by the page itself: only the same node answers to it.
    await page.getByTestId('automation-surface').evaluate((node) => {
      (window as unknown as { keptSurface?: Element }).keptSurface = node;
    });

    await page.getByRole('button', { name: 'Start Session' }).click();
    await expect.poll(() => page.url()).toMatch(/\/chats\//);
    const chatTabs = page.getByRole('tablist', { name: 'Project surfaces' });
    await chatTabs.getByRole('tab', { name: 'Bank reconciliation', selected: true }).waitFor();
    const keptNode = () =>
      page.evaluate(() => {
        const nodes = [...document.querySelectorAll('[data-testid="automation-surface"]')];
        const kept = (window as unknown as { keptSurface?: Element }).keptSurface;
        if (nodes.length !== 1) return `${String(nodes.length)} automation surfaces`;
        return kept !== undefined && nodes[0] === kept && kept.isConnected ? 'the same node' : 'another node';
      });
    await expect.poll(keptNode).toBe('the same node');
    await page.context().close();
  });

  it.each(SCREENSHOT_LOOKS)('draws two tabs at $viewport.width px in the $colorScheme theme', { timeout: WALK_TIMEOUT_MS }, async (look) => {
    const { page, projectId } = await pageBesideProject(look);
    await openAutomationAndTable(page, projectId);
    await resourceTabs(page).getByRole('tab', { name: 'FX rates' }).focus();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `resource-workspace-${String(look.viewport.width)}-${look.colorScheme}.png`) });
    await page.context().close();
  });
});
