// The project inventories behind the picker and the menus: cached starts, generations, change
// events shared by several views, failures that keep what was shown, and the automations' loader.
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import {
  AUTOMATIONS_CHANGED_EVENT,
  PROJECT_APPS_CHANGED_EVENT,
  dispatchWindowEvent,
} from '../../platform';
import { json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { useProjectAutomations } from './useProjectAutomations';
import { useProjectSurfaceInventory } from './useProjectSurfaceInventory';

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

const names = (items: { name: string }[] | null) => items?.map((item) => item.name) ?? null;
const requestsTo = (path: string) => world.server.requestsTo(path).length;

describe('useProjectSurfaceInventory', () => {
  it('loads the four lists, and starts ready from the cache while it reads them again', async () => {
    seed();
    const first = renderHook(() => useProjectSurfaceInventory('p1'));
    await waitFor(() => expect(first.result.current.parameterTables.status).toBe('ready'));
    const { apps, agents, documents, parameterTables } = first.result.current;
    expect([names(apps.items), names(agents.items), names(documents.items), names(parameterTables.items)]).toEqual([
      ['Budget'],
      ['Closer'],
      ['jan.csv'],
      ['FX rates'],
    ]);
    expect(world.server.requests.find((request) => request.path === '/projects/p1/documents')?.url).toContain('limit=100');
    first.unmount();

    const second = renderHook(() => useProjectSurfaceInventory('p1'));
    expect(second.result.current.apps).toEqual({ status: 'ready', items: apps.items });
    await waitFor(() => expect(requestsTo('/projects/p1/apps')).toBe(2));
  });

  it('shows a new project as loading without items and drops the older project’s late answer', async () => {
    seed();
    const { result, rerender } = renderHook(({ projectId }) => useProjectSurfaceInventory(projectId), { initialProps: { projectId: 'p1' } });
    await waitFor(() => expect(result.current.apps.status).toBe('ready'));
    const late = world.server.holdNext('GET', '/projects/:projectId/apps');
    act(() => result.current.retry());
    await late.arrived;
    rerender({ projectId: 'p2' });
    expect(result.current.apps).toEqual({ status: 'loading', items: null });
    expect(result.current.documents).toEqual({ status: 'loading', items: null });
    await waitFor(() => expect(names(result.current.apps.items)).toEqual(['Treasury']));
    late.release();
    await waitFor(() => expect(requestsTo('/projects/p1/apps')).toBe(2));
    await act(() => Promise.resolve());
    expect(names(result.current.apps.items)).toEqual(['Treasury']);
  });

  it('makes one request for two views that hear one change, and ignores another project’s change', async () => {
    seed();
    const first = renderHook(() => useProjectSurfaceInventory('p1'));
    const second = renderHook(() => useProjectSurfaceInventory('p1'));
    await waitFor(() => expect([first.result.current.apps.status, second.result.current.apps.status]).toEqual(['ready', 'ready']));
    const before = requestsTo('/projects/p1/apps');
    world.server.projectApps.addApp('p1', { name: 'Forecast' });
    act(() => dispatchWindowEvent(PROJECT_APPS_CHANGED_EVENT, { projectId: 'p1' }));
    await waitFor(() => expect(names(second.result.current.apps.items)).toEqual(['Budget', 'Forecast']));
    expect(names(first.result.current.apps.items)).toEqual(['Budget', 'Forecast']);
    expect(requestsTo('/projects/p1/apps')).toBe(before + 1);

    act(() => dispatchWindowEvent(PROJECT_APPS_CHANGED_EVENT, { projectId: 'p9' }));
    expect(requestsTo('/projects/p1/apps')).toBe(before + 1);
  });

  it('keeps the items of a failed reload, and what loaded of the parameter tables with its message', async () => {
    seed();
    const { result } = renderHook(() => useProjectSurfaceInventory('p1'));
    await waitFor(() => expect(result.current.apps.status).toBe('ready'));
    world.server.refuseNext('GET', '/projects/:projectId/apps', () => json({}, { status: 500 }));
    world.server.refuseNext('GET', '/projects/:projectId/parameter-tables/drafts', () => json({}, { status: 500 }));
    act(() => result.current.retry());
    await waitFor(() => expect(result.current.apps.status).toBe('error'));
    await waitFor(() => expect(result.current.parameterTables.status).toBe('error'));
    expect(names(result.current.apps.items)).toEqual(['Budget']);
    expect(result.current.parameterTables).toEqual({
      status: 'error',
      items: [expect.objectContaining({ name: 'FX rates' })],
      message: 'Could not load draft Parameter tables',
    });
  });
});

describe('useProjectAutomations', () => {
  it('reloads on its project’s change event and on retry, but not on focus while fresh', async () => {
    seed();
    const { result } = renderHook(() => useProjectAutomations('p1'));
    expect(result.current.inventory).toEqual({ status: 'loading', automations: null });
    await waitFor(() => expect(names(result.current.inventory.automations)).toEqual(['Bank reconciliation']));
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    act(() => dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId: 'p2' }));
    await act(() => Promise.resolve());
    expect(requestsTo('/projects/p1/automations')).toBe(1);

    world.server.projectAutomations.addAutomation('p1', { name: 'Vendor payments' });
    act(() => dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId: 'p1' }));
    await waitFor(() => expect(names(result.current.inventory.automations)).toEqual(['Bank reconciliation', 'Vendor payments']));

    world.server.refuseNext('GET', '/projects/:projectId/automations', () => json({}, { status: 500 }));
    act(() => result.current.retry());
    await waitFor(() => expect(result.current.inventory.status).toBe('error'));
    expect(names(result.current.inventory.automations)).toEqual(['Bank reconciliation', 'Vendor payments']);
  });

  it('reports a new project as loading with no list until its answer, and starts ready when cached', async () => {
    seed();
    const { result, rerender } = renderHook(({ projectId }) => useProjectAutomations(projectId), { initialProps: { projectId: 'p1' } });
    await waitFor(() => expect(result.current.inventory.status).toBe('ready'));
    const held = world.server.holdNext('GET', '/projects/:projectId/automations');
    rerender({ projectId: 'p2' });
    expect(result.current.inventory).toEqual({ status: 'loading', automations: null });
    held.release();
    await waitFor(() => expect(names(result.current.inventory.automations)).toEqual(['Payroll']));
    expect(renderHook(() => useProjectAutomations('p1')).result.current.inventory.status).toBe('ready');
  });
});
