// The fake workspace server: one set of request handlers over in-memory state. msw serves them in
// unit tests (mswHandlers.ts) and a real HTTP or HTTPS server serves them to browsers and to the
// desktop shell (httpServer.ts). The server keeps the records every area shares (users, sessions,
// organizations); each area of the API (fakeServerAreas.ts) keeps its own state and installs its
// routes, with the answer shapes the server gives.
import { FAKE_SERVER_AREAS, type FakeServerAreas } from './fakeServerAreas';
import {
  apiError,
  sessionTokenOf,
  type FakeOrganization,
  type FakeServer,
  type FakeSession,
  type FakeUser,
  type RecordedRequest,
  type RouteHandler,
  type RouteOptions,
} from './fakeServerKit';

interface Route {
  method: string;
  pattern: RegExp;
  keys: string[];
  handle: RouteHandler<FakeWorkspaceServer>;
  /** The handler reads the request's bytes itself (file parts); `body` is then "". */
  rawBody: boolean;
}

function compile(path: string): { pattern: RegExp; keys: string[] } {
  const keys: string[] = [];
  const source = path
    .split('/')
    .map((segment) => {
      if (segment.startsWith(':')) {
        keys.push(segment.slice(1));
        return '([^/]+)';
      }
      return segment.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    })
    .join('/');
  return { pattern: new RegExp(`^${source}/?$`), keys };
}

export interface FakeHold {
  arrived: Promise<void>;
  release: () => void;
  /** Settles once the released request is answered by the hold's answer, or goes on to be answered as usual. */
  answered: Promise<void>;
}

export interface FakeWorkspaceServerOptions {
  /** The path of the API base on the server's origin. */
  apiBasePath?: string;
}

// The areas are fields of the server, each named as in the list and made by the constructor.
// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging, @typescript-eslint/no-empty-object-type
export interface FakeWorkspaceServer extends FakeServerAreas {}

// eslint-disable-next-line @typescript-eslint/no-unsafe-declaration-merging
export class FakeWorkspaceServer implements FakeServer {
  readonly apiBasePath: string;
  readonly requests: RecordedRequest[] = [];
  readonly users = new Map<string, FakeUser>();
  readonly sessions = new Map<string, FakeSession>();
  readonly organizations = new Map<string, FakeOrganization>();
  private readonly routes: Route[] = [];
  private readonly refusals: { method: string; pattern: RegExp; remaining: number; answer: () => Response }[] = [];
  private readonly holds: { method: string; pattern: RegExp; arrive: () => void; released: Promise<void>; answer?: () => Response }[] = [];
  private nextId = 1;

  constructor(options: FakeWorkspaceServerOptions = {}) {
    this.apiBasePath = (options.apiBasePath ?? '/api').replace(/\/+$/, '');
    for (const [name, makeArea] of Object.entries(FAKE_SERVER_AREAS)) {
      const area = makeArea();
      Object.defineProperty(this, name, { value: area, enumerable: true });
      area.install(this);
    }
  }

  route(method: string, path: string, handle: RouteHandler<FakeWorkspaceServer>, options: RouteOptions = {}): this {
    const { pattern, keys } = compile(path);
    this.routes.unshift({ method: method.toUpperCase(), pattern, keys, handle, rawBody: options.rawBody ?? false });
    return this;
  }

  /** Answers the next `times` requests of the route with the given answer instead of the route's own. */
  refuseNext(method: string, path: string, answer: () => Response, times = 1): this {
    this.refusals.push({ method: method.toUpperCase(), pattern: compile(path).pattern, remaining: times, answer });
    return this;
  }

  /** Ends the refusals of the route still to come; answers how many were left. */
  stopRefusing(method: string, path: string): number {
    const source = compile(path).pattern.source;
    let left = 0;
    for (const refusal of this.refusals) {
      if (refusal.method !== method.toUpperCase() || refusal.pattern.source !== source) continue;
      left += refusal.remaining;
      refusal.remaining = 0;
    }
    return left;
  }

