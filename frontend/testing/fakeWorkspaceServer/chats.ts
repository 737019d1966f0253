// The fake server's chats: each organization's chat sessions with their messages, pins and
// projects, and the chat operations with the answer shapes the server gives (create with an
// idempotency key, rename, delete one or many, move into a project or out of it, fork, pin, the
// member's lists and a project's threads). Tests add chats and messages directly, and may mark
// chats that a bulk delete leaves alone; failures and late answers come from the server's
// `refuseNext` and `holdNext`.
import { titleFromFirstMessage } from '../../chat/sessions/titleFromFirstMessage';
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type FakeSession, type RouteContext } from './fakeServerKit';

export interface FakeChatMessage {
  id: string;
  role: 'user' | 'assistant';
  content: string;
  createdAt: string;
  /** Further fields of a stored message (work trace, attachments, …), answered as they are. */
  [field: string]: unknown;
}

export interface FakeChat {
  id: string;
  organizationId: string;
  /** The member who started it; null for a chat every member of the organization sees. */
  userId: string | null;
  title: string | null;
  projectId: string | null;
  modelId: string | null;
  effort: string;
  autonomyLevel: string | null;
  autonomyBudget: number | null;
  createdAt: string;
  lastMessageAt: string;
  /** When the chat was pinned; null when it is not. */
  pinnedAt: string | null;
  scheduled: unknown[];
  messages: FakeChatMessage[];
}

/** What the server needs to know of a project: its name and owner. */
interface ProjectLookup {
  readonly projects?: { readonly projects?: ReadonlyMap<string, { readonly name: string; readonly organizationId: string }> };
}

const TITLE_LIMIT = 80;
const CREATE_FIELDS = ['projectId', 'modelId', 'effort', 'autonomyLevel'] as const;

function noOrganization(session: FakeSession | null): Response | null {
  if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
  if (session.activeOrganizationId === null) return apiError(403, 'NO_ACTIVE_ORGANIZATION', 'Choose an organization first');
  return null;
}

export class FakeChats implements FakeServerArea {
  /** Every chat by id, of all organizations. */
  readonly chats = new Map<string, FakeChat>();
  /** The ratings and comments saved, in order. */
  readonly feedback: { chatId: string; messageId: string; rating: 'up' | 'down'; comment?: string }[] = [];
  /** Statuses that the next feedback saves answer instead of saving. */
  failNextFeedback: number[] = [];
  /** Chat ids that a bulk delete leaves in place (a server that deletes only some). */
  readonly undeletable = new Set<string>();
  private server: FakeServer | null = null;
  private readonly creations = new Map<string, { body: string; chatId: string }>();
  private nextChat = 1;
  private nextMessage = 1;
  /** Orders the lists by activity even when two changes share one millisecond. */
  private clock = 0;
  private readonly activity = new Map<string, number>();
  private readonly pinOrder = new Map<string, number>();

  /** Adds a chat as the server holds it. */
  add(fields: Pick<FakeChat, 'organizationId'> & Partial<Omit<FakeChat, 'messages'>> & { messages?: Partial<FakeChatMessage>[] }): FakeChat {
    const now = new Date().toISOString();
    const { messages = [], ...rest } = fields;
    const chat: FakeChat = {
      id: `chat-${this.nextChat++}`,
      userId: null,
      title: null,
      projectId: null,
      modelId: null,
      effort: 'medium',
      autonomyLevel: null,
      autonomyBudget: null,
      createdAt: now,
      lastMessageAt: now,
      pinnedAt: null,
      scheduled: [],
      ...rest,
      messages: [],
    };
    this.chats.set(chat.id, chat);
    this.touch(chat);
    if (chat.pinnedAt !== null) this.pinOrder.set(chat.id, ++this.clock);
    for (const message of messages) this.appendMessage(chat.id, message);
    return chat;
  }

