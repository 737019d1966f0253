// Inside the desktop shell the page does not use cookies with the workspace server: the session
// token lives in the operating system's credential store, and every request under the API base made
// through the global fetch carries it as a bearer credential. The shell keeps the stored token in
// step with the server's authentication answers.
import { API_BASE } from '../config/buildSettings';
import type { SessionToken } from '../desktop/shellCommands';
import { isDesktopShell } from '../desktop/shellBridge';
import { apiBaseScope, isUnderApiBase, normaliseApiBase, type ApiBaseScope } from './apiBase';

export const DESKTOP_SIGN_IN_FAILED_TEXT = 'Desktop sign-in could not finish. Try again.';

const SET_AUTH_TOKEN_HEADER = 'set-auth-token';

/** True inside the desktop shell when the API base is an https URL. */
export function isDesktopSessionMode(): boolean {
  return isDesktopShell() && normaliseApiBase(API_BASE).startsWith('https://');
}

export interface DesktopSessionShell {
  readSession(): Promise<SessionToken | null>;
  writeSession(token: SessionToken | null): Promise<void>;
}

export interface DesktopSessionFetchOptions {
  apiBase: string;
  /** The fetch to send through (at start-up, the diagnostics recorder). */
  previousFetch: typeof fetch;
  shell: DesktopSessionShell;
  initialToken: SessionToken | null;
  /** The page's own address, against which relative texts resolve. */
  pageAddress: () => string;
}

export interface DesktopSessionFetch {
  fetch: typeof fetch;
  /** The token that requests carry now. */
  currentToken(): SessionToken | null;
  /**
   * "Bearer <token>" for an upload part target under the API base ("/api/..." texts rebased onto
   * it), or null: no token, or a target anywhere else.
   */
  partAuthorization(target: string): string | null;
  /** Stops sending the token and stores none, as a completed sign-out does. */
  forgetSession(): Promise<void>;
}

type FetchInput = Parameters<typeof fetch>[0];

/**
 * Rebases "/api/..." texts onto the API base; every other input is left as the caller gave it.
 */
function rebase(input: FetchInput, scope: ApiBaseScope): FetchInput {
  if (typeof input === 'string' && input.startsWith('/api/')) {
    return `${scope.base}/${input.slice('/api/'.length)}`;
  }
  return input;
}

function targetUrl(input: FetchInput, pageAddress: string): URL | null {
  try {
    if (typeof input === 'string') return new URL(input, pageAddress);
    if (input instanceof URL) return input;
    return new URL(input.url);
  } catch {
    return null;
  }
}

/**
 * The wrapped fetch and its token state. The token generation orders token changes: an
 * authentication answer counts only when no change was accepted since its request left, a queued
 * write runs only when no newer change replaced it, and a new token is sent only after the shell
 * stored it. A sign-out stops sending the old token at once.
 */
