// What every area of the fake workspace server is built from: the records the server keeps for all
// areas (users, sessions, organizations), the route context, answer helpers, and the core of the
// server that an area installs its routes on.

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
  /** The organization's default interface language; null when it has none. */
  defaultLocale: string | null;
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
  idempotencyKey: string | null;
  body: string;
}

export interface RouteContext<Server = FakeServer> {
  request: Request;
  url: URL;
  /** The path below the API base. */
  path: string;
  params: Record<string, string>;
  body: string;
  /** The session named by the request's bearer token or session cookie, if any. */
  session: FakeSession | null;
  server: Server;
}

export type RouteHandler<Server = FakeServer> = (context: RouteContext<Server>) => Response | Promise<Response>;

export interface RouteOptions {
  /** The handler reads the request's bytes itself (file parts); the context's `body` is then "". */
  rawBody?: boolean;
}

/** The core of the server that areas build on. */
export interface FakeServer {
  readonly apiBasePath: string;
  readonly users: Map<string, FakeUser>;
  /** Sessions by their token. */
  readonly sessions: Map<string, FakeSession>;
  readonly organizations: Map<string, FakeOrganization>;
  /** Adds a route; a later route with the same method and path takes precedence. */
  route(method: string, path: string, handle: RouteHandler, options?: RouteOptions): this;
  addUser(fields?: Partial<FakeUser>): FakeUser;
  addOrganization(fields?: Partial<FakeOrganization>): FakeOrganization;
  /** Signs the user in and answers the new session token. */
  startSession(userId: string, activeOrganizationId?: string | null): string;
}

/** One area of the server's API: its state, and the routes it installs. */
export interface FakeServerArea {
  install(server: FakeServer): void;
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

/** A request body's JSON object, or null for anything else. */
export function readBody(body: string): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(body);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

/** The token of a request's bearer header or session cookie, if any. */
export function sessionTokenOf(request: Request): string | null {
  const bearer = /^Bearer (.+)$/.exec(request.headers.get('Authorization') ?? '');
  if (bearer?.[1]) return bearer[1];
  for (const part of (request.headers.get('Cookie') ?? '').split(';')) {
    const [name, ...value] = part.trim().split('=');
    if (name === SESSION_COOKIE) return decodeURIComponent(value.join('='));
  }
  return null;
}

/** The SHA-256 digest of the text in URL-safe base64 without padding (a proof-key challenge). */
export async function sha256Base64Url(text: string): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text)));
  return btoa(String.fromCharCode(...digest)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}
