import { afterEach, describe, expect, it, vi } from 'vitest';
import { RESULT_REFRESH_TIMEOUT_MS } from '../controller/resultRefreshRecovery';
import type { ChatMessage } from '../messages/chatMessage';
import { TRANSCRIPT_NOT_FOUND, TranscriptLoadError } from './chatTranscript';
import { conversationMode } from './conversationMode';
import { createConversationTranscript, shownTranscriptOf, type ConversationTranscriptOptions } from './conversationTranscript';

afterEach(() => {
  vi.useRealTimers();
});

type Answer = ChatMessage[] | typeof TRANSCRIPT_NOT_FOUND;

function messages(chatId: string, text = `hello from ${chatId}`): ChatMessage[] {
  return [{ id: `${chatId}-m1`, role: 'user', content: text, createdAt: '2026-03-01T10:00:00.000Z' }];
}

/** Loads and context reads whose answers the test settles by hand, in the order they were asked. */
function heldServer() {
  const loads: { url: string; signal: AbortSignal; resolve: (answer: Answer) => void; reject: (error: unknown) => void }[] = [];
  const reads: { chatId: string; signal: AbortSignal; resolve: () => void; reject: (error: unknown) => void }[] = [];
  const fetchTranscript = (url: string, { signal }: { signal: AbortSignal }) =>
    new Promise<Answer>((resolve, reject) => {
      loads.push({ url, signal, resolve, reject });
    });
  const refreshContext = (chatId: string, signal: AbortSignal) =>
    new Promise<void>((resolve, reject) => {
      reads.push({ chatId, signal, resolve, reject });
    });
  /** Settles the oldest unsettled load of the chat. */
  const answer = async (chatId: string, value: Answer | Error) => {
    const index = loads.findIndex((load) => load.url.endsWith(`/chats/${chatId}/messages`));
    const [load] = loads.splice(index, 1);
    if (!load) throw new Error(`no load of ${chatId} is waiting`);
    if (value instanceof Error) load.reject(value);
    else load.resolve(value);
    await settle();
  };
  return { loads, reads, fetchTranscript, refreshContext, answer };
}

/** Lets the answers already given reach the store. */
async function settle() {
  for (let turn = 0; turn < 10; turn += 1) await Promise.resolve();
}

function transcriptOf({ standalone = false, ...options }: Partial<ConversationTranscriptOptions> & { standalone?: boolean } = {}) {
  const server = heldServer();
  const waits: number[] = [];
  const part = createConversationTranscript({
    mode: conversationMode(standalone ? 'standalone' : 'project'),
    refreshContext: server.refreshContext,
    fetchTranscript: server.fetchTranscript,
    wait: (milliseconds) => {
      waits.push(milliseconds);
      return Promise.resolve();
    },
    ...options,
  });
  part.setView({ projectId: 'p1' });
  /** The view opens the chat as the hook does: the chat first, then its loads. */
  const open = (chatId: string | null) => {
    part.setActiveChat(chatId);
    part.openChat(chatId);
  };
  return { part, server, waits, open };
}

describe('the conversation transcript: loading a chat', () => {
  it.each([
    { name: 'the project view', standalone: false, url: '/projects/p1/chats/c1/messages' },
    { name: 'the standalone view', standalone: true, url: '/chats/c1/messages' },
  ])('$name reads the context, then loads the messages at its address', async ({ standalone, url }) => {
    const { part, server, open } = transcriptOf({ standalone });
    open('c1');

    expect(server.reads.map((read) => read.chatId)).toEqual(['c1']);
    expect(server.loads.map((load) => load.url.slice(load.url.indexOf(url)))).toEqual([url]);
    expect(shownTranscriptOf(part.getState(), 'c1').transcript).toBe('loading');

    await server.answer('c1', messages('c1'));
    expect(part.getState()).toMatchObject({ chatId: 'c1', transcript: messages('c1') });
  });

  it('opening the chat already shown loads nothing again; no chat loads nothing and shows an empty list', async () => {
    const { part, server, open } = transcriptOf();
    open('c1');
    await server.answer('c1', messages('c1'));
    part.closeChat();
    open('c1');
    expect(server.loads).toHaveLength(0);
    expect(part.getState().transcript).toEqual(messages('c1'));

    open(null);
    expect(server.loads).toHaveLength(0);
    expect(server.reads).toHaveLength(2);
    expect(part.getState()).toMatchObject({ chatId: null, transcript: [] });
  });

  it('an older load of the same chat that answers last does not replace the newer one', async () => {
    const { part, server, open } = transcriptOf();
    open('c1');
    void part.load('c1');
    server.loads[1]?.resolve(messages('c1', 'newer'));
    await settle();
    await server.answer('c1', messages('c1', 'older'));
    expect(part.getState().transcript).toEqual(messages('c1', 'newer'));
  });
});

