import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setApiBase } from '../../platform/api';
import { AgentRunAccessError, AgentRunTerminalError } from './agentRunErrors';
import { followAgentRun, type RequestFunction } from './followAgentRun';
import type { StreamPart } from './streamParts';

const BASE = 'https://api.quarlent.example';
const STREAM_URL = `${BASE}/agent-runs/run-1/stream`;
const encoder = new TextEncoder();

type Ending = 'close' | 'break' | 'hang';

/** A stream answer that delivers the chunks (texts or raw bytes) and then ends as asked. */
function streamAnswer(chunks: (string | Uint8Array)[], ending: Ending = 'close', status = 200): Response {
  const queue = [...chunks];
  const body = new ReadableStream<Uint8Array>({
    pull(controller) {
      const next = queue.shift();
      if (next !== undefined) {
        controller.enqueue(typeof next === 'string' ? encoder.encode(next) : next);
        return;
      }
      if (ending === 'close') controller.close();
      if (ending === 'break') controller.error(new TypeError('network error'));
      return ending === 'hang' ? new Promise<void>(() => undefined) : undefined;
    },
  });
  return new Response(body, { status });
}

function jsonAnswer(value: unknown, status = 200): Response {
  return new Response(JSON.stringify(value), { status, headers: { 'Content-Type': 'application/json' } });
}

function text(id: number, delta: string): string {
  return `id: ${id}\ndata: ${JSON.stringify({ type: 'text-delta', turnKey: 't1', delta })}\n\n`;
}

interface Sent {
  url: string;
  lastEventId: string | null;
  accept: string | null;
  correlation: string | null;
  cache: RequestCache | undefined;
}

/** A request function answering stream and status requests from two scripts, in order. */
function scripted(streams: (() => Response | Promise<Response>)[], statuses: (() => Response | Promise<Response>)[] = []) {
  const sent: Sent[] = [];
  const request: RequestFunction = async (url, init) => {
    const headers = new Headers(init.headers);
    sent.push({
      url,
      lastEventId: headers.get('Last-Event-ID'),
      accept: headers.get('Accept'),
      correlation: headers.get('x-correlation-id'),
      cache: init.cache,
    });
    const script = url === STREAM_URL ? streams : statuses;
    const next = script.shift();
    if (!next) throw new Error(`unscripted request ${url}`);
    const answer = next();
    if (answer instanceof Response) return answer;
    return answer;
  };
  return { request, sent, streamsSent: () => sent.filter((entry) => entry.url === STREAM_URL) };
}

function follow(request: RequestFunction, extra: Partial<Parameters<typeof followAgentRun>[0]> = {}) {
  const parts: StreamPart[] = [];
  const reconnecting: boolean[] = [];
  const done = followAgentRun({
    chatId: 'chat-1',
    runId: 'run-1',
    request,
    wait: () => Promise.resolve(),
    onProgress: (part) => parts.push(part),
    onReconnecting: (flag) => reconnecting.push(flag),
    ...extra,
  });
  return { done, parts, reconnecting };
}

const deltas = (parts: StreamPart[]) => parts.map((part) => (part as { delta?: string }).delta);
const running = () => jsonAnswer({ runId: 'run-1', status: 'running' });

beforeEach(() => {
  setApiBase(BASE);
});
afterEach(() => {
  vi.useRealTimers();
});

