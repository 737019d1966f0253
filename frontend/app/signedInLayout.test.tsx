// The signed-in pages run inside the workspace layout, whose scope follows the route: each chat
// keeps its own panel visibility, and a maximised panel does not follow the user to another chat.
// The layout's sidebar sees the parts the app lends it (the member's pinned Apps), and a rail
// button pressed before its popover's code is in opens the popover once it is. Its Sessions section
// draws only the rows in view, each with its place in the whole list, and keeps the focused one;
// so does the rail's Sessions popover, whose arrow keys reach rows that are not drawn. Its feedback
// button says at once that the screenshot is being taken, before the dialog opens with it.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { Link, Route, Routes } from 'react-router';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useWorkspaceLayout } from '../workspace';
import { CONTEXTUAL_VISIBLE_STORAGE_KEY, chatWorkspaceScope, scopedStorageKey } from '../workspace/contracts';
import { renderRoutesAt, setUpPageWorld, signIn } from '../testing/pageWorld';
import { SignedInArea } from './SignedInArea';

const world = setUpPageWorld();

// The feedback screenshot, held open until the test finishes it.
const capture = vi.hoisted((): { calls: number; finish: (image: Blob | null) => void } => ({ calls: 0, finish: () => {} }));
vi.mock('../workspace/shell/feedbackScreenshot', () => ({
  captureFeedbackScreenshot: () =>
    new Promise<Blob | null>((resolve) => {
      capture.calls += 1;
      capture.finish = resolve;
    }),
}));

function LayoutProbe() {
  const { contextualVisible, isContextualMaximized, setContextualMaximized } = useWorkspaceLayout();
  return (
    <>
      <output data-testid="panel">{`${contextualVisible ? 'visible' : 'hidden'} ${isContextualMaximized ? 'maximized' : 'normal'}`}</output>
      <button type="button" onClick={() => setContextualMaximized(true)}>
        Maximize
      </button>
      <Link to="/chats/c2">Other chat</Link>
    </>
  );
}

function renderSignedInChat() {
  renderRoutesAt(
    '/chats/c1',
    <Routes>
      <Route element={<SignedInArea />}>
        <Route path="/chats/:chatId" element={<LayoutProbe />} />
      </Route>
    </Routes>,
  );
}

