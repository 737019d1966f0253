// The fake server's invalidation stream: "workspace-events" (optionally "?projectId=") answered
// as an open text/event-stream; tests announce kinds to the clients connected to a scope.
import { apiError, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface WorkspaceEventConnection {
  /** The project id of the scope, or null for the organization-wide stream. */
  projectId: string | null;
  authorization: string | null;
  cookie: string | null;
  send(event: string, data: string): void;
  close(): void;
}

const encoder = new TextEncoder();

export class WorkspaceEventHub implements FakeServerArea {
  /** The connections open now. */
  readonly connections = new Set<WorkspaceEventConnection>();
  /** Every connection ever made, in order. */
  readonly history: WorkspaceEventConnection[] = [];
  private readonly listeners = new Set<() => void>();

  install(server: FakeServer): void {
    server.route('GET', '/workspace-events', ({ request, url, session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in to follow workspace events');
      return this.open(request, url.searchParams.get('projectId'));
    });
  }

  /** The connections open now to the scope. */
  connectionsTo(projectId: string | null): WorkspaceEventConnection[] {
    return [...this.connections].filter((connection) => connection.projectId === projectId);
  }

  /** Sends "resource-invalidated" with {kind} to every connection of the scope. */
  announce(kind: string, projectId: string | null = null): void {
    this.send('resource-invalidated', JSON.stringify({ kind }), projectId);
  }

  send(event: string, data: string, projectId: string | null = null): void {
    for (const connection of this.connectionsTo(projectId)) connection.send(event, data);
  }

  /** Ends every open connection from the server's side. */
  closeAll(): void {
    for (const connection of [...this.connections]) connection.close();
  }

  /** Calls back whenever a connection opens or closes. */
  onChange(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** The answer to one stream request: an event stream that stays open until either side ends it. */
  open(request: Request, projectId: string | null): Response {
    let controller: ReadableStreamDefaultController<Uint8Array> | null = null;
    const connection: WorkspaceEventConnection = {
      projectId,
      authorization: request.headers.get('Authorization'),
      cookie: request.headers.get('Cookie'),
      send: (event, data) => {
        const lines = data.split('\n').map((line) => `data: ${line}\n`).join('');
        controller?.enqueue(encoder.encode(`event: ${event}\n${lines}\n`));
      },
      close: () => {
        if (!this.connections.delete(connection)) return;
        try {
          controller?.close();
        } catch {
          // Already cancelled by the client.
        }
        this.changed();
      },
    };
    const forget = () => {
      if (this.connections.delete(connection)) this.changed();
    };
    const body = new ReadableStream<Uint8Array>({
      start: (streamController) => {
        controller = streamController;
        // A comment line first, so that the client sees the answer's head at once.
        streamController.enqueue(encoder.encode(': connected\n\n'));
      },
      cancel: forget,
    });
    request.signal.addEventListener('abort', forget);
    this.connections.add(connection);
    this.history.push(connection);
    this.changed();
    return new Response(body, {
      headers: { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-store' },
    });
  }

  private changed(): void {
    for (const listener of this.listeners) listener();
  }
}