  /** Stores a message at the end of the chat; the first user message titles an untitled chat. */
  appendMessage(chatId: string, fields: Partial<FakeChatMessage>): FakeChatMessage {
    const chat = this.chats.get(chatId);
    if (!chat) throw new Error(`No fake chat ${chatId}`);
    const message: FakeChatMessage = {
      id: `message-${this.nextMessage++}`,
      role: 'user',
      content: '',
      createdAt: new Date().toISOString(),
      ...fields,
    };
    chat.messages.push(message);
    chat.lastMessageAt = message.createdAt;
    if (chat.title === null && message.role === 'user' && message.content.trim() !== '') {
      // The server titles the chat from the message by the client's own rule, so the title the
      // client showed while the chat had none stays.
      chat.title = titleFromFirstMessage(message.content);
    }
    this.touch(chat);
    return message;
  }

  /** The chat as the server answers it. */
  record(chat: FakeChat): Record<string, unknown> {
    return {
      id: chat.id,
      title: chat.title,
      projectId: chat.projectId,
      projectName: chat.projectId === null ? null : (this.projectsOf()?.get(chat.projectId)?.name ?? null),
      lastMessageAt: chat.lastMessageAt,
      createdAt: chat.createdAt,
      modelId: chat.modelId,
      effort: chat.effort,
      pinnedAt: chat.pinnedAt,
      scheduled: chat.scheduled,
    };
  }

  install(server: FakeServer): void {
    this.server = server;
    // A later route wins: the fixed "pinned" path comes after the chat-id pattern.
    server.route('GET', '/chats', ({ session }) => noOrganization(session) ?? json(this.listFor(session).map((chat) => this.record(chat))));
    server.route('POST', '/chats', (context) => this.create(context));
    server.route('DELETE', '/chats', (context) => this.deleteMany(context));
    server.route('GET', '/chats/:chatId', (context) => this.withChat(context, (chat) => json(this.record(chat))));
    server.route('DELETE', '/chats/:chatId', (context) =>
      this.withChat(context, (chat) => {
        this.chats.delete(chat.id);
        return new Response(null, { status: 204 });
      }),
    );
    server.route('GET', '/chats/pinned', ({ session }) => {
      const pinned = this.visibleTo(session).filter((chat) => chat.pinnedAt !== null);
      pinned.sort((a, b) => (this.pinOrder.get(b.id) ?? 0) - (this.pinOrder.get(a.id) ?? 0));
      return noOrganization(session) ?? json(pinned.map((chat) => this.record(chat)));
    });
    server.route('PUT', '/chats/:chatId/title', (context) => this.withChat(context, (chat) => this.rename(chat, context.body)));
    server.route('PUT', '/chats/:chatId/project', (context) => this.withChat(context, (chat) => this.move(chat, context)));
    server.route('DELETE', '/chats/:chatId/project', (context) =>
      this.withChat(context, (chat) => {
        chat.projectId = null;
        return json({ id: chat.id, projectId: null });
      }),
    );
    // A reply's rating and comment: kept on the message, and every save listed in `feedback`;
    // a test makes the next saves fail by putting their statuses into `failNextFeedback`.
    server.route('PUT', '/chats/:chatId/messages/:messageId/feedback', (context) =>
      this.withChat(context, (chat) => this.saveFeedback(chat, context)),
    );
    server.route('POST', '/chats/:chatId/fork', (context) => this.withChat(context, (chat) => this.fork(chat, context)));
    server.route('PUT', '/chats/:chatId/pin', (context) =>
      this.withChat(context, (chat) => {
        if (chat.pinnedAt === null) {
          chat.pinnedAt = new Date().toISOString();
          this.pinOrder.set(chat.id, ++this.clock);
        }
        return new Response(null, { status: 204 });
      }),
    );
    server.route('DELETE', '/chats/:chatId/pin', (context) =>
      this.withChat(context, (chat) => {
        chat.pinnedAt = null;
        return new Response(null, { status: 204 });
      }),
    );
    server.route('GET', '/chats/:chatId/messages', (context) => this.withChat(context, (chat) => json(chat.messages)));
    // The chat's schedules, as tests put them in `scheduled` ({id, title, status, nextRunAt}).
    server.route('GET', '/chats/:chatId/scheduled', (context) => this.withChat(context, (chat) => json(chat.scheduled)));
    server.route('GET', '/projects/:projectId/chats', (context) =>
      this.withProject(context, (projectId) =>
        json(this.newestFirst(this.visibleTo(context.session).filter((chat) => chat.projectId === projectId)).map((chat) => this.record(chat))),
      ),
    );
    server.route('POST', '/projects/:projectId/chats', (context) => this.withProject(context, (projectId) => this.createThread(projectId, context)));
    server.route('GET', '/projects/:projectId/chats/:chatId/messages', (context) =>
      this.withProject(context, (projectId) =>
        this.withChat(context, (chat) => (chat.projectId === projectId ? json(chat.messages) : apiError(404, 'NOT_FOUND', 'Chat not found'))),
      ),
    );
  }

