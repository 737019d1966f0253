import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { Route, Routes } from 'react-router';
import { describe, expect, it, vi } from 'vitest';
import { ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { deferred, type Deferred } from '../../testing/deferred';
import { renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { artifactShareClient } from '../../chat/contracts';
import { AppShareDialog } from './AppShareDialog';
import type { AppShare, AppShareClient, SharePerson } from './appShareRecords';

const world = setUpPageWorld();

// The panel as an artifact's share dialog shows it: the artifact's client, its prefix, embedded.
function renderPanel() {
  return renderRoutesAt(
    '/chats/chat-1',
    <Routes>
      <Route path="*" element={<AppShareDialog appId="art-1" appName="Résumé" onClose={() => undefined} client={artifactShareClient('chat-1')} testIdPrefix="artifact-share" embedded />} />
    </Routes>,
  );
}

function seed(options: { publicLinks?: boolean } = {}) {
  const { user, organizations } = signIn(world, { user: { name: 'Ada Lovelace' }, organizations: [{ name: 'Northwind' }], active: 0 });
  const organizationId = organizations[0]?.id ?? '';
  const grace = world.server.addUser({ id: 'grace', name: 'Grace Hopper', email: 'grace@example.com' });
  world.server.auth.addMember(organizationId, grace.id);
  if (options.publicLinks === false) world.server.artifacts.publicLinksForbidden.add(organizationId);
  world.server.artifacts.add({ id: 'art-1', chatId: 'chat-1', organizationId, authorId: user.id, title: 'Résumé: Q1 / Q2' });
}

describe('the sharing panel with an artifact\'s client', () => {
  it('copies a never-shared link after making it: the public origin and the path', async () => {
    seed();
    const writeText = vi.fn<(text: string) => Promise<void>>(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    renderPanel();
    const copy = await screen.findByTestId('artifact-share-copy');
    expect(screen.getByTestId('artifact-share-footer-text')).toHaveTextContent('Only you and admins can open this link');
    fireEvent.click(copy);
    await waitFor(() => expect(writeText).toHaveBeenCalledTimes(1));
    const ensures = world.server.requestsTo('/chats/chat-1/artifacts/art-1/share').filter((request) => request.method === 'POST');
    expect(ensures).toHaveLength(1);
    const ref = world.server.artifacts.artifacts.get('art-1')?.share?.ref ?? '';
    expect(writeText).toHaveBeenCalledWith(`${window.location.origin}/d/${ref}`);
    expect(await screen.findByText('Copied')).toBeInTheDocument();
  });

  it('invites a member and offers no public option when the organization forbids it', async () => {
    seed({ publicLinks: false });
    renderPanel();
    expect(await screen.findByTestId('artifact-share-public-disabled')).toBeInTheDocument();
    expect(screen.getByTestId('artifact-share-access-public')).toBeDisabled();
    fireEvent.change(screen.getByTestId('artifact-share-invite-input'), { target: { value: 'grace' } });
    fireEvent.click(await screen.findByRole('button', { name: /Grace Hopper/ }));
    expect(await screen.findByText('Can view')).toBeInTheDocument();
    expect(screen.getByTestId('artifact-share-footer-text')).toHaveTextContent('Only people with access can open this link');
    expect(world.server.artifacts.artifacts.get('art-1')?.members).toEqual(['grace']);
  });

  it('explains the panel in its help popover', async () => {
    seed();
    renderPanel();
    fireEvent.click(await screen.findByRole('button', { name: 'Help' }));
    const help = await screen.findByRole('dialog');
    expect(help).toHaveTextContent('Share and manage access');
    expect(help).toHaveTextContent('Choose who can open this link.');
    const terms = [...help.querySelectorAll('dt')].map((term) => term.textContent);
    expect(terms).toEqual(['People with access', 'Visibility', 'Public link', 'Reset link']);
    expect(help).toHaveTextContent('No sign-in required; expires in 30 days. Organization policy may restrict access.');
  });
});

describe('the sharing panel\'s reads', () => {
  const STATE: AppShare = {
    share: null,
    author: { userId: 'ada', name: 'Ada Lovelace', email: 'ada@example.com' },
    members: [],
    organizationName: 'Northwind',
    publicLinksAllowed: true,
  };
  const person = (name: string): SharePerson => ({ userId: name.toLowerCase(), name, email: `${name.toLowerCase()}@example.com` });

  /** Answers a held read (a failure for an error) and waits until it has settled. */
  async function settle(read: Deferred<SharePerson[]> | undefined, answer: SharePerson[] | Error) {
    if (answer instanceof Error) read?.reject(answer);
    else read?.resolve(answer);
    await read?.promise.catch(() => undefined);
  }

  /** A client whose reads wait until the test answers them; writes are never made here. */
  function heldClient() {
    const states: Deferred<AppShare>[] = [];
    const searches = new Map<string, Deferred<SharePerson[]>>();
    const never = () => Promise.reject(new Error('not used'));
    const client: AppShareClient = {
      fetchAppShare: () => {
        const answer = deferred<AppShare>();
        states.push(answer);
        return answer.promise;
      },
      searchShareCandidates: (_id, query) => {
        const answer = deferred<SharePerson[]>();
        searches.set(query, answer);
        return answer.promise;
      },
      setAppGeneralAccess: never,
      ensureAppShareLink: never,
      resetAppShareLink: never,
      addAppShareMember: never,
      removeAppShareMember: never,
    };
    renderRoutesAt('/', <Routes><Route path="*" element={<AppShareDialog appId="app-1" appName="Planner" onClose={() => undefined} client={client} />} /></Routes>);
    return { states, searches };
  }

  it('shows only the answer for the text as it is now, whichever search answers last', async () => {
    const { states, searches } = heldClient();
    await waitFor(() => expect(states).toHaveLength(1));
    act(() => states[0]?.resolve(STATE));
    const input = await screen.findByTestId('app-share-invite-input');
    fireEvent.change(input, { target: { value: 'gr' } });
    await waitFor(() => expect(searches.has('gr')).toBe(true));
    fireEvent.change(input, { target: { value: 'gra' } });
    await waitFor(() => expect(searches.has('gra')).toBe(true));
    await act(() => settle(searches.get('gra'), [person('Grace')]));
    expect(await screen.findByRole('button', { name: /Grace/ })).toBeInTheDocument();
    await act(() => settle(searches.get('gr'), [person('Greta')]));
    expect(screen.queryByRole('button', { name: /Greta/ })).toBeNull();
    // A failed search finds nobody.
    fireEvent.change(input, { target: { value: 'zz' } });
    await waitFor(() => expect(searches.has('zz')).toBe(true));
    await act(() => settle(searches.get('zz'), new Error('down')));
    expect(await screen.findByTestId('app-share-invite-empty')).toHaveTextContent('No members of Northwind match that name or email');
  });

  it('loads anew when the organization changes, showing nothing of the old one meanwhile', async () => {
    const { states } = heldClient();
    await waitFor(() => expect(states).toHaveLength(1));
    act(() => states[0]?.resolve(STATE));
    expect(await screen.findByTestId('app-share-access-organization')).toHaveTextContent('Northwind');
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    expect(await screen.findByTestId('app-share-loading')).toBeInTheDocument();
    await waitFor(() => expect(states).toHaveLength(2));
    act(() => states[1]?.resolve({ ...STATE, organizationName: 'Southwind' }));
    expect(await screen.findByTestId('app-share-access-organization')).toHaveTextContent('Southwind');
  });
});
