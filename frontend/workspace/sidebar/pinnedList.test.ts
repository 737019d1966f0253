import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { AppSummary } from '../../apps/contracts';
import { appPinSource } from '../../testing/pinSources';
import type { Project } from '../projects/projectRecords';
import { PINNED_ORDER_STORAGE_KEY } from './pinnedOrder';
import { usePinnedList, type PinnedSources } from './pinnedList';

const app = (id: string): AppSummary => ({ id, name: id, createdBy: 'u', appId: id, status: 'active' });
const project = (id: string, pinned: boolean) => ({ id, name: id, pinnedAt: pinned ? '2025-01-01T00:00:00Z' : null }) as Project;
const stored = () => JSON.parse(localStorage.getItem(PINNED_ORDER_STORAGE_KEY) ?? 'null') as unknown;

/** The app's pinned Apps and automations as their hooks read them. */
function pinnedKinds(apps: readonly AppSummary[], appsKnown: boolean): PinnedSources['kinds'] {
  return [
    { source: appPinSource('app'), pinned: { items: apps, known: appsKnown, pinning: new Set() } },
    { source: appPinSource('automation'), pinned: { items: [], known: true, pinning: new Set() } },
  ];
}

const known: PinnedSources = {
  kinds: pinnedKinds([app('a1')], true),
  chats: [{ id: 'c1', title: 'Close' }],
  projects: [project('p1', true), project('p2', false)],
  projectsLoading: false,
};

afterEach(() => localStorage.clear());

describe('the combined pinned list', () => {
  it('shows Apps, sessions, automations, then pinned projects when nothing is stored, and stores that order', () => {
    const { result } = renderHook(() => usePinnedList(known));
    expect(result.current.entries.map((entry) => entry.key)).toEqual(['app:a1', 'chat:c1', 'project:p1']);
    expect(stored()).toEqual(['app:a1', 'chat:c1', 'project:p1']);
  });

  it('keeps the stored positions of the Apps while their load is slow, and drops stale keys once all is known', () => {
    localStorage.setItem(PINNED_ORDER_STORAGE_KEY, JSON.stringify(['chat:c1', 'app:a1', 'chat:gone']));
    const loadingApps: PinnedSources = { ...known, kinds: pinnedKinds([], false) };
    const { result, rerender } = renderHook((sources: PinnedSources) => usePinnedList(sources), { initialProps: loadingApps });
    expect(result.current.unknown).toBe(true);
    expect(stored()).toEqual(['chat:c1', 'app:a1', 'chat:gone']);
    rerender(known);
    expect(result.current.entries.map((entry) => entry.key)).toEqual(['project:p1', 'chat:c1', 'app:a1']);
    expect(stored()).toEqual(['project:p1', 'chat:c1', 'app:a1']);
  });

  it('puts a new pin at the very top of a custom order', () => {
    localStorage.setItem(PINNED_ORDER_STORAGE_KEY, JSON.stringify(['project:p1', 'chat:c1', 'app:a1']));
    const { result, rerender } = renderHook((sources: PinnedSources) => usePinnedList(sources), { initialProps: known });
    rerender({ ...known, chats: [{ id: 'c2', title: 'New' }, { id: 'c1', title: 'Close' }] });
    expect(result.current.entries.map((entry) => entry.key)).toEqual(['chat:c2', 'project:p1', 'chat:c1', 'app:a1']);
  });

  it('previews without storing and commits by storing', () => {
    const { result, rerender } = renderHook(() => usePinnedList(known));
    result.current.preview(['project:p1', 'app:a1', 'chat:c1']);
    rerender();
    expect(result.current.entries.map((entry) => entry.key)).toEqual(['project:p1', 'app:a1', 'chat:c1']);
    expect(stored()).toEqual(['app:a1', 'chat:c1', 'project:p1']);
    result.current.commit(['chat:c1', 'project:p1', 'app:a1']);
    rerender();
    expect(stored()).toEqual(['chat:c1', 'project:p1', 'app:a1']);
  });
});
