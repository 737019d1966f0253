import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createDiagnosticsBuffer, type DiagnosticsTarget } from './diagnosticsBuffer';

const NOW = new Date('2026-01-05T09:30:00.000Z');

function target(answer: (input: RequestInfo | URL, init?: RequestInit) => Promise<Response>) {
  const printed: { level: string; args: unknown[] }[] = [];
  const fetchCalls: unknown[][] = [];
  const host: DiagnosticsTarget = {
    fetch: (input: RequestInfo | URL, init?: RequestInit) => {
      fetchCalls.push([input, init]);
      return answer(input, init);
    },
    console: {
      error: (...args: unknown[]) => printed.push({ level: 'error', args }),
      warn: (...args: unknown[]) => printed.push({ level: 'warn', args }),
    },
  };
  const buffer = createDiagnosticsBuffer(host, () => NOW);
  return { host, buffer, printed, fetchCalls };
}

const status = (code: number) => () => Promise.resolve(new Response(code === 204 ? null : 'x', { status: code }));

describe('network entries', () => {
  it('records answers that are not a success, with their status, and nothing else', async () => {
    const statuses = [404, 200, 204, 500];
    const { host, buffer } = target(() => status(statuses.shift() ?? 200)());
    for (const path of ['/a', '/b', '/c', '/d']) await host.fetch(path);
    expect(buffer.snapshot()).toEqual([
      { kind: 'network', method: 'GET', url: '/a', status: 404, timestamp: '2026-01-05T09:30:00.000Z' },
      { kind: 'network', method: 'GET', url: '/d', status: 500, timestamp: '2026-01-05T09:30:00.000Z' },
    ]);
  });

  it('records a failed request with the status null and passes the failure on', async () => {
    const failure = new TypeError('Failed to fetch');
    const { host, buffer } = target(() => Promise.reject(failure));
    await expect(host.fetch('https://api.example.test/api/chats', { method: 'post' })).rejects.toBe(failure);
    expect(buffer.snapshot()).toMatchObject([{ method: 'POST', url: 'https://api.example.test/api/chats', status: null }]);
  });

  it('takes the method and URL from a request object or URL, removes the query and redacts', async () => {
    const { host, buffer } = target(status(401));
    await host.fetch(new Request('https://api.example.test/api/x?token=abcdefgh123', { method: 'DELETE' }));
    await host.fetch(new URL('https://api.example.test/reset/token=abcdefgh123?q=1'));
    expect(buffer.snapshot()).toMatchObject([
      { method: 'DELETE', url: 'https://api.example.test/api/x' },
      { method: 'GET', url: 'https://api.example.test/reset/token=[redacted]' },
    ]);
  });

  it('passes the caller’s arguments and the answer through unchanged', async () => {
    const answer = new Response('body', { status: 201 });
    const { host, fetchCalls } = target(() => Promise.resolve(answer));
    const init = { method: 'PUT', body: 'x' };
    expect(await host.fetch('/x', init)).toBe(answer);
    expect(fetchCalls).toEqual([['/x', init]]);
  });
});

describe('console entries', () => {
  it('makes one message of all arguments and still prints them', () => {
    const { host, buffer, printed } = target(status(200));
    const error = new TypeError('boom');
    host.console.error('failed:', error, { id: 1 }, 42, undefined);
    host.console.warn(new TypeError('boom'));
    expect(printed).toEqual([
      { level: 'error', args: ['failed:', error, { id: 1 }, 42, undefined] },
      { level: 'warn', args: [new TypeError('boom')] },
    ]);
    expect(buffer.snapshot()).toEqual([
      { kind: 'console', level: 'error', message: 'failed: TypeError: boom {"id":1} 42 undefined', timestamp: '2026-01-05T09:30:00.000Z' },
      { kind: 'console', level: 'warn', message: 'TypeError: boom', timestamp: '2026-01-05T09:30:00.000Z' },
    ]);
  });

  it('uses the plain conversion when a value has no JSON form', () => {
    const { host, buffer } = target(status(200));
    const circular: Record<string, unknown> = {};
    circular.self = circular;
    host.console.error(circular, 10n);
    expect(buffer.snapshot()).toMatchObject([{ message: '[object Object] 10' }]);
  });

  it('cuts a long message to 500 characters and an ellipsis, and redacts what it keeps', () => {
    const { host, buffer } = target(status(200));
    host.console.warn('w'.repeat(600));
    host.console.error('Authorization: Bearer abc.def', 'Cookie: a=b');
    const [long, secret] = buffer.snapshot();
    expect(long?.kind === 'console' && long.message).toBe(`${'w'.repeat(500)}…`);
    expect(secret?.kind === 'console' && secret.message).toBe('Authorization: Bearer [redacted] Cookie: [redacted]');
  });

  it('shows no part of a secret that the cut splits, however long the message', () => {
    const { host, buffer } = target(status(200));
    // The token's value starts 454 characters in and runs a megabyte past the cut.
    host.console.warn('Ignoring a malformed status', { note: 'n'.repeat(400), accessToken: `eyJ${'x'.repeat(1024 * 1024)}` });
    expect(buffer.snapshot()).toMatchObject([{ message: `Ignoring a malformed status {"note":"${'n'.repeat(400)}","accessToken":"[redacted]…` }]);
  });
});

describe('the snapshot', () => {
  it('keeps the last 20 of each list, console entries first', async () => {
    const { host, buffer } = target(status(500));
    for (let index = 0; index < 25; index += 1) {
      await host.fetch(`/request-${index}`);
      host.console.warn(`warning ${index}`);
    }
    const snapshot = buffer.snapshot();
    expect(snapshot).toHaveLength(40);
    expect(snapshot.slice(0, 20).map((entry) => entry.kind === 'console' && entry.message)).toEqual(
      Array.from({ length: 20 }, (_, index) => `warning ${index + 5}`),
    );
    expect(snapshot.slice(20).map((entry) => entry.kind === 'network' && entry.url)).toEqual(
      Array.from({ length: 20 }, (_, index) => `/request-${index + 5}`),
    );
  });

  it('is a new list each time', () => {
    const { host, buffer } = target(status(200));
    host.console.warn('x');
    const first = buffer.snapshot();
    first.pop();
    expect(buffer.snapshot()).toHaveLength(1);
  });
});

describe('installDiagnosticsBuffer', () => {
  beforeEach(() => {
    vi.resetModules();
  });

  it('records each failure once when installed twice, and starts empty on each page load', async () => {
    const originalFetch = globalThis.fetch;
    const originalWarn = console.warn;
    globalThis.fetch = vi.fn(() => Promise.resolve(new Response(null, { status: 404 })));
    console.warn = vi.fn();
    try {
      const { installDiagnosticsBuffer, diagnosticsSnapshot } = await import('./diagnosticsBuffer');
      expect(diagnosticsSnapshot()).toEqual([]);
      installDiagnosticsBuffer();
      installDiagnosticsBuffer();
      await fetch('/missing');
      console.warn('careful');
      expect(diagnosticsSnapshot()).toMatchObject([
        { kind: 'console', message: 'careful' },
        { kind: 'network', url: '/missing', status: 404 },
      ]);
    } finally {
      globalThis.fetch = originalFetch;
      console.warn = originalWarn;
    }
  });
});