  /** The chats of the session's organization that its user may see, the latest active first. */
  listFor(session: FakeSession | null): FakeChat[] {
    return this.newestFirst(this.visibleTo(session));
  }

  private projectsOf(): ReadonlyMap<string, { readonly name: string; readonly organizationId: string }> | undefined {
    return (this.server as ProjectLookup | null)?.projects?.projects;
  }

  private touch(chat: FakeChat): void {
    this.activity.set(chat.id, ++this.clock);
  }

  private newestFirst(chats: FakeChat[]): FakeChat[] {
    return chats.sort((a, b) => (this.activity.get(b.id) ?? 0) - (this.activity.get(a.id) ?? 0));
  }

  /** The chats of the session's organization that its user may see. */
  private visibleTo(session: FakeSession | null): FakeChat[] {
    if (!session) return [];
    return [...this.chats.values()].filter(
      (chat) => chat.organizationId === session.activeOrganizationId && (chat.userId === null || chat.userId === session.userId),
    );
  }

  private saveFeedback(chat: FakeChat, { params, body }: RouteContext): Response {
    const failure = this.failNextFeedback.shift();
    if (failure !== undefined) return apiError(failure, 'FEEDBACK_FAILED', 'Could not save feedback');
    const message = chat.messages.find((candidate) => candidate.id === params.messageId && candidate.role === 'assistant');
    if (!message) return apiError(404, 'NOT_FOUND', 'Message not found');
    const fields = readBody(body) ?? {};
    if (fields.rating !== 'up' && fields.rating !== 'down') return apiError(400, 'INVALID_RATING', 'rating must be up or down');
    const comment = typeof fields.comment === 'string' ? fields.comment.slice(0, 2000) : undefined;
    message.userFeedback = fields.rating;
    this.feedback.push({ chatId: chat.id, messageId: message.id, rating: fields.rating, ...(comment !== undefined ? { comment } : {}) });
    return json({ rating: fields.rating, ...(comment !== undefined ? { comment } : {}) });
  }

  private withChat(context: RouteContext, handle: (chat: FakeChat) => Response): Response {
    const refused = noOrganization(context.session);
    if (refused) return refused;
    const chat = this.visibleTo(context.session).find((candidate) => candidate.id === context.params.chatId);
    return chat ? handle(chat) : apiError(404, 'NOT_FOUND', 'Chat not found');
  }

  private withProject(context: RouteContext, handle: (projectId: string) => Response): Response {
    const refused = noOrganization(context.session);
    if (refused) return refused;
    const projectId = context.params.projectId ?? '';
    return this.isProjectOf(projectId, context.session) ? handle(projectId) : apiError(404, 'NOT_FOUND', 'Project not found');
  }

  private isProjectOf(projectId: string, session: FakeSession | null): boolean {
    return this.projectsOf()?.get(projectId)?.organizationId === session?.activeOrganizationId;
  }

  private newChat(session: FakeSession, fields: Partial<FakeChat>): FakeChat {
    return this.add({ organizationId: session.activeOrganizationId ?? '', userId: session.userId, ...fields });
  }

