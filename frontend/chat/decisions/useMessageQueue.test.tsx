import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { dispatchWindowEvent, MESSAGE_QUEUE_CHANGED_EVENT, ORGANIZATION_CHANGED_EVENT } from '../../platform/events';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { MESSAGE_QUEUE_CHANNEL } from '../controller/messageQueueEvents';
import { STEER_NOT_APPLIED_TEXT, useMessageQueue } from './useMessageQueue';

const world = setUpPageWorld();
const QUEUE_PATH = '/chats/chat-1/agent-message-queue';

const reads = () => world.server.requestsTo(QUEUE_PATH).filter((request) => request.method === 'GET').length;
const queues = () => world.server.messageQueues;

function setVisibility(state: 'visible' | 'hidden') {
  Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

async function renderQueue(chatId: string | null = 'chat-1') {
  const view = renderHook(({ id }) => useMessageQueue(id), { initialProps: { id: chatId } });
  if (chatId) await waitFor(() => expect(view.result.current.snapshot).not.toBeNull());
  return view;
}

beforeEach(() => {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  queues().enqueue('chat-1', JSON.stringify({ content: 'First' }));
});

afterEach(() => {
  setVisibility('visible');
});

describe('reading the queue', () => {
  it('reads at once, and keeps the shown object while the revision stays the same', async () => {
    const view = await renderQueue();
    const shown = view.result.current.snapshot;
    expect(shown?.items.map((item) => item.content)).toEqual(['First']);
    const before = reads();
    await act(() => view.result.current.refresh());
    expect(reads()).toBe(before + 1);
    expect(view.result.current.snapshot).toBe(shown);
  });

  it('keeps the last good queue after an invalid answer and shows the error until a good read', async () => {
    const view = await renderQueue();
    const shown = view.result.current.snapshot;
    const duplicate = { id: 'x', content: '', status: 'queued', sequence: 3, version: 1, createdAt: '2026-01-01T00:00:00Z', failureCode: null, failureMessage: null, canRetry: false };
    world.server.refuseNext('GET', QUEUE_PATH, () => Response.json({ revision: '99', items: [duplicate, { ...duplicate, id: 'y' }] }));
    await act(() => view.result.current.refresh());
    expect(view.result.current.error).toBe('The message queue response is invalid');
    expect(view.result.current.snapshot).toBe(shown);
    await act(() => view.result.current.refresh());
    expect(view.result.current.error).toBeNull();
  });

  it('says when a steering message came back to the queue', async () => {
    const view = await renderQueue();
    const [item] = queues().queueOf('chat-1').items;
    act(() => queues().update('chat-1', item?.id ?? '', { status: 'steering' }));
    await act(() => view.result.current.refresh());
    expect(view.result.current.notice).toBeNull();
    act(() => queues().update('chat-1', item?.id ?? '', { status: 'queued' }));
    await act(() => view.result.current.refresh());
    expect(view.result.current.notice).toBe(STEER_NOT_APPLIED_TEXT);
  });

  it('drops the answer of a read that a newer one replaced', async () => {
    const view = await renderQueue();
    const hold = world.server.holdNext('GET', QUEUE_PATH, () => Response.json({ revision: 'old', items: [] }));
    const stale = view.result.current.refresh();
    await hold.arrived;
    queues().enqueue('chat-1', JSON.stringify({ content: 'Second' }));
    await act(() => view.result.current.refresh());
    hold.release();
    await act(() => stale);
    expect(view.result.current.snapshot?.items.map((item) => item.content)).toEqual(['First', 'Second']);
  });
});

describe('what reads the queue again', () => {
  it.each([
    ['focus', () => window.dispatchEvent(new Event('focus'))],
    ['online', () => window.dispatchEvent(new Event('online'))],
    ['this chat’s change event', () => dispatchWindowEvent(MESSAGE_QUEUE_CHANGED_EVENT, { chatId: 'chat-1' })],
    [
      'a broadcast from another tab',
      () => {
        const other = new BroadcastChannel(MESSAGE_QUEUE_CHANNEL);
        other.postMessage({ chatId: 'chat-1' });
        other.close();
      },
    ],
  ])('%s', async (_case, signal) => {
    await renderQueue();
    const before = reads();
    act(signal);
    await waitFor(() => expect(reads()).toBe(before + 1));
  });

  it('ignores another chat’s change event, and reads nothing while the page is hidden', async () => {
    await renderQueue();
    const before = reads();
    act(() => dispatchWindowEvent(MESSAGE_QUEUE_CHANGED_EVENT, { chatId: 'chat-2' }));
    act(() => setVisibility('hidden'));
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(reads()).toBe(before);
    act(() => setVisibility('visible'));
    await waitFor(() => expect(reads()).toBe(before + 1));
  });

  it('aborts the read in flight when the page is hidden', async () => {
    const view = await renderQueue();
    const hold = world.server.holdNext('GET', QUEUE_PATH);
    const pending = view.result.current.refresh();
    await hold.arrived;
    act(() => setVisibility('hidden'));
    hold.release();
    await act(() => pending);
    expect(view.result.current.error).toBeNull();
  });

  it('forgets everything of the organization it leaves, reads afresh, and never shows a late answer of the old one', async () => {
    const view = await renderQueue();
    const hold = world.server.holdNext('GET', QUEUE_PATH, () => Response.json({ revision: 'old', items: [] }));
    const late = view.result.current.refresh();
    await hold.arrived;
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    expect(view.result.current.snapshot).toBeNull();
    await waitFor(() => expect(view.result.current.snapshot).not.toBeNull());
    hold.release();
    await act(() => late);
    expect(view.result.current.snapshot?.items.map((item) => item.content)).toEqual(['First']);
  });
});

describe('actions', () => {
  it('deletes with the quoted version, signals the change and reads again', async () => {
    const view = await renderQueue();
    const item = view.result.current.snapshot?.items[0];
    if (!item) throw new Error('no item');
    const signals: unknown[] = [];
    const stop = (event: Event) => signals.push((event as CustomEvent).detail);
    window.addEventListener(MESSAGE_QUEUE_CHANGED_EVENT, stop);
    await act(() => view.result.current.deleteItem(item));
    window.removeEventListener(MESSAGE_QUEUE_CHANGED_EVENT, stop);
    expect(queues().ifMatchHeaders).toEqual(['"1"']);
    expect(signals).toEqual([{ chatId: 'chat-1' }]);
    expect(view.result.current.snapshot?.items).toEqual([]);
  });

  it('fails without a chat', async () => {
    const view = await renderQueue(null);
    const item = { id: 'a', content: '', status: 'queued' as const, sequence: 1, version: 1, createdAt: '', failureCode: null, failureMessage: null, canRetry: false };
    await expect(view.result.current.retryItem(item)).rejects.toThrow('The message queue is unavailable');
  });
});

describe('changing the chat', () => {
  it('shows nothing of the previous chat, nor of an earlier visit to this one', async () => {
    const view = await renderQueue();
    world.server.refuseNext('GET', '/chats/chat-2/agent-message-queue', () => new Response(null, { status: 500 }));
    view.rerender({ id: 'chat-2' });
    expect(view.result.current.snapshot).toBeNull();
    await waitFor(() => expect(view.result.current.error).toBe('message queue request failed: 500'));
    view.rerender({ id: 'chat-1' });
    expect(view.result.current.error).toBeNull();
    await waitFor(() => expect(view.result.current.snapshot?.items).toHaveLength(1));
  });
});
