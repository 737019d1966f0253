// The project of an App opened without one: from its available bindings, the user's choice only
// while still bound, the fetch of an App left behind aborted, a failure that can be retried, and the
// bindings read anew when the organization changes.
import { act, render, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { apiError } from '../../testing/fakeWorkspaceServer/fakeServerKit';
import { dispatchWindowEvent, ORGANIZATION_CHANGED_EVENT } from '../../platform/events';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { useAppProjectResolution, type AppProjectResolution } from './useAppProjectResolution';
import type { WorkspaceResource } from '../surfaces/workspaceLocation';

const world = setUpPageWorld();

const appResource = (id: string, projectId: string | null = null): WorkspaceResource => ({ kind: 'app', id: `aa:${id}`, projectId });

function renderResolution(resource: WorkspaceResource) {
  const seen: { current: AppProjectResolution | null } = { current: null };
  function Probe({ of }: { of: WorkspaceResource }) {
    seen.current = useAppProjectResolution(of);
    return null;
  }
  const view = render(<Probe of={resource} />);
  const hook = () => {
    if (!seen.current) throw new Error('not rendered');
    return seen.current;
  };
  return { hook, show: (next: WorkspaceResource) => view.rerender(<Probe of={next} />) };
}

const available = (projectId: string) => ({ projectId, name: `Project ${projectId}`, status: 'available' });

describe('useAppProjectResolution', () => {
  it.each([
    ['no available binding', [{ ...available('p1'), status: 'archived' }], null],
    ['one available binding', [available('p1'), { ...available('p2'), status: 'revoked' }], 'p1'],
    ['two available bindings', [available('p1'), available('p2')], null],
  ])('with %s', async (_case, bindings, projectId) => {
    signIn(world);
    world.server.projectApps.addApp('p1', { id: 'budget', bindings });
    const { hook } = renderResolution(appResource('budget'));
    expect(hook().isLoading).toBe(true);
    await waitFor(() => expect(hook().isLoading).toBe(false));
    expect(hook().projectId).toBe(projectId);
    expect(hook().bindings.every((binding) => binding.status === 'available')).toBe(true);
  });

  it('keeps a choice only while it is bound, and passes an App’s own project through without asking', async () => {
    signIn(world);
    world.server.projectApps.addApp('p1', { id: 'two', bindings: [available('p1'), available('p2')] });
    world.server.projectApps.addApp('p1', { id: 'one', bindings: [available('p3')] });
    const { hook, show } = renderResolution(appResource('two'));
    await waitFor(() => expect(hook().bindings).toHaveLength(2));
    act(() => hook().select('p2'));
    expect(hook().projectId).toBe('p2');
    show(appResource('one'));
    await waitFor(() => expect(hook().bindings).toHaveLength(1));
    expect(hook().projectId).toBe('p3');

    const requests = world.server.requests.length;
    show(appResource('one', 'p9'));
    expect(hook()).toMatchObject({ projectId: 'p9', isLoading: false, hasError: false });
    expect(world.server.requests.length).toBe(requests);
  });

  it('aborts the fetch of the App left behind', async () => {
    signIn(world);
    world.server.projectApps.addApp('p1', { id: 'first', bindings: [available('p1')] });
    world.server.projectApps.addApp('p2', { id: 'second', bindings: [available('p2')] });
    const held = world.server.holdNext('GET', '/apps/first');
    const { hook, show } = renderResolution(appResource('first'));
    await held.arrived;
    show(appResource('second'));
    await waitFor(() => expect(hook().projectId).toBe('p2'));
    held.release();
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(hook().projectId).toBe('p2');
  });

  it('reports a failure and loads again on retry', async () => {
    signIn(world);
    world.server.projectApps.addApp('p1', { id: 'budget', bindings: [available('p1')] });
    world.server.refuseNext('GET', '/apps/budget', () => apiError(500, 'BROKEN', 'Broken'));
    const { hook } = renderResolution(appResource('budget'));
    await waitFor(() => expect(hook().hasError).toBe(true));
    expect(hook().projectId).toBeNull();
    act(() => hook().retry());
    expect(hook()).toMatchObject({ isLoading: true, hasError: false });
    await waitFor(() => expect(hook().projectId).toBe('p1'));
  });

  it('shows none of the old bindings once the organization changes, and reads them anew', async () => {
    signIn(world);
    const app = world.server.projectApps.addApp('p1', { id: 'budget', bindings: [available('p1')] });
    const { hook } = renderResolution(appResource('budget'));
    await waitFor(() => expect(hook().projectId).toBe('p1'));
    app.bindings = [available('p7')];
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    expect(hook()).toMatchObject({ projectId: null, bindings: [], isLoading: true });
    await waitFor(() => expect(hook().projectId).toBe('p7'));
  });
});