  /**
   * Holds the next request of the route until the test releases it (a late answer); it is then
   * answered with the given answer, or as usual. `arrived` settles when the request reached the
   * server, `answered` when the late answer was made.
   */
  holdNext(method: string, path: string, answer?: () => Response): FakeHold {
    let arrive!: () => void;
    let release!: () => void;
    let settle!: () => void;
    const arrived = new Promise<void>((resolve) => (arrive = resolve));
    const released = new Promise<void>((resolve) => (release = resolve));
    const answered = answer === undefined ? released : new Promise<void>((resolve) => (settle = resolve));
    const answerOnce =
      answer === undefined
        ? undefined
        : () => {
            const response = answer();
            settle();
            return response;
          };
    this.holds.push({ method: method.toUpperCase(), pattern: compile(path).pattern, arrive, released, answer: answerOnce });
    return { arrived, release, answered };
  }

  addUser(fields: Partial<FakeUser> = {}): FakeUser {
    const id = fields.id ?? `user-${this.nextId++}`;
    const user: FakeUser = {
      id,
      email: `${id}@example.com`,
      name: 'Ada Lovelace',
      emailVerified: true,
      verificationRequiredAt: null,
      locale: null,
      defaultEffort: null,
      ...fields,
    };
    this.users.set(id, user);
    return user;
  }

  addOrganization(fields: Partial<FakeOrganization> = {}): FakeOrganization {
    const id = fields.id ?? `org-${this.nextId++}`;
    const organization: FakeOrganization = { id, name: `Organization ${id}`, slug: id, defaultLocale: null, ...fields };
    this.organizations.set(id, organization);
    return organization;
  }

  startSession(userId: string, activeOrganizationId: string | null = null): string {
    const token = `token-${this.nextId++}-${crypto.randomUUID()}`;
    this.sessions.set(token, { id: `session-${this.nextId++}`, userId, activeOrganizationId });
    return token;
  }

  requestsTo(path: string): RecordedRequest[] {
    return this.requests.filter((request) => request.path === path);
  }

  /** Answers a request for the API, or null when the URL is not under the API base path. */
  async handle(request: Request): Promise<Response | null> {
    const url = new URL(request.url);
    if (url.pathname !== this.apiBasePath && !url.pathname.startsWith(`${this.apiBasePath}/`)) return null;
    const path = url.pathname.slice(this.apiBasePath.length) || '/';
    let found: { route: Route; match: RegExpExecArray } | null = null;
    for (const route of this.routes) {
      if (route.method !== request.method && route.method !== 'ALL') continue;
      const match = route.pattern.exec(path);
      if (match) {
        found = { route, match };
        break;
      }
    }
    const readsText = request.method !== 'GET' && request.method !== 'HEAD' && !found?.route.rawBody;
    const body = readsText ? await request.text() : '';
    this.requests.push({
      method: request.method,
      path,
      url: request.url,
      authorization: request.headers.get('Authorization'),
      cookie: request.headers.get('Cookie'),
      idempotencyKey: request.headers.get('Idempotency-Key'),
      body,
    });

    const held = this.holds.findIndex((hold) => hold.method === request.method && hold.pattern.test(path));
    if (held >= 0) {
      const [hold] = this.holds.splice(held, 1);
      hold?.arrive();
      await hold?.released;
      if (hold?.answer) return hold.answer();
    }

    const refusal = this.refusals.find((candidate) => candidate.remaining > 0 && candidate.method === request.method && candidate.pattern.test(path));
    if (refusal) {
      refusal.remaining -= 1;
      return refusal.answer();
    }

    const token = sessionTokenOf(request);
    const session = token === null ? null : (this.sessions.get(token) ?? null);
    if (found) {
      const { route, match } = found;
      const params = Object.fromEntries(route.keys.map((key, index) => [key, decodeURIComponent(match[index + 1] ?? '')]));
      return route.handle({ request, url, path, params, body, session, server: this });
    }
    return apiError(404, 'NOT_FOUND', `No route for ${request.method} ${path}`);
  }
}
