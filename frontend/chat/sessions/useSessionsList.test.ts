import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { CHATS_CHANGED_EVENT, ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { apiError, json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn, type SignedIn } from '../../testing/pageWorld';
import { fetchSessions, useSessionsList } from './useSessionsList';

const world = setUpPageWorld();
let signedIn: SignedIn;

beforeEach(() => {
  signedIn = signIn(world, { organizations: [{ name: 'Acme' }, { name: 'Beta' }], active: 0 });
});

const titles = (sessions: readonly { title?: string }[] | null) => sessions?.map((session) => session.title) ?? null;
const listLoads = () => world.server.requestsTo('/chats').filter((request) => request.method === 'GET').length;

async function renderList(minimumLoadingDurationMs?: number) {
  const view = renderHook(() => useSessionsList(minimumLoadingDurationMs === undefined ? undefined : { minimumLoadingDurationMs }));
  await waitFor(() => expect(view.result.current.isLoading).toBe(false));
  return view;
}

describe('useSessionsList', () => {
  it('lists the member’s sessions, newest first, and loading shows for at least the minimum time', async () => {
    world.server.chats.add({ organizationId: 'org-1', title: 'Older' });
    world.server.chats.add({ organizationId: 'org-1', title: 'Newer', projectId: null });
    world.server.chats.add({ organizationId: 'org-2', title: 'Other organization' });
    const startedAt = Date.now();
    const view = renderHook(() => useSessionsList({ minimumLoadingDurationMs: 300 }));
    expect(view.result.current).toMatchObject({ sessions: null, isLoading: true, error: false });
    await waitFor(() => expect(view.result.current.isLoading).toBe(false));
    expect(Date.now() - startedAt).toBeGreaterThanOrEqual(300);
    expect(titles(view.result.current.sessions)).toEqual(['Newer', 'Older']);
  });

  it('drops an older answer that arrives after a newer one', async () => {
    world.server.chats.add({ organizationId: 'org-1', title: 'First' });
    const view = await renderList();
    const late = world.server.holdNext('GET', '/chats', () => json([{ id: 'stale', title: 'Stale' }]));
    let lateRefresh!: Promise<void>;
    act(() => {
      lateRefresh = view.result.current.refresh();
    });
    await late.arrived;
    world.server.chats.add({ organizationId: 'org-1', title: 'Second' });
    await act(() => view.result.current.refresh());
    expect(titles(view.result.current.sessions)).toEqual(['Second', 'First']);
    late.release();
    await act(() => lateRefresh);
    expect(titles(view.result.current.sessions)).toEqual(['Second', 'First']);
  });

  it('keeps the list and sets error when a load fails, and clears error with the next list', async () => {
    world.server.chats.add({ organizationId: 'org-1', title: 'Kept' });
    const view = await renderList();
    world.server.refuseNext('GET', '/chats', () => apiError(500, 'INTERNAL', 'Broken'));
    await act(() => view.result.current.refresh());
    expect(view.result.current).toMatchObject({ error: true, isLoading: false });
    expect(titles(view.result.current.sessions)).toEqual(['Kept']);
    world.server.refuseNext('GET', '/chats', () => json({ sessions: [] }));
    await act(() => view.result.current.refresh());
    expect(view.result.current.error).toBe(true);
    await act(() => view.result.current.refresh());
    expect(view.result.current).toMatchObject({ error: false, sessions: [{ title: 'Kept' }] });
  });

  it('does not read an answer again when its body is the last one, and reads a changed or broken one', async () => {
    world.server.chats.add({ organizationId: 'org-1', title: 'Unchanged' });
    const first = await fetchSessions();
    expect(await fetchSessions()).toBe(first);
    world.server.chats.add({ organizationId: 'org-1', title: 'Added' });
    expect(titles(await fetchSessions())).toEqual(['Added', 'Unchanged']);
    world.server.refuseNext('GET', '/chats', () => json({ sessions: [] }));
    await expect(fetchSessions()).rejects.toThrow();
  });

  it('reloads once for two lists that hear one "chats-changed"', async () => {
    const first = await renderList();
    const second = await renderList();
    // The second list took the first one's fresh list from the cache.
    expect(listLoads()).toBe(1);
    world.server.chats.add({ organizationId: 'org-1', title: 'Created elsewhere' });
    act(() => dispatchWindowEvent(CHATS_CHANGED_EVENT));
    await waitFor(() => expect(titles(first.result.current.sessions)).toEqual(['Created elsewhere']));
    await waitFor(() => expect(titles(second.result.current.sessions)).toEqual(['Created elsewhere']));
    expect(listLoads()).toBe(2);
  });

  it('empties the list at once when the organization changes, then lists the new organization’s sessions', async () => {
    world.server.chats.add({ organizationId: 'org-1', title: 'Acme chat' });
    world.server.chats.add({ organizationId: 'org-2', title: 'Beta chat' });
    const view = await renderList();
    expect(titles(view.result.current.sessions)).toEqual(['Acme chat']);
    const answer = world.server.holdNext('GET', '/chats');
    signedIn.session.activeOrganizationId = 'org-2';
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    expect(view.result.current).toMatchObject({ sessions: null, isLoading: true });
    await answer.arrived;
    answer.release();
    await waitFor(() => expect(titles(view.result.current.sessions)).toEqual(['Beta chat']));
  });
});
