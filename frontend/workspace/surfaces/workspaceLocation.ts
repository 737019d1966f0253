// Where a location leads inside the workspace, and the resources (surfaces opened outside a chat)
// that a location names. The paths and the naming of resources come from the kinds' routes.
import type { AnySurfaceKind, SurfaceKindRegistry, WorkspaceResource } from './surfaceKinds';
import { isWorkspaceSurfaceId, type SurfaceRef } from './surfaceRefs';

export type { WorkspaceResource } from './surfaceKinds';

export interface WorkspaceLocation {
  pathname: string;
  search: string;
}

export type WorkspaceList = 'sessions' | 'projects' | 'apps' | 'marketplaces' | 'connections' | 'scheduled';

export type NavigationTarget =
  | { kind: 'session'; sessionId: string }
  | { kind: 'new-session' }
  | { kind: 'resource'; projectId: string | null; surface: SurfaceRef }
  | { kind: 'project'; projectId: string }
  | { kind: 'list'; list: WorkspaceList }
  | { kind: 'none' };

function decodeSegment(segment: string): string | null {
  try {
    return decodeURIComponent(segment);
  } catch {
    return null;
  }
}

// Routes match without regard to letter case, as the route table does; a trailing "/" is allowed.
const CHAT_PATH = /^\/chats\/([^/]+)\/?$/i;
const NEW_CHAT_PATH = /^\/chat\/new\/?$/i;
const OWN_PATH = /^\/([^/]+)\/([^/]+)\/?$/;
const PROJECT_PATH = /^\/projects\/([^/]+)(\/.*)?$/i;
const PROJECT_SUBPATH = /^\/([^/]+)\/([^/]+)\/?$/;
const EXACT_LISTS = /^\/(sessions|projects|apps|marketplaces)\/?$/i;
const NESTED_LISTS = /^\/(connections|scheduled)(?:\/.*)?$/i;

const sameSegment = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

/** The surface a kind's path below the project names ("/automations/<id>"), or null. */
function projectSurfaceFromPath(subpath: string | undefined, search: URLSearchParams, kinds: SurfaceKindRegistry | undefined): string | null {
  const match = subpath === undefined ? null : PROJECT_SUBPATH.exec(subpath);
  if (match?.[1] && match[2] && kinds !== undefined) {
    const segment = match[1];
    const definition = kinds.list.find((kind) => kind.route?.projectPath !== undefined && sameSegment(kind.route.projectPath.segment, segment));
    const id = decodeSegment(match[2]);
    if (definition !== undefined) return id === null ? null : `${definition.kind}:${id}`;
  }
  return search.get('surface');
}

/** The surface a kind's own path names ("/apps/<id>"), or undefined when no kind has the path. */
function ownPathSurface(pathname: string, kinds: SurfaceKindRegistry | undefined): SurfaceRef | null | undefined {
  const match = OWN_PATH.exec(pathname);
  if (!match?.[1] || !match[2] || kinds === undefined) return undefined;
  const segment = match[1];
  const definition = kinds.list.find((kind) => kind.route?.ownPath !== undefined && sameSegment(kind.route.ownPath.segment, segment));
  const ownPath = definition?.route?.ownPath;
  if (definition === undefined || ownPath === undefined) return undefined;
  const id = decodeSegment(match[2]);
  return id === null ? null : definition.ref(ownPath.id(id));
}

/**
 * Where the location leads. With the kinds, their paths and references are read; without them
 * (the sidebar, before the kinds are in) only "?surface=" names a resource.
 */
export function parseWorkspaceLocation({ pathname, search }: WorkspaceLocation, kinds?: SurfaceKindRegistry): NavigationTarget {
  const chat = CHAT_PATH.exec(pathname);
  if (chat?.[1]) {
    const sessionId = decodeSegment(chat[1]);
    return sessionId === null ? { kind: 'none' } : { kind: 'session', sessionId };
  }
  if (NEW_CHAT_PATH.test(pathname)) return { kind: 'new-session' };
  const own = ownPathSurface(pathname, kinds);
  if (own !== undefined) return own === null ? { kind: 'none' } : { kind: 'resource', projectId: null, surface: own };
  const project = PROJECT_PATH.exec(pathname);
  if (project?.[1]) {
    const projectId = decodeSegment(project[1]);
    if (projectId === null) return { kind: 'none' };
    const query = new URLSearchParams(search);
    const thread = query.get('thread');
    if (thread) return { kind: 'session', sessionId: thread };
    const surface = projectSurfaceFromPath(project[2], query, kinds);
    const isSurface = kinds === undefined ? isWorkspaceSurfaceId(surface) : surface !== null && kinds.surfaceOf(surface) !== null;
    return isSurface && surface !== null ? { kind: 'resource', projectId, surface } : { kind: 'project', projectId };
  }
  const list = EXACT_LISTS.exec(pathname) ?? NESTED_LISTS.exec(pathname);
  if (list?.[1]) return { kind: 'list', list: list[1].toLowerCase() as WorkspaceList };
  return { kind: 'none' };
}

