// The new chat's page against the fake server: the first message creates the chat under the page's
// key and the chat's page sends it under that key; what does not make a first turn stays in the
// composer; a failed creation keeps the key for "Retry"; a stop is silent; the reconciliation
// filter of another project is left out; a link's prompt goes once; the project chooser creates.
// With IndexedDB, as in a browser: the annotation session reads its stored drafts back while the
// chat's first turn waits to be sent.
import 'fake-indexeddb/auto';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { $createParagraphNode, $createTextNode, $getRoot, getNearestEditorFromDOMNode } from 'lexical';
import { MemoryRouter, useLocation } from 'react-router';
import { beforeEach, describe, expect, it } from 'vitest';
import { AppRoutes } from './AppRoutes';
import { apiError } from '../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../testing/pageWorld';
import { ThemeProvider } from '../platform/appearance';

const world = setUpPageWorld();

beforeEach(() => {
  sessionStorage.clear();
});

function Probe() {
  const { pathname, search, state } = useLocation() as { pathname: string; search: string; state: unknown };
  return (
    <output data-testid="location" data-state={JSON.stringify(state)}>
      {`${pathname}${search}`}
    </output>
  );
}

function renderNewChat(address: string, state: unknown = null) {
  return render(
    <ThemeProvider userId={null}>
      <MemoryRouter initialEntries={[{ pathname: address.split('?')[0] ?? address, search: address.includes('?') ? `?${address.split('?')[1] ?? ''}` : '', state }]}>
        <AppRoutes />
        <Probe />
      </MemoryRouter>
    </ThemeProvider>,
  );
}

/** Opens the chooser's creation dialog, once the page has given the composer the focus. */
async function openCreationDialog(): Promise<HTMLElement> {
  await waitFor(() => expect(document.activeElement).toBe(screen.getByTestId('new-chat-composer-input')));
  fireEvent.click(screen.getByTestId('choose-project-chip'));
  fireEvent.click(await screen.findByTestId('choose-project-create'));
  return screen.findByRole('dialog', { name: 'New project' });
}

function signedIn(): string {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  return organizations[0]?.id ?? '';
}

const composerText = () => screen.getByTestId('new-chat-composer-input').textContent;
const submit = () => screen.getByTestId('new-chat-composer-submit');

async function sendPrefilled(): Promise<void> {
  await waitFor(() => expect(submit()).toBeEnabled());
  fireEvent.click(submit());
}

/** Writes the text into the new chat's composer, as typing it would. */
function typeInComposer(text: string): void {
  const editor = getNearestEditorFromDOMNode(screen.getByTestId('new-chat-composer-input'));
  act(() => {
    editor?.update(() => $getRoot().clear().append($createParagraphNode().append($createTextNode(text))), { discrete: true });
  });
}

/** Opens the page with "Close March" and sends it while the server holds the chat's creation. */
async function sendWhileCreationHeld() {
  const hold = world.server.holdNext('POST', '/chats');
  renderNewChat('/chat/new?prompt=Close%20March');
  await waitFor(() => expect(composerText()).toBe('Close March'));
  await sendPrefilled();
  await hold.arrived;
  return hold;
}

const createRequests = () => world.server.requests.filter((request) => request.method === 'POST' && request.path === '/chats');

