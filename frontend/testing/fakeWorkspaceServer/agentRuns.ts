// The fake server's agent runs: idempotent start (the same key and body answer the same outcome;
// another body under a used key answers 409), recover, cancel, the active run, the run status and
// each run's event stream, which tests script event by event (and can break mid-way).
import type { FakeServer, FakeServerArea, RouteContext } from './fakeServerKit';

const encoder = new TextEncoder();

export interface FakeRunEvent {
  id: string;
  event: string;
  data: string;
}

export interface FakeAgentRun {
  runId: string;
  chatId: string;
  status: 'accepted' | 'running' | 'cancelling' | 'completed' | 'failed' | 'cancelled';
  code?: string;
  message?: string;
  retryAfterSeconds?: number;
  effects?: { toolName: string; summary: string }[];
  events: FakeRunEvent[];
}

interface StreamConnection {
  runId: string;
  lastEventId: string | null;
  push(event: FakeRunEvent): void;
  close(): void;
  drop(): void;
}

interface IdempotentAttempt {
  body: string;
  outcome: { runId: string } | Record<string, unknown>;
}

type StartFault = 'server-error' | 'lost-answer' | 'lost-request' | 'accepted-conflict';

function jsonAnswer(value: unknown, status = 200): Response {
  return new Response(JSON.stringify(value), { status, headers: { 'Content-Type': 'application/json' } });
}

/** What a start carried about a surface: its "annotations" field and the uploads of its screenshots. */
export interface FakeStartAnnotations {
  chatId: string;
  annotations: unknown;
  screenshotUploadIds: string[];
}

/** The start's body as JSON, or null when it is not JSON. */
function parsedBody(body: string): unknown {
  try {
    return JSON.parse(body) as unknown;
  } catch {
    return null;
  }
}

function startAnnotationsOf(chatId: string, body: string): FakeStartAnnotations | null {
  const fields = parsedBody(body);
  const annotations = typeof fields === 'object' && fields !== null ? (fields as { annotations?: unknown }).annotations : undefined;
  if (annotations === undefined) return null;
  const items = typeof annotations === 'object' && annotations !== null ? (annotations as { items?: unknown }).items : undefined;
  const screenshotUploadIds = (Array.isArray(items) ? items : []).flatMap((item: unknown) => {
    const capture = typeof item === 'object' && item !== null ? (item as { capture?: { uploadId?: unknown } }).capture : undefined;
    return typeof capture?.uploadId === 'string' ? [capture.uploadId] : [];
  });
  return { chatId, annotations, screenshotUploadIds };
}

const TERMINAL_EVENTS = new Set(['run-completed', 'run-failed', 'run-cancelled']);

/** What the scripted agent answers every run with. */
export interface ScriptedReply {
  text: string;
  chunkLength: number;
  pauseMs: number;
  /** Stream parts played after the turn starts and before the text (tool calls), one per pause. */
  parts?: Record<string, unknown>[];
}

export class FakeAgentRuns implements FakeServerArea {
  readonly runs = new Map<string, FakeAgentRun>();
  /** Stream connections ever opened, in order, with the "Last-Event-ID" each one sent. */
  readonly streamHistory: { runId: string; lastEventId: string | null }[] = [];
  /** When true, the next start of a chat with a working run is queued instead (as the server would). */
  queueWhenBusy = true;
  /** The Idempotency-Key of every start request that reached the server, in order. */
  readonly startKeys: string[] = [];
  /** Called with the run whenever a run is created or reaches its end. */
  readonly runChangeListeners = new Set<(run: FakeAgentRun) => void>();
  /**
   * Takes a start queued behind a working run and answers the queue item it became (the message
   * queue area sets it); without it the item exists only in the start's answer.
   */
  queueStart: ((chatId: string, body: string) => { queueItemId: string; sequence: number; version: number }) | null = null;
  /** Called with the chat id and the body of every start the server accepted (a run or a queued message). */
  readonly startListeners = new Set<(chatId: string, body: string) => void>();
  /** Called with every run a start created and the start's body (the scripted agent follows them). */
  readonly runStartListeners = new Set<(run: FakeAgentRun, body: string) => void>();
  /** The annotations of every accepted start that carried them, with the screenshots' uploads, in order. */
  readonly startAnnotations: FakeStartAnnotations[] = [];
  /** The chat and the parsed body of every start the server accepted (a run or a queued message), in order. */
  readonly acceptedStarts: { chatId: string; body: unknown }[] = [];
  /** The message a stop ends a run with, by run (default "Stopped by the user"). */
  readonly cancelMessages = new Map<string, string>();
  /**
   * A reply that every new run streams by itself, chunk by chunk, then completes (the development
   * world's agent); null leaves each run's events to the test.
   */
  scriptedReply: ScriptedReply | null = null;
  private readonly attempts = new Map<string, IdempotentAttempt>();
  private readonly connections = new Set<StreamConnection>();
  private readonly startFaults: StartFault[] = [];
  private heldStarts: Promise<void>[] = [];
  private nextRun = 1;
  private nextQueueItem = 1;