describe('the conversation transcript: failures and Retry', () => {
  it.each([
    {
      name: 'the project view tries a failed load again after the wait and shows the messages',
      standalone: false,
      failure: new TranscriptLoadError('messages request failed: 503', 503),
      shownAfterFailure: 'error',
      waits: [1_000],
      loadsAfterFailure: 1,
    },
    {
      name: 'the project view stops at a refusal another attempt cannot change',
      standalone: false,
      failure: new TranscriptLoadError('messages request failed: 403', 403),
      shownAfterFailure: 'error',
      waits: [],
      loadsAfterFailure: 0,
    },
    {
      name: 'the standalone view loads once and shows the failure',
      standalone: true,
      failure: new TranscriptLoadError('messages request failed: 503', 503),
      shownAfterFailure: 'error',
      waits: [],
      loadsAfterFailure: 0,
    },
  ])('$name', async ({ standalone, failure, shownAfterFailure, waits, loadsAfterFailure }) => {
    const world = transcriptOf({ standalone });
    world.open('c1');
    await world.server.answer('c1', failure);

    expect(world.part.getState().transcript).toBe(shownAfterFailure);
    expect(world.waits).toEqual(waits);
    expect(world.server.loads).toHaveLength(loadsAfterFailure);
    if (loadsAfterFailure > 0) {
      await world.server.answer('c1', messages('c1'));
      expect(world.part.getState().transcript).toEqual(messages('c1'));
    }
  });

  it.each([
    { name: 'the standalone view shows it loading meanwhile', standalone: true, shownDuringRetry: 'loading' },
    { name: 'the project view keeps the failure shown meanwhile', standalone: false, shownDuringRetry: 'error' },
  ])('Retry loads the open chat again: $name', async ({ standalone, shownDuringRetry }) => {
    const { part, server, open } = transcriptOf({ standalone });
    open('c1');
    await server.answer('c1', new TranscriptLoadError('messages request failed: 400', 400));
    expect(part.getState().transcript).toBe('error');

    part.retry();
    expect(part.getState().transcript).toBe(shownDuringRetry);
    await server.answer('c1', messages('c1'));
    expect(part.getState().transcript).toEqual(messages('c1'));
  });

  it.each([
    { name: 'the standalone view shows the failure', standalone: true, shown: 'error', discarded: [] },
    { name: 'the project view drops the thread from the address', standalone: false, shown: 'loading', discarded: ['c1'] },
  ])('a missing chat: $name', async ({ standalone, shown, discarded }) => {
    const { part, server, open } = transcriptOf({ standalone });
    const dropped: string[] = [];
    part.setView({ projectId: 'p1', discardRouteThread: (chatId) => dropped.push(chatId) > 0 });
    open('c1');
    await server.answer('c1', TRANSCRIPT_NOT_FOUND);
    expect(part.getState().transcript).toBe(shown);
    expect(dropped).toEqual(discarded);
  });
});

