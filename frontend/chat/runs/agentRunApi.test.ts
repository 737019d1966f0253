import { HttpResponse, delay, http } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer, mswHandlers } from '../../testing/fakeWorkspaceServer';
import { setApiBase } from '../../platform/api';
import {
  cancelAgentRun,
  fetchActiveAgentRun,
  parseQueuedSubmission,
  recoverAgentRun,
  resumePendingSubmission,
  startAgentRun,
  type StartAgentRunOptions,
} from './agentRunApi';
import { AgentRunTerminalError } from './agentRunErrors';
import { serializeAgentRunRequest } from './agentRunTypes';
import { followAgentRun } from './followAgentRun';
import { addPendingJournalEntry, findJournalEntry, parkJournalEntry, pendingJournalEntries, readSendJournal } from './sendJournal';
import type { StreamPart } from './streamParts';

const ORIGIN = 'https://app.quarlent.example';
const BASE = `${ORIGIN}/api`;
const CHAT = 'chat-1';
const network = setupServer();
let server: FakeWorkspaceServer;

beforeAll(() => {
  network.listen({ onUnhandledRequest: 'error' });
});
afterAll(() => {
  network.close();
});
beforeEach(() => {
  setApiBase(BASE);
  sessionStorage.clear();
  server = new FakeWorkspaceServer();
  network.use(...mswHandlers(server, ORIGIN));
});
afterEach(() => {
  network.resetHandlers();
});

const startPath = `/chats/${CHAT}/agent-runs`;
const recoverPath = `/chats/${CHAT}/agent-runs/recover`;
const noWait = () => Promise.resolve();

/** Completes every run as soon as its stream is opened, after one text part. */
function completeRunsOnConnect(text = 'Done') {
  network.use(
    http.get(`${BASE}/agent-runs/:runId/stream`, async ({ request, params }) => {
      const runId = String(params.runId);
      if (server.agentRuns.runs.get(runId)?.events.length === 0) {
        server.agentRuns.emitText(runId, text);
        server.agentRuns.emit(runId, 'run-completed');
      }
      return (await server.handle(request)) ?? HttpResponse.error();
    }),
  );
}

function start(extra: Partial<StartAgentRunOptions> = {}) {
  const parts: StreamPart[] = [];
  const accepted: string[] = [];
  const result = startAgentRun({
    chatId: CHAT,
    key: 'key-1',
    content: 'Hello',
    wait: noWait,
    onProgress: (part) => parts.push(part),
    onAccepted: (runId) => accepted.push(runId),
    ...extra,
  });
  return { result, parts, accepted };
}

