// The fake server's handlers for msw, for unit tests that send real fetch calls.
import { http, ws, type HttpHandler } from 'msw';
import type { FakeWorkspaceServer } from './FakeWorkspaceServer';

/** Handlers that answer every request under `origin` + the API base path from the fake server. */
export function mswHandlers(server: FakeWorkspaceServer, origin: string): HttpHandler[] {
  const base = `${origin.replace(/\/+$/, '')}${server.apiBasePath}`;
  return [
    http.all(`${base}/*`, async ({ request }) => (await server.handle(request)) ?? undefined),
    http.all(base, async ({ request }) => (await server.handle(request)) ?? undefined),
  ];
}

async function bytesOf(data: unknown): Promise<Uint8Array | null> {
  if (data instanceof ArrayBuffer) return new Uint8Array(data);
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  if (data instanceof Blob) return new Uint8Array(await data.arrayBuffer());
  return null;
}

/** The speech socket of the fake server's dictation sessions, as an msw WebSocket handler. */
export function mswSpeechHandler(server: FakeWorkspaceServer) {
  const speech = ws.link(`${server.dictation.speechBaseUrl}*`);
  return speech.addEventListener('connection', ({ client }) => {
    const onMessage = server.dictation.acceptSpeech(client.url.pathname, {
      send: (bytes) => client.send(bytes.slice().buffer),
      // msw hands sent messages on in a microtask and drops them once the socket is closing.
      close: () => queueMicrotask(() => client.close()),
    });
    if (!onMessage) {
      client.close(1008, 'Unknown dictation session');
      return;
    }
    client.addEventListener('message', (event) => {
      void bytesOf(event.data).then((bytes) => {
        if (bytes) onMessage(bytes);
      });
    });
  });
}
