// The fake server's message queues, one per chat with a revision: a start that arrives while the
// chat's run works becomes a queued item; the item actions check "If-Match" against the item's
// version and answer conflicts as the server does; every change is announced as "chat-queue" on the
// workspace events stream. Also each chat's sources in pages and their content, which taking a
// queued message back reads its files from.
import { isWorking, type FakeAgentRuns } from './agentRuns';
import type { FakeChats } from './chats';
import { apiError, json, type FakeServer, type RouteContext } from './fakeServerKit';
import type { FakeScriptedAgent } from './scriptedAgent';
import type { WorkspaceEventHub } from './workspaceEvents';

export interface FakeQueueItem {
  id: string;
  content: string;
  status: 'queued' | 'steering' | 'failed' | 'consumed' | 'deleted';
  sequence: number;
  version: number;
  createdAt: string;
  failureCode: string | null;
  failureMessage: string | null;
  canRetry: boolean;
  /** What taking the item back puts into the composer. */
  snapshot: Record<string, unknown>;
}

export interface FakeChatQueue {
  revision: number;
  items: FakeQueueItem[];
  blockedBy: 'hitl_pending' | null;
}

export interface FakeSource {
  id: string;
  name: string;
  contentType: string;
  /** Text, or the bytes of a binary file (an image, a PDF). */
  content: string | Uint8Array<ArrayBuffer>;
  /** The listed size; the content's length when absent. */
  bytes?: number;
  viewerKind?: string;
  createdAt?: string;
  /** A content read answers this status instead (a gone file, a failing store). */
  contentStatus?: 404 | 500;
}

function listedSource(source: FakeSource) {
  const { id, name, contentType, content, bytes, viewerKind, createdAt } = source;
  return { id, name, contentType, bytes: bytes ?? (typeof content === 'string' ? new TextEncoder().encode(content) : content).length, viewerKind: viewerKind ?? 'download', createdAt: createdAt ?? '' };
}

type QueueServer = FakeServer & {
  readonly agentRuns: FakeAgentRuns;
  readonly chats: FakeChats;
  readonly agent: FakeScriptedAgent;
  readonly workspaceEvents: WorkspaceEventHub;
};

const WAITING = new Set(['queued', 'steering', 'failed']);