  /**
   * Makes the next starts fail, one fault each: "server-error" answers 500 without creating
   * anything; "lost-answer" creates the run and then breaks the connection; "lost-request" breaks
   * the connection before the server sees the request; "accepted-conflict" creates the run and
   * answers 409 "IDEMPOTENCY_KEY_REUSED", as a server does while a request under the same key is
   * still being processed.
   */
  failNextStarts(...faults: StartFault[]): void {
    this.startFaults.push(...faults);
  }

  /** Makes the next start wait, before the server looks at it, until the answered function is called. */
  holdNextStart(): () => void {
    let release: () => void = () => undefined;
    this.heldStarts.push(
      new Promise<void>((resolve) => {
        release = resolve;
      }),
    );
    return release;
  }

  /** Appends an event to the run's stream and sends it to the open connections. */
  emit(runId: string, event: string, data: unknown = {}): FakeRunEvent {
    const run = this.require(runId);
    const record: FakeRunEvent = {
      id: String(run.events.length + 1),
      event,
      data: typeof data === 'string' ? data : JSON.stringify(data),
    };
    run.events.push(record);
    if (event === 'run-completed') run.status = 'completed';
    if (event === 'run-failed' || event === 'run-cancelled') {
      const fields = (typeof data === 'object' && data !== null ? data : {}) as Partial<FakeAgentRun>;
      run.status = event === 'run-failed' ? 'failed' : 'cancelled';
      if (fields.code !== undefined) run.code = fields.code;
      if (fields.message !== undefined) run.message = fields.message;
      if (fields.retryAfterSeconds !== undefined) run.retryAfterSeconds = fields.retryAfterSeconds;
    }
    for (const connection of this.connectionsOf(runId)) connection.push(record);
    if (TERMINAL_EVENTS.has(event)) this.runChanged(run);
    return record;
  }

  /** Emits a text-delta part. */
  emitText(runId: string, delta: string, turnKey = 'turn-1'): FakeRunEvent {
    return this.emit(runId, 'message', { type: 'text-delta', turnKey, delta });
  }

  /** Ends the run's open streams without a terminal event: a clean close, or a broken connection. */
  dropStreams(runId: string, how: 'close' | 'break' = 'break'): void {
    for (const connection of this.connectionsOf(runId)) {
      if (how === 'close') connection.close();
      else connection.drop();
    }
  }

  /** Sets the run's status as the status probe answers it, without a stream event. */
  setStatus(runId: string, fields: Partial<Omit<FakeAgentRun, 'runId' | 'chatId' | 'events'>>): void {
    const run = this.require(runId);
    const wasWorking = isWorking(run);
    Object.assign(run, fields);
    if (wasWorking !== isWorking(run)) this.runChanged(run);
  }

  openStreamCount(runId: string): number {
    return this.connectionsOf(runId).length;
  }

  /** Creates a running run of the chat directly (an attach test's starting point). */
  createRun(chatId: string): FakeAgentRun {
    const run: FakeAgentRun = { runId: `run-${this.nextRun++}`, chatId, status: 'running', events: [] };
    this.runs.set(run.runId, run);
    this.runChanged(run);
    return run;
  }

