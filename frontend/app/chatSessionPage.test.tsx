// The chat's page against the fake server: how the route reads the chat, the standalone road (the
// first turn sent once, the live reply replaced by the stored one, a transcript of the wrong shape,
// the navigation's first turn not sent again after a reload, a failed run with its Retry) and the
// project road, with the project's clone in the band's header.
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { $createParagraphNode, $createTextNode, $getRoot, getNearestEditorFromDOMNode } from 'lexical';
import { MemoryRouter, useLocation } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppRoutes } from './AppRoutes';
import { apiError, json } from '../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn, signInToDemoWorld, TEST_ORIGIN } from '../testing/pageWorld';
import { setMinimumBootLoadingForTesting } from '../testing/loadingScreen';
import { findStandIn } from '../testing/standIns';
import { ThemeProvider } from '../platform/appearance';
import { peekCachedResource } from '../platform/cache';
import { workspaceEventBusFor } from '../platform/events';
import { setUiLanguage } from '../platform/i18n';
import { loadEveryUiLanguage } from '../testing/uiLanguages';
import { notifyChatsChanged, setPendingSend } from '../chat';

const world = setUpPageWorld();

class NoResizeObserver {
  observe(): void {}
  unobserve(): void {}
  disconnect(): void {}
}

beforeEach(() => {
  vi.stubGlobal('ResizeObserver', NoResizeObserver);
});

function StateProbe() {
  const location = useLocation();
  const { pathname, search } = location;
  const state: unknown = location.state;
  return (
    <>
      <output data-testid="location">{`${pathname}${search}`}</output>
      <output data-testid="route-state">{JSON.stringify(state ?? null)}</output>
    </>
  );
}

/** The app's routes at the address, with the history entry's state and a probe of both. */
function renderChat(pathname: string, state: unknown = null, search = '') {
  return render(
    <ThemeProvider userId={null}>
      <MemoryRouter initialEntries={[{ pathname, search, state }]}>
        <AppRoutes />
        <StateProbe />
      </MemoryRouter>
    </ThemeProvider>,
  );
}

function organizationOfSignedIn(): string {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  return organizations[0]?.id ?? '';
}

function ledgerChat(organizationId: string, fields: { projectId?: string | null; title?: string } = {}) {
  // Ids of their own: the pending sends of the page outlive a test's server.
  return world.server.chats.add({
    id: crypto.randomUUID(),
    organizationId,
    title: fields.title ?? 'Ledger',
    projectId: fields.projectId ?? null,
    messages: [
      { role: 'user', content: 'Open the ledger' },
      { role: 'assistant', content: 'The ledger is open.' },
    ],
  });
}

describe('opening a chat', () => {
  it('shows the created chat at once and keeps it when the read fails', async () => {
    const organizationId = organizationOfSignedIn();
    const chat = ledgerChat(organizationId, { title: 'From the new-chat page' });
    world.server.refuseNext('GET', '/chats/:chatId', () => apiError(500, 'INTERNAL', 'Down'), 2);
    renderChat(`/chats/${chat.id}`, { createdChat: { id: chat.id, title: 'From the new-chat page', projectId: null } });
    expect(await screen.findByTestId('standalone-chat-view')).toBeInTheDocument();
    expect(screen.getByTestId('chat-thread-title')).toHaveTextContent('From the new-chat page');
    expect(await screen.findByText('The ledger is open.')).toBeInTheDocument();
    expect(screen.queryByTestId('chat-unavailable')).toBeNull();
  });

  it('reads again once after a failure, and says so after the second', async () => {
    const organizationId = organizationOfSignedIn();
    const chat = ledgerChat(organizationId);
    world.server.refuseNext('GET', '/chats/:chatId', () => apiError(500, 'INTERNAL', 'Down'), 1);
    renderChat(`/chats/${chat.id}`);
    expect(await screen.findByTestId('session-workspace-loading-shell')).toBeInTheDocument();
    expect(await screen.findByText('The ledger is open.')).toBeInTheDocument();

    const other = ledgerChat(organizationId);
    world.server.refuseNext('GET', '/chats/:chatId', () => apiError(500, 'INTERNAL', 'Down'), 2);
    renderChat(`/chats/${other.id}`);
    expect(await screen.findByTestId('chat-unavailable')).toHaveTextContent('This chat could not be opened.');
  });

  it('reads a chat that does not exist twice, the second time after a pause, before it says so', async () => {
    organizationOfSignedIn();
    const chatId = crypto.randomUUID();
    renderChat(`/chats/${chatId}`);
    expect(await screen.findByTestId('chat-unavailable')).toHaveTextContent('This chat could not be opened.');
    expect(world.server.requestsTo(`/chats/${chatId}`).map((request) => request.method)).toEqual(['GET', 'GET']);
  });

  it('moves a chat bound to a project into the project workspace without opening it again', async () => {
    const organizationId = organizationOfSignedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    const chat = ledgerChat(organizationId);
    renderChat(`/chats/${chat.id}`);
    expect(await screen.findByTestId('standalone-chat-workspace')).toBeInTheDocument();
    const shell = screen.queryByTestId('session-workspace-loading-shell');
    expect(shell).toBeNull();
    const chatRecord = world.server.chats.chats.get(chat.id);
    if (chatRecord) chatRecord.projectId = project.id;
    act(() => notifyChatsChanged());
    expect(await screen.findByTestId('project-chat-workspace')).toBeInTheDocument();
    expect(screen.queryByTestId('session-workspace-loading-shell')).toBeNull();
    expect(await screen.findByText('The ledger is open.')).toBeInTheDocument();
  });
});

