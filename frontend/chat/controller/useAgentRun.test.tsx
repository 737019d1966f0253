import { act, renderHook, waitFor } from '@testing-library/react';
import { http } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setApiBase } from '../../platform/api';
import { FakeWorkspaceServer, mswHandlers } from '../../testing/fakeWorkspaceServer';
import { AgentRunTerminalError } from '../runs/agentRunErrors';
import { serializeAgentRunRequest } from '../runs/agentRunTypes';
import { addPendingJournalEntry, findJournalEntry, parkJournalEntry, pendingJournalEntries } from '../runs/sendJournal';
import { ATTACH_RETRY_LIMIT, attachRetryDelay, type AgentRunOptions } from './AgentRunController';
import { useAgentRun } from './useAgentRun';
import type { ReactNode } from 'react';
import type { EnsureThreadOptions } from '../sessions/projectThreadsContext';
import { AnnotationSessionContext, type AnnotationSession } from '../annotations/annotationSession';
import { testAnnotation, testDraft, testSession, untilAnnotationState } from '../annotations/annotationTestDrafts';

const ORIGIN = 'https://app.quarlent.example';
// Kept before any test fakes the clock: waiting for the network under fake timers must not move them.
const realSetTimeout = globalThis.setTimeout;
const CHAT = 'chat-1';
const network = setupServer();
let server: FakeWorkspaceServer;

beforeAll(() => network.listen({ onUnhandledRequest: 'error' }));
afterAll(() => network.close());
beforeEach(() => {
  setApiBase(`${ORIGIN}/api`);
  sessionStorage.clear();
  server = new FakeWorkspaceServer();
  network.use(...mswHandlers(server, ORIGIN));
});
afterEach(() => {
  network.resetHandlers();
  vi.useRealTimers();
});

function startBodies(chatId = CHAT): Record<string, unknown>[] {
  return server.requestsTo(`/chats/${chatId}/agent-runs`).map((request) => JSON.parse(request.body) as Record<string, unknown>);
}

function activeRequests(chatId: string): number {
  return server.requestsTo(`/chats/${chatId}/agent-runs/active`).length;
}

function recoverRequests(chatId = CHAT): number {
  return server.requestsTo(`/chats/${chatId}/agent-runs/recover`).length;
}

function refuseStarts(times: number, answer: () => Response = () => Response.json({ message: 'Internal error' }, { status: 500 })): void {
  server.refuseNext('POST', `/chats/${CHAT}/agent-runs`, answer, times);
}

/** Gives the fake server the attempt under the key, as if an earlier start had reached it. */
async function serverTakes(key: string, body: string): Promise<void> {
  const taken = await server.handle(
    new Request(`${ORIGIN}/api/chats/${CHAT}/agent-runs`, { method: 'POST', headers: { 'Idempotency-Key': key, 'Content-Type': 'application/json' }, body }),
  );
  expect(taken?.status).toBe(202);
}

/** Uploads need a signed-in member: every request carries her session as a bearer token. */
function signInForUploads(): void {
  const token = server.startSession(server.addUser({ id: 'user-1' }).id);
  network.use(
    http.all(`${ORIGIN}/api/*`, async ({ request }) => {
      const headers = new Headers(request.headers);
      headers.set('Authorization', `Bearer ${token}`);
      return (await server.handle(new Request(request, { headers }))) ?? undefined;
    }),
  );
}

function renderController(overrides: Partial<AgentRunOptions> = {}, session: AnnotationSession | null = null) {
  const onRunSettled = vi.fn();
  const options: AgentRunOptions = {
    projectId: null,
    ensureThread: vi.fn(() => Promise.resolve(CHAT)),
    modelId: 'model-1',
    initialAutonomy: { level: 'ask' },
    activeChatId: CHAT,
    onRunSettled,
    ...overrides,
  };
  const wrapper = ({ children }: { children: ReactNode }) => <AnnotationSessionContext.Provider value={session}>{children}</AnnotationSessionContext.Provider>;
  const hook = renderHook((props: AgentRunOptions) => useAgentRun(props), { initialProps: options, wrapper });
  return { ...hook, options, onRunSettled };
}