describe('the signed-in layout', () => {
  beforeEach(() => {
    localStorage.clear();
    localStorage.setItem(scopedStorageKey(CONTEXTUAL_VISIBLE_STORAGE_KEY, chatWorkspaceScope('c1')), 'true');
  });

  it('gives each chat its own panel visibility and leaves maximise behind', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderSignedInChat();
    expect(await screen.findByTestId('panel')).toHaveTextContent('visible normal');
    act(() => screen.getByRole('button', { name: 'Maximize' }).click());
    expect(screen.getByTestId('panel')).toHaveTextContent('visible maximized');
    act(() => screen.getByRole('link', { name: 'Other chat' }).click());
    expect(screen.getByTestId('location')).toHaveTextContent('/chats/c2');
    expect(screen.getByTestId('panel')).toHaveTextContent('hidden normal');
  });

  it('lists the member\'s pinned App in the sidebar', async () => {
    const { user } = signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'close', name: 'Month-end close', organizationId: 'org-1' });
    const app = world.server.projectApps.addApp('close', { name: 'Cash dashboard', createdBy: user.id });
    world.server.projectApps.pin(user.id, app.id);
    renderSignedInChat();
    expect(await screen.findByTestId(`pinned-app-${app.id}`)).toHaveTextContent('Cash dashboard');
  });

  it('draws only the sessions in view, in their places, and keeps the focused row drawn while it scrolls away', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const count = 400;
    for (let index = 0; index < count; index += 1) world.server.chats.add({ organizationId: 'org-1', title: `Reconciliation ${String(index)}` });
    renderSignedInChat();
    const list = await screen.findByTestId('sidebar-recent-list');
    const places = () => Array.from(list.children, (row) => [Number(row.getAttribute('aria-posinset')), row.getAttribute('aria-setsize')] as const);
    await waitFor(() => expect(places().length).toBeGreaterThan(0));
    expect(places().length).toBeLessThan(60);
    expect(places()).toEqual(places().map((_, index) => [index + 1, String(count)]));

    const firstRow = list.children[0] as HTMLElement;
    const firstLink = within(firstRow).getAllByRole('link')[0] as HTMLElement;
    act(() => firstLink.focus());
    const scroller = list.closest<HTMLElement>('.overflow-y-auto');
    if (scroller === null) throw new Error('The sidebar has no scrolling area');
    scroller.scrollTop = 33 * 300;
    fireEvent.scroll(scroller);
    await waitFor(() => expect(places().map(([place]) => place)).toContain(300));
    // The focused row stays drawn, first, and keeps the focus; the rows between are not drawn.
    expect(places()[0]?.[0]).toBe(1);
    expect(places()[1]?.[0]).toBeGreaterThan(250);
    expect(firstRow).toContainElement(document.activeElement as HTMLElement);

    act(() => firstLink.blur());
    await waitFor(() => expect(places()[0]?.[0]).toBeGreaterThan(250));
    expect(firstRow).not.toBeInTheDocument();
  });

  it('draws only the rows in view of the rail\'s Sessions popover, and its arrow keys reach the rows not drawn', async () => {
    localStorage.setItem('qnt.workspace.sidebarCollapsed', 'true');
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const count = 400;
    for (let index = 0; index < count; index += 1) world.server.chats.add({ organizationId: 'org-1', title: `Reconciliation ${String(index)}` });
    renderSignedInChat();
    const button = await screen.findByTestId('sidebar-sessions-button');
    await waitFor(() => expect(button).toHaveAttribute('aria-haspopup'));
    fireEvent.pointerDown(button, { button: 0, pointerType: 'mouse' });
    fireEvent.click(button);
    const list = await screen.findByTestId('sidebar-sessions-popover-list', {}, { timeout: 30_000 });
    const rows = () => Array.from(list.children) as HTMLElement[];
    const places = () => rows().map((row) => Number(row.getAttribute('aria-posinset')));
    await waitFor(() => expect(rows().length).toBeGreaterThan(0));
    expect(rows().length).toBeLessThan(60);
    expect(rows().every((row) => row.getAttribute('aria-setsize') === String(count))).toBe(true);

    const focusedPlace = () => Number(document.activeElement?.closest('li')?.getAttribute('aria-posinset'));
    fireEvent.keyDown(screen.getByTestId('sidebar-sessions-button-search'), { key: 'ArrowDown' });
    await waitFor(() => expect(focusedPlace()).toBe(1));
    fireEvent.keyDown(document.activeElement as HTMLElement, { key: 'End' });
    await waitFor(() => expect(focusedPlace()).toBe(count));
    expect(places()).toContain(count);
    fireEvent.keyDown(document.activeElement as HTMLElement, { key: 'ArrowUp' });
    await waitFor(() => expect(focusedPlace()).toBe(count - 1));
    fireEvent.keyDown(document.activeElement as HTMLElement, { key: 'Home' });
    await waitFor(() => expect(focusedPlace()).toBe(1));
  });

  it('opens the rail popover whose button was pressed while its code loaded', async () => {
    localStorage.setItem('qnt.workspace.sidebarCollapsed', 'true');
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderSignedInChat();
    const button = await screen.findByTestId('sidebar-sessions-button');
    const standIn = !button.hasAttribute('aria-haspopup');
    fireEvent.click(button);
    if (!standIn) fireEvent.pointerDown(button, { button: 0, pointerType: 'mouse' });
    expect(await screen.findByTestId('sidebar-sessions-button-search')).toBeInTheDocument();
  });
});

describe('the feedback button', () => {
  it('shows that the screenshot is being taken until it is, then opens the dialog with it', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderSignedInChat();
    const button = await screen.findByRole('button', { name: 'Send feedback' });
    const status = within(button.parentElement as HTMLElement).getByRole('status');
    expect(status).toHaveTextContent('');

    fireEvent.click(button);
    expect(button).toBeDisabled();
    expect(button).toHaveAttribute('aria-busy', 'true');
    expect(status).toHaveTextContent('Taking a screenshot for your feedback…');
    await waitFor(() => expect(capture.calls).toBe(1));
    expect(screen.queryByRole('dialog', { name: 'Send feedback' })).not.toBeInTheDocument();

    act(() => capture.finish(new Blob(['png'], { type: 'image/png' })));
    expect(await screen.findByRole('dialog', { name: 'Send feedback' })).toBeInTheDocument();
    expect(status).toHaveTextContent('');
    expect(button).not.toHaveAttribute('aria-busy');
  });
});