/** Writes the text into the chat's composer with the cursor after it, as typing it would. */
function typeInComposer(text: string, inputTestId = 'chat-composer-input'): void {
  const editor = getNearestEditorFromDOMNode(screen.getByTestId(inputTestId));
  act(() => {
    editor?.update(() => $getRoot().clear().append($createParagraphNode().append($createTextNode(text))).selectEnd(), { discrete: true });
  });
}

/** Writes the text into the chat's composer and sends it once Send takes clicks. */
async function sendFromComposer(text: string): Promise<void> {
  typeInComposer(text);
  await waitFor(() => expect(screen.getByTestId('chat-composer-submit')).toBeEnabled());
  fireEvent.click(screen.getByTestId('chat-composer-submit'));
}

/** A project's chat opened with its automation "Reconcile banks" active; answers the automation's tab. */
async function openProjectChatOnAutomation(): Promise<HTMLElement> {
  const organizationId = organizationOfSignedIn();
  const project = world.server.projects.add({ organizationId, name: 'Close' });
  const automation = world.server.projectAutomations.addAutomation(project.id, { name: 'Reconcile banks' });
  const chat = ledgerChat(organizationId, { projectId: project.id });
  renderChat(`/chats/${chat.id}`, null, `?surface=automation:${automation.id}`);
  return screen.findByRole('tab', { name: 'Reconcile banks', selected: true });
}

describe('the project chat\'s workspace', () => {
  it('hides the panel when its last open surface closes', async () => {
    const tab = await openProjectChatOnAutomation();
    await waitFor(() => expect(screen.getByTestId('map-band')).toHaveAttribute('data-visible', 'true'));
    expect(screen.getByTestId('map-band')).toHaveAttribute('data-visible', 'true');
    fireEvent.keyDown(tab, { key: 'Delete' });
    await waitFor(() => expect(screen.getByTestId('map-band')).toHaveAttribute('data-visible', 'false'));
  });
});