describe('startAgentRun', () => {
  it('starts, follows the stream to its end and settles the journal entry', async () => {
    completeRunsOnConnect();
    const { result, parts, accepted } = start({ uploadIds: ['u1', 'u1'] });
    await expect(result).resolves.toEqual({ runId: 'run-1', settled: true });
    expect(accepted).toEqual(['run-1']);
    expect(parts).toEqual([{ type: 'text-delta', turnKey: 'turn-1', delta: 'Done' }]);
    const [post] = server.requestsTo(startPath);
    expect(post?.body).toBe('{"content":"Hello","delivery":"queue_if_busy","uploadIds":["u1"]}');
    expect(readSendJournal(CHAT)).toEqual([{ key: 'key-1', body: post?.body, isPending: false }]);
  });

  it('sends the key and a correlation id with the start', async () => {
    const seen: Headers[] = [];
    network.use(
      http.post(`${BASE}${startPath}`, ({ request }) => {
        seen.push(request.headers);
        return HttpResponse.json({ message: 'Chat is archived' }, { status: 422 });
      }),
    );
    await expect(start().result).rejects.toThrow('Chat is archived');
    expect(seen[0]?.get('Idempotency-Key')).toBe('key-1');
    expect(seen[0]?.get('x-correlation-id')).toBeTruthy();
    expect(seen[0]?.get('Content-Type')).toBe('application/json');
    expect(pendingJournalEntries(CHAT)).toEqual([]);
  });

  it('recovers a run whose start answer was lost and goes on with it, byte for byte the same body', async () => {
    completeRunsOnConnect();
    server.agentRuns.failNextStarts('lost-answer');
    const { result } = start({ workspaceContext: { surface: 'map', openSurfaces: ['map'], mentions: [] } });
    await expect(result).resolves.toEqual({ runId: 'run-1', settled: true });
    expect(server.requestsTo(startPath)).toHaveLength(1);
    const [post] = server.requestsTo(startPath);
    const [recover] = server.requestsTo(recoverPath);
    expect(recover?.body).toBe(post?.body);
    expect(server.agentRuns.runs.size).toBe(1);
  });

  it('recovers a run whose start timed out after the server took it', async () => {
    completeRunsOnConnect();
    network.use(
      http.post(`${BASE}${startPath}`, async ({ request }) => {
        await server.handle(request);
        await delay('infinite');
        return HttpResponse.error();
      }),
    );
    await expect(start({ acceptanceTimeoutMs: 20 }).result).resolves.toEqual({ runId: 'run-1', settled: true });
    expect(server.requestsTo(startPath)).toHaveLength(1);
    expect(server.requestsTo(recoverPath)).toHaveLength(1);
  });

  it('makes exactly one more POST after a 5xx and an empty recover, and fails after a second 5xx', async () => {
    server.agentRuns.failNextStarts('server-error', 'server-error');
    await expect(start().result).rejects.toThrow('The agent run could not be accepted');
    expect(server.requestsTo(startPath)).toHaveLength(2);
    expect(server.requestsTo(recoverPath)).toHaveLength(2);
    expect(pendingJournalEntries(CHAT).map((entry) => entry.key)).toEqual(['key-1']);
  });

  it('fails with the second attempt’s own network failure and keeps the entry pending', async () => {
    server.agentRuns.failNextStarts('lost-request', 'lost-request');
    await expect(start().result).rejects.toBeInstanceOf(TypeError);
    expect(pendingJournalEntries(CHAT)).toHaveLength(1);
  });

  it('answers a queued submission when the chat is busy', async () => {
    server.agentRuns.createRun(CHAT);
    const queued: unknown[] = [];
    const outcome = await start({ onQueued: (submission) => queued.push(submission) }).result;
    expect(outcome).toEqual({ disposition: 'queued', queueItemId: 'queue-item-1', status: 'queued', sequence: 1, version: 1 });
    expect(queued).toEqual([outcome]);
    expect(readSendJournal(CHAT)[0]?.isPending).toBe(false);
  });

  it('shows the composer text when the content is too long', async () => {
    network.use(http.post(`${BASE}${startPath}`, () => HttpResponse.json({ message: 'content cannot exceed 20000 characters' }, { status: 400 })));
    await expect(start().result).rejects.toThrow('This message is over 20000 characters. Shorten it to send.');
  });

  it('treats a 409 with another code as a refusal and settles the entry', async () => {
    network.use(http.post(`${BASE}${startPath}`, () => HttpResponse.json({ code: 'CHAT_LOCKED', message: 'Chat is locked' }, { status: 409 })));
    await expect(start().result).rejects.toThrow('Chat is locked');
    expect(server.requestsTo(recoverPath)).toHaveLength(0);
    expect(pendingJournalEntries(CHAT)).toEqual([]);
  });

  it('fails with the terminal error of a failed run and settles the entry', async () => {
    network.use(
      http.get(`${BASE}/agent-runs/:runId/stream`, async ({ request, params }) => {
        const runId = String(params.runId);
        if (server.agentRuns.runs.get(runId)?.events.length === 0) server.agentRuns.emit(runId, 'run-failed', { code: 'MODEL_NOT_AVAILABLE' });
        return (await server.handle(request)) ?? HttpResponse.error();
      }),
    );
    const error = await start().result.catch((failure: unknown) => failure);
    expect(error).toBeInstanceOf(AgentRunTerminalError);
    expect((error as Error).message).toBe('The selected model is no longer available. Select another model before trying again.');
    expect(pendingJournalEntries(CHAT)).toEqual([]);
  });

  it('lets the start finish when the caller leaves, then resolves unsettled with the entry pending', async () => {
    const caller = new AbortController();
    const { result } = start({ signal: caller.signal });
    caller.abort();
    await expect(result).resolves.toEqual({ runId: 'run-1', settled: false });
    expect(server.requestsTo(startPath)).toHaveLength(1);
    expect(pendingJournalEntries(CHAT).map((entry) => entry.key)).toEqual(['key-1']);
  });

  it('refuses at once when the caller has already left', async () => {
    const caller = new AbortController();
    caller.abort();
    await expect(start({ signal: caller.signal }).result).rejects.toMatchObject({ name: 'AbortError', message: 'Request cancelled' });
    expect(server.requestsTo(startPath)).toHaveLength(0);
  });
});