function bodyFields(body: string): Record<string, unknown> {
  try {
    const value: unknown = JSON.parse(body);
    return typeof value === 'object' && value !== null ? (value as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

export class FakeMessageQueues {
  readonly queues = new Map<string, FakeChatQueue>();
  /** Each chat's sources, in listing order. */
  readonly sources = new Map<string, FakeSource[]>();
  /** The "If-Match" of every item action received, in order. */
  readonly ifMatchHeaders: (string | null)[] = [];
  /** When true, a run's end starts the chat's next queued message as a run of its own. */
  runsNextWhenIdle = true;
  /** Sources per page of the listing. */
  sourcesPageSize = 100;
  /** When true, every page of the sources listing names the same next cursor (a faulty server). */
  repeatSourcesCursor = false;
  /** Answers that replace the answers of the next item actions that take effect (a gateway's page, a body that is not JSON). */
  private readonly lostAnswers: (() => Response)[] = [];
  private nextItem = 1;
  private nextSequence = 1;
  private server: QueueServer | null = null;

  install(server: QueueServer): void {
    this.server = server;
    server.agentRuns.queueStart = (chatId, body) => {
      const item = this.enqueue(chatId, body);
      return { queueItemId: item.id, sequence: item.sequence, version: item.version };
    };
    server.agentRuns.runChangeListeners.add((run) => {
      if (!isWorking(run)) queueMicrotask(() => this.runNext(run.chatId));
    });
    server.route('GET', '/chats/:chatId/agent-message-queue', ({ session, params }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const queue = this.queueOf(params.chatId ?? '');
      return json({
        revision: String(queue.revision),
        items: queue.items.filter((item) => WAITING.has(item.status)).map(itemRecord),
        blockedBy: queue.blockedBy,
      });
    });
    server.route('POST', '/chats/:chatId/agent-message-queue/:itemId/claim-edit', (context) => this.act(context, 'claim-edit'));
    server.route('POST', '/chats/:chatId/agent-message-queue/:itemId/retry', (context) => this.act(context, 'retry'));
    server.route('POST', '/chats/:chatId/agent-message-queue/:itemId/move-to-front', (context) => this.act(context, 'move-to-front'));
    server.route('DELETE', '/chats/:chatId/agent-message-queue/:itemId', (context) => this.act(context, 'delete'));
    server.route('GET', '/chats/:chatId/sources', ({ session, params, url }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const all = this.sources.get(params.chatId ?? '') ?? [];
      const start = Number(url.searchParams.get('cursor') ?? '0') || 0;
      const page = all.slice(start, start + this.sourcesPageSize);
      const rest = start + this.sourcesPageSize < all.length;
      const nextCursor = this.repeatSourcesCursor ? 'again' : rest ? String(start + this.sourcesPageSize) : null;
      return json({ sources: page.map(listedSource), nextCursor });
    });
    for (const method of ['GET', 'HEAD']) {
      server.route(method, '/chats/:chatId/sources/:sourceId/content', ({ session, params }) => {
        if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
        const source = (this.sources.get(params.chatId ?? '') ?? []).find((entry) => entry.id === params.sourceId);
        if (!source || source.contentStatus === 404) return apiError(404, 'NOT_FOUND', 'Source not found');
        if (source.contentStatus === 500) return apiError(500, 'INTERNAL', 'The source store failed');
        return new Response(method === 'HEAD' ? null : source.content, { headers: { 'Content-Type': source.contentType } });
      });
    }
  }

  queueOf(chatId: string): FakeChatQueue {
    let queue = this.queues.get(chatId);
    if (!queue) {
      queue = { revision: 1, items: [], blockedBy: null };
      this.queues.set(chatId, queue);
    }
    return queue;
  }

  /** Adds an item as a start queued behind a working run would, with the chat's present settings. */
  enqueue(chatId: string, body: string, fields: Partial<FakeQueueItem> = {}): FakeQueueItem {
    const start = bodyFields(body);
    const chat = this.server?.chats.chats.get(chatId);
    const autonomy = this.server?.agent.autonomy.get(chatId) ?? { level: chat?.autonomyLevel ?? 'supervised', budget: chat?.autonomyBudget ?? 5 };
    const content = typeof start.content === 'string' ? start.content : '';
    const item: FakeQueueItem = {
      id: `queue-item-${this.nextItem++}`,
      content,
      status: 'queued',
      sequence: this.nextSequence++,
      version: 1,
      createdAt: new Date().toISOString(),
      failureCode: null,
      failureMessage: null,
      canRetry: false,
      snapshot: {
        version: 1,
        content,
        uploadIds: Array.isArray(start.uploadIds) ? start.uploadIds : [],
        modelId: chat?.modelId ?? 'model-a',
        effort: typeof start.effort === 'string' ? start.effort : (chat?.effort ?? 'medium'),
        autonomy: { level: autonomy.level, budget: autonomy.budget },
        intent: typeof start.intent === 'string' ? start.intent : 'chat',
        mode: typeof start.mode === 'string' ? start.mode : 'agent',
        ...(typeof start.workspaceContext === 'object' && start.workspaceContext !== null ? { workspaceContext: start.workspaceContext } : {}),
      },
      ...fields,
    };
    this.queueOf(chatId).items.push(item);
    this.changed(chatId);
    return item;
  }

  /** Changes an item as the server would on its own (the run took it, it failed): a new version. */
  update(chatId: string, itemId: string, fields: Partial<FakeQueueItem>): void {
    const item = this.queueOf(chatId).items.find((entry) => entry.id === itemId);
    if (!item) throw new Error(`No fake queue item ${itemId}`);
    Object.assign(item, fields, { version: item.version + 1 });
    this.changed(chatId);
  }

  /** Starts the chat's next queued message, unless a decision holds the queue or a run still works. */
  runNext(chatId: string): void {
    const runs = this.server?.agentRuns;
    const queue = this.queueOf(chatId);
    if (!runs || !this.runsNextWhenIdle || queue.blockedBy !== null) return;
    if ([...runs.runs.values()].some((run) => run.chatId === chatId && isWorking(run))) return;
    const next = queue.items.filter((item) => WAITING.has(item.status)).sort((first, second) => first.sequence - second.sequence)[0];
    if (next?.status !== 'queued') return;
    Object.assign(next, { status: 'consumed', version: next.version + 1 });
    this.changed(chatId);
    runs.startRun(chatId, JSON.stringify({ content: next.content, delivery: 'queue_if_busy' }));
  }

  /** The next item action that takes effect is answered with this instead: the change is made, its answer lost. */
  loseNextAnswer(answer: () => Response): void {
    this.lostAnswers.push(answer);
  }

  setBlocked(chatId: string, blockedBy: 'hitl_pending' | null): void {
    this.queueOf(chatId).blockedBy = blockedBy;
    this.changed(chatId);
  }

  private changed(chatId: string): void {
    this.queueOf(chatId).revision += 1;
    this.server?.workspaceEvents.announce('chat-queue');
  }

  private act({ session, params, request }: RouteContext, action: 'claim-edit' | 'retry' | 'move-to-front' | 'delete'): Response {
    if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
    this.ifMatchHeaders.push(request.headers.get('If-Match'));
    const chatId = params.chatId ?? '';
    const queue = this.queueOf(chatId);
    const item = queue.items.find((entry) => entry.id === params.itemId);
    if (!item) return apiError(404, 'NOT_FOUND', 'Queue item not found');
    const conflict = () => json({ code: 'MESSAGE_QUEUE_STATE_CONFLICT', message: 'The queue item changed', item: itemRecord(item) }, { status: 409 });
    if (request.headers.get('If-Match') !== `"${item.version}"`) return conflict();
    if (action === 'retry') {
      if (item.status !== 'failed' || !item.canRetry) return conflict();
      Object.assign(item, { status: 'queued', failureCode: null, failureMessage: null, canRetry: false });
    } else if (action === 'delete') {
      if (!WAITING.has(item.status) || item.status === 'steering') return conflict();
      item.status = 'deleted';
    } else {
      if (item.status !== 'queued') return conflict();
      if (action === 'move-to-front' && queue.blockedBy === 'hitl_pending') return json({ code: 'MESSAGE_QUEUE_HITL_PENDING', message: 'A decision is pending' }, { status: 409 });
      if (action === 'claim-edit') item.status = 'deleted';
      else {
        const order = [item, ...queue.items.filter((entry) => entry !== item && WAITING.has(entry.status)).sort((a, b) => a.sequence - b.sequence)];
        order.forEach((entry, index) => {
          entry.sequence = index + 1;
        });
      }
    }
    item.version += 1;
    this.changed(chatId);
    const lost = this.lostAnswers.shift();
    if (lost) return lost();
    return json(action === 'claim-edit' ? { item: itemRecord(item), snapshot: item.snapshot } : { item: itemRecord(item) });
  }
}

function itemRecord({ id, content, status, sequence, version, createdAt, failureCode, failureMessage, canRetry }: FakeQueueItem): Record<string, unknown> {
  return { id, content, status, sequence, version, createdAt, failureCode, failureMessage, canRetry };
}