  private create({ session, body, request }: RouteContext): Response {
    const refused = noOrganization(session);
    if (refused || !session) return refused ?? apiError(401, 'UNAUTHORIZED', 'Sign in first');
    const fields = readBody(body);
    if (!fields) return apiError(400, 'INVALID_REQUEST', 'The body is not a JSON object');
    const key = request.headers.get('Idempotency-Key');
    const creationKey = key === null ? null : `${session.activeOrganizationId ?? ''}\n${session.userId}\n${key}`;
    const known = creationKey === null ? undefined : this.creations.get(creationKey);
    if (known) {
      if (known.body !== body) return apiError(409, 'IDEMPOTENCY_KEY_REUSED', 'The key was used with another request');
      const chat = this.chats.get(known.chatId);
      return chat ? json(this.record(chat)) : apiError(404, 'NOT_FOUND', 'Chat not found');
    }
    const chosen: Partial<FakeChat> = {};
    for (const name of CREATE_FIELDS) {
      const value = fields[name];
      if (value === undefined) continue;
      if (typeof value !== 'string') return apiError(400, 'INVALID_REQUEST', `${name} must be a text`);
      chosen[name] = value;
    }
    if (fields.autonomyBudget !== undefined) {
      if (typeof fields.autonomyBudget !== 'number') return apiError(400, 'INVALID_REQUEST', 'autonomyBudget must be a number');
      chosen.autonomyBudget = fields.autonomyBudget;
    }
    if (chosen.projectId !== undefined && chosen.projectId !== null && !this.isProjectOf(chosen.projectId, session)) {
      return apiError(404, 'NOT_FOUND', 'Project not found');
    }
    const chat = this.newChat(session, chosen);
    if (creationKey !== null) this.creations.set(creationKey, { body, chatId: chat.id });
    return json(this.record(chat), { status: 201 });
  }

  private createThread(projectId: string, { session, body }: RouteContext): Response {
    if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
    const fields = readBody(body) ?? {};
    const { modelId, autonomyLevel, autonomyBudget } = fields;
    const chat = this.newChat(session, {
      projectId,
      ...(typeof modelId === 'string' ? { modelId } : {}),
      ...(typeof autonomyLevel === 'string' ? { autonomyLevel } : {}),
      ...(typeof autonomyBudget === 'number' ? { autonomyBudget } : {}),
    });
    return json(this.record(chat), { status: 201 });
  }

  private rename(chat: FakeChat, body: string): Response {
    const title = readBody(body)?.title;
    if (typeof title !== 'string' || title.trim() === '') return apiError(400, 'INVALID_REQUEST', 'A title is required');
    if (title.trim().length > TITLE_LIMIT) return apiError(400, 'INVALID_REQUEST', 'The title is too long');
    chat.title = title.trim();
    return json(this.record(chat));
  }

  private move(chat: FakeChat, { body, session }: RouteContext): Response {
    const projectId = readBody(body)?.projectId;
    if (typeof projectId !== 'string') return apiError(400, 'INVALID_REQUEST', 'projectId is required');
    if (!this.isProjectOf(projectId, session)) return apiError(404, 'NOT_FOUND', 'Project not found');
    chat.projectId = projectId;
    return json({ id: chat.id, projectId });
  }

  private fork(chat: FakeChat, { body, session }: RouteContext): Response {
    const fields = readBody(body);
    const after = chat.messages.findIndex((message) => message.id === fields?.afterMessageId);
    if (!session || after < 0) return apiError(400, 'INVALID_REQUEST', 'The message is not in this chat');
    const target = fields?.targetProjectId;
    if (target !== undefined && (typeof target !== 'string' || !this.isProjectOf(target, session))) {
      return apiError(404, 'NOT_FOUND', 'Project not found');
    }
    const fork = this.newChat(session, { title: chat.title, projectId: target ?? chat.projectId, modelId: chat.modelId, effort: chat.effort });
    // The copies get ids of their own.
    for (const message of chat.messages.slice(0, after + 1)) this.appendMessage(fork.id, { ...message, id: `message-${this.nextMessage++}` });
    return json({ chatId: fork.id, projectId: fork.projectId }, { status: 201 });
  }

  private deleteMany({ session, body }: RouteContext): Response {
    const refused = noOrganization(session);
    if (refused) return refused;
    const ids = readBody(body)?.ids;
    if (!Array.isArray(ids) || !ids.every((id) => typeof id === 'string')) return apiError(400, 'INVALID_REQUEST', 'ids must be a list of texts');
    const visible = new Set(this.visibleTo(session).map((chat) => chat.id));
    const deletedIds = ids.filter((id) => visible.has(id) && !this.undeletable.has(id));
    for (const id of deletedIds) this.chats.delete(id);
    return json({ deletedIds });
  }
}