  /** Starts a run of the body as an accepted start does (the queue starts its next message so). */
  startRun(chatId: string, body: string): FakeAgentRun {
    const run = this.createRun(chatId);
    if (this.scriptedReply) this.streamScriptedReply(run.runId, this.scriptedReply);
    for (const listener of this.runStartListeners) listener(run, body);
    return run;
  }

  install(server: FakeServer): void {
    // A later route wins, so the fixed "active" path comes after the run-status pattern.
    server.route('POST', '/chats/:chatId/agent-runs', async (context) => {
      const held = this.heldStarts.shift();
      if (held) await held;
      return this.start(context);
    });
    server.route('POST', '/chats/:chatId/agent-runs/recover', (context) => this.recover(context));
    server.route('GET', '/chats/:chatId/agent-runs/:runId', ({ params }) => {
      const run = this.runs.get(params.runId ?? '');
      if (!run || run.chatId !== params.chatId) return jsonAnswer({ message: 'Run not found' }, 404);
      return jsonAnswer(runRecord(run));
    });
    server.route('GET', '/chats/:chatId/agent-runs/active', ({ params }) => {
      const run = [...this.runs.values()].find((candidate) => candidate.chatId === params.chatId && isWorking(candidate));
      return jsonAnswer(run ? { runId: run.runId, protocol: 'agent-stream/v1', status: run.status } : null);
    });
    server.route('POST', '/agent-runs/:runId/cancel', ({ params }) => {
      const run = this.runs.get(params.runId ?? '');
      if (!run) return jsonAnswer({ message: 'Run not found' }, 404);
      if (isWorking(run)) {
        run.status = 'cancelling';
        queueMicrotask(() => this.emit(run.runId, 'run-cancelled', { message: this.cancelMessages.get(run.runId) ?? 'Stopped by the user' }));
      }
      return jsonAnswer({ runId: run.runId, status: run.status });
    });
    server.route('GET', '/agent-runs/:runId/stream', ({ params, request }) => this.stream(params.runId ?? '', request));
  }

  /** Streams the reply as text deltas of one turn, one chunk per pause, then completes the run. */
  private streamScriptedReply(runId: string, reply: ScriptedReply): void {
    const turnKey = `turn-${runId}`;
    const chunks: string[] = [];
    for (let at = 0; at < reply.text.length; at += reply.chunkLength) chunks.push(reply.text.slice(at, at + reply.chunkLength));
    const steps: (() => void)[] = [
      () => this.emit(runId, 'message', { type: 'turn-started', turnKey, acceptedAt: new Date().toISOString() }),
      ...(reply.parts ?? []).map((part) => () => this.emit(runId, 'message', { turnKey, ...part })),
      ...chunks.map((delta) => () => void this.emitText(runId, delta, turnKey)),
      () => this.emit(runId, 'message', { type: 'turn-completed', turnKey }),
      () => this.emit(runId, 'run-completed'),
    ];
    const next = () => {
      const step = steps.shift();
      if (!step || !this.runs.has(runId) || this.runs.get(runId)?.status !== 'running') return;
      step();
      setTimeout(next, reply.pauseMs);
    };
    setTimeout(next, reply.pauseMs);
  }

  private runChanged(run: FakeAgentRun): void {
    for (const listener of this.runChangeListeners) listener(run);
  }

  private require(runId: string): FakeAgentRun {
    const run = this.runs.get(runId);
    if (!run) throw new Error(`No fake run ${runId}`);
    return run;
  }

  private connectionsOf(runId: string): StreamConnection[] {
    return [...this.connections].filter((connection) => connection.runId === runId);
  }

