// Each user's personal agent context: the personalization settings (instructions and automatic
// memory, with a version that a change must name) and the personal memories, which a repeated key
// does not add twice and which are corrected and forgotten only while the version and content hash
// the client names are still current.
import { apiError, json, readBody, type FakeServer, type FakeServerArea, type RouteContext } from './fakeServerKit';

export interface FakePersonalizationSettings {
  instructions: string;
  automaticMemory: boolean;
  version: number;
}

export interface FakePersonalMemory {
  id: string;
  content: string;
  kind: string;
  origin: string;
  confirmation: string;
  status: string;
  version: number;
  contentHash: string;
  /** The key the client sent when it added the entry, if any. */
  key: string | null;
}

const BASE = '/agent-context/personal-memories';

/** A short stand-in for the server's content hash: enough to tell two contents apart. */
export function contentHashOf(content: string): string {
  let hash = 5381;
  for (const character of content) hash = ((hash * 33) ^ (character.codePointAt(0) ?? 0)) >>> 0;
  return `h${hash.toString(16)}-${String(content.length)}`;
}

/** The entry as the server answers it, without the key it was added under. */
function publicMemory(memory: FakePersonalMemory) {
  const { id, content, kind, origin, confirmation, status, version, contentHash } = memory;
  return { id, content, kind, origin, confirmation, status, version, contentHash };
}

export class FakePersonalMemories implements FakeServerArea {
  /** Settings by user id; a user without an entry has the defaults at version 1. */
  readonly settings = new Map<string, FakePersonalizationSettings>();
  /** Memories by user id, in the order they were added. */
  readonly memories = new Map<string, FakePersonalMemory[]>();
  private nextNumber = 1;

  settingsOf(userId: string): FakePersonalizationSettings {
    let settings = this.settings.get(userId);
    if (!settings) {
      settings = { instructions: '', automaticMemory: false, version: 1 };
      this.settings.set(userId, settings);
    }
    return settings;
  }

  memoriesOf(userId: string): FakePersonalMemory[] {
    let list = this.memories.get(userId);
    if (!list) {
      list = [];
      this.memories.set(userId, list);
    }
    return list;
  }

  addMemory(userId: string, fields: Partial<FakePersonalMemory> = {}): FakePersonalMemory {
    const content = fields.content ?? `Memory ${String(this.nextNumber)}`;
    const memory: FakePersonalMemory = {
      id: `memory-${String(this.nextNumber++)}`,
      content,
      kind: 'decision',
      origin: 'manual',
      confirmation: 'explicit',
      status: 'active',
      version: 1,
      contentHash: contentHashOf(content),
      key: null,
      ...fields,
    };
    this.memoriesOf(userId).push(memory);
    return memory;
  }

  install(server: FakeServer): void {
    const signedIn = (context: RouteContext, answer: (userId: string) => Response) =>
      context.session ? answer(context.session.userId) : apiError(401, 'UNAUTHORIZED', 'Sign in first');

    server.route('GET', BASE, (context) =>
      signedIn(context, (userId) => json(this.memoriesOf(userId).filter((memory) => memory.status === 'active').map(publicMemory))),
    );

    server.route('POST', BASE, (context) =>
      signedIn(context, (userId) => {
        const body = readBody(context.body);
        const content = typeof body?.content === 'string' ? body.content.trim() : '';
        if (!body || content === '' || content.length > 12000) return apiError(400, 'INVALID_REQUEST', 'A memory needs a content of at most 12000 characters');
        const key = typeof body.key === 'string' ? body.key : null;
        const existing = key === null ? undefined : this.memoriesOf(userId).find((memory) => memory.key === key);
        if (existing) return json(publicMemory(existing));
        const kind = typeof body.kind === 'string' ? body.kind : 'decision';
        return json(publicMemory(this.addMemory(userId, { content, kind, key, origin: 'manual', confirmation: 'explicit' })), { status: 201 });
      }),
    );

    server.route('PATCH', `${BASE}/:id`, (context) =>
      signedIn(context, (userId) => {
        const memory = this.memoriesOf(userId).find((entry) => entry.id === context.params.id && entry.status === 'active');
        if (!memory) return apiError(404, 'MEMORY_NOT_FOUND', 'No such memory');
        const body = readBody(context.body);
        const content = typeof body?.content === 'string' ? body.content.trim() : '';
        if (!body || content === '' || content.length > 12000) return apiError(400, 'INVALID_REQUEST', 'A memory needs a content of at most 12000 characters');
        if (body.expectedVersion !== memory.version) return apiError(409, 'MEMORY_CHANGED', 'The memory changed');
        Object.assign(memory, { content, version: memory.version + 1, contentHash: contentHashOf(content) });
        return json(publicMemory(memory));
      }),
    );

    server.route('DELETE', `${BASE}/:id`, (context) =>
      signedIn(context, (userId) => {
        const memory = this.memoriesOf(userId).find((entry) => entry.id === context.params.id && entry.status === 'active');
        if (!memory) return apiError(404, 'MEMORY_NOT_FOUND', 'No such memory');
        if (readBody(context.body)?.contentHash !== memory.contentHash) return apiError(409, 'MEMORY_CHANGED', 'The memory changed');
        memory.status = 'forgotten';
        return json({ ok: true });
      }),
    );

    // After the entry routes, so that "settings" is not read as an entry's id.
    server.route('GET', `${BASE}/settings`, (context) => signedIn(context, (userId) => json(this.settingsOf(userId))));

    server.route('PATCH', `${BASE}/settings`, (context) =>
      signedIn(context, (userId) => {
        const settings = this.settingsOf(userId);
        const body = readBody(context.body);
        if (!body || typeof body.instructions !== 'string' || typeof body.automaticMemory !== 'boolean' || body.instructions.length > 4000) {
          return apiError(400, 'INVALID_REQUEST', 'Instructions of at most 4000 characters and automaticMemory are required');
        }
        if (body.expectedVersion !== settings.version) return apiError(409, 'SETTINGS_CHANGED', 'The settings changed');
        Object.assign(settings, { instructions: body.instructions, automaticMemory: body.automaticMemory, version: settings.version + 1 });
        return json(settings);
      }),
    );
  }
}
