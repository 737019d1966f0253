// The sidebar frame around the signed-in pages: where New leads for the open chat, the shortcuts,
// the collection a session link remembers, the resets of an organization change, and log out.
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { Link, MemoryRouter, Route, Routes, useParams } from 'react-router';
import { beforeEach, describe, expect, it } from 'vitest';
import { CHAT_SUMMARY_RESOURCE } from '../chat';
import { peekCachedResource, useResource } from '../platform/cache';
import { ORGANIZATION_CHANGED_EVENT } from '../platform/events';
import { SessionLink, sessionCollectionMemory, useSignedInResets, type SignedInReset } from '../workspace';
import { renderRoutesAt, setUpPageWorld, signIn } from '../testing/pageWorld';
import { SignedInArea } from './SignedInArea';

const world = setUpPageWorld();

/** A chat's page: it reads the chat, as the real one does, and the frame follows that read. */
function ChatProbe() {
  const { chatId = '' } = useParams();
  useResource(CHAT_SUMMARY_RESOURCE, { chatId });
  return (
    <>
      <h1>Chat page</h1>
      <Link to="/chats/c2">Other chat</Link>
    </>
  );
}

function renderFrameAt(address: string) {
  return renderRoutesAt(
    address,
    <Routes>
      <Route element={<SignedInArea />}>
        <Route path="/chats/:chatId" element={<ChatProbe />} />
        <Route path="/chat/new" element={<h1>New chat page</h1>} />
        <Route path="/sessions" element={<h1>Sessions page</h1>} />
      </Route>
    </Routes>,
  );
}

const newEntry = () => within(screen.getByRole('navigation', { name: 'Main navigation' })).getByRole('link', { name: 'New' });

describe('the signed-in frame', () => {
  beforeEach(() => {
    localStorage.clear();
    sessionCollectionMemory.resetForTesting();
  });

  it('leads New into the open chat’s project, and to a plain new chat when the chat cannot be read', async () => {
    const { organizations } = signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const organizationId = organizations[0]?.id ?? '';
    world.server.chats.add({ id: 'c1', organizationId, userId: 'user-1', projectId: 'p 1' });
    renderFrameAt('/chats/c1');
    await screen.findByRole('heading', { name: 'Chat page' });
    await waitFor(() => expect(newEntry()).toHaveAttribute('href', '/chat/new?project=p%201'));

    world.server.refuseNext('GET', '/chats/c2', () => new Response(JSON.stringify({ error: 'missing' }), { status: 404 }));
    act(() => screen.getByRole('link', { name: 'Other chat' }).click());
    await waitFor(() => expect(newEntry()).toHaveAttribute('href', '/chat/new'));
  });

  it('drops the project of a chat that answers after another chat was opened', async () => {
    const { organizations } = signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    const organizationId = organizations[0]?.id ?? '';
    world.server.chats.add({ id: 'c1', organizationId, userId: 'user-1', projectId: 'p1' });
    world.server.chats.add({ id: 'c2', organizationId, userId: 'user-1', projectId: null });
    const late = world.server.holdNext('GET', '/chats/c1');
    const reachedC2 = world.server.holdNext('GET', '/chats/c2');
    renderFrameAt('/chats/c1');
    await late.arrived;
    act(() => screen.getByRole('link', { name: 'Other chat' }).click());
    await reachedC2.arrived;
    reachedC2.release();
    await waitFor(() => expect(peekCachedResource('chat:c2:summary')).toBeDefined());
    // Nobody waits for the first chat any more: its late answer is neither stored nor shown.
    await act(async () => {
      late.release();
      await Promise.resolve();
    });
    expect(peekCachedResource('chat:c1:summary')).toBeUndefined();
    expect(newEntry()).toHaveAttribute('href', '/chat/new');
  });

  it('toggles the column once per Ctrl+B or Ctrl+Shift+B, by key code, and not while the key is held', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderFrameAt('/chat/new');
    const column = await screen.findByTestId('sidebar');
    expect(column).toHaveAttribute('data-mode', 'expanded');
    fireEvent.keyDown(window, { code: 'KeyB', key: 'b', ctrlKey: true });
    expect(column).toHaveAttribute('data-mode', 'rail');
    fireEvent.keyDown(window, { code: 'KeyB', key: 'b', ctrlKey: true, repeat: true });
    expect(column).toHaveAttribute('data-mode', 'rail');
    // Another layout's letter on the same key still toggles.
    fireEvent.keyDown(window, { code: 'KeyB', key: 'и', ctrlKey: true, shiftKey: true });
    expect(column).toHaveAttribute('data-mode', 'expanded');
    expect(localStorage.getItem('qnt.workspace.sidebarCollapsed')).toBe('false');
  });

  it('logs out to the sign-in page, also when the server refuses', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.refuseNext('POST', '/auth/sign-out', () => new Response('{}', { status: 500 }));
    renderFrameAt('/chat/new');
    await screen.findByRole('heading', { name: 'New chat page' });
    fireEvent.pointerDown(screen.getByRole('button', { name: 'Account and session' }), { button: 0, pointerType: 'mouse' });
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Log out' }));
    await waitFor(() => expect(world.pageLoads).toEqual([{ kind: 'assign', address: '/login' }]));
  });
});

describe('a session link', () => {
  beforeEach(() => sessionCollectionMemory.resetForTesting());

  function renderLink() {
    render(
      <MemoryRouter initialEntries={['/sessions']}>
        <SessionLink sessionId="s1" collection="projects">
          Budget review
        </SessionLink>
      </MemoryRouter>,
    );
    return screen.getByRole('link', { name: 'Budget review' });
  }

  it.each([
    ['Ctrl', { ctrlKey: true }],
    ['Meta', { metaKey: true }],
    ['Shift', { shiftKey: true }],
    ['Alt', { altKey: true }],
    ['the middle button', { button: 1 }],
  ])('remembers nothing for a click with %s', (_name, modifiers) => {
    const link = renderLink();
    link.addEventListener('click', (event) => event.preventDefault());
    fireEvent.click(link, modifiers);
    expect(sessionCollectionMemory.get()).toBeNull();
  });

  it('remembers the collection of a plain click', () => {
    fireEvent.click(renderLink());
    expect(sessionCollectionMemory.get()).toEqual({ sessionId: 's1', collection: 'projects' });
  });
});

describe('the resets of the frame', () => {
  function Frame({ resets }: { resets: readonly SignedInReset[] }) {
    useSignedInResets(resets);
    return null;
  }

  it('run before an ordinary listener of an organization change, and when the frame unmounts', () => {
    const order: string[] = [];
    const resets: SignedInReset[] = [
      { reset: () => order.push('uploads'), onOrganizationChange: true },
      { reset: () => order.push('cache'), onOrganizationChange: false },
    ];
    const view = render(<Frame resets={resets} />);
    const ordinary = () => order.push('view reloads');
    window.addEventListener(ORGANIZATION_CHANGED_EVENT, ordinary);
    try {
      window.dispatchEvent(new Event(ORGANIZATION_CHANGED_EVENT));
      expect(order).toEqual(['uploads', 'view reloads']);
      view.unmount();
      expect(order).toEqual(['uploads', 'view reloads', 'uploads', 'cache']);
      window.dispatchEvent(new Event(ORGANIZATION_CHANGED_EVENT));
      expect(order.filter((entry) => entry === 'uploads')).toHaveLength(2);
    } finally {
      window.removeEventListener(ORGANIZATION_CHANGED_EVENT, ordinary);
    }
  });
});