describe('the panel\'s maximise', () => {
  afterEach(async () => {
    await setUiLanguage('en');
  });

  const split = () => screen.getByTestId('workspace-split');
  const showPanelOf = (chatId: string) => localStorage.setItem(`qnt.workspace.contextualVisible.${encodeURIComponent(`chat:${chatId}`)}`, 'true');

  it('maximises the project chat\'s panel while a surface is active, restores on Escape, and ends with the active surface', async () => {
    const tab = await openProjectChatOnAutomation();
    const maximize = await screen.findByRole('button', { name: 'Maximize panel' });
    expect(maximize).toHaveAttribute('aria-pressed', 'false');
    fireEvent.click(maximize);
    expect(split()).toHaveAttribute('data-contextual-maximized', 'true');
    expect(screen.getByRole('button', { name: 'Restore chat' })).toHaveAttribute('aria-pressed', 'true');
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(split()).toHaveAttribute('data-contextual-maximized', 'false');

    fireEvent.click(screen.getByRole('button', { name: 'Maximize panel' }));
    expect(split()).toHaveAttribute('data-contextual-maximized', 'true');
    // Without an active surface there is nothing to maximise: the toggle goes and the chat comes back.
    fireEvent.keyDown(tab, { key: 'Delete' });
    await waitFor(() => expect(split()).toHaveAttribute('data-contextual-maximized', 'false'));
    expect(screen.queryByRole('button', { name: 'Maximize panel' })).toBeNull();
  });

  it('offers no maximise in the project chat\'s picker', async () => {
    const organizationId = organizationOfSignedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    const chat = ledgerChat(organizationId, { projectId: project.id });
    showPanelOf(chat.id);
    renderChat(`/chats/${chat.id}`);
    await screen.findByTestId('project-chat-workspace');
    expect(await screen.findByRole('button', { name: 'Hide contextual panel' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Maximize panel' })).toBeNull();
  });

  it('restores the standalone chat when a message is sent in Spanish', async () => {
    const organizationId = organizationOfSignedIn();
    await loadEveryUiLanguage();
    await setUiLanguage('es');
    const chat = ledgerChat(organizationId);
    world.server.agent.turn = { reply: 'Hecho.', pauseMs: 5 };
    showPanelOf(chat.id);
    renderChat(`/chats/${chat.id}`, null, '?surface=sources');
    await screen.findByText('The ledger is open.');
    // The band's header speaks the interface language; the panel's own fixed texts stay as they are.
    expect(within(screen.getByTestId('chat-band-header')).getByRole('button', { name: 'Opciones del chat' })).toBeInTheDocument();
    const panel = screen.getByTestId('map-band');
    expect(await within(panel).findByRole('tablist', { name: 'Contextual surfaces' })).toBeInTheDocument();
    typeInComposer('Compara el extracto');
    const send = () => screen.getByTestId('chat-composer-submit');
    await waitFor(() => expect(send()).toBeEnabled());
    expect(send()).not.toHaveAccessibleName('Send message');
    fireEvent.click(within(panel).getByRole('button', { name: 'Maximizar el panel' }));
    expect(split()).toHaveAttribute('data-contextual-maximized', 'true');
    fireEvent.keyDown(screen.getByTestId('chat-composer-input'), { key: 'Enter' });
    expect(split()).toHaveAttribute('data-contextual-maximized', 'false');
    await waitFor(() => expect(world.server.agentRuns.startKeys).toHaveLength(1));
  });
});

describe('a failed run in a project chat', () => {
  it('tells the failure in one text, and Retry replaces the failed attempt', async () => {
    const organizationId = organizationOfSignedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    const chat = ledgerChat(organizationId, { projectId: project.id });
    world.server.agent.nextTurns.push({ reply: 'Comparing ', pauseMs: 5, failure: { message: 'The agent run could not be completed' } }, { reply: 'All entries match.', pauseMs: 5 });
    renderChat(`/chats/${chat.id}`);
    await screen.findByText('The ledger is open.');
    await sendFromComposer('Compare the bank');
    const banner = await screen.findByTestId('chat-turn-error');
    const failure = 'The agent stopped before completing your request. The service did not provide a specific cause. Retry; if it happens again, report the issue.';
    expect(banner).toHaveTextContent(failure);
    // The failed turn, where the thread shows it, says the same; the raw failure shows nowhere.
    expect(screen.queryByText('The agent run could not be completed')).toBeNull();
    for (const alert of screen.getAllByRole('alert')) expect(alert.textContent).toContain(failure);

    fireEvent.click(within(banner).getByRole('button', { name: 'Retry' }));
    await screen.findByText('All entries match.');
    await waitFor(() => expect(screen.queryByTestId('chat-turn-error')).toBeNull());
    expect(screen.getAllByText('Compare the bank')).toHaveLength(1);
    expect(world.server.chats.chats.get(chat.id)?.messages.map((message) => message.content)).toEqual([
      'Open the ledger',
      'The ledger is open.',
      'Compare the bank',
      'All entries match.',
    ]);
  });
});

describe('a failed run in a chat without a project', () => {
  const REASON = 'The bank statement service stopped answering.';

  it('keeps the streamed words with the reason, and Retry, marked as a retry of the failed run, replaces the failed attempt', async () => {
    const organizationId = organizationOfSignedIn();
    const chat = ledgerChat(organizationId);
    world.server.agent.nextTurns.push({ reply: 'Comparing the deposits ', pauseMs: 5, failure: { message: REASON } }, { reply: 'All entries match.', pauseMs: 5 });
    renderChat(`/chats/${chat.id}`);
    await screen.findByText('The ledger is open.');
    await sendFromComposer('Compare the bank');
    const banner = await screen.findByTestId('chat-turn-error');
    expect(banner).toHaveTextContent('The agent stopped before completing your request. The service did not provide a specific cause.');
    // Once the run's result is read, the stored failed reply stands in the live one's place: the
    // streamed words and the reason stay.
    const stored = () => world.server.chats.chats.get(chat.id)?.messages ?? [];
    await waitFor(() => expect(stored().at(-1)?.failure).toBe(REASON));
    const failedId = stored().at(-1)?.id ?? '';
    await waitFor(() => expect(document.querySelector(`[data-slot="assistant-message"][data-message-id="${failedId}"]`)).not.toBeNull());
    expect(screen.getByText('Comparing the deposits')).toBeInTheDocument();
    expect(screen.getByText(REASON)).toBeInTheDocument();
    expect(screen.getByTestId('chat-turn-error')).toBeInTheDocument();

    const failedRun = [...world.server.agentRuns.runs.values()].find((run) => run.chatId === chat.id);
    fireEvent.click(within(screen.getByTestId('chat-turn-error')).getByRole('button', { name: 'Retry' }));
    await screen.findByText('All entries match.');
    await waitFor(() => expect(screen.queryByTestId('chat-turn-error')).toBeNull());
    expect(screen.getAllByText('Compare the bank')).toHaveLength(1);
    expect(screen.queryByText('Comparing the deposits')).toBeNull();
    expect(screen.queryByText(REASON)).toBeNull();
    const starts = world.server.requestsTo(`/chats/${chat.id}/agent-runs`).map((request) => (JSON.parse(request.body) as { retryOfRunId?: string }).retryOfRunId);
    expect(starts).toEqual([undefined, failedRun?.runId]);
    expect(stored().map((message) => message.content)).toEqual(['Open the ledger', 'The ledger is open.', 'Compare the bank', 'All entries match.']);
  });

  it('shows the failed turn the transcript keeps when the chat opens again', async () => {
    const organizationId = organizationOfSignedIn();
    const chat = ledgerChat(organizationId);
    const acceptedAt = new Date().toISOString();
    world.server.chats.appendMessage(chat.id, { role: 'user', content: 'Compare the bank' });
    world.server.chats.appendMessage(chat.id, {
      role: 'assistant',
      content: 'Comparing the deposits',
      acceptedAt,
      workTrace: { status: 'failed', startedAt: acceptedAt, completedAt: acceptedAt, entries: [] },
      failure: REASON,
    });
    renderChat(`/chats/${chat.id}`);
    await screen.findByText('Comparing the deposits');
    const turn = screen.getByText(REASON).closest('[data-slot="assistant-message"]');
    expect(turn).toHaveAttribute('data-status', 'incomplete');
    expect(turn).toHaveTextContent('Failed after');
    expect(screen.getAllByText('Compare the bank')).toHaveLength(1);
    // The run's error went with the page: nothing above the composer.
    expect(screen.queryByTestId('chat-turn-error')).toBeNull();
  });
});

describe('the project chat\'s focus', () => {
  it('puts the focus in the composer once the workspace shows, when nothing else has it', async () => {
    const organizationId = organizationOfSignedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    const chat = ledgerChat(organizationId, { projectId: project.id });
    renderChat(`/chats/${chat.id}`);
    await screen.findByTestId('project-chat-workspace');
    await waitFor(() => expect(document.activeElement).toHaveAttribute('contenteditable', 'true'));
  });

  it('puts the focus in the composer of a page opened behind the loading screen once the screen goes', async () => {
    setMinimumBootLoadingForTesting(60_000);
    const organizationId = organizationOfSignedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    const chat = ledgerChat(organizationId, { projectId: project.id });
    renderChat(`/chats/${chat.id}`);
    const workspace = await screen.findByTestId('project-chat-workspace');
    const composer = await within(workspace).findByTestId('chat-composer-input');
    await waitFor(() => expect(composer).toHaveAttribute('contenteditable', 'true'));
    expect(screen.getByRole('status', { name: 'Opening Quarlent' })).toBeVisible();
    expect(document.activeElement).toBe(document.body);

    act(() => setMinimumBootLoadingForTesting(0));
    await waitFor(() => expect(document.activeElement).toBe(composer));
  });
});

describe('the project chat\'s schedules', () => {
  const SCHEDULE = '0d000000-0000-4000-8000-000000000001';
  const OTHER = '0d000000-0000-4000-8000-000000000002';

  function chatWithSchedule() {
    const organizationId = organizationOfSignedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    const chat = ledgerChat(organizationId, { projectId: project.id });
    const record = world.server.chats.chats.get(chat.id);
    if (record) record.scheduled = [{ id: SCHEDULE, title: 'Nightly close', status: 'active', nextRunAt: null }];
    return chat;
  }

  it('opens a schedule of the chat that "surface" names, labelled with its title once the list is read', async () => {
    const chat = chatWithSchedule();
    renderChat(`/chats/${chat.id}`, null, `?surface=scheduled:${SCHEDULE}`);
    expect(await screen.findByRole('tab', { name: 'Nightly close', selected: true })).toBeInTheDocument();
    await findStandIn('ScheduledContextPanel', screen.getByRole('tabpanel', { name: 'Nightly close' }));
  });

  it('drops a schedule that is not the chat\'s, with the alert', async () => {
    const chat = chatWithSchedule();
    renderChat(`/chats/${chat.id}`, null, `?surface=scheduled:${OTHER}`);
    expect(await screen.findByTestId('contextual-surface-fallback-alert')).toHaveTextContent('The requested surface is unavailable.');
    await waitFor(() => expect(screen.getByTestId('location')).not.toHaveTextContent('surface='));
    expect(screen.queryByRole('tab', { name: 'Scheduled' })).toBeNull();
  });

  it('shows the failure with a retry that reads the list again', async () => {
    const chat = chatWithSchedule();
    world.server.refuseNext('GET', '/chats/:chatId/scheduled', () => apiError(503, 'INTERNAL', 'Down'));
    renderChat(`/chats/${chat.id}`, null, `?surface=scheduled:${SCHEDULE}`);
    const alert = await screen.findByText('Scheduled is temporarily unavailable. Please retry.');
    fireEvent.click(within(alert.closest('[role="alert"]') ?? document.body).getByRole('button', { name: 'Try again' }));
    expect(await screen.findByRole('tab', { name: 'Nightly close', selected: true })).toBeInTheDocument();
  });
});

describe('the standalone chat', () => {
  it('sends the first turn once and shows the stored reply in place of the live one', async () => {
    const organizationId = organizationOfSignedIn();
    const chat = ledgerChat(organizationId);
    world.server.agent.turn = { reply: 'Three entries do not match.', pauseMs: 5 };
    setPendingSend(chat.id, { content: 'Compare it with the bank', files: [], key: 'first-key' });
    const first = renderChat(`/chats/${chat.id}`);
    // A second view of the same chat does not send it again.
    const second = renderChat(`/chats/${chat.id}`);
    await waitFor(() => expect(world.server.chats.chats.get(chat.id)?.messages).toHaveLength(4));
    // The view that sent it shows the stored reply once, and neither view shows it twice.
    const replies = () => [first, second].map(({ container }) => within(container).queryAllByText('Three entries do not match.').length);
    await waitFor(() => expect(replies()).toContain(1));
    // Long enough for a second send to have reached the server.
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(world.server.chats.chats.get(chat.id)?.messages).toHaveLength(4);
    expect(Math.max(...replies())).toBe(1);
    expect(world.server.agentRuns.startKeys).toEqual(['first-key']);
  });

  it('does not send the navigation first turn again after a reload once it was accepted', async () => {
    const organizationId = organizationOfSignedIn();
    const chat = ledgerChat(organizationId);
    world.server.agent.turn = { reply: 'Done.', pauseMs: 5 };
    const state = { createdChat: { id: chat.id, title: 'Ledger', projectId: null }, firstContent: 'Compare it with the bank', key: 'nav-key' };
    const { unmount } = renderChat(`/chats/${chat.id}`, state);
    await waitFor(() => expect(screen.getByTestId('route-state').textContent).not.toContain('firstContent'));
    expect(screen.getByTestId('route-state').textContent).toContain('createdChat');
    const kept: unknown = JSON.parse(screen.getByTestId('route-state').textContent);
    await screen.findByText('Done.');
    unmount();
    renderChat(`/chats/${chat.id}`, kept);
    expect(await screen.findByText('Done.')).toBeInTheDocument();
    expect(world.server.agentRuns.startKeys).toEqual(['nav-key']);
  });

  it('resends the navigation first turn under its key when the page reloads before it was taken', async () => {
    const organizationId = organizationOfSignedIn();
    const chat = ledgerChat(organizationId);
    world.server.agent.turn = { reply: 'Done.', pauseMs: 5 };
    world.server.agentRuns.failNextStarts('lost-request');
    const state = { firstContent: 'Compare it with the bank', key: 'nav-key' };
    renderChat(`/chats/${chat.id}`, state);
    await waitFor(() => expect(world.server.agentRuns.startKeys.length).toBeGreaterThan(0));
    expect(screen.getByTestId('route-state').textContent).toContain('firstContent');
    await screen.findByText('Done.');
    expect(new Set(world.server.agentRuns.startKeys)).toEqual(new Set(['nav-key']));
  });

  it.each([
    { name: 'not a list', body: { messages: [] } },
    { name: 'an item that is no object', body: ['hello'] },
    { name: 'an unknown role', body: [{ id: 'm1', role: 'system', content: 'x', createdAt: '2026-03-01T10:00:00.000Z' }] },
  ])('shows a transcript answer that is $name as an error with Retry', async ({ body }) => {
    const organizationId = organizationOfSignedIn();
    const chat = ledgerChat(organizationId);
    world.server.refuseNext('GET', '/chats/:chatId/messages', () => json(body));
    renderChat(`/chats/${chat.id}`);
    expect(await screen.findByText('The messages in this conversation could not be loaded')).toBeInTheDocument();
    fireEvent.click(screen.getByTestId('chat-messages-retry-button'));
    expect(await screen.findByText('The ledger is open.')).toBeInTheDocument();
    expect(screen.queryByTestId('chat-messages-retry-button')).toBeNull();
  });
});

describe('the project chat', () => {
  it('shows the thread in the project workspace with the project and thread titles', async () => {
    const organizationId = organizationOfSignedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    const chat = ledgerChat(organizationId, { projectId: project.id, title: 'March ledger' });
    renderChat(`/chats/${chat.id}`);
    expect(await screen.findByTestId('project-chat-workspace')).toBeInTheDocument();
    expect(await screen.findByText('The ledger is open.')).toBeInTheDocument();
    await waitFor(() => expect(screen.getByTestId('chat-thread-title')).toHaveTextContent('March ledger'));
    await waitFor(() => expect(screen.getByTestId('project-title')).toHaveTextContent('Close'));
  });

  it('heads the band with the way back and the project\'s icon, and opens the project memory from its menu', async () => {
    const organizationId = organizationOfSignedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close', appearance: { type: 'emoji', value: '🧾', color: 'default' } });
    const chat = ledgerChat(organizationId, { projectId: project.id, title: 'March ledger' });
    renderChat(`/chats/${chat.id}`);
    const header = await screen.findByTestId('chat-band-header');
    await waitFor(() => expect(within(header).getByTestId('back-to-projects-link')).toHaveAttribute('href', `/projects/${project.id}`));
    await waitFor(() => expect(header.querySelector('[data-slot="project-icon"]')).toHaveTextContent('🧾'));
    expect(await within(header).findByTestId('session-information-button')).toHaveAccessibleName('Session info');
    expect(screen.queryByTestId('project-memory-panel')).toBeNull();
    fireEvent.pointerDown(within(header).getByTestId('chat-band-menu-button'), { button: 0, pointerType: 'mouse' });
    fireEvent.click(await screen.findByTestId('chat-project-memory-menu-item'));
    expect(await within(await screen.findByTestId('project-memory-panel')).findByRole('heading', { name: 'Project memory' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Close project memory' }));
    await waitFor(() => expect(screen.queryByTestId('project-memory-panel')).toBeNull());
  });

  it('follows the project\'s clone after the project\'s title, and a discard there goes to "/projects"', async () => {
    const organizationId = organizationOfSignedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close (copy)', clone: { phase: 'materializing', issues: 0 } });
    world.server.projectClones.update(project.id, { phase: 'materializing', stage: 'automations', automations: { done: 1, total: 3 } });
    const chat = ledgerChat(organizationId, { projectId: project.id, title: 'March ledger' });
    renderChat(`/chats/${chat.id}`);
    const header = await screen.findByTestId('chat-band-header');
    const status = () => within(header).getByTestId('clone-fill-status');
    await waitFor(() => expect(status()).toHaveTextContent('Cloning… · automations 1/3'));
    // Between the project's title and the thread's.
    const follows = (first: Element, second: Element) => (first.compareDocumentPosition(second) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
    expect(follows(within(header).getByTestId('project-title'), status())).toBe(true);
    expect(follows(status(), within(header).getByTestId('chat-thread-title'))).toBe(true);

    // Each change reaches the page as "project-clones" on the organization-wide stream.
    const announced = () => workspaceEventBusFor(null).invalidate('project-clones');
    world.server.projectClones.advance(project.id, { inputs: [{ automationId: 'a1', nodeId: 'n1', name: 'Bank files', done: 2, total: 5 }] });
    announced();
    await waitFor(() => expect(status()).toHaveTextContent('Filling data'));

    world.server.projectClones.fail(project.id, 'Source gone', false);
    announced();
    // One line in the header: the failure's text is its tooltip.
    await waitFor(() => expect(status()).toHaveTextContent('Could not clone'));
    expect(status()).toHaveRole('alert');
    expect(within(status()).queryByRole('button', { name: 'Retry' })).toBeNull();
    fireEvent.click(within(status()).getByRole('button', { name: 'Discard' }));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(/^\/projects$/));
    expect(world.server.projects.projects.has(project.id)).toBe(false);
  });

  it('forks into a clone of its project from "Chat options" and lands on the fork', async () => {
    const organizationId = organizationOfSignedIn();
    const project = world.server.projects.add({ organizationId, name: 'Close' });
    const chat = ledgerChat(organizationId, { projectId: project.id, title: 'March ledger' });
    renderChat(`/chats/${chat.id}`);
    expect(await screen.findByText('The ledger is open.')).toBeInTheDocument();
    const header = await screen.findByTestId('chat-band-header');
    fireEvent.pointerDown(within(header).getByTestId('chat-band-menu-button'), { button: 0, pointerType: 'mouse' });
    fireEvent.click(await screen.findByTestId('chat-fork-submenu'));
    const intoNewProject = await screen.findByTestId('chat-fork-new-project');
    expect(intoNewProject).toHaveTextContent('Create fork in a new project');
    fireEvent.click(intoNewProject);
    await waitFor(() => expect(screen.getByTestId('location')).not.toHaveTextContent(`/chats/${chat.id}`), { timeout: 10_000 });
    const [cloneId] = [...world.server.projectClones.statuses.keys()];
    const forkId = decodeURIComponent(screen.getByTestId('location').textContent.replace('/chats/', ''));
    expect(cloneId).toBeDefined();
    expect(world.server.chats.chats.get(forkId)?.projectId).toBe(cloneId);
  });
});

describe('what a message names and what a prompt offers, in the development world', () => {
  const BANK_STATEMENT = { type: 'node', id: 'node-bank-statement', name: 'Bank statement' };
  const accrualsTracker = () => {
    const app = [...world.server.projectApps.apps.values()].find(({ name }) => name === 'Accruals tracker');
    return { type: 'app', id: app?.id, name: 'Accruals tracker' };
  };
  const NODES_KEY = 'project:month-end-close:mention-nodes';
  const APPS_KEY = 'project:month-end-close:apps';

  it.each([
    { name: 'a node and an App', nodesFail: false, readFirst: [NODES_KEY, APPS_KEY], named: () => [BANK_STATEMENT, accrualsTracker()] },
    { name: 'only the App when the nodes cannot be read', nodesFail: true, readFirst: [APPS_KEY], named: () => [accrualsTracker()] },
  ])('sends $name that a project chat\'s message names after "@" with the turn', async ({ nodesFail, readFirst, named }) => {
    const organizationId = signInToDemoWorld(world);
    world.server.agent.turn = { reply: 'Compared.', pauseMs: 5 };
    if (nodesFail) world.server.refuseNext('GET', '/projects/:projectId/automation-integrations/mentions', () => apiError(500, 'INTERNAL', 'Down'));
    const chat = ledgerChat(organizationId, { projectId: 'month-end-close' });
    renderChat(`/chats/${chat.id}`);
    await screen.findByText('The ledger is open.');
    // What a message may name is read as the chat opens; the message goes once it is known.
    for (const key of readFirst) await waitFor(() => expect(peekCachedResource(key)).toBeDefined());
    await sendFromComposer('Compare @Bank statement with @Accruals tracker and @Nobody');
    await waitFor(() => expect(world.server.agentRuns.acceptedStarts).toHaveLength(1));
    const [start] = world.server.agentRuns.acceptedStarts;
    expect(start?.chatId).toBe(chat.id);
    expect((start?.body as { workspaceContext?: { mentions?: unknown } }).workspaceContext?.mentions).toEqual(named());
  });

  const optionTexts = (within_: HTMLElement) => within(within_).queryAllByRole('option').map((option) => option.textContent);

  /** Chooses the saved prompt "reconcile-month" in the composer and answers its form, the reconciliation field focused. */
  async function reconcilePromptForm(inputTestId = 'chat-composer-input'): Promise<HTMLElement> {
    typeInComposer('/reconcile', inputTestId);
    const menu = await screen.findByRole('dialog', { name: 'Chat actions' });
    await waitFor(() => expect(optionTexts(menu)).toEqual([expect.stringContaining('/reconcile-month')]));
    fireEvent.keyDown(screen.getByTestId(inputTestId), { key: 'Enter', code: 'Enter', keyCode: 13 });
    const form = await screen.findByTestId('prompt-variables-form');
    await waitFor(() => expect(document.activeElement).toBe(within(form).getByLabelText('reconciliation')));
    return form;
  }

  const CLOSE_AUTOMATIONS = ['Conciliación Bancaria', 'Accrual reversals', 'FX revaluation', 'Close checklist reminders'];
  const sorted = (names: readonly string[]) => [...names].sort();

  it.each([
    { name: 'a chat of the month-end close', projectId: 'month-end-close', offered: CLOSE_AUTOMATIONS },
    { name: 'a chat of the bank reconciliation', projectId: 'bank-reconciliation', offered: ['Card matching'] },
    { name: 'a chat without a project', projectId: null, offered: [...CLOSE_AUTOMATIONS, 'Card matching'] },
  ])('offers the automations of $name for a prompt\'s reconciliation', async ({ projectId, offered }) => {
    const organizationId = signInToDemoWorld(world);
    world.server.projectAutomations.addAutomation('bank-reconciliation', { name: 'Card matching' });
    const chat = ledgerChat(organizationId, { projectId });
    renderChat(`/chats/${chat.id}`);
    await screen.findByText('The ledger is open.');
    const form = await reconcilePromptForm();
    await waitFor(() => expect(sorted(optionTexts(form))).toEqual(sorted(offered)));
  });

  it.each([
    { name: 'the chosen project', search: '?project=month-end-close', offered: CLOSE_AUTOMATIONS },
    { name: 'every project without one', search: '', offered: [...CLOSE_AUTOMATIONS, 'Card matching'] },
  ])('offers the new chat the automations of $name for a prompt\'s reconciliation', async ({ search, offered }) => {
    signInToDemoWorld(world);
    world.server.projectAutomations.addAutomation('bank-reconciliation', { name: 'Card matching' });
    renderChat('/chat/new', null, search);
    await screen.findByTestId('new-chat-page');
    const form = await reconcilePromptForm('new-chat-composer-input');
    await waitFor(() => expect(sorted(optionTexts(form))).toEqual(sorted(offered)));
  });
});

describe('the files of a turn', () => {
  /** Starts an upload session in the chat, as the composer does. */
  async function startUpload(chatId: string, name: string): Promise<string> {
    const answer = await fetch(`${TEST_ORIGIN}${world.server.apiBasePath}/upload-sessions/init`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ scope: { chatId }, files: [{ clientKey: name, name, size: 3, contentType: 'text/csv' }] }),
    });
    const { files } = (await answer.json()) as { files: { uploadId: string }[] };
    return files[0]?.uploadId ?? '';
  }

  it('tells where the files that the composer uploaded went, under the answer to their message', async () => {
    const organizationId = organizationOfSignedIn();
    const chat = ledgerChat(organizationId);
    const uploadIds = [await startUpload(chat.id, 'march.csv'), await startUpload(chat.id, 'april.csv')];
    const destinations = ['document', 'context'];
    for (const [index, session] of world.server.uploads.inScope(`chat:${chat.id}`).entries()) {
      world.server.uploads.setStatus(session.uploadId, 'ready');
      session.sentAt = new Date().toISOString();
      session.destination = destinations[index] ?? null;
    }
    world.server.chats.appendMessage(chat.id, {
      role: 'user',
      content: 'Here are the files.',
      attachments: uploadIds.map((uploadId, index) => ({ name: index === 0 ? 'march.csv' : 'april.csv', contentType: 'text/csv', size: 3, uploadId })),
    });
    world.server.chats.appendMessage(chat.id, { role: 'assistant', content: 'I sorted them.' });
    renderChat(`/chats/${chat.id}`);
    const headline = await screen.findByText('Organized 2 files');
    expect(headline.closest('button')).toHaveTextContent('1 to Documents · 1 to context');
  });
});
