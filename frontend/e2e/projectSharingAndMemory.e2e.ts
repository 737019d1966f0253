// Sharing a project and its memory in Chromium against the fake server: the owner shares a project
// from the sidebar, invites a person and a group at different levels (the group is refused once and
// its Retry sends only that one), opens the project to the organization and reads the history;
// then opens the project memory from a chat's menu, corrects an entry and confirms a proposal. The
// dialog and the panel pass the accessibility check in both themes at two window sizes; their
// screenshots go to QUARLENT_SCREENSHOT_DIR or a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { apiError } from '../testing/fakeWorkspaceServer';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat } from './support/ledgerChat';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 240_000;
/** Waits on the page as long as a busy machine may need; the walk's own limit still bounds it. */
const POLL = { timeout: 30_000 };

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-sharing-memory-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`sharing and memory screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** The owner's page, with a shared project, a colleague, a group, a chat, memories and a proposal. */
async function ownerWithProject(look: SignedInPageOptions = {}) {
  const { page, organizationId } = await signedInOwnerPage(world, look);
  const api = world.api;
  const colleague = api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Bo Baker' });
  api.auth.addMember(organizationId, colleague.id);
  const group = api.projectAccess.addTeam(organizationId, { name: 'Finance Ops', userIds: [colleague.id] });
  const project = api.projects.add({ organizationId, name: 'Month-end close', ownerName: 'Ada Lovelace', canManageAccess: true, myLevel: 'admin' });
  api.projectSharing.addHistoryEvent(project.id, { eventType: 'grant_added', subjectLabel: 'Earlier Member', levelAfter: 'view', actorEmail: 'ada@example.com' });
  api.projectMemories.addMemory(project.id, { content: 'Close the books on the third working day.', kind: 'objective' });
  api.projectMemories.addProposal(project.id, { content: 'Vendor payments run on Fridays.', kind: 'decision' });
  const chat = addLedgerChat(world, organizationId, project.id);
  return { page, project, colleague, group, chat };
}

async function expectAccessible(page: Page): Promise<void> {
  expect(await seriousAccessibilityViolations(page)).toEqual([]);
}

async function openShareFromSidebar(page: Page, projectId: string) {
  await page.getByTestId(`sidebar-project-options-${projectId}`).click();
  await page.getByTestId(`sidebar-project-share-${projectId}`).click();
  const dialog = page.getByTestId('project-access-dialog');
  await dialog.getByTestId('project-access-owner').waitFor();
  return dialog;
}

async function openMemoryFromChat(page: Page, chatId: string) {
  await page.goto(`${world.pageOrigin}/chats/${chatId}`);
  await page.getByTestId('chat-band-menu-button').click();
  await page.getByTestId('chat-project-memory-menu-item').click();
  const panel = page.getByTestId('project-memory-panel');
  await panel.getByTestId('memory-row').first().waitFor();
  await panel.getByTestId('project-memory-proposal').first().waitFor();
  return panel;
}

describe('sharing a project', () => {
  it(
    'invites a person and a group, retries the refused one alone, opens the project to the organization and reads the history',
    async () => {
      const { page, project, colleague, group } = await ownerWithProject();
      await page.goto(`${world.pageOrigin}/chat/new`);
      const dialog = await openShareFromSidebar(page, project.id);

      await dialog.getByTestId('project-access-search').fill('bo');
      await dialog.getByTestId('project-access-results').getByRole('button', { name: /Bo Baker/ }).click();
      await dialog.getByTestId('project-access-search-more').fill('finance');
      await dialog.getByTestId('project-access-results').getByRole('button', { name: /Finance Ops/ }).click();
      await dialog.getByRole('combobox', { name: 'Access level for Finance Ops' }).click();
      await page.getByRole('option', { name: /^Edit/ }).click();

      world.api.refuseNext('POST', '/projects/:projectId/teams', () => apiError(400, 'INVALID_TEAM_SELECTION', 'Refused once'));
      await dialog.getByTestId('project-access-send').click();
      const error = dialog.getByTestId('project-access-error');
      await expect.poll(() => error.textContent(), POLL).toContain('Not granted: Finance Ops');
      await error.getByRole('button', { name: 'Retry' }).click();
      await expect.poll(() => dialog.count(), POLL).toBe(0);
      const posts = (path: string) => world.api.requests.filter((request) => request.method === 'POST' && request.path === path).map((request) => JSON.parse(request.body) as unknown);
      expect(posts(`/projects/${project.id}/members`)).toEqual([{ userId: colleague.id, level: 'view' }]);
      expect(posts(`/projects/${project.id}/teams`)).toEqual([
        { teamId: group.id, level: 'edit' },
        { teamId: group.id, level: 'edit' },
      ]);

      const again = await openShareFromSidebar(page, project.id);
      await expect.poll(() => again.getByTestId('project-access-grant').count(), POLL).toBe(2);
      await again.getByTestId('project-access-visibility').click();
      await page.getByRole('option', { name: /^Organization/ }).click();
      await again.getByText('Organization members can').waitFor();
      await expect.poll(() => project.visibility, POLL).toBe('organization');

      await again.getByTestId('project-access-history-button').click();
      await expect.poll(() => again.getByTestId('project-access-history-event').count(), POLL).toBe(4);
      expect(await again.getByTestId('project-access-history').textContent()).toContain('Project visibility changed');
      await page.screenshot({ path: join(screenshotDir, 'share-history-light-1440x900.png') });
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );
});

describe('project memory', () => {
  it(
    'corrects an entry and confirms a proposal, which moves to the active list',
    async () => {
      const { page, chat } = await ownerWithProject();
      const panel = await openMemoryFromChat(page, chat.id);
      const rows = panel.getByTestId('memory-row');
      await rows.first().getByRole('button', { name: 'Edit' }).click();
      await panel.getByRole('textbox', { name: 'Edit memory' }).fill('Close the books on the second working day.');
      await rows.first().getByRole('button', { name: 'Save', exact: true }).click();
      await expect.poll(() => rows.first().textContent(), POLL).toContain('second working day');
      await expect.poll(() => rows.first().textContent(), POLL).toContain('v2');

      await panel.getByTestId('project-memory-proposal').getByRole('button', { name: 'Confirm sharing' }).click();
      await expect.poll(() => rows.count(), POLL).toBe(2);
      expect(await rows.nth(1).textContent()).toContain('Vendor payments run on Fridays.');
      await panel.getByText('No pending confirmations.').waitFor();
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );
});

describe('the looks of the dialog and the panel', () => {
  it(
    'pass the accessibility check in both themes at two window sizes',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const name = `${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;
        const { page, project, chat } = await ownerWithProject(look);
        world.api.projectAccess.grant({ projectId: project.id, principal: { type: 'user', id: 'nobody' }, level: 'operate' });
        await page.goto(`${world.pageOrigin}/chat/new`);
        const dialog = await openShareFromSidebar(page, project.id);
        await expect.poll(() => dialog.getByTestId('project-access-grant').count(), POLL).toBe(1);
        await expectAccessible(page);
        await page.screenshot({ path: join(screenshotDir, `share-${name}.png`) });
        await dialog.getByTestId('project-access-done').click();
        await expect.poll(() => dialog.count(), POLL).toBe(0);

        const panel = await openMemoryFromChat(page, chat.id);
        await expectAccessible(page);
        await page.screenshot({ path: join(screenshotDir, `memory-${name}.png`) });
        await panel.getByRole('button', { name: 'Close project memory' }).click();
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS * 2,
  );
});
