// The project's declared folders against the fake server: read again when the project's documents
// change (not another project's), a failed reload keeps the folders shown, and another project
// never shows the previous one's folders while its own load.
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { clearResourceCache } from '../../../platform/cache';
import { PROJECT_DOCUMENTS_CHANGED_EVENT, dispatchWindowEvent } from '../../../platform/events';
import { setUpPageWorld, signIn } from '../../../testing/pageWorld';
import { useDocumentFolders } from './useDocumentListing';

const world = setUpPageWorld();
const LOADS = { timeout: 20_000 };

function seed() {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  const organizationId = organizations[0]?.id ?? '';
  clearResourceCache();
  const first = world.server.projects.add({ organizationId, name: 'Close' });
  const second = world.server.projects.add({ organizationId, name: 'Audit' });
  world.server.documents.addFolder(first.id, 'Invoices');
  world.server.documents.addFolder(second.id, 'Evidence');
  return { first, second };
}

const paths = (view: ReturnType<typeof useDocumentFolders>) => view.folders.map((folder) => folder.path);

describe('useDocumentFolders', () => {
  it('reads the folders again when its project documents change, keeping them beside a failed reload', async () => {
    const { first } = seed();
    const { result } = renderHook(() => useDocumentFolders(first.id));
    await waitFor(() => expect(paths(result.current)).toEqual(['Invoices']), LOADS);
    world.server.documents.addFolder(first.id, 'Receipts');
    act(() => dispatchWindowEvent(PROJECT_DOCUMENTS_CHANGED_EVENT, { projectId: 'elsewhere' }));
    act(() => dispatchWindowEvent(PROJECT_DOCUMENTS_CHANGED_EVENT, { projectId: first.id }));
    await waitFor(() => expect(paths(result.current)).toEqual(['Invoices', 'Receipts']), LOADS);
    expect(world.server.requestsTo(`/projects/${first.id}/documents/folders`)).toHaveLength(2);

    const failed = world.server.holdNext('GET', `/projects/${first.id}/documents/folders`, () => new Response(null, { status: 500 }));
    act(() => result.current.reload());
    await failed.arrived;
    expect(result.current.loading).toBe(true);
    failed.release();
    await waitFor(() => expect(result.current.error).not.toBeNull(), LOADS);
    expect(result.current.loading).toBe(false);
    expect(paths(result.current)).toEqual(['Invoices', 'Receipts']);
  });

  it("shows none of the previous project's folders while the next one loads", async () => {
    const { first, second } = seed();
    const { result, rerender } = renderHook(({ projectId }) => useDocumentFolders(projectId), { initialProps: { projectId: first.id } });
    await waitFor(() => expect(paths(result.current)).toEqual(['Invoices']), LOADS);
    const held = world.server.holdNext('GET', `/projects/${second.id}/documents/folders`);
    rerender({ projectId: second.id });
    await held.arrived;
    expect(result.current).toMatchObject({ folders: [], loading: true });
    held.release();
    await waitFor(() => expect(paths(result.current)).toEqual(['Evidence']), LOADS);
  });
});