export function createDesktopSessionFetch(options: DesktopSessionFetchOptions): DesktopSessionFetch {
  const scope = apiBaseScope(options.apiBase);
  const authPrefix = `${scope.path}/auth/`;
  const signOutPath = `${authPrefix}sign-out`;
  const previousFetch = options.previousFetch;

  let token = options.initialToken;
  let generation = 0;
  // Writes run strictly one after another; the tail never rejects, so a failed write does not stop
  // the ones queued behind it.
  let writeTail: Promise<void> = Promise.resolve();

  function queueWrite(value: SessionToken | null, queuedGeneration: number): Promise<void> {
    const write = writeTail.then(async () => {
      if (generation !== queuedGeneration) return;
      await options.shell.writeSession(value);
    });
    writeTail = write.catch(() => undefined);
    return write;
  }

  async function forgetSession(): Promise<void> {
    token = null;
    generation += 1;
    await queueWrite(null, generation);
  }

  async function followAuthenticationAnswer(path: string, response: Response): Promise<void> {
    if (path === signOutPath) {
      await forgetSession();
      return;
    }
    const announced = response.headers.get(SET_AUTH_TOKEN_HEADER);
    if (!announced || announced === token) return;
    generation += 1;
    const changeGeneration = generation;
    await queueWrite(announced, changeGeneration);
    if (generation === changeGeneration) token = announced;
  }

  const wrapped = async (input: FetchInput, init?: RequestInit): Promise<Response> => {
    const rebased = rebase(input, scope);
    const url = targetUrl(rebased, options.pageAddress());
    if (url === null || !isUnderApiBase(url, scope)) {
      return previousFetch(rebased, init);
    }

    const requestGeneration = generation;
    const request = typeof rebased === 'string' || rebased instanceof URL ? new Request(url, init) : new Request(rebased, init);
    const headers = new Headers(request.headers);
    if (token !== null) headers.set('Authorization', `Bearer ${token}`);
    const response = await previousFetch(new Request(request, { headers, credentials: 'omit', redirect: 'error' }));

    const path = new URL(request.url).pathname;
    if (path.startsWith(authPrefix) && response.ok && generation === requestGeneration) {
      await followAuthenticationAnswer(path, response);
    }
    return response;
  };

  const partAuthorization = (target: string): string | null => {
    const url = targetUrl(rebase(target, scope), options.pageAddress());
    if (token === null || url === null || !isUnderApiBase(url, scope)) return null;
    return `Bearer ${token}`;
  };

  return { fetch: wrapped, currentToken: () => token, partAuthorization, forgetSession };
}

let installed: DesktopSessionFetch | null = null;

/**
 * Reads the stored token through the shell and puts the wrapped fetch in place of the global one.
 * Outside desktop session mode it does nothing. Rejects with the shell's failure when the token
 * cannot be read; nothing is replaced then.
 */
export async function installDesktopSessionBootstrap(): Promise<void> {
  if (installed || !isDesktopSessionMode()) return;
  // The shell's commands load only inside the shell, so a browser's start does not carry them.
  const { desktopReadSession, desktopWriteSession } = await import('../desktop/shellCommands');
  const initialToken = await desktopReadSession();
  installed = createDesktopSessionFetch({
    apiBase: API_BASE,
    previousFetch: globalThis.fetch.bind(globalThis),
    shell: { readSession: desktopReadSession, writeSession: desktopWriteSession },
    initialToken,
    pageAddress: () => window.location.href,
  });
  globalThis.fetch = installed.fetch;
}

/**
 * The "Authorization" value of an upload part sent to the target, or null. Part uploads go out on
 * the upload-progress request object, past the wrapped fetch, so the session lends its current
 * token to the part sender, and only for targets under the API base: a storage address elsewhere
 * never receives it. Null outside desktop session mode.
 */
export function uploadPartAuthorization(target: string): string | null {
  return installed?.partAuthorization(target) ?? null;
}

/**
 * Drops the stored token after a sign-out the server did not confirm, so the shell does not open
 * the next start signed in. Nothing outside desktop session mode.
 */
export async function forgetDesktopSession(): Promise<void> {
  await installed?.forgetSession();
}

/**
 * Finishes a desktop sign-in: the shell signs in through the system browser, the page exchanges
 * the result with the server, and the wrapped fetch stores the token that the answer announces.
 */
export async function completeDesktopSignIn(): Promise<void> {
  const { desktopBrowserLogin } = await import('../desktop/shellCommands');
  const result = await desktopBrowserLogin();
  // A direct fetch: the exchange reads the token header that the wrapped fetch stores, before any session exists.
  const response = await fetch(`${normaliseApiBase(API_BASE)}/auth/desktop/exchange`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(result),
  });
  if (!response.ok || !response.headers.get(SET_AUTH_TOKEN_HEADER)) {
    throw new Error(DESKTOP_SIGN_IN_FAILED_TEXT);
  }
}
