// Links into the workspaces. Every open, select or close of a surface goes through the "surface"
// query parameter, so back and forward step through surfaces. A kind's route may give its surfaces a
// path of their own, and its link the query values carried into a chat started from it.
import { identifierOf, type SurfaceKindRegistry } from './surfaceKinds';
import type { SurfaceRef } from './surfaceRefs';
import { resourceFromLocation, resourceSurfaceId, type WorkspaceResource } from './workspaceLocation';

export type QueryInit = ConstructorParameters<typeof URLSearchParams>[0];

function withQuery(path: string, query: URLSearchParams): string {
  const text = query.toString();
  return text === '' ? path : `${path}?${text}`;
}

/** The path below the project that a linked kind's route gives a surface it reads, else null. */
function surfacePath(surface: SurfaceRef | null, kinds: SurfaceKindRegistry | undefined): string | null {
  const of = surface === null ? null : (kinds?.surfaceOf(surface) ?? null);
  const path = of?.definition.route?.projectPath;
  const id = of === null || surface === null ? null : identifierOf(of.definition.kind, surface);
  return path?.linked === true && id !== null ? `/${path.segment}/${encodeURIComponent(id)}` : null;
}

/**
 * The project workspace showing a surface (none: the project's own location); with the kinds, a
 * surface whose kind links by its own path (an automation's) gets that path and keeps the "surface"
 * parameter. "thread" is dropped.
 */
export function projectSurfaceHref(projectId: string, surface: SurfaceRef | null, params?: QueryInit, kinds?: SurfaceKindRegistry): string {
  const query = new URLSearchParams(params);
  query.delete('thread');
  if (surface === null) query.delete('surface');
  else query.set('surface', surface);
  return withQuery(`/projects/${encodeURIComponent(projectId)}${surfacePath(surface, kinds) ?? ''}`, query);
}

/** The chat just started from a resource, showing that resource with the view it had. */
export function chatFromResourceHref(chatId: string, resource: WorkspaceResource, currentSearch: string, kinds: SurfaceKindRegistry): string {
  const current = new URLSearchParams(currentSearch);
  const surface = resourceSurfaceId(resource, kinds);
  const query = new URLSearchParams({ surface });
  for (const name of kinds.surfaceOf(surface)?.definition.link?.carries ?? []) {
    const value = current.get(name);
    if (value !== null) query.set(name, value);
  }
  return withQuery(`/chats/${encodeURIComponent(chatId)}`, query);
}

/** A copy without an invalid "surface" and without "thread". */
export function cleanWorkspaceParams(params: QueryInit, surfaceIsValid: boolean): URLSearchParams {
  const query = new URLSearchParams(params);
  if (query.has('surface') && !surfaceIsValid) query.delete('surface');
  query.delete('thread');
  return query;
}

// Relative links are resolved against an origin that can never be a real one.
const PLACEHOLDER_ORIGIN = 'https://workspace.invalid';

/** The href with "resourcePanel" set to the key when the href shows a resource; other hrefs unchanged. */
export function withResourcePanel(href: string, key: string, kinds: SurfaceKindRegistry): string {
  let url: URL;
  try {
    url = new URL(href, PLACEHOLDER_ORIGIN);
  } catch {
    return href;
  }
  if (url.origin !== PLACEHOLDER_ORIGIN) return href;
  if (resourceFromLocation({ pathname: url.pathname, search: url.search }, kinds) !== null) url.searchParams.set('resourcePanel', key);
  return `${url.pathname}${url.search}${url.hash}`;
}
