// The tabs of a chat without a project against the fake server: its open Apps, Sources and sources
// in the chat's scope, which App follows a closed one, and what a reload keeps.
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import { beforeEach, describe, expect, it } from 'vitest';
import { AppRoutes } from './AppRoutes';
import { setUpPageWorld, signIn } from '../testing/pageWorld';
import { stubResizeObserver } from '../testing/stubResizeObserver';
import { ThemeProvider } from '../platform/appearance';
import { dispatchWindowEvent, SESSION_SOURCE_OPENED_EVENT } from '../platform/events';

const world = setUpPageWorld();
const SOURCE = '33333333-3333-4333-8333-333333333333';
const OTHER_SOURCE = '44444444-4444-4444-8444-444444444444';
const APP_LABELS = { ledger: 'Ledger', budget: 'Budget', forecast: 'Forecast' };

beforeEach(() => {
  stubResizeObserver();
});

function LocationProbe() {
  const { search } = useLocation();
  return <output data-testid="location">{search}</output>;
}

function standaloneChat(): string {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  const chat = world.server.chats.add({ id: crypto.randomUUID(), organizationId: organizations[0]?.id ?? '', title: 'Ledger review', messages: [{ role: 'user', content: 'Review the ledger' }] });
  return chat.id;
}

function storeTabs(chatId: string, tabs: Record<string, unknown>) {
  localStorage.setItem(`qnt.workspace.tabs.${encodeURIComponent(`chat:${chatId}`)}`, JSON.stringify(tabs));
}

function storedTabs(chatId: string): Record<string, unknown> {
  return JSON.parse(localStorage.getItem(`qnt.workspace.tabs.${encodeURIComponent(`chat:${chatId}`)}`) ?? '{}') as Record<string, unknown>;
}

function renderChat(chatId: string, search = '') {
  return render(
    <ThemeProvider userId={null}>
      <MemoryRouter initialEntries={[{ pathname: `/chats/${chatId}`, search }]}>
        <AppRoutes />
        <LocationProbe />
      </MemoryRouter>
    </ThemeProvider>,
  );
}

function surfaceInLocation(): string | null {
  return new URLSearchParams(screen.getByTestId('location').textContent).get('surface');
}

// The panel's code loads on demand: a loaded machine may take a while.
const LOADS = { timeout: 20_000 };

function tabLabels(): string[] {
  const strip = screen.getByRole('tablist', { name: 'Contextual surfaces' });
  return within(strip)
    .getAllByRole('tab')
    .map((tab) => tab.textContent);
}

async function closeTab(label: string) {
  // The close button stays out of the accessibility tree (Delete closes a tab from the keyboard).
  fireEvent.click(await screen.findByTitle(`Close ${label}`, {}, LOADS));
}

function selectedTab(): string | null {
  return screen.queryAllByRole('tab').find((tab) => tab.getAttribute('aria-selected') === 'true')?.textContent ?? null;
}

describe('closing the open Apps of a chat without a project', () => {
  it.each([
    { name: 'without the Sources tab, closing the last App leaves no surface', sourcesOpen: false, last: null },
    { name: 'with the Sources tab, closing the last App shows Sources', sourcesOpen: true, last: 'sources' },
  ])('$name', async ({ sourcesOpen, last }) => {
    const chatId = standaloneChat();
    storeTabs(chatId, { openAppIds: ['ledger', 'budget', 'forecast'], appLabels: APP_LABELS, sourcesOpen, activeSurface: 'app:budget' });
    renderChat(chatId, '?surface=app:budget');
    await waitFor(() => expect(tabLabels()).toEqual([...(sourcesOpen ? ['Sources'] : []), 'Ledger', 'Budget', 'Forecast']), LOADS);
    // Each App has its panel; only the active one shows.
    await waitFor(() => expect(screen.getAllByTestId('contextual-app-panel').map((panel) => panel.getAttribute('data-app-id'))).toEqual(['ledger', 'budget', 'forecast']), LOADS);
    expect(screen.getAllByTestId('contextual-app-panel').map((panel) => panel.hidden)).toEqual([true, false, true]);

    // The active middle App: the App now at its place follows.
    await closeTab('Budget');
    await waitFor(() => expect(surfaceInLocation()).toBe('app:forecast'), LOADS);
    expect(selectedTab()).toBe('Forecast');
    expect(storedTabs(chatId).openAppIds).toEqual(['ledger', 'forecast']);

    // The active last App: the one before it.
    await closeTab('Forecast');
    await waitFor(() => expect(surfaceInLocation()).toBe('app:ledger'), LOADS);

    // The only App left.
    await closeTab('Ledger');
    await waitFor(() => expect(surfaceInLocation()).toBe(last), LOADS);
    expect(screen.queryAllByTestId('contextual-app-panel')).toHaveLength(0);
    expect(storedTabs(chatId).openAppIds).toEqual([]);
  });

  it('closing an App that is not active keeps the active one', async () => {
    const chatId = standaloneChat();
    storeTabs(chatId, { openAppIds: ['ledger', 'budget'], appLabels: APP_LABELS, activeSurface: 'app:ledger' });
    renderChat(chatId, '?surface=app:ledger');
    await closeTab('Budget');
    await waitFor(() => expect(tabLabels()).toEqual(['Ledger']), LOADS);
    expect(surfaceInLocation()).toBe('app:ledger');
  });
});

