// The fake workspace server: one set of request handlers over in-memory state. msw serves them in
// unit tests (mswHandlers.ts) and a real HTTP or HTTPS server serves them to browsers and to the
// desktop shell (httpServer.ts). Each issue that calls new endpoints adds them here with the
// answer shapes the server gives.

import { WorkspaceEventHub } from './workspaceEvents';
import { FakeAgentRuns } from './agentRuns';
import { FakeUploads } from './uploads';
import { FakeAuthService } from './auth';
import { FakeDesktopSignIn, FakeEmailVerification } from './desktopSignIn';

export interface FakeUser {
  id: string;
  email: string;
  name: string;
  emailVerified: boolean;
  verificationRequiredAt: string | null;
  locale: string | null;
  defaultEffort: string | null;
}

export interface FakeOrganization {
  id: string;
  name: string;
  slug: string;
}

export interface FakeSession {
  id: string;
  userId: string;
  activeOrganizationId: string | null;
}

/** What the server saw of one request. */
export interface RecordedRequest {
  method: string;
  /** The path below the API base, for example "/auth/get-session". */
  path: string;
  url: string;
  authorization: string | null;
  cookie: string | null;
  body: string;
}

export interface RouteContext {
  request: Request;
  url: URL;
  /** The path below the API base. */
  path: string;
  params: Record<string, string>;
  body: string;
  /** The session named by the request's bearer token or session cookie, if any. */
  session: FakeSession | null;
  server: FakeWorkspaceServer;
}

export type RouteHandler = (context: RouteContext) => Response | Promise<Response>;

interface Route {
  method: string;
  pattern: RegExp;
  keys: string[];
  handle: RouteHandler;
  /** The handler reads the request's bytes itself (file parts); `body` is then "". */
  rawBody: boolean;
}

export interface RouteOptions {
  rawBody?: boolean;
}

/** The cookie that a browser sign-in sets. */
export const SESSION_COOKIE = 'quarlent.session_token';

export function json(value: unknown, init: ResponseInit = {}): Response {
  const headers = new Headers(init.headers);
  headers.set('Content-Type', 'application/json');
  return new Response(JSON.stringify(value), { ...init, headers });
}