describe('a resend after a reload', () => {
  const body = serializeAgentRunRequest({ content: 'Hello' });

  it('recovers first and makes no POST when the server already has the run', async () => {
    completeRunsOnConnect();
    await start().result;
    sessionStorage.setItem(`agent-submissions:v1:${CHAT}`, JSON.stringify([{ key: 'key-1', body, isPending: true }]));
    const before = server.requestsTo(startPath).length;
    await expect(start().result).resolves.toEqual({ runId: 'run-1', settled: true });
    expect(server.requestsTo(startPath)).toHaveLength(before);
    expect(server.agentRuns.runs.size).toBe(1);
  });

  it('reuses the stored body when only the open surfaces changed', async () => {
    completeRunsOnConnect();
    const stored = serializeAgentRunRequest({ content: 'Hello', workspaceContext: { surface: 'map', openSurfaces: ['map'], mentions: [] } });
    addPendingJournalEntry(CHAT, 'key-1', stored);
    await start({ workspaceContext: { surface: null, openSurfaces: [], mentions: [] } }).result;
    expect(server.requestsTo(startPath)[0]?.body).toBe(stored);
  });

  it('sends the new body under the same key when the content changed, and the server’s 409 is a mismatch', async () => {
    completeRunsOnConnect();
    await start().result;
    const error = await start({ content: 'Hello again' }).result.catch((failure: unknown) => failure);
    expect((error as Error).message).toBe(
      'This request no longer matches the original attempt. Review the conversation before sending a new message; no new run was started.',
    );
  });

  it('sends a pending entry that the server never received again under its own key', async () => {
    completeRunsOnConnect('Recovered');
    // The page reloaded while its start was on its way: only the journal remains.
    addPendingJournalEntry(CHAT, 'key-1', body);
    const [entry] = pendingJournalEntries(CHAT);
    expect(entry).toBeDefined();
    const parts: StreamPart[] = [];
    const outcome = await resumePendingSubmission({ chatId: CHAT, entry: entry!, wait: noWait, onProgress: (part) => parts.push(part) });
    expect(outcome).toEqual({ runId: 'run-1', settled: true });
    const posts = server.requestsTo(startPath);
    expect(posts.at(-1)?.body).toBe(entry?.body);
    expect(parts.map((part) => (part as { delta?: string }).delta)).toEqual(['Recovered']);
    expect(pendingJournalEntries(CHAT)).toEqual([]);
    expect(server.agentRuns.runs.size).toBe(1);
  });
});