async function idle(result: { current: { recoveryPending: boolean; enviando: boolean } }): Promise<void> {
  await waitFor(() => expect(result.current.recoveryPending || result.current.enviando).toBe(false));
}

/** Sends and keeps the promise's end, so a failing send does not go unhandled. */
function sendIn(result: { current: ReturnType<typeof useAgentRun> }, content: string, options?: Parameters<ReturnType<typeof useAgentRun>['send']>[1]) {
  let ended: Promise<unknown> = Promise.resolve();
  act(() => {
    ended = result.current.send(content, options).then(
      () => 'sent',
      (error: unknown) => error,
    );
  });
  return ended;
}

describe('useAgentRun sending', () => {
  it('sends a second message as soon as the first is accepted, as a queue submission', async () => {
    const { result } = renderController();
    await idle(result);
    const first = sendIn(result, 'First');
    const second = sendIn(result, 'Second');
    await waitFor(() => expect(startBodies()).toHaveLength(2));
    expect(server.agentRuns.runs.get('run-1')?.status).toBe('running');
    expect(await second).toBe('sent');
    expect(result.current.recoveredRunId).toBe('run-1');
    expect(result.current.enviando).toBe(true);
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await first).toBe('sent');
    expect(startBodies().map((body) => body.content)).toEqual(['First', 'Second']);
    await waitFor(() => expect(result.current.enviando).toBe(false));
  });

  it('sends a retry after a network failure under the same key', async () => {
    const { result } = renderController();
    await idle(result);
    server.agentRuns.failNextStarts('lost-request', 'lost-request');
    const failed = await sendIn(result, 'Reconcile March');
    expect(failed).toBeInstanceOf(TypeError);
    expect(result.current.error).not.toBeNull();
    const retried = sendIn(result, 'Reconcile March', { isRetry: true });
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(1));
    expect(new Set(server.agentRuns.startKeys).size).toBe(1);
    expect(server.agentRuns.startKeys).toHaveLength(3);
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await retried).toBe('sent');
  });

  it.each([
    { ending: 'run-failed', data: { code: 'AGENT_UNAVAILABLE' }, retryOf: 'run-1' },
    { ending: 'run-completed', data: {}, retryOf: undefined },
    { ending: 'run-cancelled', data: { message: 'Stopped' }, retryOf: undefined },
  ])('starts a new run under a new key when the same text is sent again after $ending', async ({ ending, data, retryOf }) => {
    const { result } = renderController();
    await idle(result);
    const first = sendIn(result, 'Draft the memo');
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(1));
    act(() => void server.agentRuns.emit('run-1', ending, data));
    const outcome = await first;
    if (ending === 'run-failed') expect(outcome).toBeInstanceOf(AgentRunTerminalError);
    await idle(result);

    const again = sendIn(result, 'Draft the memo', { isRetry: true });
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(2));
    const [firstKey, secondKey] = server.agentRuns.startKeys;
    expect(secondKey).not.toBe(firstKey);
    expect(startBodies()[1]?.retryOfRunId).toBe(retryOf);
    act(() => void server.agentRuns.emit('run-2', 'run-completed'));
    expect(await again).toBe('sent');
  });

  it('stops locally when cancelled before acceptance, and cancels the run the server then accepts', async () => {
    const { result } = renderController();
    await idle(result);
    const release = server.agentRuns.holdNextStart();
    const sent = sendIn(result, 'Never mind');
    await waitFor(() => expect(startBodies()).toHaveLength(1));
    await act(() => result.current.cancel());
    expect(result.current.enviando).toBe(false);
    expect(pendingJournalEntries(CHAT)).toEqual([]);
    release();
    await waitFor(() => expect(server.agentRuns.runs.get('run-1')?.status).toBe('cancelled'));
    expect(server.requestsTo('/agent-runs/run-1/cancel')).toHaveLength(1);
    expect(await sent).toBe('sent');
  });

  it('keeps a send that created the chat the view now shows, and attaches again after a send another chat interrupted', async () => {
    const created = renderController({ activeChatId: null, ensureThread: () => Promise.resolve('chat-new') });
    await idle(created.result);
    const release = server.agentRuns.holdNextStart();
    const sent = sendIn(created.result, 'Start here');
    await waitFor(() => expect(startBodies('chat-new')).toHaveLength(1));
    created.rerender({ ...created.options, activeChatId: 'chat-new' });
    release();
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(1));
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await sent).toBe('sent');
    expect(activeRequests('chat-new')).toBe(0);
    await waitFor(() => expect(created.onRunSettled).toHaveBeenCalledWith('chat-new', 'run-1', undefined, expect.any(AbortSignal)));
    created.unmount();

    const other = renderController();
    await idle(other.result);
    const hold = server.agentRuns.holdNextStart();
    const interrupted = sendIn(other.result, 'Going elsewhere');
    await waitFor(() => expect(startBodies()).toHaveLength(1));
    other.rerender({ ...other.options, activeChatId: 'chat-2' });
    expect(activeRequests('chat-2')).toBe(0);
    hold();
    expect(await interrupted).toBe('sent');
    await waitFor(() => expect(activeRequests('chat-2')).toBe(1));
  });
});

