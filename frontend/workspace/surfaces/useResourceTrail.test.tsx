// The resource trail as the browser moves: a fresh link starts a new trail, tabs opened inside keep
// it through back and forward, closing goes to a neighbour or out of the workspace, a removed table
// closes its tab.
import { act, render } from '@testing-library/react';
import { RouterProvider, createMemoryRouter, useLocation } from 'react-router';
import { useLayoutEffect, useRef } from 'react';
import { describe, expect, it } from 'vitest';
import { dispatchWindowEvent, PARAMETER_TABLES_CHANGED_EVENT } from '../../platform';
import { resourceTrailKey } from './resourceTrail';
import { SurfaceKindProviders, useSurfaceKindHost } from './surfaceKindHost';
import { useResourceTrail, type ResourceTrail } from './useResourceTrail';
import { resourceFromLocation } from './workspaceLocation';
import { appSurfaceKinds } from '../../testing/surfaceKinds';

const KINDS = appSurfaceKinds();

const AUTO = '0b6f2c52-5d0a-4c47-9d0e-6f1f6c1e2a11';
const AUTOMATION = `/projects/p1/automations/${AUTO}?surface=automation:${AUTO}`;
const T1 = '7d3c1a9e-2b4f-4e6a-8c1d-3f5e7a9b1c2d';
const TABLE = `/projects/p1?surface=parameter-table:${T1}`;

function renderTrail(address: string) {
  const seen: { current: ResourceTrail | null } = { current: null };
  function Probe() {
    const location = useLocation();
    const resource = resourceFromLocation(location, KINDS);
    if (resource === null) return <p>page</p>;
    return <Trail resource={resource} />;
  }
  // The kinds' providers sit around the trail and act on it through the host, as in the resource workspace.
  function Trail({ resource }: { resource: NonNullable<ReturnType<typeof resourceFromLocation>> }) {
    const trail = useResourceTrail(resource, KINDS);
    seen.current = trail;
    const kindHost = useSurfaceKindHost();
    const latest = useRef(trail);
    useLayoutEffect(() => {
      latest.current = trail;
    });
    useLayoutEffect(
      () =>
        kindHost.attach({
          open: () => undefined,
          close: (surface) => latest.current.close(surface),
          nameOf: () => undefined,
          openWhenListed: () => undefined,
          listed: () => null,
        }),
      [kindHost],
    );
    return <SurfaceKindProviders kinds={KINDS} projectId={resource.projectId ?? ''} host={kindHost.host}>{null}</SurfaceKindProviders>;
  }
  const router = createMemoryRouter([{ path: '*', element: <Probe /> }], { initialEntries: [address] });
  render(<RouterProvider router={router} />);
  const trail = () => {
    if (!seen.current) throw new Error('not rendered');
    return seen.current;
  };
  const keys = () => trail().tabs.map((entry) => resourceTrailKey(entry, KINDS));
  const where = () => `${router.state.location.pathname}${router.state.location.search}`;
  return { router, trail, keys, where };
}

describe('useResourceTrail', () => {
  it('keeps a table opened from inside an automation through back and forward, and a fresh link starts anew', async () => {
    const { router, trail, keys, where } = renderTrail(AUTOMATION);
    expect(trail().tabs).toEqual([expect.objectContaining({ href: AUTOMATION, label: 'Automation' })]);

    act(() => trail().open(TABLE, 'Rates'));
    expect(where()).toBe(`/projects/p1?surface=parameter-table%3A${T1}&resourcePanel=automation%3A${AUTO}`);
    expect(keys()).toEqual([`automation:${AUTO}`, `parameter-table:${T1}`]);
    expect(trail().activeKey).toBe(`parameter-table:${T1}`);
    expect(trail().tabs[1]?.label).toBe('Rates');

    await act(() => router.navigate(-1));
    expect(trail().activeKey).toBe(`automation:${AUTO}`);
    expect(keys()).toEqual([`automation:${AUTO}`, `parameter-table:${T1}`]);
    await act(() => router.navigate(1));
    expect(trail().activeKey).toBe(`parameter-table:${T1}`);
    expect(trail().tabs[1]?.label).toBe('Rates');

    await act(() => router.navigate('/projects/p1?surface=documents'));
    expect(keys()).toEqual(['documents']);
  });

  it('selects through the entry’s location, renames only with a label, and reorders by the keys given', () => {
    const { trail, keys, where } = renderTrail(AUTOMATION);
    act(() => trail().open(TABLE));
    act(() => trail().select(`automation:${AUTO}`));
    expect(where()).toBe(`/projects/p1/automations/${AUTO}?surface=automation%3A${AUTO}&resourcePanel=automation%3A${AUTO}`);
    act(() => trail().rename(`parameter-table:${T1}`, '   '));
    expect(trail().tabs[1]?.label).toBe('Parameter table');
    act(() => trail().rename(`parameter-table:${T1}`, 'Rates'));
    expect(trail().tabs[1]?.label).toBe('Rates');
    act(() => trail().reorder([`parameter-table:${T1}`, `automation:${AUTO}`]));
    expect(keys()).toEqual([`parameter-table:${T1}`, `automation:${AUTO}`]);
    act(() => trail().reorder([`automation:${AUTO}`]));
    expect(keys()).toEqual([`automation:${AUTO}`]);
  });

  it('closing the active tab replaces the location with its neighbour, the last one leaves the workspace', () => {
    const { router, trail, keys, where } = renderTrail(AUTOMATION);
    act(() => trail().open(TABLE));
    act(() => trail().open('/projects/p1?surface=documents'));
    act(() => trail().select(`parameter-table:${T1}`));
    act(() => trail().close(`parameter-table:${T1}`));
    expect(router.state.historyAction).toBe('REPLACE');
    expect(keys()).toEqual([`automation:${AUTO}`, 'documents']);
    expect(trail().activeKey).toBe('documents');

    act(() => trail().close(`automation:${AUTO}`));
    expect(keys()).toEqual(['documents']);
    expect(trail().activeKey).toBe('documents');

    act(() => trail().close('documents'));
    expect(where()).toBe('/projects/p1');
  });

  it.each([
    ['an App without a project', '/apps/app-1', '/apps'],
    ['an App of a project', '/projects/p%201?surface=app:aa:app-1', '/projects/p%201'],
  ])('closing the only tab of %s goes to its list', (_case, address, expected) => {
    const { trail, where } = renderTrail(address);
    act(() => trail().close(trail().activeKey));
    expect(where()).toBe(expected);
  });

  it('closes the tab of a table removed from its project only', () => {
    const { trail, keys } = renderTrail(AUTOMATION);
    act(() => trail().open(TABLE));
    act(() => trail().select(`automation:${AUTO}`));
    act(() => dispatchWindowEvent(PARAMETER_TABLES_CHANGED_EVENT, { projectId: 'p2', removedId: T1 }));
    act(() => dispatchWindowEvent(PARAMETER_TABLES_CHANGED_EVENT, { projectId: 'p1' }));
    expect(keys()).toEqual([`automation:${AUTO}`, `parameter-table:${T1}`]);
    act(() => dispatchWindowEvent(PARAMETER_TABLES_CHANGED_EVENT, { projectId: 'p1', removedId: T1 }));
    expect(keys()).toEqual([`automation:${AUTO}`]);
  });
});