describe('a start that ended in failure', () => {
  const refuse = (answer: () => Response, times = 1) => () => void server.refuseNext('POST', startPath, answer, times);

  it.each([
    { name: 'two 5xx', arrange: () => server.agentRuns.failNextStarts('server-error', 'server-error'), failure: 'The agent run could not be accepted' },
    { name: 'a 2xx without a run id', arrange: refuse(() => HttpResponse.json({ accepted: true }, { status: 202 })), failure: 'The agent run could not be accepted' },
    { name: 'two network failures', arrange: () => server.agentRuns.failNextStarts('lost-request', 'lost-request'), failure: null },
    {
      name: 'a reused key under which the server holds nothing',
      arrange: refuse(() => HttpResponse.json({ code: 'IDEMPOTENCY_KEY_REUSED' }, { status: 409 })),
      failure: 'This request no longer matches the original attempt. Review the conversation before sending a new message; no new run was started.',
    },
    { name: 'a recover the server refuses', arrange: () => {
      server.agentRuns.failNextStarts('server-error');
      server.refuseNext('POST', recoverPath, () => HttpResponse.json({ message: 'down' }, { status: 503 }));
    }, failure: 'The original request could not be recovered' },
  ])('parks its entry after $name: it stays pending with the failure it showed', async ({ arrange, failure }) => {
    arrange();
    const error = (await start().result.catch((reason: unknown) => reason)) as Error;
    expect(error).toBeInstanceOf(Error);
    if (failure !== null) expect(error.message).toBe(failure);
    expect(findJournalEntry(CHAT, 'key-1')).toMatchObject({ isPending: true, parked: { failure: error.message } });
  });

  it.each([
    { name: 'a refusal with 4xx settles it', arrange: refuse(() => HttpResponse.json({ message: 'Chat is archived' }, { status: 422 })), pending: false },
    { name: 'a caller who left keeps it an ordinary pending entry', arrange: () => server.agentRuns.failNextStarts('server-error', 'server-error'), pending: true, leaves: true },
  ])('does not park it when $name', async ({ arrange, pending, leaves }) => {
    arrange();
    const caller = new AbortController();
    const { result } = start({ signal: caller.signal });
    if (leaves) caller.abort();
    await expect(result).rejects.toBeInstanceOf(Error);
    const entry = findJournalEntry(CHAT, 'key-1');
    expect(entry?.isPending).toBe(pending);
    expect(entry?.parked).toBeUndefined();
  });

  it('sends a parked entry again only when asked, under its key and with its stored body, and settles it', async () => {
    completeRunsOnConnect();
    const stored = serializeAgentRunRequest({ content: 'Hello', uploadIds: ['u1'] });
    addPendingJournalEntry(CHAT, 'key-1', stored);
    parkJournalEntry(CHAT, 'key-1', 'The agent run could not be accepted');
    await expect(start({ uploadIds: ['u1'] }).result).resolves.toEqual({ runId: 'run-1', settled: true });
    expect(server.requestsTo(startPath).map((request) => [request.idempotencyKey, request.body])).toEqual([['key-1', stored]]);
    expect(readSendJournal(CHAT)).toEqual([{ key: 'key-1', body: stored, isPending: false }]);
  });
});

describe('recoverAgentRun', () => {
  it.each([
    { name: 'an empty body', reply: () => new HttpResponse(null, { status: 200 }) },
    { name: 'the JSON null', reply: () => HttpResponse.text('null') },
    { name: 'white space', reply: () => HttpResponse.text('  \n') },
  ])('reads $name as nothing held under the key', async ({ reply }) => {
    network.use(http.post(`${BASE}${recoverPath}`, reply));
    await expect(recoverAgentRun(CHAT, 'k', '{}')).resolves.toBeNull();
  });

  it('settles the entry and fails with the mismatch text on 409', async () => {
    addPendingJournalEntry(CHAT, 'k', '{}');
    network.use(http.post(`${BASE}${recoverPath}`, () => new HttpResponse(null, { status: 409 })));
    await expect(recoverAgentRun(CHAT, 'k', '{}')).rejects.toThrow('This request no longer matches the original attempt.');
    expect(pendingJournalEntries(CHAT)).toEqual([]);
  });

  it.each([
    { name: 'a refusal', reply: () => HttpResponse.json({ message: 'x' }, { status: 500 }) },
    { name: 'a run with an unknown status', reply: () => HttpResponse.json({ runId: 'r', status: 'paused' }) },
  ])('fails on $name', async ({ reply }) => {
    network.use(http.post(`${BASE}${recoverPath}`, reply));
    await expect(recoverAgentRun(CHAT, 'k', '{}')).rejects.toThrow('The original request could not be recovered');
  });
});

describe('parseQueuedSubmission', () => {
  const valid = { disposition: 'queued', queueItemId: 'q', status: 'steering', sequence: 1, version: 2, visible: false };
  it.each([
    { name: 'a valid answer', answer: valid, result: valid },
    { name: 'a run answer', answer: { runId: 'r' }, result: null },
    { name: 'not an object', answer: 'queued', result: null },
  ])('$name', ({ answer, result }) => {
    expect(parseQueuedSubmission(answer)).toEqual(result);
  });
  it.each([
    { name: 'sequence 0', answer: { ...valid, sequence: 0 } },
    { name: 'an unknown status', answer: { ...valid, status: 'waiting' } },
    { name: 'a text visible', answer: { ...valid, visible: 'no' } },
  ])('fails on $name', ({ answer }) => {
    expect(() => parseQueuedSubmission(answer)).toThrow('The queued message response is invalid');
  });
});