describe('useAgentRun after a start that ended in failure', () => {
  it('fails once when every start is refused, sends nothing more by itself, also after a reload, and a Retry starts one run under the key', async () => {
    refuseStarts(10);
    const first = renderController();
    await idle(first.result);
    const failed = await sendIn(first.result, 'Reconcile March');
    expect((failed as Error).message).toBe('The agent run could not be accepted');
    await idle(first.result);
    // The start's two attempts, then the attach that followed the failure asked what the server holds.
    expect(startBodies()).toHaveLength(2);
    expect(recoverRequests()).toBe(3);
    const [entry] = pendingJournalEntries(CHAT);
    expect(entry?.parked?.failure).toBe('The agent run could not be accepted');

    first.unmount();
    const reloaded = renderController();
    await idle(reloaded.result);
    expect(startBodies()).toHaveLength(2);
    expect(recoverRequests()).toBe(4);
    expect(findJournalEntry(CHAT, entry!.key)?.parked).toBeDefined();

    expect(server.stopRefusing('POST', `/chats/${CHAT}/agent-runs`)).toBe(8);
    const retried = sendIn(reloaded.result, 'Reconcile March', { isRetry: true });
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(1));
    expect(new Set(server.requestsTo(`/chats/${CHAT}/agent-runs`).map((request) => request.idempotencyKey))).toEqual(new Set([entry!.key]));
    expect(startBodies().at(-1)).toEqual(JSON.parse(entry!.body));
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await retried).toBe('sent');
    expect(pendingJournalEntries(CHAT)).toEqual([]);
  });

  it('names each file\'s upload in its marker, so a Retry of the message with its file keeps the key', async () => {
    signInForUploads();
    refuseStarts(10);
    const statement = new File(['date,amount\n'], 'march.csv', { type: 'text/csv' });
    const first = renderController();
    await idle(first.result);
    expect(await sendIn(first.result, 'Reconcile March', { files: [statement] })).toBeInstanceOf(Error);
    await idle(first.result);
    const [entry] = pendingJournalEntries(CHAT);
    const sent = startBodies()[0];
    const uploadId = (sent?.uploadIds as string[] | undefined)?.[0] ?? '';
    expect(uploadId).not.toBe('');
    expect(sent?.content).toBe(`Reconcile March\n\n[File adjunto: march.csv; 12 bytes; text/csv; uploadId=${uploadId}]`);

    first.unmount();
    const reloaded = renderController();
    await idle(reloaded.result);
    server.stopRefusing('POST', `/chats/${CHAT}/agent-runs`);
    const retried = sendIn(reloaded.result, 'Reconcile March', { files: [statement], isRetry: true });
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(1));
    expect(new Set(server.requestsTo(`/chats/${CHAT}/agent-runs`).map((request) => request.idempotencyKey))).toEqual(new Set([entry!.key]));
    expect(startBodies().at(-1)).toEqual(sent);
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await retried).toBe('sent');
  });

  const lostBody = serializeAgentRunRequest({ content: 'Sent before the reload' });
  it.each([
    { name: 'an entry lost before any start ended is sent once more and followed', parked: false, held: false, refusals: 0, starts: 1, run: 'run-1', stillParked: false },
    { name: 'a parked entry the server holds nothing under waits for the Retry', parked: true, held: false, refusals: 0, starts: 0, run: null, stillParked: true },
    { name: 'a parked entry the server holds after all is followed and no longer parked', parked: true, held: true, refusals: 0, starts: 1, run: 'run-1', stillParked: false },
    { name: 'a lost entry whose one resend fails is parked and not sent again', parked: false, held: false, refusals: 4, starts: 2, run: null, stillParked: true },
  ])('on a reload, $name', async ({ parked, held, refusals, starts, run, stillParked }) => {
    addPendingJournalEntry(CHAT, 'key-lost', lostBody);
    if (parked) parkJournalEntry(CHAT, 'key-lost', 'The agent run could not be accepted');
    if (held) await serverTakes('key-lost', lostBody);
    if (refusals > 0) refuseStarts(refusals);
    const { result } = renderController();
    if (run) await waitFor(() => expect(result.current.recoveredRunId).toBe(run));
    else await waitFor(() => expect(result.current.recoveryPending || result.current.enviando).toBe(false), { timeout: 10_000 });
    expect(server.requestsTo(`/chats/${CHAT}/agent-runs`)).toHaveLength(starts);
    expect(result.current.error).toBeNull();
    expect(findJournalEntry(CHAT, 'key-lost')?.parked !== undefined).toBe(stillParked);
    if (run) {
      act(() => void server.agentRuns.emit(run, 'run-completed'));
      await waitFor(() => expect(pendingJournalEntries(CHAT)).toEqual([]));
    }
  });

  it('clears a failure shown for a message once the server turns out to have taken it', async () => {
    server.agentRuns.failNextStarts('accepted-conflict');
    server.refuseNext('POST', `/chats/${CHAT}/agent-runs/recover`, () => Response.json({ unexpected: true }));
    const { result } = renderController();
    await idle(result);
    const failed = sendIn(result, 'Reconcile March');
    await waitFor(() => expect(result.current.recoveredRunId).toBe('run-1'));
    expect((await failed as Error).message).toBe('The original request could not be recovered');
    expect(result.current.error).toBeNull();
    expect(pendingJournalEntries(CHAT)[0]?.parked).toBeUndefined();
    expect(server.requestsTo(`/chats/${CHAT}/agent-runs`)).toHaveLength(1);
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    await waitFor(() => expect(pendingJournalEntries(CHAT)).toEqual([]));
  });

  it('gives up a message that was not sent once a later message of the chat reaches the server', async () => {
    addPendingJournalEntry(CHAT, 'key-failed', serializeAgentRunRequest({ content: 'First try' }));
    parkJournalEntry(CHAT, 'key-failed', 'The agent run could not be accepted');
    const { result } = renderController();
    await idle(result);
    const sent = sendIn(result, 'Something else');
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(1));
    expect(findJournalEntry(CHAT, 'key-failed')?.isPending).toBe(false);
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await sent).toBe('sent');
  });
});