/** The kind whose route names resources of this kind name. */
function routeKindOf(kinds: SurfaceKindRegistry, resourceKind: string): AnySurfaceKind | undefined {
  return kinds.list.find((definition) => definition.route !== undefined && (definition.route.resource?.kind ?? definition.kind) === resourceKind);
}

/** The resource a surface shows full width, or null when its kind has no route or the surface opens none. */
export function resourceOfSurface(kinds: SurfaceKindRegistry, surface: SurfaceRef, projectId: string | null): WorkspaceResource | null {
  const of = kinds.surfaceOf(surface);
  const route = of?.definition.route;
  if (of === null || route === undefined) return null;
  if (projectId === null && route.ownPath === undefined) return null;
  const naming = route.resource;
  const read = naming?.read === undefined ? { id: of.id } : naming.read(of.id, projectId);
  return read === null ? null : { kind: naming?.kind ?? of.definition.kind, ...read, projectId };
}

/** The resource a location shows in the resource workspace, or null when it shows none. */
export function resourceFromLocation(location: WorkspaceLocation, kinds: SurfaceKindRegistry): WorkspaceResource | null {
  const target = parseWorkspaceLocation(location, kinds);
  return target.kind === 'resource' ? resourceOfSurface(kinds, target.surface, target.projectId) : null;
}

export function resourceSurfaceId(resource: WorkspaceResource, kinds: SurfaceKindRegistry): SurfaceRef {
  const definition = routeKindOf(kinds, resource.kind);
  if (definition === undefined) return `${resource.kind}:${resource.id}`;
  return definition.ref(definition.route?.resource?.surfaceId?.(resource) ?? resource.id);
}

/** The tab label of a resource whose name is not known. */
export function resourceKindLabel(kind: string, kinds: SurfaceKindRegistry): string {
  return routeKindOf(kinds, kind)?.route?.label ?? kind;
}

/** The route of a resource's kind. */
export function resourceRoute(resource: WorkspaceResource, kinds: SurfaceKindRegistry) {
  return routeKindOf(kinds, resource.kind)?.route;
}

/**
 * The key under which the surface pool keeps a surface alive: per project, or by reference alone
 * for a kind kept across projects (or a surface without a project).
 */
export function surfaceInstanceKey(kind: string, id: string, projectId: string | null, kinds?: SurfaceKindRegistry): string {
  const acrossProjects = projectId === null || routeKindOf(kinds ?? NO_ROUTES, kind)?.route?.keptAcrossProjects === true;
  return acrossProjects ? `${kind}:${id}` : `${kind}:${projectId}:${id}`;
}

const NO_ROUTES: SurfaceKindRegistry = { list: [], get: () => undefined, surfaceOf: () => null };

const RESOURCE_PANEL_KEY = /^([^\s/?#:]+):[^\s/?#]+$/;
const RESOURCE_PANEL_KEY_MAX_LENGTH = 256;

/** A key that names one resource workspace instance ("resourcePanel" query parameter): a routed kind's. */
function isResourcePanelKey(key: string | null, kinds: SurfaceKindRegistry): key is string {
  if (key === null || key.length > RESOURCE_PANEL_KEY_MAX_LENGTH) return false;
  const kind = RESOURCE_PANEL_KEY.exec(key)?.[1];
  return kind !== undefined && kinds.get(kind)?.route !== undefined;
}

/** The resource workspace instance that a group of opened resources shares. */
export function resourcePanelKey(resource: WorkspaceResource, search: string, kinds: SurfaceKindRegistry): string {
  const requested = new URLSearchParams(search).get('resourcePanel');
  if (isResourcePanelKey(requested, kinds)) return requested;
  return resourceRoute(resource, kinds)?.resource?.panelKey?.(resource) ?? resourceSurfaceId(resource, kinds);
}
