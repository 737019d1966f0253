// The signed-in pages run inside the workspace layout, whose scope follows the route: each chat
// keeps its own panel visibility, and a maximised panel does not follow the user to another chat.
// The layout's sidebar sees the parts the app lends it (the member's pinned Apps), and a rail
// button pressed before its popover's code is in opens the popover once it is.
import { act, fireEvent, screen } from '@testing-library/react';
import { Link, Route, Routes } from 'react-router';
import { beforeEach, describe, expect, it } from 'vitest';
import { useWorkspaceLayout } from '../workspace';
import { CONTEXTUAL_VISIBLE_STORAGE_KEY, chatWorkspaceScope, scopedStorageKey } from '../workspace/contracts';
import { renderRoutesAt, setUpPageWorld, signIn } from '../testing/pageWorld';
import { SignedInArea } from './SignedInArea';

const world = setUpPageWorld();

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
