// The "@" menu's catalogue as a view holds it: only the catalogue of the projects asked for, shown
// again at once on a new opening while it is read anew.
import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { MentionProject } from './resourceMentions';
import { useMentionCatalog } from './useMentionCatalog';

const world = setUpPageWorld();
const CLOSE: readonly MentionProject[] = [{ id: 'p1', name: 'Close' }];
const PAYROLL: readonly MentionProject[] = [{ id: 'p2', name: 'Payroll' }];

describe('useMentionCatalog', () => {
  it('never shows the catalogue of the projects asked for before', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projectApps.addApp('p1', { name: 'Cash board' });
    world.server.projectApps.addApp('p2', { name: 'Pay run' });
    const view = renderHook(({ projects }) => useMentionCatalog(projects), { initialProps: { projects: CLOSE } });
    await waitFor(() => expect(view.result.current.apps.map((app) => app.name)).toEqual(['Cash board']));
    const held = world.server.holdNext('GET', '/projects/p2/apps');
    view.rerender({ projects: PAYROLL });
    await held.arrived;
    expect(view.result.current.apps).toEqual([]);
    held.release();
    await waitFor(() => expect(view.result.current.apps.map((app) => app.name)).toEqual(['Pay run']));
  });

  it('shows the catalogue at once on a new opening, and takes what the new read finds', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projectApps.addApp('p1', { name: 'Cash board' });
    const first = renderHook(() => useMentionCatalog(CLOSE));
    await waitFor(() => expect(first.result.current.apps).toHaveLength(1));
    first.unmount();
    world.server.projectApps.addApp('p1', { name: 'Bank feed' });
    const held = world.server.holdNext('GET', '/projects/p1/apps');
    const again = renderHook(() => useMentionCatalog(CLOSE));
    expect(again.result.current.apps.map((app) => app.name)).toEqual(['Cash board']);
    await held.arrived;
    held.release();
    await waitFor(() => expect(again.result.current.apps.map((app) => app.name)).toEqual(['Cash board', 'Bank feed']));
  });
});