describe('starting a chat', () => {
  it('creates the chat under the page key and the chat page sends the first turn under the same key', async () => {
    signedIn();
    world.server.agent.turn = { reply: 'Three entries do not match.', pauseMs: 5 };
    renderNewChat('/chat/new?prompt=Compare%20the%20ledger');
    await waitFor(() => expect(composerText()).toBe('Compare the ledger'));
    await sendPrefilled();
    await waitFor(() => expect(screen.getByTestId('location').textContent).toMatch(/^\/chats\/[^/?]+$/));
    // The streamed reply's element gives way to the finished one: look for it and check it in one go.
    await waitFor(() => expect(screen.getByText('Three entries do not match.')).toBeInTheDocument());

    const [creation] = createRequests();
    const body: unknown = JSON.parse(creation?.body ?? '{}');
    expect(body).toEqual({ modelId: expect.any(String) as unknown, effort: 'medium', autonomyLevel: 'supervised', autonomyBudget: 5 });
    const key = creation?.idempotencyKey;
    expect(key).toMatch(/^[0-9a-f-]{36}$/);
    expect(world.server.agentRuns.startKeys).toEqual([key]);
    const chatId = screen.getByTestId('location').textContent.split('/').at(-1) ?? '';
    expect(world.server.chats.chats.get(chatId)?.messages[0]?.content).toBe('Compare the ledger');
  });

  it.each([
    { name: 'an unfinished command', prompt: '/summarize the ledger' },
    { name: 'the plan directive alone', prompt: ':command[Plan]{name=plan} ' },
  ])('keeps $name in the composer and creates no chat', async ({ prompt }) => {
    signedIn();
    renderNewChat(`/chat/new?prompt=${encodeURIComponent(prompt)}`);
    await waitFor(() => expect(composerText()).not.toBe(''));
    const before = composerText();
    fireEvent.click(submit());
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 50));
    });
    expect(composerText()).toBe(before);
    expect(createRequests()).toHaveLength(0);
    expect(screen.getByTestId('location')).toHaveTextContent(/^\/chat\/new/);
  });

  it('puts the text back after a failed creation, and Retry creates the chat under the same key', async () => {
    signedIn();
    world.server.agent.turn = { reply: 'Done.', pauseMs: 5 };
    world.server.refuseNext('POST', '/chats', () => apiError(500, 'INTERNAL', 'Down'));
    renderNewChat('/chat/new?prompt=Close%20March');
    await waitFor(() => expect(composerText()).toBe('Close March'));
    await sendPrefilled();
    expect(await screen.findByTestId('project-creation-error-alert')).toHaveTextContent('The chat could not be started. Your text remains here.');
    await waitFor(() => expect(composerText()).toBe('Close March'));
    expect(screen.queryByText('Close March', { selector: '[data-slot="user-message"] *' })).toBeNull();

    fireEvent.click(screen.getByTestId('project-creation-retry-button'));
    await waitFor(() => expect(screen.getByTestId('location').textContent).toMatch(/^\/chats\//));
    await screen.findByText('Done.');
    const [first, second] = createRequests().map((request) => request.idempotencyKey);
    expect(first).toBeTruthy();
    expect(second).toBe(first);
    expect(world.server.agentRuns.startKeys).toEqual([first]);
  });

  it('shows no error when the member stops the creation, and the text comes back', async () => {
    signedIn();
    const hold = await sendWhileCreationHeld();
    await waitFor(() => expect(screen.queryByTestId('choose-project-chip')).toBeNull());
    fireEvent.click(await screen.findByRole('button', { name: 'Stop response' }));
    await waitFor(() => expect(composerText()).toBe('Close March'));
    hold.release();
    expect(screen.queryByTestId('project-creation-error-alert')).toBeNull();
    expect(screen.getByTestId('location')).toHaveTextContent(/^\/chat\/new/);
  });
});

describe('the new chat’s title', () => {
  it('shows in its header and its sidebar row as soon as the chat exists, without the message’s table, while the server has none', async () => {
    signedIn();
    // The run stays open and the server has not stored the message, so it has not titled the chat.
    world.server.agent.turn = null;
    const message = 'Compare these balances:\n\n| Account | Ledger |\n|---|---|\n| Cash | 100 |';
    renderNewChat(`/chat/new?prompt=${encodeURIComponent(message)}`);
    await waitFor(() => expect(composerText()).toContain('| Cash | 100 |'));
    await sendPrefilled();
    await waitFor(() => expect(screen.getByTestId('location').textContent).toMatch(/^\/chats\/[^/?]+$/));
    const chatId = screen.getByTestId('location').textContent.split('/').at(-1) ?? '';
    await waitFor(() => expect(world.server.agentRuns.startKeys).toHaveLength(1));
    expect(world.server.chats.chats.get(chatId)?.title).toBeNull();

    expect(await screen.findByTestId(`recent-session-${chatId}`)).toHaveTextContent('Compare these balances:');
    expect(within(screen.getByTestId(`recent-session-${chatId}`)).getByRole('link')).toHaveAccessibleName('Compare these balances: - No project');
    expect(within(screen.getByTestId('chat-band')).getByTestId('chat-thread-title')).toHaveTextContent(/^Compare these balances:$/);
  });
});

