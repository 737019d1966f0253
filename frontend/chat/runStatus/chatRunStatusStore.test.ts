import { describe, expect, it, vi } from 'vitest';
import { keepUnchangedStatuses, parseChatRunStatuses, type ChatRunStatuses } from './chatRunStatuses';
import { createChatRunStatusStore } from './chatRunStatusStore';

const working = (chatId: string, runId = `run-${chatId}`) => ({ chatId, runId, status: 'running', indicator: 'working' });
const unseen = (chatId: string, runId = `run-${chatId}`) => ({ chatId, runId, status: 'completed', indicator: 'unseen_result' });
const read = (...items: object[]): ChatRunStatuses => parseChatRunStatuses({ items });

describe('keepUnchangedStatuses', () => {
  it('keeps the held map for an equal answer, and the held objects of the unchanged chats in a changed one', () => {
    const held = read(working('a'), working('b'));
    expect(keepUnchangedStatuses(held, read(working('a'), working('b')))).toBe(held);
    const next = keepUnchangedStatuses(held, read(working('a'), unseen('b'), working('c')));
    expect(next.get('a')).toBe(held.get('a'));
    expect(next.get('b')).toMatchObject({ indicator: 'unseen_result' });
    expect(next.get('c')).toMatchObject({ indicator: 'working' });
    expect([...keepUnchangedStatuses(held, read(working('a'))).keys()]).toEqual(['a']);
  });
});

describe('createChatRunStatusStore', () => {
  // Chats a, b and c are watched; each case publishes a first answer, then a second one, through
  // keepUnchangedStatuses as the statuses' resource does, and names the chats woken by the second.
  it.each([
    { name: 'one chat starts a run', first: [], second: [working('b')], woken: ['b'] },
    { name: 'one chat of several settles', first: [working('a'), working('b'), working('c')], second: [working('a'), unseen('b'), working('c')], woken: ['b'] },
    { name: 'one chat starts another run', first: [working('a'), working('b')], second: [working('a'), working('b', 'run-2')], woken: ['b'] },
    { name: 'one chat loses its status', first: [working('a'), working('c')], second: [working('a')], woken: ['c'] },
    { name: 'an equal answer', first: [working('a'), unseen('c')], second: [working('a'), unseen('c')], woken: [] },
    { name: 'an unwatched chat changes', first: [working('a')], second: [working('a'), working('z')], woken: [] },
    { name: 'the statuses are emptied', first: [working('a'), unseen('c')], second: [], woken: ['a', 'c'] },
  ])('when $name, wakes only the changed chats', ({ first, second, woken }) => {
    const store = createChatRunStatusStore();
    const calls = { a: vi.fn(), b: vi.fn(), c: vi.fn() };
    for (const [chatId, listener] of Object.entries(calls)) store.subscribe(chatId, listener);
    const held = read(...first);
    store.publish(held);
    for (const listener of Object.values(calls)) listener.mockClear();

    store.publish(keepUnchangedStatuses(held, read(...second)));
    expect(Object.entries(calls).flatMap(([chatId, listener]) => (listener.mock.calls.length > 0 ? [chatId] : []))).toEqual(woken);
    for (const chatId of woken) expect(calls[chatId as keyof typeof calls]).toHaveBeenCalledTimes(1);
    expect(store.get('b')?.indicator).toBe(second.find((item) => item.chatId === 'b')?.indicator);
  });

  it('wakes every subscriber of a chat, and none after it unsubscribes', () => {
    const store = createChatRunStatusStore();
    const first = vi.fn();
    const second = vi.fn();
    const stopFirst = store.subscribe('a', first);
    store.subscribe('a', second);
    store.publish(read(working('a')));
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([1, 1]);
    stopFirst();
    store.publish(read(unseen('a')));
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([1, 2]);
  });
});
