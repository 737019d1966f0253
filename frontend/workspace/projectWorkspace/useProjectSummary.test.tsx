import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { clearResourceCache, peekCachedResource } from '../../platform/cache';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { projectSummaryKey, useProjectSummary } from './useProjectSummary';

const world = setUpPageWorld();

function twoProjects() {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  const organizationId = organizations[0]?.id ?? '';
  clearResourceCache();
  return [world.server.projects.add({ organizationId, name: 'First' }), world.server.projects.add({ organizationId, name: 'Second' })] as const;
}

describe('useProjectSummary', () => {
  it('starts from the project a chat was created in, then shows the loaded summary', async () => {
    const [first] = twoProjects();
    const { result } = renderHook(() => useProjectSummary(first.id, { id: first.id, name: 'Named by the new chat' }));
    expect(result.current.summary?.name).toBe('Named by the new chat');
    await waitFor(() => expect(result.current.summary?.name).toBe('First'));
  });

  it('drops the answer of a project it no longer shows', async () => {
    const [first, second] = twoProjects();
    const late = world.server.holdNext('GET', `/projects/${first.id}`);
    const { result, rerender } = renderHook(({ projectId }) => useProjectSummary(projectId), { initialProps: { projectId: first.id } });
    await late.arrived;
    rerender({ projectId: second.id });
    await waitFor(() => expect(result.current.summary?.name).toBe('Second'));
    // No view waits for the first project any more: its load was given up, and its answer is not shown.
    await act(async () => {
      late.release();
      await Promise.resolve();
    });
    expect(peekCachedResource(projectSummaryKey(first.id))).toBeUndefined();
    expect(result.current.summary?.name).toBe('Second');
  });

  it('keeps a known summary beside a later failure', async () => {
    const [first] = twoProjects();
    const { result, rerender } = renderHook(({ projectId }) => useProjectSummary(projectId), { initialProps: { projectId: first.id } });
    await waitFor(() => expect(result.current.summary?.name).toBe('First'));
    world.server.projects.projects.delete(first.id);
    rerender({ projectId: 'elsewhere' });
    rerender({ projectId: first.id });
    await waitFor(() => expect(result.current.error).toEqual(expect.objectContaining({ code: 'PROJECT_NOT_FOUND' })));
    expect(result.current.summary?.name).toBe('First');
  });
});
