import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, useLocation, useNavigationType } from 'react-router';
import { beforeEach, describe, expect, it } from 'vitest';
import { CHATS_CHANGED_EVENT, ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { useProjectThreadsContext } from './projectThreadsContext';
import { useProjectThreads } from './useProjectThreads';

const world = setUpPageWorld();

beforeEach(() => {
  localStorage.clear();
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1' });
  world.server.projects.add({ id: 'p2', name: 'Vendor payments', organizationId: 'org-1' });
});

function addThread(fields: { id?: string; title: string; projectId?: string | null }) {
  return world.server.chats.add({ organizationId: 'org-1', projectId: 'p1', ...fields });
}

/** The hook at the address, with the address and how the router last moved. */
function renderThreads(address: string, projectId: string | null = 'p1') {
  const wrapper = ({ children }: { children: ReactNode }) => <MemoryRouter initialEntries={[address]}>{children}</MemoryRouter>;
  return renderHook(
    ({ project }: { project: string | null }) => {
      const location = useLocation();
      return {
        threads: useProjectThreads(project),
        address: `${location.pathname}${location.search}`,
        state: location.state as unknown,
        navigation: useNavigationType(),
      };
    },
    { wrapper, initialProps: { project: projectId } },
  );
}

const titles = (threads: readonly { title?: string }[] | null) => threads?.map((thread) => thread.title) ?? null;
const posts = () => world.server.requestsTo('/projects/p1/chats').filter((request) => request.method === 'POST').length;

describe('useProjectThreads', () => {
  it.each([
    { address: '/chats/c7?thread=c9', active: 'c7' },
    { address: '/projects/p1?thread=c9', active: 'c9' },
    { address: '/projects/p1?thread=', active: null },
    { address: '/projects/p1', active: null },
    { address: '/chats/c7/extra?thread=c9', active: 'c9' },
  ])('takes the active thread of $address from the route, else "thread"', ({ address, active }) => {
    const view = renderThreads(address, null);
    expect(view.result.current.threads.activeThread).toBe(active);
  });

  it('lists the project’s threads and appends the active chat of this project that the list lacks', async () => {
    addThread({ title: 'Listed' });
    world.server.refuseNext('GET', '/projects/p1/chats', () =>
      Response.json([{ id: 'chat-1', title: 'Listed', projectId: 'p1' }]),
    );
    addThread({ id: 'fresh', title: 'Fresh' });
    const view = renderThreads('/projects/p1?thread=fresh&surface=map');
    await waitFor(() => expect(titles(view.result.current.threads.threads)).toEqual(['Listed', 'Fresh']));
    expect(view.result.current.address).toBe('/projects/p1?thread=fresh&surface=map');
  });

  it('drops "thread" in place of the history entry when it names a chat of another project', async () => {
    addThread({ title: 'Ours' });
    addThread({ id: 'foreign', title: 'Theirs', projectId: 'p2' });
    const view = renderThreads('/projects/p1?surface=map&thread=foreign');
    await waitFor(() => expect(view.result.current.address).toBe('/projects/p1?surface=map'));
    expect(view.result.current.navigation).toBe('REPLACE');
    expect(titles(view.result.current.threads.threads)).toEqual(['Ours']);
  });

  it('keeps the last list when a reload fails, and gives an empty list when it never had one', async () => {
    world.server.refuseNext('GET', '/projects/p1/chats', () => apiError(500, 'INTERNAL', 'Broken'));
    const view = renderThreads('/projects/p1');
    await waitFor(() => expect(view.result.current.threads.threads).toEqual([]));
    addThread({ title: 'Kept' });
    await act(() => view.result.current.threads.refrescar());
    expect(titles(view.result.current.threads.threads)).toEqual(['Kept']);
    world.server.refuseNext('GET', '/projects/p1/chats', () => apiError(500, 'INTERNAL', 'Broken'));
    await act(() => view.result.current.threads.refrescar());
    expect(titles(view.result.current.threads.threads)).toEqual(['Kept']);
  });

  it('shows nothing of the previous project once the project changes', async () => {
    addThread({ title: 'First project' });
    world.server.chats.add({ organizationId: 'org-1', projectId: 'p2', title: 'Second project' });
    const view = renderThreads('/projects/p1');
    await waitFor(() => expect(titles(view.result.current.threads.threads)).toEqual(['First project']));
    const answer = world.server.holdNext('GET', '/projects/p2/chats');
    view.rerender({ project: 'p2' });
    expect(view.result.current.threads.threads).toBeNull();
    await answer.arrived;
    answer.release();
    await waitFor(() => expect(titles(view.result.current.threads.threads)).toEqual(['Second project']));
  });

  it.each([
    { change: 'the project', make: (view: ReturnType<typeof renderThreads>) => view.rerender({ project: 'p2' }), shown: ['Second project'] },
    { change: 'the organization', make: () => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT), shown: ['First project'] },
  ])('never shows a list that answers after $change changed', async ({ make, shown }) => {
    addThread({ title: 'First project' });
    world.server.chats.add({ organizationId: 'org-1', projectId: 'p2', title: 'Second project' });
    const late = world.server.holdNext('GET', '/projects/p1/chats', () => Response.json([{ id: 'late', title: 'Late', projectId: 'p1' }]));
    const view = renderThreads('/projects/p1');
    await late.arrived;
    act(() => make(view));
    await waitFor(() => expect(titles(view.result.current.threads.threads)).toEqual(shown));
    late.release();
    await act(() => view.result.current.threads.refrescar());
    expect(titles(view.result.current.threads.threads)).toEqual(shown);
  });

  it('creates a thread once and opens it with the kept parameters, the open surfaces and the panel visibility', async () => {
    addThread({ id: 'open', title: 'Open thread' });
    localStorage.setItem('qnt.workspace.tabs.chat%3Aopen', '{"order":["map"],"active":"map"}');
    localStorage.setItem('qnt.workspace.contextualVisible.chat%3Aopen', 'true');
    const view = renderThreads('/chats/open?surface=map&node=n1&table=t1&thread=open&appView=v1');
    await waitFor(() => expect(view.result.current.threads.threads).not.toBeNull());
    let changes = 0;
    const countChange = () => (changes += 1);
    window.addEventListener(CHATS_CHANGED_EVENT, countChange);

    const held = world.server.holdNext('POST', '/projects/p1/chats');
    let created!: Promise<boolean>;
    act(() => {
      created = view.result.current.threads.createThread('model-a', { level: 'bounded', budget: 3 });
    });
    await held.arrived;
    expect(view.result.current.threads.creandoThread).toBe(true);
    await expect(view.result.current.threads.createThread()).resolves.toBe(false);
    held.release();
    await act(async () => {
      await expect(created).resolves.toBe(true);
    });
    window.removeEventListener(CHATS_CHANGED_EVENT, countChange);

    const newChat = [...world.server.chats.chats.values()].at(-1);
    expect(posts()).toBe(1);
    expect(JSON.parse(world.server.requestsTo('/projects/p1/chats').find((request) => request.method === 'POST')?.body ?? '')).toEqual({
      modelId: 'model-a',
      autonomyLevel: 'bounded',
      autonomyBudget: 3,
    });
    expect(view.result.current.address).toBe(`/chats/${newChat?.id ?? ''}?surface=map&node=n1&table=t1`);
    expect(view.result.current.navigation).toBe('PUSH');
    expect(view.result.current.state).toMatchObject({ createdChat: { id: newChat?.id, projectId: 'p1' } });
    expect(localStorage.getItem(`qnt.workspace.tabs.chat%3A${newChat?.id ?? ''}`)).toBe('{"order":["map"],"active":"map"}');
    expect(localStorage.getItem(`qnt.workspace.contextualVisible.chat%3A${newChat?.id ?? ''}`)).toBe('true');
    expect(view.result.current.threads.creandoThread).toBe(false);
    expect(changes).toBe(1);
    await waitFor(() => expect(titles(view.result.current.threads.threads)).toContain('Open thread'));
  });

  it('copies the project’s surfaces when no chat is open, and answers false when the server creates nothing', async () => {
    localStorage.setItem('qnt.workspace.tabs.project%3Ap1', '{"order":["documents"]}');
    const view = renderThreads('/projects/p1?workspace=code');
    await waitFor(() => expect(view.result.current.threads.threads).not.toBeNull());
    world.server.refuseNext('POST', '/projects/p1/chats', () => apiError(500, 'INTERNAL', 'Broken'));
    await act(async () => {
      await expect(view.result.current.threads.createThread()).resolves.toBe(false);
    });
    expect(view.result.current.address).toBe('/projects/p1?workspace=code');
    await act(async () => {
      await expect(view.result.current.threads.createThread()).resolves.toBe(true);
    });
    const newChat = [...world.server.chats.chats.values()].at(-1);
    expect(view.result.current.address).toBe(`/chats/${newChat?.id ?? ''}`);
    expect(localStorage.getItem(`qnt.workspace.tabs.chat%3A${newChat?.id ?? ''}`)).toBe('{"order":["documents"]}');
  });

  it('ensures one thread for concurrent first turns, and answers the active thread without creating one', async () => {
    const view = renderThreads('/projects/p1');
    await waitFor(() => expect(view.result.current.threads.threads).not.toBeNull());
    const created: string[] = [];
    let ids!: Promise<(string | null)[]>;
    act(() => {
      const { ensureThread } = view.result.current.threads;
      ids = Promise.all([ensureThread(undefined, undefined, { onCreated: (id) => created.push(id) }), ensureThread()]);
    });
    const [first, second] = await act(() => ids);
    expect(first).toBe(second);
    expect(created).toEqual([first]);
    expect(posts()).toBe(1);
    expect(view.result.current.address).toBe(`/chats/${first ?? ''}`);
    expect(view.result.current.navigation).toBe('REPLACE');
    await expect(view.result.current.threads.ensureThread()).resolves.toBe(first);
    expect(posts()).toBe(1);
  });

  it('keeps the address when asked to preserve the workspace', async () => {
    const view = renderThreads('/projects/p1?surface=map');
    await waitFor(() => expect(view.result.current.threads.threads).not.toBeNull());
    let id: string | null = null;
    await act(async () => {
      id = await view.result.current.threads.ensureThread(undefined, undefined, { shouldPreserveWorkspace: true });
    });
    expect(id).not.toBeNull();
    expect(view.result.current.address).toBe('/projects/p1?surface=map');
  });

  it('discards the route thread only when it is the active one', () => {
    const view = renderThreads('/projects/p1?thread=c9&surface=map');
    expect(view.result.current.threads.discardRouteThread('c1')).toBe(false);
    expect(view.result.current.address).toBe('/projects/p1?thread=c9&surface=map');
    act(() => {
      expect(view.result.current.threads.discardRouteThread('c9')).toBe(true);
    });
    expect(view.result.current.address).toBe('/projects/p1?surface=map');
    expect(view.result.current.navigation).toBe('REPLACE');
  });
});

describe('useProjectThreadsContext without a provider', () => {
  it('has no project: no threads, nothing active, nothing created', async () => {
    const { result } = renderHook(() => useProjectThreadsContext());
    expect(result.current).toMatchObject({ threads: null, activeThread: null, creandoThread: false });
    await expect(result.current.createThread()).resolves.toBe(false);
    await expect(result.current.ensureThread()).resolves.toBeNull();
    await expect(result.current.refrescar()).resolves.toBeUndefined();
    expect(result.current.discardRouteThread('c1')).toBe(false);
  });
});
