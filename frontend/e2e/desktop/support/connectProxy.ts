// An HTTP proxy that answers every CONNECT by tunnelling to one local server, so that the desktop
// shell's requests to the web application's host reach the fake workspace server instead. It
// records the hosts it was asked for.
import { createServer, type Server } from 'node:http';
import { connect, type AddressInfo, type Socket } from 'node:net';

export interface RunningConnectProxy {
  /** The proxy's address, "http://127.0.0.1:<port>". */
  url: string;
  /** "host:port" of every CONNECT, in order. */
  readonly requestedHosts: string[];
  close(): Promise<void>;
}

export async function startConnectProxy(targetPort: number): Promise<RunningConnectProxy> {
  const requestedHosts: string[] = [];
  const sockets = new Set<Socket>();
  const server: Server = createServer((_request, reply) => {
    // Only tunnels are offered: plain http through this proxy is not what the tests use.
    reply.writeHead(405);
    reply.end();
  });
  server.on('connect', (request, client: Socket, head: Buffer) => {
    requestedHosts.push(request.url ?? '');
    const upstream = connect(targetPort, '127.0.0.1', () => {
      client.write('HTTP/1.1 200 Connection Established\r\n\r\n');
      if (head.length > 0) upstream.write(head);
      upstream.pipe(client);
      client.pipe(upstream);
    });
    for (const socket of [client, upstream]) {
      sockets.add(socket);
      socket.on('close', () => sockets.delete(socket));
      socket.on('error', () => {
        client.destroy();
        upstream.destroy();
      });
    }
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    url: `http://127.0.0.1:${port}`,
    requestedHosts,
    async close() {
      for (const socket of sockets) socket.destroy();
      await new Promise<void>((resolve) => server.close(() => resolve()));
    },
  };
}
