// The bar under a reply reads only its turn's first reply and that reply's rating from the thread,
// so a part streamed into the live reply renders no bar of the finished replies.
import { act, render, screen, within } from '@testing-library/react';
import { Profiler } from 'react';
import { describe, expect, it, vi } from 'vitest';
import type { ChatMessage } from '../../messages/chatMessage';
import { createAgentChatRuntime } from '../../runtime/agentChatRuntime';
import { ChatRuntimeProvider } from '../../runtime/ChatRuntimeProvider';
import { createStore } from '../../runtime/store';
import { ThreadSlotsProvider } from '../../runtime/threadSlots';
import { MessageActions } from './messageActionViews';

const T0 = '2026-03-14T14:30:00.000Z';
const LIVE = '__agent-turn-live__';

const record = (id: string, role: ChatMessage['role'], extra: Partial<ChatMessage> = {}): ChatMessage => ({ id, role, content: `${id} text`, createdAt: T0, ...extra });
const streamed = (text: string): ChatMessage => ({ id: LIVE, role: 'assistant', content: '', createdAt: T0, timeline: [{ type: 'text', text }] });

describe('the bars under finished replies while a reply streams', () => {
  it('do not render for a streamed part, and still show their stored rating', () => {
    const messages = [
      record('u1', 'user'),
      record('a1', 'assistant', { userFeedback: 'up' }),
      record('a2', 'assistant'),
      record('u2', 'user'),
      record(LIVE, 'assistant', { content: '' }),
    ];
    const live = createStore<ChatMessage | null>(streamed('Three'));
    const runtime = createAgentChatRuntime({ messages, isRunning: true, isLoading: false, onNew: vi.fn(), onCancel: vi.fn(), attachmentAdapter: null, uploadsReady: true, language: 'en', liveMessage: live });
    const stop = runtime.followLiveMessage();
    const renders = new Map<string, number>();
    const count = (id: string) => renders.set(id, (renders.get(id) ?? 0) + 1);
    render(
      <ChatRuntimeProvider runtime={runtime}>
        <ThreadSlotsProvider slots={{ contextBudget: { modelId: null, chatId: 'c1' } }}>
          {runtime.thread
            .getState()
            .messages.filter((message) => message.display.role === 'assistant')
            .map((message) => (
              <div key={message.display.id} data-testid={`bar-${message.display.id}`}>
                <Profiler id={message.display.id} onRender={count}>
                  <MessageActions message={message} text={message.display.id} />
                </Profiler>
              </div>
            ))}
        </ThreadSlotsProvider>
      </ChatRuntimeProvider>,
    );
    // The second reply of the turn shows the rating given to the turn's first reply.
    const [, a2Bar] = screen.getAllByRole('button', { name: 'Helpful' });
    expect(a2Bar).toHaveAttribute('aria-pressed', 'true');
    const before = new Map(renders);

    for (const text of ['Three entries', 'Three entries of', 'Three entries of the ledger']) act(() => live.setState(streamed(text)));

    expect(runtime.thread.getState().messages.at(-1)?.display.content).toEqual([{ type: 'text', text: 'Three entries of the ledger' }]);
    expect(renders.get('a1')).toBe(before.get('a1'));
    expect(renders.get('a2')).toBe(before.get('a2'));
    stop();
  });

  it('follow the thread once for all of them, however many replies the thread holds', () => {
    // Thirty finished turns, then the live one; the seventh reply's rating changes at the end.
    const finished = Array.from({ length: 30 }, (_, turn) => [record(`u${String(turn)}`, 'user'), record(`a${String(turn)}`, 'assistant')]).flat();
    const messages = [...finished, record('u-live', 'user'), record(LIVE, 'assistant', { content: '' })];
    const live = createStore<ChatMessage | null>(streamed('Three'));
    const runtime = createAgentChatRuntime({ messages, isRunning: true, isLoading: false, onNew: vi.fn(), onCancel: vi.fn(), attachmentAdapter: null, uploadsReady: true, language: 'en', liveMessage: live });
    const stop = runtime.followLiveMessage();
    const subscribe = vi.spyOn(runtime.thread, 'subscribe');
    render(
      <ChatRuntimeProvider runtime={runtime}>
        <ThreadSlotsProvider slots={{ contextBudget: { modelId: null, chatId: 'c1' } }}>
          {runtime.thread
            .getState()
            .messages.filter((message) => message.display.role === 'assistant' && message.display.id !== LIVE)
            .map((message) => (
              <div key={message.display.id} data-testid={`bar-${message.display.id}`}>
                <MessageActions message={message} text={message.display.id} />
              </div>
            ))}
        </ThreadSlotsProvider>
      </ChatRuntimeProvider>,
    );
    expect(subscribe).toHaveBeenCalledTimes(1);

    const getState = vi.spyOn(runtime.thread, 'getState');
    act(() => live.setState(streamed('Three entries')));
    // The runtime reads its state to show the part, the bars' follower once: not once per bar.
    expect(getState.mock.calls.length).toBeLessThan(10);

    // A stored rating that arrives with the thread's list reaches the bar of its reply.
    const rated = messages.map((entry) => (entry.id === 'a7' ? { ...entry, userFeedback: 'down' as const } : entry));
    act(() => runtime.update({ messages: rated, isRunning: true, isLoading: false, onNew: vi.fn(), onCancel: vi.fn(), attachmentAdapter: null, uploadsReady: true, language: 'en', liveMessage: live }));
    const bar = screen.getByTestId('bar-a7');
    expect(within(bar).getByRole('button', { name: 'Not helpful' })).toHaveAttribute('aria-pressed', 'true');
    expect(within(screen.getByTestId('bar-a6')).getByRole('button', { name: 'Not helpful' })).toHaveAttribute('aria-pressed', 'false');
    stop();
  });
});
