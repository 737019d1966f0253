// The origin at which people and other programs reach the web application. In a browser that is
// the page's own origin. Inside the desktop shell the page runs at the shell's private app origin,
// which no mail reader or other person's browser can open; there the origin of the built-in API
// base stands for it, since the web application and its API share one origin. Links meant for
// other people and addresses the server puts into e-mails are built on it.
import { API_BASE } from '../config/buildSettings';
import { isDesktopShell } from '../desktop/shellBridge';
import { apiBaseScope } from './apiBase';

/** The web application's public origin; `apiBase` is the built-in API base unless a test gives one. */
export function publicWebOrigin(apiBase: string = API_BASE): string {
  const pageOrigin = window.location.origin;
  if (!isDesktopShell()) return pageOrigin;
  const { origin } = apiBaseScope(apiBase);
  return origin !== null && /^https?:\/\//.test(origin) ? origin : pageOrigin;
}

/**
 * The absolute address of a path (with its query and fragment) on the web application's public
 * origin. The path begins with one "/": anything else could name another origin.
 */
export function publicWebAddress(path: string, apiBase: string = API_BASE): string {
  if (!path.startsWith('/') || path.startsWith('//')) throw new Error(`publicWebAddress takes a path, not ${JSON.stringify(path)}`);
  return `${publicWebOrigin(apiBase)}${path}`;
}