/** Waits in real time, without moving the fake clock, until the check passes. */
async function until(check: () => boolean): Promise<void> {
  for (let round = 0; round < 1000 && !check(); round += 1) {
    await act(() => new Promise<void>((resolve) => realSetTimeout(resolve, 10)));
  }
  expect(check()).toBe(true);
}

describe('useAgentRun attaching', () => {
  it('sends a journal entry the server never received again under its key and follows its run', async () => {
    addPendingJournalEntry(CHAT, 'key-lost', serializeAgentRunRequest({ content: 'Sent before the reload' }));
    const { result, onRunSettled } = renderController();
    await waitFor(() => expect(result.current.recoveredRunId).toBe('run-1'));
    expect(server.agentRuns.startKeys).toEqual(['key-lost']);
    expect(startBodies()[0]?.content).toBe('Sent before the reload');
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    await waitFor(() => expect(onRunSettled).toHaveBeenCalledWith(CHAT, 'run-1', undefined, expect.any(AbortSignal)));
    expect(pendingJournalEntries(CHAT)).toEqual([]);
    expect(result.current.recoveryPending).toBe(false);
  });

  it('follows the working run of the chat and reports its end', async () => {
    const run = server.agentRuns.createRun(CHAT);
    const progress = vi.fn();
    const { result } = renderController({ onProgress: progress });
    await waitFor(() => expect(result.current.recoveredRunId).toBe(run.runId));
    act(() => void server.agentRuns.emitText(run.runId, 'Hi'));
    await waitFor(() => expect(progress).toHaveBeenCalledWith(expect.objectContaining({ type: 'text-delta', delta: 'Hi' })));
    act(() => void server.agentRuns.emit(run.runId, 'run-completed'));
    await waitFor(() => expect(result.current.recoveredRunId).toBeNull());
    expect(result.current.enviando).toBe(false);
  });

  it('tries a failing attach again after 750 ms, then 1,500 ms', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    server.refuseNext('GET', `/chats/${CHAT}/agent-runs/active`, () => new Response(null, { status: 500 }), 2);
    const { result } = renderController();
    await until(() => result.current.error === 'The active agent run could not be loaded');
    expect(activeRequests(CHAT)).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(749));
    expect(activeRequests(CHAT)).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(1));
    await until(() => activeRequests(CHAT) === 2 && !result.current.enviando);
    await act(() => vi.advanceTimersByTimeAsync(1499));
    expect(activeRequests(CHAT)).toBe(2);
    await act(() => vi.advanceTimersByTimeAsync(1));
    await until(() => activeRequests(CHAT) === 3 && !result.current.recoveryPending);
    expect(result.current.error).toBeNull();
  });

  it.each([
    { name: 'refused', answer: () => new Response(null, { status: 500 }), error: 'The active agent run could not be loaded' },
    { name: 'unreachable', answer: () => Response.error(), error: null },
  ])('stops trying by itself after its last retry when the active run is $name, and shows the failure', async ({ answer, error }) => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    server.refuseNext('GET', `/chats/${CHAT}/agent-runs/active`, answer, 100);
    const { result } = renderController();
    for (let round = 1; round <= ATTACH_RETRY_LIMIT; round += 1) {
      await until(() => activeRequests(CHAT) === round && !result.current.enviando);
      await act(() => vi.advanceTimersByTimeAsync(attachRetryDelay(round - 1)));
    }
    await until(() => activeRequests(CHAT) === ATTACH_RETRY_LIMIT + 1 && !result.current.recoveryPending);
    await act(() => vi.advanceTimersByTimeAsync(60_000));
    expect(activeRequests(CHAT)).toBe(ATTACH_RETRY_LIMIT + 1);
    expect(result.current.isReconnecting).toBe(false);
    if (error) expect(result.current.error).toBe(error);
    else expect(result.current.error).toEqual(expect.any(String));
  });
});

