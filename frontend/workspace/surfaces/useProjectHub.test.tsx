// The overview reads its project's Apps again on a change of them, or of every project's, and
// leaves another project's change alone.
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { invalidateProjectApps } from '../../platform';
import { SURFACE_KINDS } from '../../testing/surfaceKinds';
import { SurfaceKindsProvider } from './SurfaceKindsProvider';
import { useProjectHub } from './useProjectHub';

const appsReads = vi.hoisted(() => vi.fn<(projectId: string) => Promise<never[]>>(() => Promise.resolve([])));

vi.mock('../../apps/catalog/appsClient', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../apps/catalog/appsClient')>()),
  fetchProjectApps: appsReads,
}));
vi.mock('../../apps/parameterTables/parameterTablesClient', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../apps/parameterTables/parameterTablesClient')>()),
  loadProjectParameterTables: () => Promise.resolve([]),
}));
vi.mock('../../automations/automationsClient', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../automations/automationsClient')>()),
  fetchProjectAutomations: () => Promise.resolve([]),
}));
vi.mock('../projects/projectsClient', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../projects/projectsClient')>()),
  fetchProject: (projectId: string) => Promise.resolve({ id: projectId, name: 'Month-end close' }),
}));

/** The overview's lists are those of the app's kinds. */
const withAppKinds = ({ children }: { children: ReactNode }) => <SurfaceKindsProvider kinds={SURFACE_KINDS}>{children}</SurfaceKindsProvider>;

describe('useProjectHub', () => {
  it.each([
    { change: 'another project', projectId: 'p2', reread: false },
    { change: 'the shown project', projectId: 'p1', reread: true },
    { change: 'every project', projectId: '', reread: true },
  ])('on a change of the Apps of $change, reads them again: $reread', async ({ projectId, reread }) => {
    appsReads.mockClear();
    const { result, unmount } = renderHook(() => useProjectHub('p1'), { wrapper: withAppKinds });
    await waitFor(() => expect(result.current.state.lists.app?.items).toEqual([]));
    expect(appsReads.mock.calls.map(([id]) => id)).toEqual(['p1']);
    // The listeners run as the event is sent, and a read starts at once.
    act(() => invalidateProjectApps(projectId));
    expect(appsReads.mock.calls.map(([id]) => id)).toEqual(reread ? ['p1', 'p1'] : ['p1']);
    unmount();
  });
});