export function apiError(status: number, code: string, message: string, params?: Record<string, unknown>): Response {
  return json(params ? { code, message, params } : { code, message }, { status });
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

function bearerToken(request: Request): string | null {
  const match = /^Bearer (.+)$/.exec(request.headers.get('Authorization') ?? '');
  return match?.[1] ?? null;
}

function cookieToken(request: Request): string | null {
  for (const part of (request.headers.get('Cookie') ?? '').split(';')) {
    const [name, ...value] = part.trim().split('=');
    if (name === SESSION_COOKIE) return decodeURIComponent(value.join('='));
  }
  return null;
}

async function sha256Base64Url(text: string): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text)));
  return btoa(String.fromCharCode(...digest)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

export interface FakeWorkspaceServerOptions {
  /** The path of the API base on the server's origin. */
  apiBasePath?: string;
}

export class FakeWorkspaceServer {
  readonly apiBasePath: string;
  readonly requests: RecordedRequest[] = [];
  readonly users = new Map<string, FakeUser>();
  /** Sessions by their token. */
  readonly sessions = new Map<string, FakeSession>();
  /** Desktop sign-ins waiting for their exchange: the code, the challenge of its verifier, the user. */
  private readonly desktopSignIns = new Map<string, { challenge: string; userId: string }>();
  /** The clients of the "workspace-events" stream. */
  readonly workspaceEvents = new WorkspaceEventHub();
  /** Agent runs: idempotent starts, their statuses and scripted event streams. */
  readonly agentRuns = new FakeAgentRuns();
  /** Upload sessions: part targets, part faults, duplicates by content and the "upload-changed" streams. */
  readonly uploads = new FakeUploads();
  /** The sign-in service: members and roles, organization operations, access mode, preparation. */
  readonly auth = new FakeAuthService();
  /** Google sign-in through a stand-in provider and the desktop authorize endpoint. */
  readonly desktopSignIn = new FakeDesktopSignIn();
  /** E-mail verification codes, their cool-down and limit. */
  readonly emailVerification = new FakeEmailVerification();
  private readonly routes: Route[] = [];
  private nextId = 1;

  constructor(options: FakeWorkspaceServerOptions = {}) {
    this.apiBasePath = (options.apiBasePath ?? '/api').replace(/\/+$/, '');
    this.installAuthenticationRoutes();
    this.agentRuns.install(this);
    this.uploads.install(this);
    this.installProjectOrganizationRoutes();
    this.installWorkspaceEventRoutes();
    this.auth.install(this);
    this.desktopSignIn.install(this);
    this.emailVerification.install(this);
  }

  /** Organizations by id. */
  readonly organizations = new Map<string, FakeOrganization>();
  /** The organization that owns each project, by project id. */
  readonly projectOrganizations = new Map<string, string>();

  addOrganization(fields: Partial<FakeOrganization> = {}): FakeOrganization {
    const id = fields.id ?? `org-${this.nextId++}`;
    const organization: FakeOrganization = { id, name: `Organization ${id}`, slug: id, ...fields };
    this.organizations.set(id, organization);
    return organization;
  }

  /** Records which organization owns the project. */
  addProject(projectId: string, organizationId: string): void {
    this.projectOrganizations.set(projectId, organizationId);
  }

  private installProjectOrganizationRoutes(): void {
    this.route('GET', '/me/organizations/for-project/:projectId', ({ session, params }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      const organization = this.organizations.get(this.projectOrganizations.get(params.projectId ?? '') ?? '');
      return organization ? json(organization) : apiError(404, 'NOT_FOUND', 'No such project');
    });
    this.route('POST', '/auth/organization/set-active', ({ session, body }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in first');
      let organizationId: unknown;
      try {
        organizationId = (JSON.parse(body) as { organizationId?: unknown }).organizationId;
      } catch {
        return apiError(400, 'INVALID_REQUEST', 'The body is not JSON');
      }
      const organization = typeof organizationId === 'string' ? this.organizations.get(organizationId) : undefined;
      if (!organization) return apiError(400, 'ORGANIZATION_NOT_FOUND', 'No such organization');
      session.activeOrganizationId = organization.id;
      return json(organization);
    });
  }

  /** Adds a route; a later route with the same method and path takes precedence. */
  route(method: string, path: string, handle: RouteHandler, options: RouteOptions = {}): this {
    const { pattern, keys } = compile(path);
    this.routes.unshift({ method: method.toUpperCase(), pattern, keys, handle, rawBody: options.rawBody ?? false });
    return this;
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

  /** Signs the user in and answers the new session token. */
  startSession(userId: string, activeOrganizationId: string | null = null): string {
    const token = `token-${this.nextId++}-${crypto.randomUUID()}`;
    this.sessions.set(token, { id: `session-${this.nextId++}`, userId, activeOrganizationId });
    return token;
  }

  /** Prepares a desktop sign-in that the exchange with this code and verifier completes. */
  async expectDesktopSignIn(code: string, verifier: string, userId: string): Promise<void> {
    this.desktopSignIns.set(code, { challenge: await sha256Base64Url(verifier), userId });
  }

  /** Binds a code given out by the authorize endpoint to the challenge of the desktop's verifier. */
  bindDesktopCode(code: string, challenge: string, userId: string): void {
    this.desktopSignIns.set(code, { challenge, userId });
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
      body,
    });

    const token = bearerToken(request) ?? cookieToken(request);
    const session = token === null ? null : (this.sessions.get(token) ?? null);
    if (found) {
      const { route, match } = found;
      const params = Object.fromEntries(route.keys.map((key, index) => [key, decodeURIComponent(match[index + 1] ?? '')]));
      return route.handle({ request, url, path, params, body, session, server: this });
    }
    return apiError(404, 'NOT_FOUND', `No route for ${request.method} ${path}`);
  }

  private installWorkspaceEventRoutes(): void {
    this.route('GET', '/workspace-events', ({ request, url, session }) => {
      if (!session) return apiError(401, 'UNAUTHORIZED', 'Sign in to follow workspace events');
      return this.workspaceEvents.open(request, url.searchParams.get('projectId'));
    });
  }

  private installAuthenticationRoutes(): void {
    this.route('GET', '/auth/get-session', ({ session }) => {
      if (!session) return json(null);
      const user = this.users.get(session.userId);
      return json(user ? { session: { id: session.id, activeOrganizationId: session.activeOrganizationId }, user } : null);
    });

    this.route('POST', '/auth/sign-out', ({ request }) => {
      const token = bearerToken(request) ?? cookieToken(request);
      if (token !== null) this.sessions.delete(token);
      return json({ success: true }, { headers: { 'Set-Cookie': `${SESSION_COOKIE}=; Max-Age=0; Path=/` } });
    });

    this.route('POST', '/auth/desktop/exchange', async ({ body }) => {
      let exchange: unknown;
      try {
        exchange = JSON.parse(body);
      } catch {
        return apiError(400, 'INVALID_REQUEST', 'The body is not JSON');
      }
      const { code, verifier } = (exchange ?? {}) as { code?: unknown; verifier?: unknown };
      if (typeof code !== 'string' || typeof verifier !== 'string') {
        return apiError(400, 'INVALID_REQUEST', 'code and verifier are required');
      }
      const pending = this.desktopSignIns.get(code);
      if (!pending || pending.challenge !== (await sha256Base64Url(verifier))) {
        return apiError(401, 'DESKTOP_SIGN_IN_INVALID', 'The desktop sign-in is not valid');
      }
      this.desktopSignIns.delete(code);
      const token = this.startSession(pending.userId);
      return json({ success: true }, { headers: { 'set-auth-token': token } });
    });
  }
}