describe('useAgentRun sending annotation drafts', () => {
  const screenshot = () => new File([new Uint8Array([137, 80, 78, 71])], 'anotacion-a2.png', { type: 'image/png' });

  /** Two commented drafts, the later one current and with a screenshot; the first has an old upload id. */
  function sessionWithDrafts(image = screenshot()) {
    const queued = testDraft('a1', 'Why is this total negative?');
    const current = testDraft('a2', 'Round this column', { image });
    return { session: testSession({ drafts: [queued], draft: current, prompt: 'typed', active: true }), image };
  }

  it('uploads the screenshots, then starts the run with the group, and drops the drafts only once the server takes the turn', async () => {
    signInForUploads();
    const { session, image } = sessionWithDrafts();
    const { result } = renderController({}, session);
    await idle(result);
    const release = server.agentRuns.holdNextStart();
    const sent = sendIn(result, '   ');
    await waitFor(() => expect(startBodies()).toHaveLength(1));
    // Held by the server: still the user's drafts, marked as going out.
    expect(session.getSnapshot()).toMatchObject({ submitting: true, draft: { annotation: { id: 'a2' } }, drafts: [{ annotation: { id: 'a1' } }] });
    const paths = server.requests.map((request) => request.path);
    const completed = paths.findIndex((path) => path.startsWith('/upload-sessions/') && path.endsWith('/complete'));
    expect(completed).toBeGreaterThanOrEqual(0);
    expect(completed).toBeLessThan(paths.findIndex((path) => path.endsWith(`/chats/${CHAT}/agent-runs`)));

    const body = startBodies()[0]!;
    const [uploadId] = body.uploadIds as string[];
    expect(uploadId).toBeTruthy();
    // Screenshots carry no marker: the comments are the whole text of an empty composer.
    expect(body.content).toBe('Why is this total negative?\n\nRound this column');
    // The first draft's old upload id is not sent: it has no screenshot now.
    const omittedCapture = { ...testAnnotation('a1').capture, uploadId: undefined };
    expect(body.annotations).toEqual({
      version: 1,
      items: [
        { ...testAnnotation('a1', 'Why is this total negative?'), capture: omittedCapture },
        { ...testAnnotation('a2', 'Round this column'), capture: { ...testAnnotation('a2').capture, uploadId } },
      ],
    });
    expect(image.name).toBe('anotacion-a2.png');

    release();
    const after = await untilAnnotationState(session, (state) => state.draft === null && state.drafts.length === 0);
    expect(server.agentRuns.startAnnotations).toEqual([{ chatId: CHAT, annotations: body.annotations, screenshotUploadIds: [uploadId] }]);
    expect(after).toMatchObject({ prompt: '', attempt: null, submitting: false, error: null });
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await sent).toBe('sent');
  });

  it.each([
    { view: 'the chat it shows', activeChatId: CHAT, error: null },
    { view: 'a new chat', activeChatId: null, error: 'Could not send. Please try again.' },
  ])('keeps the drafts with the turn for a retry when the start fails in $view, and the retry reuses the screenshot upload and key', async ({ activeChatId, error }) => {
    signInForUploads();
    refuseStarts(10);
    const { session } = sessionWithDrafts();
    const notes = new File(['n'], 'notes.txt', { type: 'text/plain' });
    const { result } = renderController({ activeChatId }, session);
    await idle(result);
    expect(await sendIn(result, 'Check these', { files: [notes] })).toBeInstanceOf(Error);
    const failed = session.getSnapshot();
    expect(failed).toMatchObject({ submitting: false, error, drafts: [{ annotation: { id: 'a1' }, retryContent: 'Check these', retryFiles: [notes] }] });
    const uploadId = failed.draft?.uploadId;
    expect(uploadId).toBeTruthy();
    expect(failed.attempt?.key).toBe(server.requestsTo(`/chats/${CHAT}/agent-runs`)[0]?.idempotencyKey);
    const uploadsBefore = server.requestsTo('/upload-sessions/init').length;
    expect(uploadsBefore).toBe(2);
    server.stopRefusing('POST', `/chats/${CHAT}/agent-runs`);

    const retried = sendIn(result, 'Check these', { files: [notes], isRetry: true });
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(1));
    expect(server.requestsTo('/upload-sessions/init')).toHaveLength(uploadsBefore);
    const keys = server.requestsTo(`/chats/${CHAT}/agent-runs`).map((request) => request.idempotencyKey);
    expect(new Set(keys).size).toBe(1);
    expect((startBodies().at(-1)?.annotations as { items: { capture: { uploadId?: string } }[] }).items[1]?.capture.uploadId).toBe(uploadId);
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await retried).toBe('sent');
    expect(sortedIds(session)).toEqual([]);
  });

  it.each([
    { case: 'a capture still running', draft: testDraft('a2', 'Round it', { captureState: 'pending' }) },
    { case: 'a failed capture', draft: testDraft('a2', 'Round it', { captureState: 'failed' }) },
    { case: 'a blank comment', draft: testDraft('a2', '  ') },
  ])('refuses a turn while a draft has $case, sending nothing', async ({ draft }) => {
    const session = testSession({ drafts: [testDraft('a1', 'Why?')], draft });
    const { result } = renderController({}, session);
    await idle(result);
    const outcome = await sendIn(result, 'Go');
    expect(outcome).toEqual(new Error('Complete the annotation before sending'));
    expect(session.getSnapshot()).toMatchObject({ active: true, error: 'Complete the comment and resolve the screenshot before sending.', submitting: false });
    expect(startBodies()).toEqual([]);
  });

  it('leaves the drafts out of a turn with another intent', async () => {
    const { session } = sessionWithDrafts();
    const { result } = renderController({}, session);
    await idle(result);
    const sent = sendIn(result, 'Approved', { intent: 'resume_authorized_action', authorizationId: 'auth-1' });
    await waitFor(() => expect(startBodies()).toHaveLength(1));
    expect(startBodies()[0]?.annotations).toBeUndefined();
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await sent).toBe('sent');
    expect(sortedIds(session)).toEqual(['a1', 'a2']);
  });

  it('drops every draft a message queued behind the working run carries, so none goes twice', async () => {
    const session = testSession();
    const { result } = renderController({}, session);
    await idle(result);
    const first = sendIn(result, 'First');
    await waitFor(() => expect(result.current.recoveredRunId).toBe('run-1'));
    act(() => session.update({ drafts: [testDraft('a1', 'Why?')], draft: testDraft('a2', 'And this?') }));
    expect(await sendIn(result, 'Second')).toBe('sent');
    expect(startBodies()[1]?.annotations).toMatchObject({ items: [{ id: 'a1' }, { id: 'a2' }] });
    expect(session.getSnapshot()).toMatchObject({ draft: null, drafts: [], submitting: false });
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await first).toBe('sent');
  });

  it('moves the drafts to a chat the send creates as soon as it exists, keeping the address', async () => {
    const claims: string[] = [];
    const session = testSession({ drafts: [testDraft('a1', 'Why?')] }, (chatId) => claims.push(chatId));
    const ensureThread = vi.fn((_model: string, _autonomy: unknown, options?: EnsureThreadOptions) => {
      options?.onCreated?.(CHAT);
      expect(claims).toEqual([CHAT]);
      return Promise.resolve(CHAT);
    });
    const { result } = renderController({ activeChatId: null, ensureThread }, session);
    await idle(result);
    const sent = sendIn(result, '');
    await waitFor(() => expect(startBodies()).toHaveLength(1));
    expect(ensureThread.mock.calls[0]?.[2]).toMatchObject({ shouldPreserveWorkspace: true });
    expect(startBodies()[0]?.content).toBe('Why?');
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await sent).toBe('sent');
  });
});

function sortedIds(session: AnnotationSession): string[] {
  const state = session.getSnapshot();
  return [...state.drafts, ...(state.draft ? [state.draft] : [])].map((draft) => draft.annotation.id).sort();
}
