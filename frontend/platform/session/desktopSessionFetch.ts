// The fetch that the page uses inside the desktop shell: requests under the API base carry the
// stored session token as a bearer credential and no cookie, and the token follows the server's
// authentication answers. It loads with the session's installation, only inside the shell.
import type { SessionToken } from '../desktop/shellCommands';
import { apiBaseScope, isUnderApiBase, type ApiBaseScope } from './apiBase';
import { SET_AUTH_TOKEN_HEADER } from './sessionTokenHeader';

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
