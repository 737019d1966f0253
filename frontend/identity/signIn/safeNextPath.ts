// Where a page may send the user after signing in. Only a few client paths qualify: an
// invitation, a shared App and a shared artifact. Anything else (an absolute address, a
// protocol-relative one, a script address, an encoded form of any of these) is refused, so that a
// link to the sign-in page cannot send the user off the application after a successful sign-in.

const SAFE_NEXT_PATHS: readonly RegExp[] = [/^\/accept-invitation\/[A-Za-z0-9_-]{32,128}$/, /^\/[sd]\/[a-z0-9-]{1,80}$/];

/** The path itself when it is one of the accepted forms, else null. */
export function safeNextPath(path: string | null | undefined): string | null {
  if (typeof path !== 'string') return null;
  return SAFE_NEXT_PATHS.some((pattern) => pattern.test(path)) ? path : null;
}

/** The accepted "next" value of a query text ("?next=..." or "next=..."), else null. */
export function readSafeNextPath(query: string): string | null {
  return safeNextPath(new URLSearchParams(query).get('next'));
}

export type AuthPageName = 'login' | 'sign-up';

/** "/<page>", followed by "?next=" and the percent-encoded next when there is one. */
export function authPathWithNext(page: AuthPageName, next: string | null | undefined): string {
  return next ? `/${page}?next=${encodeURIComponent(next)}` : `/${page}`;
}

/** The sign-in page's address, keeping the next only when it is safe. */
export function loginPath(next?: string | null): string {
  return authPathWithNext('login', safeNextPath(next));
}

/** The next that the sign-in page passes on to the sign-up link: invitations only. */
export function signUpNextOf(next: string | null): string | null {
  return next?.startsWith('/accept-invitation/') ? next : null;
}
