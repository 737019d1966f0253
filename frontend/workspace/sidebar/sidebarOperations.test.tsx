// What the sidebar's dialogs and row menus run: deleting a session (the open one leaves no history
// entry behind), unpinning an automation with its toasts, and saving the details of an automation
// that may have gone from the list meanwhile.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { Link, Route, Routes, useLocation, useNavigate } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import type { PinnedAutomation } from '../../automations/contracts';
import { fixedTexts } from '../../platform/i18n';
import { getToasts, renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { unpinAutomation, useSidebarDialogOperations } from './sidebarOperations';
import type { AutomationDetailsTarget, SidebarRequests } from './sidebarRequests';

const world = setUpPageWorld();
const t = fixedTexts('sidebar');

const toastLines = () => getToasts().map((toast) => `${toast.kind}: ${toast.title}${toast.description ? ` (${toast.description})` : ''}`);

function requestsWith(fields: Partial<SidebarRequests>): SidebarRequests {
  return { openSessionId: () => null, detailsTarget: null, updateAutomationDetails: vi.fn(), ...fields } as unknown as SidebarRequests;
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

describe('unpinning an automation from its row', () => {
  const automation = { id: 'a1', projectId: 'p1', name: 'Bank feed match' } as PinnedAutomation;

  it.each([
    { name: 'a success', outcome: () => Promise.resolve(), line: `success: ${t('automationToasts.unpinned')}` },
    { name: "a failure with the server's message", outcome: () => Promise.reject(new Error('Pins are read-only')), line: `error: ${t('automationToasts.notUnpinned')} (Pins are read-only)` },
    { name: 'a failure without a message', outcome: () => Promise.reject(new Error('  ')), line: `error: ${t('automationToasts.notUnpinned')} (${t('automationToasts.tryAgain')})` },
    // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors -- what a failure may be besides an Error
    { name: 'a failure that is no error', outcome: () => Promise.reject(new Response(null, { status: 500 })), line: `error: ${t('automationToasts.notUnpinned')} (${t('automationToasts.tryAgain')})` },
  ])('tells $name by toast', async ({ outcome, line }) => {
    const unpin = vi.fn(outcome);
    unpinAutomation(requestsWith({ automations: { unpin } as unknown as SidebarRequests['automations'] }), automation);
    expect(unpin).toHaveBeenCalledWith(automation);
    await waitFor(() => expect(toastLines()).toEqual([line]));
  });
});

describe("saving an automation's details", () => {
  const shown: AutomationDetailsTarget = { id: 'a1', projectId: 'p1', name: 'Bank feed match', description: '' };
  const details = { name: 'Bank feed match v2', description: 'Daily' };

  function SaveProbe({ target, update }: { target: AutomationDetailsTarget | null; update: SidebarRequests['updateAutomationDetails'] }) {
    const { saveAutomationDetails } = useSidebarDialogOperations(requestsWith({ detailsTarget: target, updateAutomationDetails: update }));
    const [failure, setFailure] = useState('');
    const save = () => saveAutomationDetails('a1', details).catch((error: unknown) => setFailure(error instanceof Error ? error.message : 'no error'));
    return (
      <>
        <output data-testid="failure">{failure}</output>
        <button type="button" onClick={() => void save()}>
          Save
        </button>
      </>
    );
  }

  it.each([
    { name: 'saves the automation still shown', target: shown, saved: true },
    { name: 'refuses one no longer shown', target: null, saved: false },
    { name: 'refuses when another automation is shown now', target: { ...shown, id: 'a2' }, saved: false },
  ])('$name', async ({ target, saved }) => {
    const update = vi.fn(() => Promise.resolve());
    renderRoutesAt('/', <SaveProbe target={target} update={update} />);
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    if (saved) {
      await waitFor(() => expect(toastLines()).toEqual([`success: ${t('automationToasts.detailsUpdated')}`]));
      expect(update).toHaveBeenCalledWith('p1', 'a1', details);
    } else {
      await waitFor(() => expect(screen.getByTestId('failure')).toHaveTextContent(t('automationToasts.unavailable')));
      expect(update).not.toHaveBeenCalled();
      expect(toastLines()).toEqual([]);
    }
  });
});
