// Old Spanish addresses and their query key "hilo" (a conversation) lead to the current ones.
import { ROUTE_PATHS, routePath } from './routePaths';

/**
 * The address that a legacy address leads to: the target path, the query with every "hilo" removed
 * (its first value carried over as "thread" unless the query already has one), and the fragment as
 * it stands.
 */
export function legacyRedirectTarget(targetPath: string, search: string, hash: string): string {
  const query = new URLSearchParams(search);
  const thread = query.get('hilo');
  if (thread !== null && !query.has('thread')) query.append('thread', thread);
  query.delete('hilo');
  const serialised = query.toString();
  return `${targetPath}${serialised ? `?${serialised}` : ''}${hash}`;
}

/** The current project path for a legacy project id; the projects page when the address carries none. */
export function legacyProjectPath(id: string | undefined): string {
  return id ? routePath('project', { id }) : ROUTE_PATHS.projects;
}