describe('text written while the chat is created', () => {
  it.each([
    { name: 'becomes the new chat’s draft', typed: 'Then compare April' },
    { name: 'leaves the new chat’s composer empty when nothing was written', typed: '' },
  ])('$name, and the sent message comes back into no composer', async ({ typed }) => {
    signedIn();
    world.server.agent.turn = { reply: 'Done.', pauseMs: 5 };
    const hold = await sendWhileCreationHeld();
    await waitFor(() => expect(composerText()).toBe(''));
    if (typed !== '') typeInComposer(typed);
    await waitFor(() => expect(composerText()).toBe(typed));
    hold.release();

    await waitFor(() => expect(screen.getByTestId('location').textContent).toMatch(/^\/chats\/[^/?]+$/));
    await screen.findByText('Done.');
    await waitFor(() => expect(screen.getByTestId('chat-composer-input').textContent).toBe(typed));
    const chatId = screen.getByTestId('location').textContent.split('/').at(-1) ?? '';
    expect(world.server.chats.chats.get(chatId)?.messages.map((message) => message.content)).toContain('Close March');
    expect(sessionStorage.getItem('quarlent:composer-draft:new')).toBeNull();
  });
});

describe('a creation stopped after the server made the chat', () => {
  it('lets the next send with another project create the chat under a new key', async () => {
    const organizationId = signedIn();
    const project = world.server.projects.add({ organizationId, name: 'Treasury' });
    world.server.agent.turn = { reply: 'Done.', pauseMs: 5 };
    const hold = await sendWhileCreationHeld();
    fireEvent.click(await screen.findByRole('button', { name: 'Stop response' }));
    await waitFor(() => expect(composerText()).toBe('Close March'));
    hold.release();
    await waitFor(() => expect(world.server.chats.chats.size).toBe(1));

    fireEvent.click(screen.getByTestId('choose-project-chip'));
    fireEvent.click(await screen.findByTestId(`choose-project-option-${project.id}`));
    await waitFor(() => expect(screen.getByTestId('choose-project-chip')).toHaveTextContent('Treasury'));
    await sendPrefilled();
    await waitFor(() => expect(screen.getByTestId('location').textContent).toMatch(/^\/chats\//));
    expect(screen.queryByTestId('project-creation-error-alert')).toBeNull();
    const [stopped, sent] = createRequests().map((request) => request.idempotencyKey);
    expect(sent).not.toBe(stopped);
    const chatId = screen.getByTestId('location').textContent.split('/').at(-1) ?? '';
    expect(world.server.chats.chats.get(chatId)?.projectId).toBe(project.id);
  });
});

describe('the reconciliation filter', () => {
  const filterFor = (projectId: string) =>
    JSON.stringify({ appId: 'recon-app', projectId, automationId: 'auto-1', functionNode: 'match', operation: 'manual_match', side: 'left', panel: 'right' });

  it.each([
    { name: 'of the chosen project is sent with the message and opens the App', sameProject: true },
    { name: 'of another project is left out, with no surface', sameProject: false },
  ])('$name', async ({ sameProject }) => {
    const organizationId = signedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    world.server.agent.turn = { reply: 'Done.', pauseMs: 5 };
    const filter = encodeURIComponent(filterFor(sameProject ? project.id : 'another'));
    renderNewChat(`/chat/new?project=${project.id}&prompt=Which%20pending&reconciliationFilter=${filter}`);
    await waitFor(() => expect(composerText()).toBe('Which pending'));
    await sendPrefilled();
    await waitFor(() => expect(screen.getByTestId('location').textContent).toMatch(/^\/chats\//));
    expect(screen.getByTestId('location').textContent.includes('surface=app%3Aaa%3Arecon-app')).toBe(sameProject);
    await waitFor(() => expect(world.server.agentRuns.startKeys).toHaveLength(1));
    const chatId = new URL(screen.getByTestId('location').textContent, 'http://x').pathname.split('/').at(-1) ?? '';
    await waitFor(() => expect(world.server.chats.chats.get(chatId)?.messages.length).toBeGreaterThan(0));
    const sent = world.server.chats.chats.get(chatId)?.messages[0]?.content ?? '';
    expect(sent.includes('[App reconciliation filter context]')).toBe(sameProject);
    expect(sent.startsWith('Which pending')).toBe(true);
  });
});

describe('a link that asks to send its prompt', () => {
  it('sends it once, without a click', async () => {
    signedIn();
    world.server.agent.turn = { reply: 'Done.', pauseMs: 5 };
    renderNewChat('/chat/new?prompt=Reconcile%20April', { autoSendPrompt: true });
    await waitFor(() => expect(screen.getByTestId('location').textContent).toMatch(/^\/chats\//));
    await screen.findByText('Done.');
    expect(createRequests()).toHaveLength(1);
    expect(world.server.agentRuns.startKeys).toHaveLength(1);
  });

  it('drops the request from the history entry once sent, so a reload does not send it again', async () => {
    signedIn();
    const hold = world.server.holdNext('POST', '/chats', () => apiError(500, 'INTERNAL', 'Down'));
    renderNewChat('/chat/new?prompt=Reconcile%20April', { autoSendPrompt: true, from: 'sidebar' });
    await hold.arrived;
    await waitFor(() => expect(JSON.parse(screen.getByTestId('location').dataset.state ?? 'null')).toEqual({ from: 'sidebar' }));
    expect(screen.getByTestId('location')).toHaveTextContent('/chat/new?prompt=Reconcile%20April');
    hold.release();
    expect(await screen.findByTestId('project-creation-error-alert')).toBeInTheDocument();
    expect(createRequests()).toHaveLength(1);
  });
});

describe('the project chooser', () => {
  it('creates a project from its dialog and chooses it for the new chat', async () => {
    signedIn();
    renderNewChat('/chat/new');
    const dialog = await openCreationDialog();
    // Enter in the blank name field asks for a name.
    fireEvent.keyDown(within(dialog).getByRole('textbox', { name: 'Project name' }), { key: 'Enter' });
    expect(await within(dialog).findByTestId('choose-project-create-error')).toHaveTextContent('Project name is required.');

    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Project name' }), { target: { value: 'Treasury' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create project' }));
    await waitFor(() => expect(screen.getByTestId('choose-project-chip')).toHaveTextContent('Treasury'));
    expect(screen.queryByRole('dialog', { name: 'New project' })).toBeNull();
    expect(JSON.parse(world.server.requests.find((request) => request.method === 'POST' && request.path === '/projects')?.body ?? '{}')).toEqual({
      name: 'Treasury',
      appearance: null,
    });
  });

  it('chooses a project whose creation was answered 201 with a text body, found in the reloaded list', async () => {
    const organizationId = signedIn();
    world.server.projects.add({ organizationId, name: 'Treasury archive' });
    world.server.projects.creationAnswerText = 'Created';
    renderNewChat('/chat/new');
    const dialog = await openCreationDialog();
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Project name' }), { target: { value: 'Treasury' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create project' }));
    await waitFor(() => expect(screen.getByTestId('choose-project-chip')).toHaveTextContent('Treasury'));
    expect(screen.queryByRole('dialog', { name: 'New project' })).toBeNull();
    const created = [...world.server.projects.projects.values()].find((project) => project.name === 'Treasury');
    expect(screen.getByTestId('choose-project-chip')).not.toHaveTextContent('Treasury archive');
    expect(created).toBeDefined();
  });

  it.each([
    { name: 'the API error text of a known code', answer: () => apiError(403, 'FORBIDDEN', 'No'), shows: /permission/i },
    { name: 'its own text for an unknown failure', answer: () => apiError(500, 'UNKNOWN', 'Down'), shows: 'Could not create the project.' },
  ])('shows $name', async ({ answer, shows }) => {
    signedIn();
    world.server.refuseNext('POST', '/projects', answer);
    renderNewChat('/chat/new');
    const dialog = await openCreationDialog();
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Project name' }), { target: { value: 'Treasury' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create project' }));
    expect(await within(dialog).findByTestId('choose-project-create-error')).toHaveTextContent(shows);
    expect(within(dialog).getByRole('textbox', { name: 'Project name' })).toHaveValue('Treasury');
  });
});
