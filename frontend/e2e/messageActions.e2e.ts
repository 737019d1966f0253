// A reply's actions and a chat's exports in Chromium against the fake server: a member rates a
// reply "Not helpful" and comments on it, forks the chat from "More actions" onto the new chat,
// downloads the conversation as Markdown, and a signed-out visitor of a restricted shared artifact
// signs in and returns to it. The shared page is screenshot in both themes at two window sizes
// (QUARLENT_SCREENSHOT_DIR, or a new temporary folder) and passes the accessibility check.
import { mkdir, mkdtemp, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY } from './support/ledgerChat';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const PASSWORD = 'correct horse battery staple';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-message-actions-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`message actions screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

describe('message actions', () => {
  it(
    'rate and comment a reply, fork from "More actions" and download the conversation',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const chat = addLedgerChat(world, organizationId);
      const reply = chat.messages.find((message) => message.role === 'assistant');
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      const message = page.locator('[data-slot="assistant-message"]').filter({ hasText: LEDGER_CHAT_REPLY });
      await message.hover();
      await message.getByRole('button', { name: 'Not helpful' }).click();
      await expect.poll(() => world.api.chats.feedback.length).toBe(1);
      expect(world.api.chats.feedback[0]).toMatchObject({ chatId: chat.id, messageId: reply?.id, rating: 'down' });

      await message.hover();
      await message.getByRole('button', { name: 'Add a comment' }).click();
      await page.getByPlaceholder("What went wrong? (optional, doesn't block your rating)").fill('  The vendor count is wrong.  ');
      await page.getByRole('button', { name: 'Save', exact: true }).click();
      await page.getByTestId('message-feedback-box').waitFor({ state: 'detached' });
      expect(world.api.chats.feedback.at(-1)).toMatchObject({ rating: 'down', comment: 'The vendor count is wrong.' });

      // The conversation's file, from the chat's menu.
      await page.getByRole('button', { name: 'Chat options' }).click();
      const [download] = await Promise.all([page.waitForEvent('download'), page.getByTestId('chat-download-menu-item').click()]);
      expect(download.suggestedFilename()).toMatch(/^month-end-reconciliation-\d{4}-\d{2}-\d{2}\.md$/);
      const markdown = await readFile(await download.path(), 'utf8');
      expect(markdown).toMatch(/^# Month-end reconciliation\n\n_Exported on .+_\n\n## You · .+\n\nOpen the ledger for March\.\n\n## Agent · .+\n\nThe March ledger is open: 214 entries, 12 vendors\.\n$/);

      await message.hover();
      await message.getByRole('button', { name: 'More actions' }).click();
      await page.getByTestId('chat-message-fork-here').click();
      await page.waitForURL((address) => /\/chats\//.test(address.pathname) && !address.pathname.endsWith(chat.id));
      await page.getByText('Fork created').waitFor();
      const forkId = decodeURIComponent(new URL(page.url()).pathname.split('/').at(-1) ?? '');
      expect(world.api.chats.chats.get(forkId)?.messages.map((entry) => entry.content)).toEqual(['Open the ledger for March.', LEDGER_CHAT_REPLY]);
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'a signed-out visitor of a restricted artifact signs in and returns to it',
    async () => {
      const organization = world.api.addOrganization({ name: 'Globex Treasury' });
      const author = world.api.addUser({ email: 'grace@example.com', name: 'Grace Hopper' });
      world.api.auth.addMember(organization.id, author.id, 'owner');
      world.api.auth.passwords.set(author.id, PASSWORD);
      world.api.artifacts.add({
        id: 'artifact-e2e',
        chatId: 'chat-e2e',
        organizationId: organization.id,
        authorId: author.id,
        title: 'Cash position, week 11',
        html: '<h1>Cash position</h1><p>Opening balance 1,204,500.00</p><script>document.title = "ran"</script>',
      });
      const ref = world.api.artifacts.share('artifact-e2e', 'restricted');

      const context = await world.browser.newContext({ ignoreHTTPSErrors: true, reducedMotion: 'reduce' });
      const page = await context.newPage();
      await page.goto(`${world.pageOrigin}/d/${ref}`);
      await page.getByRole('heading', { name: 'Sign in to view this document' }).waitFor();
      await page.getByRole('button', { name: 'Sign in', exact: true }).click();
      await page.waitForURL((address) => address.pathname === '/login' && address.searchParams.get('next') === `/d/${ref}`);
      await page.getByPlaceholder('name@company.com').fill('grace@example.com');
      await page.getByPlaceholder('Your password').fill(PASSWORD);
      await page.getByRole('button', { name: 'Sign in', exact: true }).click();
      await page.waitForURL((address) => address.pathname === `/d/${ref}`);
      await page.locator('#shared-artifact-name').getByText('Cash position, week 11').waitFor();
      const frame = page.frameLocator('iframe');
      await frame.getByText('Opening balance 1,204,500.00').waitFor();
      expect(await page.title()).not.toBe('ran');
      await context.close();

      for (const look of SCREENSHOT_LOOKS) {
        const shown = await world.browser.newContext({ ignoreHTTPSErrors: true, reducedMotion: 'reduce', colorScheme: look.colorScheme, viewport: look.viewport });
        const view = await shown.newPage();
        await view.goto(`${world.pageOrigin}/d/${ref}`);
        await view.getByRole('heading', { name: 'Sign in to view this document' }).waitFor();
        const name = `shared-artifact-sign-in-${look.colorScheme}-${String(look.viewport.width)}.png`;
        await view.screenshot({ path: join(screenshotDir, name) });
        expect(await seriousAccessibilityViolations(view)).toEqual([]);
        await shown.close();
      }
    },
    WALK_TIMEOUT_MS,
  );
});
