import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { SessionsList } from '../../chat';
import type { Chat } from '../../chat/contracts';
import { useQuietSessionsList } from './useSidebarCollections';

const refresh = () => Promise.resolve();
const sessions = [{ id: 'c1', title: 'Close review', projectId: 'p1' }] as unknown as readonly Chat[];
const list = (fields: Partial<SessionsList>): SessionsList => ({ sessions, error: false, isLoading: false, refresh, ...fields });

describe('useQuietSessionsList', () => {
  it('keeps the same list object while a reload runs behind a shown list, and when it lands on the same records', () => {
    const view = renderHook((shown: SessionsList) => useQuietSessionsList(shown), { initialProps: list({}) });
    const first = view.result.current;
    view.rerender(list({ isLoading: true }));
    expect(view.result.current).toBe(first);
    view.rerender(list({}));
    expect(view.result.current).toBe(first);
  });

  it.each([
    { name: 'a first load', shown: list({ sessions: null, isLoading: true }), busy: true },
    { name: 'a Retry after a failure', shown: list({ error: true, isLoading: true }), busy: true },
    { name: 'a reload behind a shown list', shown: list({ isLoading: true }), busy: false },
  ])('counts $name as loading: $busy', ({ shown, busy }) => {
    const { result } = renderHook(() => useQuietSessionsList(shown));
    expect(result.current.isLoading).toBe(busy);
    expect(result.current.sessions).toBe(shown.sessions);
  });

  it('hands on a changed list and a failure', () => {
    const view = renderHook((shown: SessionsList) => useQuietSessionsList(shown), { initialProps: list({}) });
    const changed = [...sessions];
    view.rerender(list({ sessions: changed }));
    expect(view.result.current.sessions).toBe(changed);
    view.rerender(list({ sessions: changed, error: true }));
    expect(view.result.current.error).toBe(true);
  });
});
