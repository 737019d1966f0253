// The project inventories behind the picker and the menus, over the application's kinds: cached
// starts, late answers, change events shared by several views, failures that keep what was shown,
// the lists that reload together, and the automations, which are reused while fresh.
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { AUTOMATIONS_CHANGED_EVENT, PROJECT_APPS_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { appSurfaceKinds } from '../../testing/surfaceKinds';
import { useSurfaceInventories, type SurfaceInventories } from './useSurfaceInventories';

const world = setUpPageWorld();

function seed() {
  signIn(world);
  const { projectApps, projectAgents, projectAutomations, documents } = world.server;
  projectApps.addApp('p1', { name: 'Budget' });
  projectApps.addApp('p2', { name: 'Treasury' });
  projectApps.addParameterTable('p1', { name: 'FX rates' });
  projectAgents.addAgent('p1', { name: 'Closer' });
  projectAutomations.addAutomation('p1', { name: 'Bank reconciliation' });
  projectAutomations.addAutomation('p2', { name: 'Payroll' });
  documents.add({ projectId: 'p1', path: 'Statements/jan.csv' });
}

const kinds = appSurfaceKinds();
const names = (items: readonly unknown[] | null | undefined) => (items as { name: string }[] | null | undefined)?.map((item) => item.name) ?? null;
const requestsTo = (path: string) => world.server.requestsTo(path).length;
const listOf = (inventories: SurfaceInventories, kind: string) => {
  const { status, items, message } = inventories.byKind.get(kind) ?? { status: 'missing', items: null };
  return message === undefined ? { status, items } : { status, items, message };
};
const useInventories = (projectId: string) => useSurfaceInventories(projectId, kinds);

describe('useSurfaceInventories', () => {
  it('loads the project resources\' four lists, and starts ready from the cache while it reads them again', async () => {
    seed();
    const first = renderHook(() => useInventories('p1'));
    await waitFor(() => expect(listOf(first.result.current, 'parameter-table').status).toBe('ready'));
    const [apps, agents, documents, parameterTables] = ['app', 'agent', 'document', 'parameter-table'].map((kind) => listOf(first.result.current, kind));
    expect([names(apps?.items), names(agents?.items), names(documents?.items), names(parameterTables?.items)]).toEqual([
      ['Budget'],
      ['Closer'],
      ['jan.csv'],
      ['FX rates'],
    ]);
    expect(world.server.requests.find((request) => request.path === '/projects/p1/documents')?.url).toContain('limit=100');
    first.unmount();

    const second = renderHook(() => useInventories('p1'));
    expect(listOf(second.result.current, 'app')).toEqual({ status: 'ready', items: apps?.items });
    await waitFor(() => expect(requestsTo('/projects/p1/apps')).toBe(2));
  });

  it('shows a new project as loading without items and drops the older project’s late answer', async () => {
    seed();
    const { result, rerender } = renderHook(({ projectId }) => useInventories(projectId), { initialProps: { projectId: 'p1' } });
    await waitFor(() => expect(listOf(result.current, 'app').status).toBe('ready'));
    const late = world.server.holdNext('GET', '/projects/:projectId/apps');
    act(() => result.current.retry(['app']));
    await late.arrived;
    rerender({ projectId: 'p2' });
    expect(listOf(result.current, 'app')).toEqual({ status: 'loading', items: null });
    expect(listOf(result.current, 'document')).toEqual({ status: 'loading', items: null });
    await waitFor(() => expect(names(listOf(result.current, 'app').items)).toEqual(['Treasury']));
    late.release();
    await waitFor(() => expect(requestsTo('/projects/p1/apps')).toBe(2));
    await act(() => Promise.resolve());
    expect(names(listOf(result.current, 'app').items)).toEqual(['Treasury']);
  });

  it('makes one request for two views that hear one change, and ignores another project’s change', async () => {
    seed();
    const first = renderHook(() => useInventories('p1'));
    const second = renderHook(() => useInventories('p1'));
    await waitFor(() => expect([listOf(first.result.current, 'app').status, listOf(second.result.current, 'app').status]).toEqual(['ready', 'ready']));
    const before = requestsTo('/projects/p1/apps');
    world.server.projectApps.addApp('p1', { name: 'Forecast' });
    act(() => dispatchWindowEvent(PROJECT_APPS_CHANGED_EVENT, { projectId: 'p1' }));
    await waitFor(() => expect(names(listOf(second.result.current, 'app').items)).toEqual(['Budget', 'Forecast']));
    expect(names(listOf(first.result.current, 'app').items)).toEqual(['Budget', 'Forecast']);
    expect(requestsTo('/projects/p1/apps')).toBe(before + 1);

    act(() => dispatchWindowEvent(PROJECT_APPS_CHANGED_EVENT, { projectId: 'p9' }));
    expect(requestsTo('/projects/p1/apps')).toBe(before + 1);
  });

  it('keeps the items of a failed reload, and what loaded of the parameter tables with its message', async () => {
    seed();
    const { result } = renderHook(() => useInventories('p1'));
    await waitFor(() => expect(listOf(result.current, 'app').status).toBe('ready'));
    world.server.refuseNext('GET', '/projects/:projectId/apps', () => json({}, { status: 500 }));
    world.server.refuseNext('GET', '/projects/:projectId/parameter-tables/drafts', () => json({}, { status: 500 }));
    // The Apps' retry reloads the project resources together: the tables too.
    act(() => result.current.retry(['app']));
    await waitFor(() => expect(listOf(result.current, 'app').status).toBe('error'));
    await waitFor(() => expect(listOf(result.current, 'parameter-table').status).toBe('error'));
    expect(names(listOf(result.current, 'app').items)).toEqual(['Budget']);
    expect(listOf(result.current, 'parameter-table')).toEqual({
      status: 'error',
      items: [expect.objectContaining({ name: 'FX rates' })],
      message: 'Could not load draft Parameter tables',
    });
  });
});

describe('the automations\' inventory', () => {
  it('reloads on its project’s change event and on retry, but not on focus while fresh', async () => {
    seed();
    const { result } = renderHook(() => useInventories('p1'));
    expect(listOf(result.current, 'automation')).toEqual({ status: 'loading', items: null });
    await waitFor(() => expect(names(listOf(result.current, 'automation').items)).toEqual(['Bank reconciliation']));
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    act(() => dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId: 'p2' }));
    await act(() => Promise.resolve());
    expect(requestsTo('/projects/p1/automations')).toBe(1);

    world.server.projectAutomations.addAutomation('p1', { name: 'Vendor payments' });
    act(() => dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId: 'p1' }));
    await waitFor(() => expect(names(listOf(result.current, 'automation').items)).toEqual(['Bank reconciliation', 'Vendor payments']));
    const appRequests = requestsTo('/projects/p1/apps');

    world.server.refuseNext('GET', '/projects/:projectId/automations', () => json({}, { status: 500 }));
    act(() => result.current.retry(['automation']));
    // The last list keeps showing while it is read again.
    expect(listOf(result.current, 'automation').status).toBe('ready');
    await waitFor(() => expect(listOf(result.current, 'automation').status).toBe('error'));
    expect(names(listOf(result.current, 'automation').items)).toEqual(['Bank reconciliation', 'Vendor payments']);
    expect(requestsTo('/projects/p1/apps')).toBe(appRequests);
  });

  it('never shows the failure of a read that a later retry replaced', async () => {
    seed();
    const { result } = renderHook(() => useInventories('p1'));
    await waitFor(() => expect(listOf(result.current, 'automation').status).toBe('ready'));
    const late = world.server.holdNext('GET', '/projects/:projectId/automations', () => json({}, { status: 500 }));
    act(() => result.current.retry(['automation']));
    await late.arrived;
    world.server.projectAutomations.addAutomation('p1', { name: 'Vendor payments' });
    act(() => result.current.retry(['automation']));
    await waitFor(() => expect(names(listOf(result.current, 'automation').items)).toEqual(['Bank reconciliation', 'Vendor payments']));
    late.release();
    // The released failure settles within a few turns; the list must still be ready after them.
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(listOf(result.current, 'automation').status).toBe('ready');
  });

  it('reports a new project as loading with no list until its answer, and starts ready when cached', async () => {
    seed();
    const { result, rerender } = renderHook(({ projectId }) => useInventories(projectId), { initialProps: { projectId: 'p1' } });
    await waitFor(() => expect(listOf(result.current, 'automation').status).toBe('ready'));
    const held = world.server.holdNext('GET', '/projects/:projectId/automations');
    rerender({ projectId: 'p2' });
    expect(listOf(result.current, 'automation')).toEqual({ status: 'loading', items: null });
    held.release();
    await waitFor(() => expect(names(listOf(result.current, 'automation').items)).toEqual(['Payroll']));
    expect(listOf(renderHook(() => useInventories('p1')).result.current, 'automation').status).toBe('ready');
  });
});
