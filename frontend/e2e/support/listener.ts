// A listener on another local address that a test expects to hear nothing from the page: it
// records every connection and every request it gets.
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';

export interface Listener {
  /** "http://127.0.0.1:<port>". */
  origin: string;
  /** "connection" for each connection, and the path of each request, in order. */
  readonly heard: readonly string[];
  close(): Promise<void>;
}

export async function startListener(): Promise<Listener> {
  const heard: string[] = [];
  const server = createServer((request, response) => {
    heard.push(request.url ?? '');
    response.end('received');
  });
  server.on('connection', () => heard.push('connection'));
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${String((server.address() as AddressInfo).port)}`,
    heard,
    close: () =>
      new Promise<void>((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      }),
  };
}