  private start({ params, request, body }: RouteContext): Response {
    const chatId = params.chatId ?? '';
    const key = request.headers.get('Idempotency-Key');
    if (!key) return jsonAnswer({ message: 'Idempotency-Key is required' }, 400);
    this.startKeys.push(key);
    const fault = this.startFaults.shift();
    if (fault === 'server-error') return jsonAnswer({ message: 'Internal error' }, 500);
    if (fault === 'lost-request') return Response.error();
    const attemptKey = `${chatId}\n${key}`;
    const known = this.attempts.get(attemptKey);
    if (known) {
      if (known.body !== body) return jsonAnswer({ code: 'IDEMPOTENCY_KEY_REUSED', message: 'The key was used with another request' }, 409);
      return jsonAnswer(known.outcome);
    }
    let outcome: IdempotentAttempt['outcome'];
    const busy = [...this.runs.values()].some((run) => run.chatId === chatId && isWorking(run));
    if (busy && this.queueWhenBusy) {
      const queued = this.queueStart?.(chatId, body);
      const item = this.nextQueueItem++;
      outcome = queued
        ? { disposition: 'queued', status: 'queued', ...queued }
        : { disposition: 'queued', queueItemId: `queue-item-${item}`, status: 'queued', sequence: item, version: 1 };
    } else {
      outcome = { runId: this.startRun(chatId, body).runId };
    }
    this.attempts.set(attemptKey, { body, outcome });
    const annotations = startAnnotationsOf(chatId, body);
    if (annotations) this.startAnnotations.push(annotations);
    this.acceptedStarts.push({ chatId, body: parsedBody(body) });
    for (const listener of this.startListeners) listener(chatId, body);
    if (fault === 'accepted-conflict') return jsonAnswer({ code: 'IDEMPOTENCY_KEY_REUSED', message: 'A request with this key is in progress' }, 409);
    return fault === 'lost-answer' ? Response.error() : jsonAnswer(outcome, 202);
  }

  private recover({ params, request, body }: RouteContext): Response {
    const key = request.headers.get('Idempotency-Key') ?? '';
    const known = this.attempts.get(`${params.chatId ?? ''}\n${key}`);
    if (!known) return new Response(null, { status: 200 });
    if (known.body !== body) return jsonAnswer({ code: 'IDEMPOTENCY_KEY_REUSED', message: 'The key was used with another request' }, 409);
    if (typeof known.outcome.runId === 'string') {
      const run = this.runs.get(known.outcome.runId);
      if (run) return jsonAnswer({ runId: run.runId, status: run.status });
    }
    return jsonAnswer(known.outcome);
  }

  private stream(runId: string, request: Request): Response {
    const run = this.runs.get(runId);
    if (!run) return jsonAnswer({ message: 'Run not found' }, 404);
    const lastEventId = request.headers.get('Last-Event-ID');
    this.streamHistory.push({ runId, lastEventId });
    const connections = this.connections;
    let connection: StreamConnection | undefined;
    const body = new ReadableStream<Uint8Array>({
      start: (controller) => {
        let open = true;
        const finish = (end: () => void): void => {
          if (!open) return;
          open = false;
          if (connection) connections.delete(connection);
          end();
        };
        connection = {
          runId,
          lastEventId,
          push: (event) => {
            if (!open) return;
            controller.enqueue(encoder.encode(`id: ${event.id}\nevent: ${event.event}\ndata: ${event.data}\n\n`));
            if (TERMINAL_EVENTS.has(event.event)) finish(() => controller.close());
          },
          close: () => finish(() => controller.close()),
          drop: () => finish(() => controller.error(new TypeError('network error'))),
        };
        connections.add(connection);
        const from = lastEventId === null ? 0 : Number(lastEventId);
        for (const event of run.events.slice(Number.isFinite(from) ? from : 0)) connection.push(event);
      },
      cancel: () => {
        if (connection) connections.delete(connection);
      },
    });
    request.signal.addEventListener('abort', () => {
      if (connection) connections.delete(connection);
    });
    return new Response(body, { status: 200, headers: { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-store' } });
  }
}

export function isWorking(run: FakeAgentRun): boolean {
  return run.status === 'accepted' || run.status === 'running' || run.status === 'cancelling';
}

function runRecord(run: FakeAgentRun): Record<string, unknown> {
  const record: Record<string, unknown> = { runId: run.runId, status: run.status };
  if (run.code !== undefined) record.code = run.code;
  if (run.message !== undefined) record.message = run.message;
  if (run.retryAfterSeconds !== undefined) record.retryAfterSeconds = run.retryAfterSeconds;
  if (run.effects !== undefined) record.effects = run.effects;
  return record;
}