describe('active run and cancel', () => {
  it.each([
    { name: 'no active run', reply: () => HttpResponse.json(null), result: null },
    { name: 'a running run', reply: () => HttpResponse.json({ runId: 'r', protocol: 'agent-stream/v1', status: 'running' }), result: { runId: 'r', protocol: 'agent-stream/v1', status: 'running' } },
  ])('answers $name', async ({ reply, result }) => {
    network.use(http.get(`${BASE}/chats/${CHAT}/agent-runs/active`, reply));
    await expect(fetchActiveAgentRun(CHAT)).resolves.toEqual(result);
  });

  it.each([
    { name: 'another protocol is an error, not an empty answer', reply: () => HttpResponse.json({ runId: 'r', protocol: 'agent-stream/v2', status: 'running' }), text: 'The active agent run response is invalid' },
    { name: 'a terminal status', reply: () => HttpResponse.json({ runId: 'r', protocol: 'agent-stream/v1', status: 'completed' }), text: 'The active agent run response is invalid' },
    { name: 'a refusal', reply: () => HttpResponse.json({}, { status: 500 }), text: 'The active agent run could not be loaded' },
  ])('fails: $name', async ({ reply, text }) => {
    network.use(http.get(`${BASE}/chats/${CHAT}/agent-runs/active`, reply));
    await expect(fetchActiveAgentRun(CHAT)).rejects.toThrow(text);
  });

  it('finds the fake server’s working run and cancels it', async () => {
    const run = server.agentRuns.createRun(CHAT);
    await expect(fetchActiveAgentRun(CHAT)).resolves.toMatchObject({ runId: run.runId, status: 'running' });
    await expect(cancelAgentRun(run.runId)).resolves.toEqual({ runId: run.runId, status: 'cancelling' });
  });

  it.each([
    { name: 'the server message', reply: () => HttpResponse.json({ message: 'Already finished' }, { status: 409 }), text: 'Already finished' },
    { name: 'the fallback', reply: () => new HttpResponse('oops', { status: 502 }), text: 'The agent run could not be cancelled' },
  ])('a failed cancel shows $name', async ({ reply, text }) => {
    network.use(http.post(`${BASE}/agent-runs/r/cancel`, reply));
    await expect(cancelAgentRun('r')).rejects.toThrow(text);
  });
});

describe('following a run on the fake server', () => {
  it('resumes a broken stream from the last id and reads every part once', async () => {
    const run = server.agentRuns.createRun(CHAT);
    const parts: StreamPart[] = [];
    const reconnecting: boolean[] = [];
    const done = followAgentRun({
      chatId: CHAT,
      runId: run.runId,
      wait: noWait,
      onProgress: (part) => parts.push(part),
      onReconnecting: (flag) => reconnecting.push(flag),
    });
    await expect.poll(() => server.agentRuns.openStreamCount(run.runId)).toBe(1);
    server.agentRuns.emitText(run.runId, 'one ');
    server.agentRuns.emit(run.runId, 'message', { type: 'tool-started', turnKey: 'turn-1', toolCallId: 'c1', toolName: 'search', label: 'Searching' });
    await expect.poll(() => parts).toHaveLength(2);
    server.agentRuns.dropStreams(run.runId, 'break');
    await expect.poll(() => server.agentRuns.streamHistory).toHaveLength(2);
    await expect.poll(() => server.agentRuns.openStreamCount(run.runId)).toBe(1);
    server.agentRuns.emitText(run.runId, 'two');
    server.agentRuns.emit(run.runId, 'run-completed');
    await expect(done).resolves.toBe(run.runId);
    expect(parts.map((part) => part.type)).toEqual(['text-delta', 'tool-started', 'text-delta']);
    expect(server.agentRuns.streamHistory.map((entry) => entry.lastEventId)).toEqual([null, '2']);
    expect(reconnecting).toContain(true);
    expect(reconnecting.at(-1)).toBe(false);
  });
});
