// Run notifications in Chromium: while the page is hidden, the notifier counts the chat with an
// unseen result in the title and announces it with a browser notification tagged with the run,
// which opens the chat when clicked. The browser's notification facility is replaced by a recorder
// (a headless browser shows none), and the page's visibility by one the test sets.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { SESSION_COOKIE } from '../testing/fakeWorkspaceServer';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

let world: WebClientWorld;

beforeAll(async () => {
  world = await startWebClientWorld();
});
afterAll(async () => {
  await world.close();
});

interface RecordedNotification {
  title: string;
  body: string;
  tag: string;
}

describe('run notifications in a browser', () => {
  it('shows "(1) Quarlent Code" on a hidden page and a notification tagged with the run that opens its chat', async () => {
    const user = world.api.addUser();
    const organization = world.api.addOrganization();
    world.api.auth.addMember(organization.id, user.id, 'owner');
    const run = world.api.agentRuns.createRun('chat-quarterly');
    world.api.agentRuns.setStatus(run.runId, { status: 'completed' });
    world.api.chatRunStatuses.titles.set('chat-quarterly', 'Quarterly close');
    world.api.route('GET', '/chats/:chatId/messages', () => Response.json([{ role: 'assistant', content: 'The **March** close is done.' }]));

    const { context, page } = await world.newPage();
    await context.addCookies([{ name: SESSION_COOKIE, value: world.api.startSession(user.id, organization.id), url: world.apiOrigin }]);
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
    page.on('console', (message) => console.log('PAGE', message.text()));
    setInterval(() => void page.evaluate(() => `${location.pathname} | ${document.title} | ${document.body.innerText.slice(0, 200)}`).then((text) => console.log('STATE', text), () => undefined), 3000).unref();
    await page.goto(`${world.pageOrigin}/chat/new`);
    await page.getByRole('heading', { name: 'NewChatPage' }).waitFor();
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
});