describe('what a reload of a chat without a project keeps', () => {
  it('keeps Sources, a source and the Apps in their order, and shows the stored Sources again', async () => {
    const chatId = standaloneChat();
    const order = ['app:budget', `source:${SOURCE}`, 'sources', 'app:ledger'];
    storeTabs(chatId, { openAppIds: ['ledger', 'budget'], appLabels: APP_LABELS, sourcesOpen: true, openSourceIds: [SOURCE], openSurfaceOrder: order });
    localStorage.setItem(`qnt.workspace.contextualVisible.${encodeURIComponent(`chat:${chatId}`)}`, 'true');
    const first = renderChat(chatId);
    await waitFor(() => expect(tabLabels()).toEqual(['Budget', 'Source', 'Sources', 'Ledger']), LOADS);
    fireEvent.click(screen.getByRole('tab', { name: 'Sources' }));
    await waitFor(() => expect(storedTabs(chatId).activeSurface).toBe('sources'), LOADS);
    expect(surfaceInLocation()).toBe('sources');
    expect(selectedTab()).toBe('Sources');
    expect(await within(screen.getByTestId('map-band')).findByTestId('session-sources-inventory', {}, LOADS)).toBeInTheDocument();
    first.unmount();

    renderChat(chatId);
    await waitFor(() => expect(tabLabels()).toEqual(['Budget', 'Source', 'Sources', 'Ledger']), LOADS);
    await waitFor(() => expect(surfaceInLocation()).toBe('sources'), LOADS);
    expect(storedTabs(chatId)).toMatchObject({ sourcesOpen: true, openSourceIds: [SOURCE], openAppIds: ['ledger', 'budget'], openSurfaceOrder: order });
  });

  it('keeps the name of each open source, the one not shown included', async () => {
    const chatId = standaloneChat();
    const budget = { id: OTHER_SOURCE, name: 'budget.csv', bytes: 0, viewerKind: 'text' };
    world.server.messageQueues.sources.set(chatId, [
      { id: SOURCE, name: 'ledger.pdf', contentType: 'application/pdf', content: '%PDF-1.4', viewerKind: 'pdf' },
      { id: OTHER_SOURCE, name: 'budget.csv', contentType: 'text/csv', content: 'a,b', viewerKind: 'text' },
    ]);
    const first = renderChat(chatId);
    await screen.findByTestId('contextual-choose-project', {}, LOADS);
    act(() => dispatchWindowEvent(SESSION_SOURCE_OPENED_EVENT, { chatId, source: { id: SOURCE, name: 'ledger.pdf', bytes: 0, viewerKind: 'pdf' } }));
    act(() => dispatchWindowEvent(SESSION_SOURCE_OPENED_EVENT, { chatId, source: budget }));
    await waitFor(() => expect(tabLabels()).toEqual(['ledger.pdf', 'budget.csv']), LOADS);
    await waitFor(() => expect(storedTabs(chatId)).toMatchObject({ openSourceIds: [SOURCE, OTHER_SOURCE], activeSurface: `source:${OTHER_SOURCE}` }), LOADS);
    first.unmount();

    renderChat(chatId);
    await waitFor(() => expect(tabLabels()).toEqual(['ledger.pdf', 'budget.csv']), LOADS);
  });

  it('drops a source the location names that is not open', async () => {
    const chatId = standaloneChat();
    renderChat(chatId, `?surface=source:${SOURCE}`);
    await waitFor(() => expect(surfaceInLocation()).toBeNull(), LOADS);
    expect(await screen.findByTestId('contextual-choose-project', {}, LOADS)).toBeInTheDocument();
  });

  it('opens a source another part of the chat opens, in a tab named after it', async () => {
    const chatId = standaloneChat();
    world.server.messageQueues.sources.set(chatId, [{ id: SOURCE, name: 'ledger.pdf', contentType: 'application/pdf', content: '%PDF-1.4', viewerKind: 'pdf' }]);
    renderChat(chatId);
    await screen.findByTestId('contextual-choose-project', {}, LOADS);
    act(() => dispatchWindowEvent(SESSION_SOURCE_OPENED_EVENT, { chatId, source: { id: SOURCE, name: 'ledger.pdf', bytes: 0, viewerKind: 'pdf' } }));
    await waitFor(() => expect(surfaceInLocation()).toBe(`source:${SOURCE}`), LOADS);
    await waitFor(() => expect(selectedTab()).toBe('ledger.pdf'), LOADS);
    // The tab's resolver finds the file among the chat's sources and hands it to the viewer.
    await waitFor(() => expect(screen.getByTestId('map-band').querySelector('[data-testid="session-source-viewer"]')).toHaveAttribute('data-viewer-kind', 'pdf'), LOADS);
    await waitFor(() => expect(storedTabs(chatId)).toMatchObject({ openSourceIds: [SOURCE], activeSurface: `source:${SOURCE}` }), LOADS);
  });
});

describe('the menu of a chat without a project', () => {
  it('pins the chat and offers a new thread', async () => {
    const chatId = standaloneChat();
    renderChat(chatId);
    fireEvent.pointerDown(await screen.findByTestId('chat-band-menu-button', {}, LOADS), { button: 0, pointerType: 'mouse' });
    const pin = await screen.findByTestId('chat-pin-button', {}, LOADS);
    expect(pin).toHaveTextContent('Pin chat');
    expect(screen.getByTestId('chat-new-thread-menu-item')).toHaveAttribute('href', '/chat/new');
    fireEvent.click(pin);
    await waitFor(() => expect(world.server.chats.chats.get(chatId)?.pinnedAt).not.toBeNull(), LOADS);
  });
});
