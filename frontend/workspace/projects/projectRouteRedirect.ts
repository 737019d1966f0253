// Where an address of the project route must go instead, before anything is drawn: a "thread"
// parameter makes it a chat's address, and an automation path carries its automation in "surface".
import { isRouteSegment } from '../../platform/api';

export interface RouteAddress {
  pathname: string;
  search: string;
  hash: string;
}

function withQuery(pathname: string, query: URLSearchParams, hash: string): string {
  const search = query.toString();
  return `${pathname}${search === '' ? '' : `?${search}`}${hash}`;
}

/**
 * The address to replace the current one with, or null when the project route shows it as it is.
 * The chat id is percent-encoded as one path segment, so "?thread=../settings" stays on a chat's
 * page; a "thread" that cannot be a segment (empty, only dots, control characters) names no chat
 * and is dropped, since the router would resolve "/chats/.." elsewhere.
 */
export function projectRouteRedirect(address: RouteAddress, automationId: string | undefined): string | null {
  const query = new URLSearchParams(address.search);
  if (query.has('thread')) {
    const thread = query.get('thread') ?? '';
    query.delete('thread');
    if (!isRouteSegment(thread)) return withQuery(address.pathname, query, address.hash);
    return withQuery(`/chats/${encodeURIComponent(thread)}`, query, address.hash);
  }
  if (automationId !== undefined) {
    const surface = `automation:${automationId}`;
    if (query.get('surface') === surface) return null;
    query.set('surface', surface);
    return withQuery(address.pathname, query, address.hash);
  }
  return null;
}