describe('the conversation transcript: leaving a chat', () => {
  it('A → B → A while B loads: B is aborted, its late answer lands nowhere, and A is loaded again, not left loading', async () => {
    const { part, server, open } = transcriptOf();
    open('A');
    await server.answer('A', messages('A'));

    // The render that changes the chat already shows nothing of A.
    expect(shownTranscriptOf(part.getState(), 'B').transcript).toBe('loading');
    open('B');
    const loadOfB = server.loads[0];
    open('A');
    expect(loadOfB?.signal.aborted).toBe(true);

    await server.answer('A', messages('A', 'A again'));
    await server.answer('B', messages('B'));
    expect(part.getState()).toMatchObject({ chatId: 'A', transcript: messages('A', 'A again') });
  });

  it('coming back to a chat whose load was cut short loads it again', async () => {
    const { part, server, open } = transcriptOf();
    open('A');
    open('B');
    open('A');
    expect(server.loads.map((load) => [load.url.split('/').at(-2), load.signal.aborted])).toEqual([
      ['A', true],
      ['B', true],
      ['A', false],
    ]);
    await server.answer('A', messages('A', 'cut short'));
    await server.answer('A', messages('A'));
    expect(part.getState().transcript).toEqual(messages('A'));
  });

  it('after the view went, an answer still in flight changes nothing', async () => {
    const { part, server, open } = transcriptOf();
    open('c1');
    const before = part.getState();
    part.detach();
    await server.answer('c1', messages('c1'));
    expect(part.getState()).toBe(before);
  });

  it('the reads of the open chat follow its signal, which aborts once another chat opens', () => {
    const { part, open } = transcriptOf();
    open('A');
    const signalOfA = part.chatSignal();
    open('B');
    expect([signalOfA.aborted, part.chatSignal().aborted]).toEqual([true, false]);
    // Once the view leaves, a read asked for still ends at once.
    part.closeChat();
    expect(part.chatSignal().aborted).toBe(true);
  });
});

describe('the conversation transcript: the unseen result', () => {
  it.each([
    { name: 'a load of the run that lands marks its result loaded', unseen: 'r1', leaves: false, key: 'c1:r1' },
    { name: 'a load without an unseen run marks nothing', unseen: null, leaves: false, key: null },
    { name: 'a load of a chat left before it answered marks nothing', unseen: 'r1', leaves: true, key: null },
  ])('Retry: $name', async ({ unseen, leaves, key }) => {
    const { part, server, open } = transcriptOf({ standalone: true });
    open('c1');
    await server.answer('c1', new TranscriptLoadError('messages request failed: 500', 500));
    part.setUnseenRun(unseen);
    part.retry();
    if (leaves) open('c2');
    await server.answer('c1', messages('c1'));
    expect(part.loadedResultKey.current).toBe(key);
  });

  it("a run's result reads the context first, then the transcript, and marks the run loaded", async () => {
    const { part, server, open } = transcriptOf();
    open('c1');
    await server.answer('c1', messages('c1'));
    server.reads.splice(0);

    const result = part.loadRunResult('c1', 'r1', new AbortController().signal);
    expect([server.reads.length, server.loads.length]).toEqual([1, 0]);
    server.reads[0]?.resolve();
    await settle();
    await server.answer('c1', messages('c1', 'with the result'));
    await result;
    expect(part.getState().transcript).toEqual(messages('c1', 'with the result'));
    expect(part.loadedResultKey.current).toBe('c1:r1');
  });

  it("a run's result gives up after the refresh's time: its reads are aborted and nothing is marked", async () => {
    vi.useFakeTimers();
    const { part, server, open } = transcriptOf();
    open('c1');
    await server.answer('c1', messages('c1'));
    server.reads.splice(0);

    const result = part.loadRunResult('c1', 'r1', new AbortController().signal);
    const read = server.reads[0];
    read?.signal.addEventListener('abort', () => read.reject(new DOMException('aborted', 'AbortError')));
    const outcome = expect(result).rejects.toThrow('aborted');
    await vi.advanceTimersByTimeAsync(RESULT_REFRESH_TIMEOUT_MS);
    await outcome;
    expect(server.loads).toHaveLength(0);
    expect(part.loadedResultKey.current).toBeNull();
  });
});
