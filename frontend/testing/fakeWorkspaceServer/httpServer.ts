// The fake workspace server on a real socket, over HTTP or HTTPS, for browsers and the desktop
// shell. It answers the API from FakeWorkspaceServer and, when given a folder, serves the built
// web client from it with the index page for every other path (as the shell does). With the API it
// also takes the dictation speech sockets (WebSocket upgrades under the speech path).
import { readFile, stat } from 'node:fs/promises';
import { createServer as createHttpServer, type IncomingMessage, type ServerResponse } from 'node:http';
import { createServer as createHttpsServer } from 'node:https';
import type { AddressInfo } from 'node:net';
import { extname, join, normalize, sep } from 'node:path';
import { WebSocketServer, type RawData } from 'ws';
import { SPEECH_PATH_PREFIX } from './dictation';
import type { FakeWorkspaceServer } from './FakeWorkspaceServer';

export interface FakeHttpServerOptions {
  /** The API; omitted for a server that only serves files. */
  api?: FakeWorkspaceServer;
  /** A folder whose files are served outside the API base path. */
  staticRoot?: string;
  /**
   * Texts replaced in the served HTML, script and style files, each [from, to]: a web client built
   * once for another API base is served for this server's, so one build serves any port.
   */
  textReplacements?: readonly (readonly [string, string])[];
  /** Serve HTTPS with this key and certificate (PEM). */
  tls?: { key: string; cert: string };
  host?: string;
  port?: number;
  /**
   * The origin ("wss://host[:port]") at which clients reach the speech sockets, for a server that
   * stands behind a proxy under another host's name; by default the server's own address.
   */
  speechSocketOrigin?: string;
}

export interface RunningFakeHttpServer {
  origin: string;
  close(): Promise<void>;
}

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
};

async function readBody(message: IncomingMessage): Promise<Buffer> {
  const chunks: Buffer[] = [];
  for await (const chunk of message) chunks.push(chunk as Buffer);
  return Buffer.concat(chunks);
}

function corsHeaders(message: IncomingMessage): Record<string, string> {
  const origin = message.headers.origin;
  if (!origin) return {};
  // A test server: it trusts the page that calls it, with credentials, as the real server trusts
  // its own web application and the desktop shell.
  return {
    'Access-Control-Allow-Origin': origin,
    'Access-Control-Allow-Credentials': 'true',
    'Access-Control-Expose-Headers': 'set-auth-token, x-correlation-id, etag',
    Vary: 'Origin',
  };
}

async function toRequest(message: IncomingMessage, origin: string): Promise<Request> {
  const headers = new Headers();
  for (const [name, value] of Object.entries(message.headers)) {
    if (Array.isArray(value)) {
      for (const item of value) headers.append(name, item);
    }
    else if (value !== undefined) headers.set(name, value);
  }
  const method = message.method ?? 'GET';
  const body = method === 'GET' || method === 'HEAD' ? undefined : new Uint8Array(await readBody(message));
  return new Request(new URL(message.url ?? '/', origin), { method, headers, body });
}

async function writeResponse(response: Response, reply: ServerResponse, extraHeaders: Record<string, string>): Promise<void> {
  const headers: Record<string, string | string[]> = { ...extraHeaders };
  response.headers.forEach((value, name) => {
    headers[name] = value;
  });
  const cookies = response.headers.getSetCookie();
  if (cookies.length > 0) headers['set-cookie'] = cookies;
  reply.writeHead(response.status, headers);
  if (!response.headers.get('Content-Type')?.startsWith('text/event-stream') || !response.body) {
    reply.end(Buffer.from(await response.arrayBuffer()));
    return;
  }
  // Event streams are passed on chunk by chunk and stay open until either side ends them.
  reply.flushHeaders();
  const reader = response.body.getReader();
  reply.on('close', () => void reader.cancel().catch(() => undefined));
  for (;;) {
    const { done, value } = await reader.read().catch(() => ({ done: true as const, value: undefined }));
    if (done || reply.destroyed) break;
    reply.write(Buffer.from(value));
  }
  reply.end();
}

const TEXT_FILES = new Set(['.html', '.js', '.css']);

