// Run notifications in Chromium: while the page is hidden, the notifier counts the chat with an
// unseen result in the title and announces it with a browser notification tagged with the run,
// which opens the chat when clicked. The browser's notification facility is replaced by a recorder
// (a headless browser shows none), and the page's visibility by one the test sets.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { SESSION_COOKIE } from '../testing/fakeWorkspaceServer';
import { seriousAccessibilityViolations } from './support/accessibility';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

let world: WebClientWorld;

beforeAll(async () => {
  world = await startWebClientWorld();
});
afterAll(async () => {
  await world.close();
});

/** A member of a new organization, signed in in a new browser profile. */
async function signedInPage(options: { colorScheme?: 'light' | 'dark' } = {}) {
  const user = world.api.addUser();
  const organization = world.api.addOrganization();
  world.api.auth.addMember(organization.id, user.id, 'owner');
  // The landing page's rotating headline holds still, so the accessibility check sees no word mid-fade.
  const { context, page } = await world.newPage({ ...options, reducedMotion: 'reduce' });
  await context.addCookies([{ name: SESSION_COOKIE, value: world.api.startSession(user.id, organization.id), url: world.apiOrigin }]);
  return { user, context, page };
}

interface RecordedNotification {
  title: string;
  body: string;
  tag: string;
}

describe('run notifications in a browser', () => {
  it('shows "(1) Quarlent Code" on a hidden page and a notification tagged with the run that opens its chat', async () => {
    const run = world.api.agentRuns.createRun('chat-quarterly');
    world.api.agentRuns.setStatus(run.runId, { status: 'completed' });
    world.api.chatRunStatuses.titles.set('chat-quarterly', 'Quarterly close');
    world.api.route('GET', '/chats/:chatId/messages', () => Response.json([{ role: 'assistant', content: 'The **March** close is done.' }]));

    const { context, page } = await signedInPage();
    await page.addInitScript(() => {
      const shown: unknown[] = [];
      let visibility = 'visible';
      class RecordingNotification {
        static permission = 'granted';
        static requestPermission() {
          return Promise.resolve('granted');
        }
        onclick: (() => void) | null = null;
        constructor(title: string, options: { body: string; tag: string }) {
          shown.push({ title, body: options.body, tag: options.tag });
          Object.assign(window, { __lastNotification: this });
        }
        close() {
          Object.assign(window, { __notificationClosed: true });
        }
      }
      Object.defineProperty(window, 'Notification', { value: RecordingNotification, configurable: true });
      Object.defineProperty(document, 'visibilityState', { get: () => visibility, configurable: true });
      Object.defineProperty(document, 'hidden', { get: () => visibility === 'hidden', configurable: true });
      Object.assign(window, {
        __shownNotifications: shown,
        __setVisibility: (state: string) => {
          visibility = state;
          document.dispatchEvent(new Event('visibilitychange'));
        },
      });
    });
    await page.goto(`${world.pageOrigin}/chat/new`);
    await page.getByTestId('new-chat-page').waitFor();
    await page.waitForFunction(() => document.title === '(1) Quarlent Code');

    await page.evaluate(() => (window as unknown as { __setVisibility: (state: string) => void }).__setVisibility('hidden'));
    await page.waitForFunction(() => (window as unknown as { __shownNotifications: unknown[] }).__shownNotifications.length > 0);
    const shown = await page.evaluate(() => (window as unknown as { __shownNotifications: RecordedNotification[] }).__shownNotifications);
    expect(shown).toEqual([{ title: 'Done · Quarterly close', body: 'The March close is done.', tag: `run:${run.runId}` }]);
    expect(await page.title()).toBe('(1) Quarlent Code');

    await page.evaluate(() => (window as unknown as { __lastNotification: { onclick: () => void } }).__lastNotification.onclick());
    await page.waitForURL((address) => address.pathname === '/chats/chat-quarterly');
    expect(await page.evaluate(() => (window as unknown as { __notificationClosed?: boolean }).__notificationClosed)).toBe(true);
    await context.close();
  });

  it('offers alerts to a user who turned them off once an agent has worked for 30 s, readable in both themes and sizes', async () => {
    const screenshots = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-notification-offer-')));
    await mkdir(screenshots, { recursive: true });
    for (const colorScheme of ['light', 'dark'] as const) {
      const { user, context, page } = await signedInPage({ colorScheme });
      world.api.agentRuns.createRun(`chat-working-${colorScheme}`);
      const preferences = { version: 1, completions: false, decisions: false, scheduled: false, offerDismissed: false, permissionDenied: false };
      await page.addInitScript(
        ({ key, value }) => {
          localStorage.setItem(key, value);
          // Once the test says so the page's clock runs ten times fast, so the 30 s of work pass between
          // two status polls (8 s apart) whenever the first poll came, before or after the switch.
          const realNow = Date.now.bind(Date);
          Date.now = () => {
            const now = realNow();
            const fastFrom = (window as unknown as { __fastFrom?: number }).__fastFrom;
            return fastFrom === undefined ? now : now + (now - fastFrom) * 9;
          };
        },
        { key: `quarlent-agent-notifications:${encodeURIComponent(user.id)}`, value: JSON.stringify(preferences) },
      );
      await page.goto(`${world.pageOrigin}/chat/new`);
      await page.getByTestId('new-chat-page').waitFor();
      await page.evaluate(() => Object.assign(window, { __fastFrom: Date.now() }));
      const offer = page.getByRole('status').filter({ hasText: 'The agent is still working' });
      // At most three polls: the one that first sees the run, and two more 8 s apart.
      await offer.waitFor({ timeout: 60_000 });
      expect(await offer.textContent()).toContain('We can alert you when it finishes or when it needs a decision.');
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.keyboard.press('Tab');
      for (const size of [{ width: 1440, height: 900 }, { width: 1024, height: 640 }]) {
        await page.setViewportSize(size);
        await page.screenshot({ path: join(screenshots, `notification-offer-${colorScheme}-${size.width}x${size.height}.png`) });
      }
      await page.getByRole('button', { name: 'Not now' }).click();
      await offer.waitFor({ state: 'detached' });
      expect(await page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? '{}') as unknown, `quarlent-agent-notifications:${encodeURIComponent(user.id)}`)).toMatchObject({
        offerDismissed: true,
      });
      await context.close();
    }
    console.log(`notification offer screenshots: ${screenshots}`);
  }, 180_000);
});
