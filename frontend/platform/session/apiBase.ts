// The API base and the test that a URL lies under it.

/** The API base with surrounding white space and every trailing "/" removed. */
export function normaliseApiBase(apiBase: string): string {
  return apiBase.trim().replace(/\/+$/, '');
}

export interface ApiBaseScope {
  /** The normalised base text ("" when none is configured). */
  base: string;
  /** The base's origin, or null when the base is not an absolute URL. */
  origin: string | null;
  /** The base's path without a trailing "/", for example "/api". */
  path: string;
}

export function apiBaseScope(apiBase: string): ApiBaseScope {
  const base = normaliseApiBase(apiBase);
  try {
    const url = new URL(base);
    return { base, origin: url.origin, path: url.pathname.replace(/\/+$/, '') };
  } catch {
    // Not an absolute URL: nothing is under it, so no request ever gets the token.
    return { base, origin: null, path: '' };
  }
}

/**
 * True when the URL has the base's origin and its path is the base path or continues it with "/".
 * "/apiary" is not under "/api".
 */
export function isUnderApiBase(url: URL, scope: ApiBaseScope): boolean {
  if (scope.origin === null || url.origin !== scope.origin) return false;
  return url.pathname === scope.path || url.pathname.startsWith(`${scope.path}/`);
}