/** Reads the files of a static folder, with the text replacements made once per file. */
function staticFileReader(replacements: readonly (readonly [string, string])[]): (file: string) => Promise<Buffer> {
  if (replacements.length === 0) return (file) => readFile(file);
  const replaced = new Map<string, Promise<Buffer>>();
  return (file) => {
    if (!TEXT_FILES.has(extname(file))) return readFile(file);
    let bytes = replaced.get(file);
    if (!bytes) {
      bytes = readFile(file, 'utf8').then((text) => Buffer.from(replacements.reduce((result, [from, to]) => result.replaceAll(from, to), text)));
      replaced.set(file, bytes);
    }
    return bytes;
  };
}

async function serveFile(root: string, pathname: string, reply: ServerResponse, read: (file: string) => Promise<Buffer>): Promise<void> {
  const relative = normalize(decodeURIComponent(pathname)).replace(/^([/\\])+/, '');
  let file = join(root, relative);
  if (!file.startsWith(root + sep) && file !== root) {
    reply.writeHead(404);
    reply.end();
    return;
  }
  const found = await stat(file).catch(() => null);
  if (!found?.isFile()) file = join(root, 'index.html');
  const bytes = await read(file);
  reply.writeHead(200, { 'Content-Type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream' });
  reply.end(bytes);
}

function bytesOf(data: RawData): Uint8Array {
  if (Array.isArray(data)) return Buffer.concat(data);
  return data instanceof ArrayBuffer ? new Uint8Array(data) : data;
}

/** Takes the speech sockets of the API's dictation sessions on the server; answers how to drop them all. */
function serveSpeechSockets(server: ReturnType<typeof createHttpServer>, api: FakeWorkspaceServer, origin: () => string): () => void {
  const sockets = new WebSocketServer({ noServer: true });
  server.on('upgrade', (message: IncomingMessage, socket, head) => {
    const pathname = new URL(message.url ?? '/', origin()).pathname;
    if (!pathname.startsWith(SPEECH_PATH_PREFIX)) {
      socket.destroy();
      return;
    }
    sockets.handleUpgrade(message, socket, head, (client) => {
      const onMessage = api.dictation.acceptSpeech(pathname, {
        send: (bytes) => client.send(bytes),
        close: () => client.close(),
      });
      if (!onMessage) {
        client.close(1008, 'Unknown dictation session');
        return;
      }
      client.on('message', (data, isBinary) => {
        if (isBinary) onMessage(bytesOf(data));
      });
    });
  });
  return () => {
    for (const client of sockets.clients) client.terminate();
    sockets.close();
  };
}

export async function startFakeHttpServer(options: FakeHttpServerOptions): Promise<RunningFakeHttpServer> {
  const scheme = options.tls ? 'https' : 'http';
  const host = options.host ?? '127.0.0.1';
  let origin = '';
  const readStaticFile = staticFileReader(options.textReplacements ?? []);

  const listener = (message: IncomingMessage, reply: ServerResponse) => {
    void (async () => {
      const cors = corsHeaders(message);
      if (message.method === 'OPTIONS') {
        reply.writeHead(204, {
          ...cors,
          'Access-Control-Allow-Methods': 'GET, POST, PUT, PATCH, DELETE, OPTIONS',
          'Access-Control-Allow-Headers': message.headers['access-control-request-headers'] ?? '*',
          'Access-Control-Max-Age': '600',
        });
        reply.end();
        return;
      }
      const request = await toRequest(message, origin);
      const response = options.api ? await options.api.handle(request) : null;
      if (response?.type === 'error') {
        // A handler's network failure (Response.error()): the connection breaks without an answer.
        message.socket.destroy();
      } else if (response) {
        await writeResponse(response, reply, cors);
      } else if (options.staticRoot) {
        await serveFile(options.staticRoot, new URL(request.url).pathname, reply, readStaticFile);
      } else {
        reply.writeHead(404, cors);
        reply.end();
      }
    })().catch((error: unknown) => {
      if (!reply.headersSent) reply.writeHead(500, { 'Content-Type': 'text/plain' });
      reply.end(String(error));
    });
  };

  const server = options.tls ? createHttpsServer(options.tls, listener) : createHttpServer(listener);
  const dropSpeechSockets = options.api ? serveSpeechSockets(server, options.api, () => origin) : () => undefined;
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port ?? 0, host, () => resolve());
  });
  const { port } = server.address() as AddressInfo;
  origin = `${scheme}://${host}:${port}`;
  options.api?.dictation.serveSpeechFrom(options.speechSocketOrigin ?? `${options.tls ? 'wss' : 'ws'}://${host}:${port}`);
  return {
    origin,
    close: () =>
      new Promise<void>((resolve) => {
        dropSpeechSockets();
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
