// Approvals in Chromium against the fake server: a chat whose agent waits for the user's approval
// to load three files docks the approval above the composer; unchecking one and approving sends
// the two kept files, and then the hidden turn that resumes the approved action. Screenshots of the
// dock at two window sizes in both themes go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const RESUME_TURN = '[Agent internal: resume approved action]';
const INPUT = '[data-testid="chat-composer-input"]';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-approvals-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`approval screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

function waitingChat(organizationId: string, projectId: string | null = null) {
  const chat = world.api.chats.add({
    organizationId,
    projectId,
    title: 'March statements',
    messages: [
      { role: 'user', content: 'Load the March statements into the reconciliation.' },
      { role: 'assistant', content: 'I need your approval before loading the three statements.' },
    ],
  });
  world.api.agent.authorizations.set(chat.id, {
    id: `auth-${chat.id}`,
    status: 'pending',
    actionName: 'load_automation_files',
    summary: 'Load three bank statements into the March reconciliation?',
    risk: 'moderate',
    reversible: false,
    consequence: 'This action can change project data and may trigger downstream effects.\n\nThe reconciliation runs again afterwards.',
    createdAt: new Date().toISOString(),
    expiresAt: new Date(Date.now() + 60 * 60_000).toISOString(),
    batchFiles: [
      { uploadId: 'up-1', automationId: 'auto-close', nodeId: 'bank-input', event: 'file_added', filename: 'march-main-account.csv' },
      { uploadId: 'up-2', automationId: 'auto-close', nodeId: 'bank-input', event: 'file_added', filename: 'march-savings.csv', alreadyProcessed: true },
      { uploadId: 'up-3', nodeId: 'card-input', filename: 'march-cards.csv' },
    ],
  });
  return chat;
}

async function openWaitingChat(options?: SignedInPageOptions) {
  const { page, organizationId } = await signedInOwnerPage(world, options);
  const chat = waitingChat(organizationId);
  await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
  const dock = page.getByRole('group', { name: 'Approval needed' });
  await dock.waitFor();
  return { page, chat, dock };
}

describe('approvals', () => {
  it(
    'approves two of three files and then resumes the approved action without showing the turn',
    async () => {
      const { page, chat, dock } = await openWaitingChat();
      world.api.agent.nextTurns.push({ reply: 'Loaded the two statements.', pauseMs: 40 });
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      await dock.getByRole('checkbox', { name: /march-savings\.csv/ }).uncheck();
      await dock.getByRole('button', { name: /Approve 2 of 3 files/ }).click();

      await expect.poll(() => world.api.agent.authorizationDecisions.length).toBe(1);
      expect(world.api.agent.authorizationDecisions[0]).toEqual({
        chatId: chat.id,
        authorizationId: `auth-${chat.id}`,
        body: {
          decision: 'approved',
          files: [
            { uploadId: 'up-1', automationId: 'auto-close', nodeId: 'bank-input', event: 'file_added' },
            { uploadId: 'up-3', nodeId: 'card-input', event: '' },
          ],
        },
      });
      const resumeStarts = () =>
        world.api.requests
          .filter((request) => request.method === 'POST' && request.path === `/chats/${chat.id}/agent-runs`)
          .map((request) => JSON.parse(request.body) as Record<string, unknown>);
      await expect.poll(resumeStarts, { timeout: 20_000 }).toEqual([
        expect.objectContaining({ content: RESUME_TURN, intent: 'resume_authorized_action', authorizationId: `auth-${chat.id}` }),
      ]);
      await page.getByText('Loaded the two statements.').waitFor({ timeout: 20_000 });
      expect(await page.getByText(RESUME_TURN).count()).toBe(0);
      expect(await dock.count()).toBe(0);
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'shows that an approval was already used when the request settled meanwhile',
    async () => {
      const { page, dock } = await openWaitingChat();
      world.api.agent.settleBeforeNextDecision = 'consumed';
      await dock.getByRole('button', { name: /Authorize/ }).click();
      const notice = page.getByTestId('agent-authorization-expired');
      await notice.getByText('This approval was already used to run the action.', { exact: false }).waitFor();
      await notice.getByRole('button', { name: 'Request new approval' }).waitFor();
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'in a project chat, approving a schedule request creates the schedule and sends no resume turn',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const project = world.api.projects.add({ organizationId, name: 'Month-end close' });
      const chat = waitingChat(organizationId, project.id);
      const authorizationId = `auth-${chat.id}`;
      const stored = world.api.agent.authorizations.get(chat.id) as Record<string, unknown>;
      world.api.agent.authorizations.set(chat.id, { ...stored, actionName: 'schedule_agent_task', summary: 'Run the close check every Monday?', batchFiles: [] });
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.getByTestId('chat-session').getByRole('group', { name: 'Approval needed' }).getByRole('button', { name: /Authorize/ }).click();

      await expect.poll(() => world.api.agentSchedules.received).toEqual([{ write: 'from-authorization', scheduleId: null, body: { authorizationId } }]);
      // A resume would go out as soon as the creation answered, before the next turn of the user.
      world.api.agent.nextTurns.push({ reply: 'Scheduled.', pauseMs: 20 });
      await page.locator(INPUT).click();
      await page.keyboard.type('Thanks');
      await page.keyboard.press('Enter');
      const starts = () =>
        world.api.requests
          .filter((request) => request.method === 'POST' && request.path.endsWith(`/chats/${chat.id}/agent-runs`))
          .map((request) => (JSON.parse(request.body) as { content?: unknown }).content);
      await expect.poll(starts).toEqual(['Thanks']);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'looks right at two window sizes in both themes',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const { page, dock } = await openWaitingChat(look);
        await dock.getByRole('checkbox', { name: /march-savings\.csv/ }).uncheck();
        await dock.getByRole('button', { name: /Approve 2 of 3 files/ }).focus();
        await page.screenshot({ path: join(screenshotDir, `approval-dock-${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}.png`) });
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS,
  );
});
