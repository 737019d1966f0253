// Inside the desktop shell the page does not use cookies with the workspace server: the session
// token lives in the operating system's credential store, and every request under the API base made
// through the global fetch carries it as a bearer credential. The shell keeps the stored token in
// step with the server's authentication answers.
import { API_BASE } from '../config/buildSettings';
import { isDesktopShell } from '../desktop/shellBridge';
import { normaliseApiBase } from './apiBase';
import type { DesktopSessionFetch } from './desktopSessionFetch';
import { SET_AUTH_TOKEN_HEADER } from './sessionTokenHeader';

export const DESKTOP_SIGN_IN_FAILED_TEXT = 'Desktop sign-in could not finish. Try again.';

/** True inside the desktop shell when the API base is an https URL. */
export function isDesktopSessionMode(): boolean {
  return isDesktopShell() && normaliseApiBase(API_BASE).startsWith('https://');
}

let installed: DesktopSessionFetch | null = null;

/**
 * Reads the stored token through the shell and puts the wrapped fetch in place of the global one.
 * Outside desktop session mode it does nothing. Rejects with the shell's failure when the token
 * cannot be read; nothing is replaced then.
 */
export async function installDesktopSessionBootstrap(): Promise<void> {
  if (installed || !isDesktopSessionMode()) return;
  // The session's fetch and the shell's commands load only inside the shell, so a browser's start
  // does not carry them.
  const [{ desktopReadSession, desktopWriteSession }, { createDesktopSessionFetch }] = await Promise.all([
    import('../desktop/shellCommands'),
    import('./desktopSessionFetch'),
  ]);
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
