// An organization switch in the signed-in area, with the page-wide listeners of start-up: a view of
// organization-scoped records never shows the previous organization's.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { Route, Routes } from 'react-router';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { apiRoute, requestApiJson } from '../platform/api';
import { defineResource, useResource } from '../platform/cache';
import { ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../platform/events';
import { fieldsOf, isText } from '../platform/records';
import { apiError, json } from '../testing/fakeWorkspaceServer';
import { renderRoutesAt, setUpPageWorld, signIn } from '../testing/pageWorld';
import { SignedInArea } from './SignedInArea';
import { installPageListeners } from './startUp';

const world = setUpPageWorld();
let removeListeners: () => void;
beforeAll(() => {
  removeListeners = installPageListeners();
});
afterAll(() => removeListeners());

/** Records of the active organization; the fake server names the organization in them. */
const RECORDS = defineResource<{ projectId: string }, string>({
  key: () => 'sidebar:records',
  load: (_arguments, signal) =>
    requestApiJson(apiRoute('records'), {
      signal,
      parse: (value) => {
        const { organizationId } = fieldsOf(value);
        if (!isText(organizationId)) throw new Error('no organization');
        return `records of ${organizationId}`;
      },
    }),
});

const shown: string[] = [];

function RecordsProbe() {
  const { state } = useResource(RECORDS, { projectId: 'p 2' });
  const text = state.status === 'ready' ? state.data : state.status;
  shown.push(text);
  return <p>{text}</p>;
}

describe('switching organization', () => {
  it("never shows the other organization's cached records", async () => {
    signIn(world, {
      organizations: [
        { id: 'org-a', name: 'Alpha' },
        { id: 'org-b', name: 'Beta' },
      ],
      active: 0,
    });
    world.server.projects.add({ id: 'p 2', organizationId: 'org-b' });
    world.server.route('GET', '/records', ({ session }) => json({ organizationId: session?.activeOrganizationId ?? null }));
    // The records of Alpha are in the cache when the project of Beta is opened.
    const { peekCachedResource, writeCachedResource } = await import('../platform/cache');
    writeCachedResource('sidebar:records', 'records of org-a');
    expect(peekCachedResource('sidebar:records')).toBe('records of org-a');

    const markSwitch = () => shown.push('organization changed');
    window.addEventListener('organization-changed', markSwitch);
    renderRoutesAt(
      '/projects/p%202',
      <Routes>
        <Route element={<SignedInArea />}>
          <Route path="/projects/:id" element={<RecordsProbe />} />
        </Route>
      </Routes>,
    );
    expect(await screen.findByText('Switched to Beta')).toBeInTheDocument();
    await waitFor(() => expect(screen.getByText('records of org-b')).toBeInTheDocument());
    window.removeEventListener('organization-changed', markSwitch);
    const afterSwitch = shown.slice(shown.indexOf('organization changed'));
    expect(afterSwitch.length).toBeGreaterThan(1);
    expect(afterSwitch).not.toContain('records of org-a');
  });
});

describe("the account menu's organizations", () => {
  it('keeps the last list when the reload after a switch fails', async () => {
    const { session } = signIn(world, {
      organizations: [
        { id: 'org-a', name: 'Alpha', role: 'admin' },
        { id: 'org-b', name: 'Beta', role: 'member' },
      ],
      active: 0,
    });
    renderRoutesAt(
      '/chat/new',
      <Routes>
        <Route element={<SignedInArea />}>
          <Route path="/chat/new" element={<p>New chat</p>} />
        </Route>
      </Routes>,
    );
    const detail = async () => {
      fireEvent.keyDown(screen.getByTestId('account-menu-trigger'), { key: 'Enter' });
      const shown = (await screen.findByTestId('account-menu-organization-detail')).textContent;
      fireEvent.keyDown(screen.getByTestId('account-menu'), { key: 'Escape' });
      await waitFor(() => expect(screen.queryByTestId('account-menu')).toBeNull());
      return shown;
    };
    await waitFor(() => expect(screen.getByTestId('account-menu-organization')).toHaveTextContent('Alpha'));
    expect(await detail()).toBe('Admin');

    world.server.refuseNext('GET', '/me/organizations', () => apiError(500, 'INTERNAL', 'Down'), 10);
    session.activeOrganizationId = 'org-b';
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    await waitFor(() => expect(screen.getByTestId('account-menu-organization')).toHaveTextContent('Beta'));
    await waitFor(() => expect(world.server.requests.filter((request) => request.path === '/me/organizations').length).toBeGreaterThan(1));
    expect(await detail()).toBe('Member');
  });
});
