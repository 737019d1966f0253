// What the sidebar's dialogs run: deleting a session (the open one leaves no history entry behind).
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { Link, Route, Routes, useLocation, useNavigate } from 'react-router';
import { describe, expect, it } from 'vitest';
import { fixedTexts } from '../../platform/i18n';
import { getToasts, renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { useSidebarDialogOperations } from './sidebarOperations';
import type { SidebarRequests } from './sidebarRequests';

const world = setUpPageWorld();

const toastLines = () => getToasts().map((toast) => `${toast.kind}: ${toast.title}${toast.description ? ` (${toast.description})` : ''}`);

function requestsWith(fields: Partial<SidebarRequests>): SidebarRequests {
  return { openSessionId: () => null, dialogTarget: null, ...fields } as unknown as SidebarRequests;
}

/** Deletes a session as the sidebar's dialog does, from the session page it may be showing. */
function DeleteProbe({ sessionId }: { sessionId: string }) {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const open = /^\/chats\/([^/]+)$/.exec(pathname)?.[1] ?? null;
  const { deleteSession } = useSidebarDialogOperations(requestsWith({ openSessionId: () => open }));
  return (
    <>
      <Link to="/chats/first">First</Link>
      <button type="button" onClick={() => void deleteSession(sessionId)}>
        Delete
      </button>
      <button type="button" onClick={() => void navigate(-1)}>
        Back
      </button>
    </>
  );
}

describe('deleting a session from the sidebar', () => {
  it.each([
    { name: 'the open session goes to the sessions page in its place', deleted: 'first', after: '/sessions' },
    { name: 'another session leaves the page open', deleted: 'second', after: '/chats/first' },
  ])('$name', async ({ deleted, after }) => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.chats.add({ id: 'first', organizationId: 'org-1', title: 'Accruals still open' });
    world.server.chats.add({ id: 'second', organizationId: 'org-1', title: 'Intercompany eliminations' });
    renderRoutesAt(
      '/projects',
      <Routes>
        <Route path="*" element={<DeleteProbe sessionId={deleted} />} />
      </Routes>,
    );
    act(() => screen.getByRole('link', { name: 'First' }).click());
    expect(screen.getByTestId('location')).toHaveTextContent('/chats/first');
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(toastLines()).toEqual([`success: ${fixedTexts('sessions')('toasts.deleted')}`]));
    // The page moves on after the toast, once the delete's answer is handled.
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(after));
    expect(world.server.chats.chats.has(deleted)).toBe(false);
    // Back from the sessions page skips the deleted session's address.
    act(() => screen.getByRole('button', { name: 'Back' }).click());
    expect(screen.getByTestId('location')).toHaveTextContent('/projects');
  });
});
