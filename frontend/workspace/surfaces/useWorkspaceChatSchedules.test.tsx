// The workspace chat's schedules against the fake server: read again on "scheduled-changed", never
// another chat's list while the next loads, and a failed read beside the list last shown.
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { clearResourceCache } from '../../platform/cache';
import { SCHEDULED_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { useWorkspaceChatSchedules } from './useWorkspaceChatSchedules';

const world = setUpPageWorld();

function seed() {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  clearResourceCache();
  const first = world.server.chats.add({ id: 'chat-1', organizationId: 'org-1', scheduled: [{ id: 'sched-1', title: 'Weekly close', status: 'active' }] });
  const second = world.server.chats.add({ id: 'chat-2', organizationId: 'org-1', scheduled: [{ id: 'sched-2', title: 'Bank feeds', status: 'paused' }] });
  return { first, second };
}

const titles = (schedules: readonly { title: string }[] | null) => schedules?.map((schedule) => schedule.title) ?? null;

describe('useWorkspaceChatSchedules', () => {
  it('reads the list again when a schedule changes', async () => {
    const { first } = seed();
    const { result } = renderHook(() => useWorkspaceChatSchedules('chat-1', true));
    await waitFor(() => expect(titles(result.current.schedules)).toEqual(['Weekly close']));
    first.scheduled.push({ id: 'sched-3', title: 'Month end', status: 'active' });
    act(() => dispatchWindowEvent(SCHEDULED_CHANGED_EVENT, { id: 'sched-3', deleted: false }));
    await waitFor(() => expect(titles(result.current.schedules)).toEqual(['Weekly close', 'Month end']));
  });

  it('shows no list of the previous chat while the next one loads', async () => {
    seed();
    const { result, rerender } = renderHook(({ chatId }) => useWorkspaceChatSchedules(chatId, true), { initialProps: { chatId: 'chat-1' } });
    await waitFor(() => expect(titles(result.current.schedules)).toEqual(['Weekly close']));
    const held = world.server.holdNext('GET', '/chats/chat-2/scheduled');
    rerender({ chatId: 'chat-2' });
    await held.arrived;
    expect(result.current.schedules).toBeNull();
    held.release();
    await waitFor(() => expect(titles(result.current.schedules)).toEqual(['Bank feeds']));
  });

  it('keeps the list shown beside a failed read, and a retry reads again', async () => {
    const { first } = seed();
    const { result } = renderHook(() => useWorkspaceChatSchedules('chat-1', true));
    await waitFor(() => expect(titles(result.current.schedules)).toEqual(['Weekly close']));
    const failed = world.server.holdNext('GET', '/chats/chat-1/scheduled', () => new Response(null, { status: 503 }));
    act(() => dispatchWindowEvent(SCHEDULED_CHANGED_EVENT, { id: 'sched-1', deleted: false }));
    await failed.arrived;
    failed.release();
    await waitFor(() => expect(result.current.error).toEqual({ code: 'SCHEDULE_UNAVAILABLE' }));
    expect(titles(result.current.schedules)).toEqual(['Weekly close']);
    first.scheduled.length = 0;
    act(() => result.current.retry());
    await waitFor(() => expect(result.current.schedules).toEqual([]));
    expect(result.current.error).toBeNull();
  });
});
