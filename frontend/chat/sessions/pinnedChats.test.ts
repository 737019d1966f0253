import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { CHATS_CHANGED_EVENT } from '../../platform/events';
import { toast } from '../../platform/ui';
import { apiError, json } from '../../testing/fakeWorkspaceServer';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { setChatPinned, usePinnedChats } from './pinnedChats';

const world = setUpPageWorld();

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
});

const pinnedLoads = () => world.server.requestsTo('/chats/pinned').length;

async function renderPinned() {
  const view = renderHook(() => usePinnedChats());
  await waitFor(() => expect(view.result.current.pinneds).not.toBeNull());
  return view;
}

describe('the pinned chats', () => {
  it('shows a pin once the server took it and the list reloaded, and announces the change without a second load', async () => {
    const chat = world.server.chats.add({ organizationId: 'org-1', title: 'Close March' });
    const view = await renderPinned();
    expect(view.result.current.pinneds).toEqual([]);
    let changes = 0;
    const countChange = () => (changes += 1);
    window.addEventListener(CHATS_CHANGED_EVENT, countChange);

    const accepted = world.server.holdNext('PUT', `/chats/${chat.id}/pin`);
    let pinning!: Promise<void>;
    act(() => {
      pinning = view.result.current.setPinned(chat.id, true);
    });
    await accepted.arrived;
    expect(view.result.current.pinning).toEqual(new Set([chat.id]));
    expect(view.result.current.ids).toEqual(new Set());

    const reload = world.server.holdNext('GET', '/chats/pinned');
    accepted.release();
    await reload.arrived;
    expect(view.result.current.pinneds).toEqual([]);
    reload.release();
    await act(() => pinning);
    window.removeEventListener(CHATS_CHANGED_EVENT, countChange);

    expect(view.result.current.pinneds).toMatchObject([{ id: chat.id, title: 'Close March' }]);
    expect(view.result.current.ids).toEqual(new Set([chat.id]));
    expect(view.result.current.pinning).toEqual(new Set());
    expect(changes).toBe(1);
    expect(pinnedLoads()).toBe(2);
  });

  it('takes an unpinned chat out at once', async () => {
    const chat = world.server.chats.add({ organizationId: 'org-1', pinnedAt: '2025-03-01T00:00:00Z' });
    const view = await renderPinned();
    expect(view.result.current.ids).toEqual(new Set([chat.id]));
    const reload = world.server.holdNext('GET', '/chats/pinned');
    let unpinning!: Promise<void>;
    act(() => {
      unpinning = view.result.current.setPinned(chat.id, false);
    });
    await reload.arrived;
    expect(view.result.current.pinneds).toEqual([]);
    reload.release();
    await act(() => unpinning);
    expect(chat.pinnedAt).toBeNull();
  });

  it.each([
    { pinned: true, title: 'Chat not pinned' },
    { pinned: false, title: 'Chat not unpinned' },
  ])('says "$title" when the server refuses, never throws, and keeps the list', async ({ pinned, title }) => {
    const chat = world.server.chats.add({ organizationId: 'org-1', pinnedAt: pinned ? null : '2025-03-01T00:00:00Z' });
    const view = await renderPinned();
    const before = view.result.current.pinneds;
    const errors = vi.spyOn(toast, 'error');
    world.server.refuseNext(pinned ? 'PUT' : 'DELETE', `/chats/${chat.id}/pin`, () => apiError(500, 'INTERNAL', 'Broken'));
    await act(() => setChatPinned(chat.id, pinned));
    expect(errors).toHaveBeenCalledWith(title, 'Please try again.');
    expect(view.result.current.pinneds).toBe(before);
    expect(view.result.current.pinning).toEqual(new Set());
  });

  it('says that the list could not refresh when the pin was taken but the reload failed', async () => {
    const chat = world.server.chats.add({ organizationId: 'org-1' });
    await renderPinned();
    const errors = vi.spyOn(toast, 'error');
    world.server.refuseNext('GET', '/chats/pinned', () => json({ pinned: [] }));
    await act(() => setChatPinned(chat.id, true));
    expect(chat.pinnedAt).not.toBeNull();
    expect(errors).toHaveBeenCalledWith('Pin updated, but the list could not refresh', 'Reload to see the latest sessions.');
  });

  it('shows an empty list when the first load fails, and loads again on every focus', async () => {
    world.server.refuseNext('GET', '/chats/pinned', () => apiError(500, 'INTERNAL', 'Broken'));
    const view = await renderPinned();
    expect(view.result.current.pinneds).toEqual([]);
    world.server.chats.add({ organizationId: 'org-1', title: 'Pinned elsewhere', pinnedAt: '2025-03-01T00:00:00Z' });
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await waitFor(() => expect(view.result.current.pinneds).toMatchObject([{ title: 'Pinned elsewhere' }]));
  });
});