describe('followAgentRun', () => {
  it('resumes after a dropped connection from the last id, without duplicated or missing parts', async () => {
    const net = scripted(
      [
        () => streamAnswer([text(1, 'a') + text(2, 'b')], 'break'),
        () => streamAnswer([text(3, 'c'), 'event: run-completed\nid: 4\ndata: {}\n\n']),
      ],
      [running],
    );
    const { done, parts, reconnecting } = follow(net.request);
    await expect(done).resolves.toBe('run-1');
    expect(deltas(parts)).toEqual(['a', 'b', 'c']);
    expect(net.streamsSent().map((entry) => entry.lastEventId)).toEqual([null, '2']);
    expect(net.sent.every((entry) => entry.correlation && entry.cache === 'no-store')).toBe(true);
    expect(net.streamsSent()[0]?.accept).toBe('text/event-stream');
    expect(reconnecting).toEqual([false, false, true, false, false, false]);
  });

  it('reassembles an event and a character split across network chunks', async () => {
    const whole = encoder.encode(text(1, 'héllo ✓'));
    const cut = whole.indexOf(0xc3) + 1; // inside the two bytes of "é"
    const net = scripted([
      () => streamAnswer([whole.slice(0, cut), whole.slice(cut, cut + 3), whole.slice(cut + 3), 'event: run-completed\ndata: {}\n\n']),
    ]);
    const { done, parts } = follow(net.request);
    await done;
    expect(deltas(parts)).toEqual(['héllo ✓']);
  });

  it('drops malformed parts but still moves the resume point past them', async () => {
    const net = scripted(
      [
        () =>
          streamAnswer([
            'id: 1\ndata: {not json\n\n',
            'id: 2\ndata: {"type":"client-action","action":{"type":"open_surface","surface":"app:aa:' + 'a'.repeat(129) + '"}}\n\n',
            'id: 3\n\n',
            text(4, 'kept'),
          ]),
        () => streamAnswer(['event: run-completed\ndata: {}\n\n']),
      ],
      [running],
    );
    const { done, parts } = follow(net.request);
    await done;
    expect(deltas(parts)).toEqual(['kept']);
    expect(net.streamsSent().map((entry) => entry.lastEventId)).toEqual([null, '4']);
  });

  it.each([
    {
      name: 'the payload code is shown with the state text',
      data: { code: 'AGENT_OPERATION_PAYLOAD_TOO_LARGE', message: 'raw server text' },
      message:
        'The turn stopped because its accumulated tool results exceeded the size the agent can transfer. Changes already saved are kept; review the listed actions before retrying.',
      retryAfterSeconds: undefined,
    },
    {
      name: 'an unknown code never shows the server text',
      data: { code: 'NEW_CODE', message: 'raw server text' },
      message: 'The agent run could not be completed',
      retryAfterSeconds: undefined,
    },
    {
      name: 'a quota failure carries its wait, rounded up',
      data: { code: 'AGENT_PROVIDER_QUOTA_EXCEEDED', retryAfterSeconds: 2.1 },
      message: "The model provider's quota is exhausted. Wait for it to reset or select another available model.",
      retryAfterSeconds: 3,
    },
  ])('a failed run: $name', async ({ data, message, retryAfterSeconds }) => {
    const net = scripted([() => streamAnswer([`id: 9\nevent: run-failed\ndata: ${JSON.stringify(data)}\n\n`])]);
    const error = await follow(net.request).done.catch((failure: unknown) => failure);
    expect(error).toBeInstanceOf(AgentRunTerminalError);
    expect(error).toMatchObject({ message, status: 'failed', runId: 'run-1', retryAfterSeconds });
  });

  it('settles through the status probe when the failure event never arrived', async () => {
    const net = scripted(
      [() => streamAnswer([text(1, 'a')], 'break')],
      [() => jsonAnswer({ runId: 'run-1', status: 'failed', code: 'AGENT_UNAVAILABLE', message: 'raw' })],
    );
    await expect(follow(net.request).done).rejects.toMatchObject({
      message: 'The model service could not complete the response. Try again later or select another available model.',
    });
  });

  it('reports external effects of a cancelled run from an earlier boundary', async () => {
    const net = scripted([
      () =>
        streamAnswer([
          'id: 1\nevent: effect-boundary-crossed\ndata: {"toolName":"send_email","summary":"Sent"}\n\n',
          'event: run-cancelled\ndata: {"message":"Stopped by you"}\n\n',
        ]),
    ]);
    await expect(follow(net.request).done).rejects.toMatchObject({
      status: 'cancelled',
      message: 'Stopped by you',
      hasExternalEffects: true,
    });
  });

  it('treats a malformed terminal event as a break and lets the probe decide', async () => {
    const net = scripted(
      [() => streamAnswer(['event: run-cancelled\ndata: {oops\n\n'])],
      [() => jsonAnswer({ runId: 'run-1', status: 'cancelled' })],
    );
    await expect(follow(net.request).done).rejects.toMatchObject({ message: 'The agent run was cancelled', hasExternalEffects: false });
  });

  it.each([401, 403, 404])('fails at once with the access error when the stream answers %i', async (status) => {
    const net = scripted([() => jsonAnswer({ message: 'no' }, status)]);
    const error = await follow(net.request).done.catch((failure: unknown) => failure);
    expect(error).toBeInstanceOf(AgentRunAccessError);
    expect((error as Error).message).toBe('The agent run could not be loaded');
    expect(net.sent).toHaveLength(1);
  });

  it('ends after three failed probes in a row, not after failures broken by a success', async () => {
    const ended = () => streamAnswer([], 'close');
    const broken = () => jsonAnswer({ message: 'down' }, 503);
    const invalid = () => jsonAnswer({ runId: 'other-run', status: 'running' });
    const net = scripted(
      Array.from({ length: 8 }, () => ended),
      [broken, broken, running, broken, invalid, broken],
    );
    await expect(follow(net.request).done).rejects.toThrow('The agent run status could not be loaded');
    expect(net.streamsSent()).toHaveLength(6);
  });

  it('gives up after the last attempt', async () => {
    const net = scripted([() => streamAnswer([]), () => streamAnswer([])], [running, running]);
    await expect(follow(net.request, { maxAttempts: 2 }).done).rejects.toThrow('The agent run stream could not be resumed');
  });

  it('stops with "Request cancelled" when the caller aborts mid-stream and closes the stream', async () => {
    const caller = new AbortController();
    let cancelled = false;
    const net = scripted([
      () =>
        new Response(
          new ReadableStream({
            start(controller) {
              controller.enqueue(encoder.encode(text(1, 'a')));
            },
            cancel() {
              cancelled = true;
            },
          }),
        ),
    ]);
    const { done, parts } = follow(net.request, {
      signal: caller.signal,
      onProgress: (part) => {
        parts.push(part);
        caller.abort();
      },
    });
    await expect(done).rejects.toMatchObject({ name: 'AbortError', message: 'Request cancelled' });
    expect(cancelled).toBe(true);
  });

  it('reopens a healthy stream after 30 s from its last id without reporting a reconnection', async () => {
    vi.useFakeTimers();
    const net = scripted(
      [() => streamAnswer([text(1, 'a')], 'hang'), () => streamAnswer([text(2, 'b'), 'event: run-completed\ndata: {}\n\n'])],
      [running],
    );
    const { done, parts, reconnecting } = follow(net.request);
    await vi.advanceTimersByTimeAsync(29_999);
    expect(net.streamsSent()).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await expect(done).resolves.toBe('run-1');
    expect(net.streamsSent().map((entry) => entry.lastEventId)).toEqual([null, '1']);
    expect(deltas(parts)).toEqual(['a', 'b']);
    expect(reconnecting).not.toContain(true);
  });

  it('reports a reconnection when the stream does not even answer within 30 s', async () => {
    vi.useFakeTimers();
    const net = scripted(
      [() => new Promise<Response>(() => undefined), () => streamAnswer(['event: run-completed\ndata: {}\n\n'])],
      [running],
    );
    const { done, reconnecting } = follow(net.request);
    await vi.advanceTimersByTimeAsync(30_000);
    await done;
    expect(reconnecting).toEqual([true, false, false]);
  });
});
