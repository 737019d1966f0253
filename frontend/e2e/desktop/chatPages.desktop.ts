// The chat pages inside the real shell, driven through WebKitWebDriver with a stored session
// token: the first message written on "/chat/new" opens its chat and streams the reply, a refresh
// mid-stream starts nothing new, a draft outlives a refresh, and a chat without a project offers
// the window's controls and Back in its header while the sidebar is collapsed.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { forgetStoredToken, startDesktopWorld, storeToken, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

const CONTROL = '\uE009';
const ENTER = '\uE007';
const INPUT = '[data-testid="new-chat-composer-input"]';
const REPLY =
  'The bank statement and the ledger agree on every entry except three: two vendor payments booked twice and one transfer still in transit at month end.';

describe.skipIf(SHELL_UNDER_TEST === '')('the chat pages in the shell', () => {
  let world: DesktopWorld;
  let organizationId: string;
  let shell: DrivenShell | null = null;

  beforeAll(async () => {
    world = await startDesktopWorld();
    const organization = world.api.addOrganization({ name: 'Northwind Finance' });
    const user = world.api.addUser({ name: 'Ada Lovelace' });
    world.api.auth.addMember(organization.id, user.id, 'owner');
    organizationId = organization.id;
    await forgetStoredToken();
    await storeToken(world.api.startSession(user.id, organization.id));
  });
  afterAll(async () => {
    await shell?.close();
    await world.close();
    await forgetStoredToken();
  });

  async function openShell(): Promise<DrivenShell> {
    await shell?.close();
    shell = await startDrivenShell(world.shellEnvironment);
    await shell.waitForElement(INPUT, 'css selector', 60_000);
    return shell;
  }

  const pathOf = (driven: DrivenShell) => driven.execute<string>('return location.pathname');
  const composerText = (driven: DrivenShell) => driven.execute<string>(`return document.querySelector('${INPUT}')?.textContent ?? ''`);
  const pageText = (driven: DrivenShell) => driven.execute<string>('return document.body.innerText');

  it('sends the first message from "/chat/new", streams the reply and starts nothing new on a refresh mid-stream', async () => {
    const driven = await openShell();
    world.api.agent.nextTurns.push({ reply: REPLY, pauseMs: 250 });
    const startsBefore = world.api.agentRuns.startKeys.length;
    expect(await pathOf(driven)).toBe('/chat/new');

    await driven.type(await driven.waitForElement(INPUT), 'Compare the ledger with the bank statement.');
    await driven.pressKeys(ENTER);
    const chatId = await waitFor(async () => /^\/chats\/([^/]+)$/.exec(await pathOf(driven))?.[1] ?? null, 'the chat’s address');
    await waitFor(async () => ((await pageText(driven)).includes('Compare the ledger with the bank statement.') ? true : null), 'the message');
    // Part of the reply shows while the server has not stored it yet.
    await waitFor(async () => ((await pageText(driven)).includes('The bank statement') ? true : null), 'the streamed reply');
    expect(world.api.chats.chats.get(chatId)?.messages.filter((message) => message.role === 'assistant')).toHaveLength(0);

    await driven.refresh();
    await waitFor(async () => ((await pageText(driven)).includes(REPLY) ? true : null), 'the whole reply', 60_000);
    expect(await pathOf(driven)).toBe(`/chats/${chatId}`);
    const starts = world.api.agentRuns.startKeys.slice(startsBefore);
    expect(new Set(starts).size).toBe(1);
    expect([...world.api.agentRuns.runs.values()].filter((run) => run.chatId === chatId)).toHaveLength(1);
    // The page shows the whole reply as it streams; the server stores it when the run ends.
    await waitFor(() => ((world.api.chats.chats.get(chatId)?.messages.length ?? 0) >= 2 ? true : null), 'the stored reply');
    expect(world.api.chats.chats.get(chatId)?.messages.map((message) => message.role)).toEqual(['user', 'assistant']);
    // Two loads of the whole client in the shell, a message typed key by key through the driver and
    // a streamed reply: 14 s on a quiet machine, 25 s with six busy processes a core, and each step
    // slower still while the other suites build and run beside it.
  }, 300_000);

  it('keeps a draft on "/chat/new" across a refresh', async () => {
    const driven = await openShell();
    await driven.type(await driven.waitForElement(INPUT), 'Draft for the audit');
    await waitFor(async () => ((await composerText(driven)) === 'Draft for the audit' ? true : null), 'the typed draft');
    await driven.refresh();
    await driven.waitForElement(INPUT, 'css selector', 60_000);
    expect(await waitFor(async () => ((await composerText(driven)) === '' ? null : composerText(driven)), 'the restored draft')).toBe('Draft for the audit');
  });

  it.each(['left', 'right'])('offers the window’s controls and Back in a chat without a project on the %s while the sidebar is collapsed', async (side) => {
    const chat = world.api.chats.add({
      organizationId,
      projectId: null,
      title: 'Month-end reconciliation',
      messages: [
        { role: 'user', content: 'Open the ledger for March.' },
        { role: 'assistant', content: 'The March ledger is open: 214 entries, 12 vendors.' },
      ],
    });
    const driven = await openShell();
    const landing = await driven.url();
    // The chat's side is the user's layout choice, kept in the page's storage.
    await driven.execute(`localStorage.setItem('qnt.workspace.chatPosition', '${side}')`);
    await driven.navigate(new URL(`/chats/${chat.id}`, landing).href);
    await driven.waitForElement('[data-testid="chat-band-header"]', 'css selector', 60_000);
    expect(await driven.execute<string | null>('return document.querySelector(\'[data-chat-position]\')?.getAttribute(\'data-chat-position\') ?? null')).toBe(side);
    // With the sidebar open the header starts with the title.
    expect(await driven.execute<boolean>('return document.querySelector(\'[data-testid="chat-band-header"] [data-testid="window-nav-back"]\') === null')).toBe(true);

    await driven.pressKeys(CONTROL, 'b');
    await driven.waitForElement('[data-testid="chat-band-header"] [data-testid="desktop-traffic-lights-spacer"]');
    const back = await driven.waitForElement('[data-testid="chat-band-header"] [data-testid="window-nav-back"]');
    await driven.click(back);
    await waitFor(async () => ((await driven.url()) === landing ? true : null), 'the previous page');
    expect(await pathOf(driven)).toBe('/chat/new');
  });
});
