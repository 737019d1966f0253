// The chat's page in Chromium against the fake server's scripted agent: a chat with a transcript
// takes a message from the composer, the reply streams into the live turn and the stored reply takes
// its place without a duplicate; a second message is stopped mid-stream; a chat opened directly shows
// its skeleton until its workspace's code is in; a run started elsewhere shows in an idle open chat
// and its Stop stops it; a project's chat opens in its workspace and "New thread" keeps the open
// surface; a project chat's empty turn offers "Continue". Screenshots of the page at two window sizes in both themes go to
// QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY, sendFromComposer } from './support/ledgerChat';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const LIVE_TURN = '[data-message-id="__agent-turn-live__"]';
const INPUT = '[data-testid="chat-composer-input"]';
const REPLY =
  'The bank statement and the ledger agree on every entry except three: two vendor payments booked twice and one transfer still in transit at month end.';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-chat-page-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`chat page screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

const signedInPage = (options?: SignedInPageOptions) => signedInOwnerPage(world, options);

const ledgerChat = (organizationId: string, projectId: string | null = null) => addLedgerChat(world, organizationId, projectId);
const send = sendFromComposer;

describe('the chat page', () => {
  it(
    'streams a reply into the live turn, then shows the stored reply once; a stopped run says so',
    async () => {
      const { page, organizationId } = await signedInPage();
      const chat = ledgerChat(organizationId);
      world.api.agent.nextTurns.push({ reply: REPLY, pauseMs: 120 }, { reply: REPLY, pauseMs: 400 });
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();
      expect(await page.getByTestId('chat-thread-title').textContent()).toBe('Month-end reconciliation');

      await send(page, 'Compare it with the bank statement.');
      // Part of the reply shows in the live turn while the server has not stored it yet.
      await page.locator(LIVE_TURN).getByText('The bank statement', { exact: false }).waitFor();
      expect(world.api.chats.chats.get(chat.id)?.messages.filter((message) => message.role === 'assistant')).toHaveLength(1);
      await page.locator(LIVE_TURN).waitFor({ state: 'detached', timeout: 20_000 });
      await expect.poll(() => page.getByText(REPLY).count()).toBe(1);
      await expect.poll(() => page.getByText('Compare it with the bank statement.').count()).toBe(1);
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      await send(page, 'List the duplicated payments.');
      await page.locator(LIVE_TURN).getByText('The bank', { exact: false }).waitFor();
      // While the reply streams, the composer takes a follow-up to queue.
      await page.locator(INPUT).click();
      await page.keyboard.type('And the transfer?');
      expect(await page.getByRole('button', { name: 'Queue message' }).isEnabled()).toBe(true);
      await page.keyboard.press('ControlOrMeta+A');
      await page.keyboard.press('Backspace');
      await page.getByRole('button', { name: 'Stop response' }).click();
      // A turn with a work trace tells how long it ran before the stop, also once its partial
      // reply is stored and the transcript read again.
      await page.getByText(/^You stopped after \d+s$/).first().waitFor();
      await expect.poll(() => world.api.chats.chats.get(chat.id)?.messages.filter((message) => message.stopped === true).length).toBe(1);
      await expect.poll(() => page.getByText('List the duplicated payments.').count()).toBe(1);
      expect(await page.getByText(/^You stopped after \d+s$/).count()).toBeGreaterThan(0);
      expect(await page.getByText('You stopped this run', { exact: false }).count()).toBe(0);
      await page.screenshot({ path: join(screenshotDir, 'chat-page-stopped.png') });
      // The agent had started nothing outside the chat.
      expect(await page.getByTestId('chat-turn-notice').count()).toBe(0);
      await expect.poll(() => page.getByText('List the duplicated payments.').count()).toBe(1);
      expect(world.api.agentRuns.startKeys).toHaveLength(2);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'follows a run started elsewhere while the chat is idle: live turn, working footer and Stop, which stops it',
    async () => {
      const { page, organizationId } = await signedInPage();
      const chat = ledgerChat(organizationId);
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();
      expect(await page.locator('[data-slot="working-footer"]').count()).toBe(0);

      // Another tab (or a schedule) starts a run on the open chat.
      const run = world.api.agentRuns.createRun(chat.id);
      world.api.agentRuns.emit(run.runId, 'message', { type: 'turn-started', turnKey: 'turn-elsewhere', acceptedAt: new Date().toISOString() });
      world.api.agentRuns.emitText(run.runId, 'Reconciling the vendor payments', 'turn-elsewhere');
      await page.locator(LIVE_TURN).getByText('Reconciling the vendor payments', { exact: false }).waitFor();
      await page.locator('[data-slot="working-footer"]').waitFor();
      await page.getByRole('button', { name: 'Stop response' }).click();
      await expect.poll(() => world.api.agentRuns.runs.get(run.runId)?.status).toBe('cancelled');
      await page.locator('[data-slot="working-footer"]').waitFor({ state: 'detached' });
      expect(await page.getByRole('button', { name: 'Stop response' }).count()).toBe(0);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'on Stop shows at once what was received: no words appear one by one after the click',
    async () => {
      const { page, organizationId } = await signedInPage();
      const chat = ledgerChat(organizationId);
      // Words come faster than the thread reveals them, so a backlog waits when Stop is pressed.
      const reply = Array.from({ length: 200 }, (_, index) => `entry${String(index)}`).join(' ');
      world.api.agent.nextTurns.push({ reply, pauseMs: 15 });
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();
      await send(page, 'List every entry.');
      await page.locator(LIVE_TURN).getByText('entry20', { exact: false }).waitFor();
      // The number of reply words on screen, read on every frame for 2 s, and the moment of the click.
      const sampling = page.evaluate(
        () =>
          new Promise<{ clickedAt: number; samples: { at: number; count: number }[] }>((resolve) => {
            const samples: { at: number; count: number }[] = [];
            let clickedAt = Number.POSITIVE_INFINITY;
            document.addEventListener('click', () => (clickedAt = Math.min(clickedAt, performance.now())), { capture: true, once: true });
            const started = performance.now();
            const sample = () => {
              const turns = document.querySelectorAll('[data-message-id]');
              const text = turns[turns.length - 1]?.textContent ?? '';
              samples.push({ at: performance.now(), count: text.match(/entry\d+/g)?.length ?? 0 });
              if (performance.now() - started < 2_000) requestAnimationFrame(sample);
              else resolve({ clickedAt, samples });
            };
            sample();
          }),
      );
      await page.getByRole('button', { name: 'Stop response' }).click();
      const { clickedAt, samples } = await sampling;
      await expect.poll(() => world.api.chats.chats.get(chat.id)?.messages.filter((message) => message.stopped === true).length).toBe(1);
      // From the frame after the click: what was received, and at most one change to what the
      // server kept; never a run of words revealed one after another.
      const afterClick = samples.filter((sample) => sample.at > clickedAt + 50).map((sample) => sample.count);
      expect(afterClick.length).toBeGreaterThan(0);
      expect(new Set(afterClick).size).toBeLessThanOrEqual(2);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'opened directly, a chat loads its workspace code while it is read and shows its skeleton until the code is in',
    async () => {
      const { page, organizationId } = await signedInPage();
      const chat = ledgerChat(organizationId);
      let workspaceAskedFor!: () => void;
      const workspaceAsked = new Promise<void>((resolve) => (workspaceAskedFor = resolve));
      let releaseWorkspace!: () => void;
      const workspaceReleased = new Promise<void>((resolve) => (releaseWorkspace = resolve));
      await page.route(/\/assets\/StandaloneChatWorkspace-[\w-]+\.js$/, async (route) => {
        workspaceAskedFor();
        await workspaceReleased;
        await route.continue();
      });
      // The chat's read waits until the workspace's code is asked for: it comes only if the page
      // starts loading the code before the chat is known.
      const isChatRead = (url: URL) => url.pathname.endsWith(`/chats/${chat.id}`);
      await page.route(isChatRead, async (route) => {
        if (route.request().resourceType() !== 'document') await workspaceAsked;
        await route.continue();
      });
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.waitForResponse((response) => isChatRead(new URL(response.url())) && response.request().resourceType() !== 'document', { timeout: 15_000 });
      // The page has the chat and waits on the workspace's code: the skeleton stays.
      await expect.poll(() => page.evaluate(() => sessionStorage.getItem('qlc.active-chat-id'))).toBe(chat.id);
      expect(await page.getByTestId('session-workspace-loading-shell').isVisible()).toBe(true);
      releaseWorkspace();
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();
      expect(await page.getByTestId('session-workspace-loading-shell').count()).toBe(0);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'opens a project chat in its workspace; a new thread keeps the open surface',
    async () => {
      const { page, organizationId } = await signedInPage();
      const project = world.api.projects.add({ organizationId, name: 'Bank reconciliation', appearance: { type: 'icon', value: 'bank', color: 'blue' } });
      const chat = ledgerChat(organizationId, project.id);
      await page.goto(`${world.pageOrigin}/chats/${chat.id}?surface=sources`);
      await page.getByTestId('project-chat-workspace').waitFor();
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();
      await expect.poll(() => page.getByTestId('project-title').textContent()).toBe('Bank reconciliation');
      const header = page.getByTestId('chat-band-header');
      expect(await header.getByTestId('back-to-projects-link').getAttribute('href')).toBe(`/projects/${project.id}`);
      await expect.poll(() => header.locator('[data-slot="project-icon"]').getAttribute('data-icon')).toBe('bank');
      await page.getByTestId('chat-band-menu-button').click();
      await page.getByTestId('chat-new-thread-menu-item').click();
      await expect.poll(() => new URL(page.url()).pathname).not.toBe(`/chats/${chat.id}`);
      expect(new URL(page.url()).searchParams.get('surface')).toBe('sources');
      await expect.poll(() => page.getByTestId('chat-thread-title').textContent()).not.toBe('Month-end reconciliation');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'a project chat\'s empty turn shows "Continue", which asks the agent to try the step again',
    async () => {
      const { page, organizationId } = await signedInPage();
      const project = world.api.projects.add({ organizationId, name: 'Bank reconciliation', appearance: null });
      const chat = ledgerChat(organizationId, project.id);
      world.api.chats.appendMessage(chat.id, { role: 'user', content: 'Match the card settlements.' });
      world.api.chats.appendMessage(chat.id, { role: 'assistant', content: "I couldn't complete this step. Press Continue to try again." });
      const sent: string[] = [];
      world.api.agentRuns.startListeners.add((chatId, body) => {
        if (chatId === chat.id) sent.push((JSON.parse(body) as { content: string }).content);
      });
      world.api.agent.nextTurns.push({ reply: 'Six card settlements were booked a day late.', pauseMs: 50 });
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.locator('#empty-turn-continue').waitFor();
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.locator('#empty-turn-continue').click();
      await expect.poll(() => sent).toEqual(['Continue. Retry the pending step.']);
      await page.getByText('Six card settlements were booked a day late.').first().waitFor();
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'looks right at two window sizes in both themes',
    async () => {
      for (const colorScheme of ['light', 'dark'] as const) {
        for (const viewport of [
          { width: 1440, height: 900 },
          { width: 1024, height: 640 },
        ]) {
          const { page, organizationId } = await signedInPage({ colorScheme, viewport });
          const chat = ledgerChat(organizationId);
          world.api.chats.appendMessage(chat.id, { role: 'user', content: 'Compare it with the bank statement.' });
          world.api.chats.appendMessage(chat.id, { role: 'assistant', content: REPLY });
          await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
          await page.getByText(REPLY).waitFor();
          await page.evaluate(() => document.fonts.ready.then(() => undefined));
          await page.screenshot({ path: join(screenshotDir, `chat-page-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`) });
          const project = world.api.projects.add({ organizationId, name: 'Bank reconciliation', appearance: { type: 'icon', value: 'bank', color: 'blue' } });
          const projectChat = ledgerChat(organizationId, project.id);
          // The project chat's last turn came back empty, so its "Continue" shows too.
          world.api.chats.appendMessage(projectChat.id, { role: 'user', content: 'Match the card settlements.' });
          world.api.chats.appendMessage(projectChat.id, { role: 'assistant', content: "I couldn't complete this step. Press Continue to try again." });
          await page.goto(`${world.pageOrigin}/chats/${projectChat.id}`);
          await page.locator('#empty-turn-continue').waitFor();
          await page.getByTestId('chat-band-header').locator('[data-slot="project-icon"]').waitFor();
          await page.screenshot({ path: join(screenshotDir, `project-chat-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`) });
          await page.context().close();
        }
      }
    },
    WALK_TIMEOUT_MS,
  );
});
