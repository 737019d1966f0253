// Where a location leads inside the workspace, and the resources (surfaces opened outside a chat)
// that a location names.
import { toAppDeclarationRef } from '../../platform';
import {
  isResourcePanelKey,
  isWorkspaceSurfaceId,
  parseAppSurface,
  parseAutomationSurface,
  parseReconciliationSurface,
  type SurfaceRef,
} from './surfaceRefs';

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

export type WorkspaceResourceKind = 'app' | 'automation' | 'reconciliation' | 'documents' | 'document' | 'parameter-table' | 'agent';

export interface WorkspaceResource {
  kind: WorkspaceResourceKind;
  /** The App's declaration reference, the automation, document, table or agent id; for the documents hub the project id; for a reconciliation the automation id. */
  id: string;
  /** Null only for an App opened from "/apps/:appId". */
  projectId: string | null;
  /** Reconciliation only. */
  nodeId?: string;
}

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
const APP_PATH = /^\/apps\/([^/]+)\/?$/i;
const PROJECT_PATH = /^\/projects\/([^/]+)(\/.*)?$/i;
const PROJECT_AUTOMATION_SUBPATH = /^\/automations\/([^/]+)\/?$/i;
const PROJECT_TABLE_SUBPATH = /^\/parameter-tables\/([^/]+)\/?$/i;
const EXACT_LISTS = /^\/(sessions|projects|apps|marketplaces)\/?$/i;
const NESTED_LISTS = /^\/(connections|scheduled)(?:\/.*)?$/i;

function projectSurfaceFromPath(subpath: string | undefined, search: URLSearchParams): string | null {
  const automation = subpath === undefined ? null : PROJECT_AUTOMATION_SUBPATH.exec(subpath);
  if (automation?.[1]) {
    const id = decodeSegment(automation[1]);
    return id === null ? null : `automation:${id}`;
  }
  const table = subpath === undefined ? null : PROJECT_TABLE_SUBPATH.exec(subpath);
  if (table?.[1]) {
    const id = decodeSegment(table[1]);
    return id === null ? null : `parameter-table:${id}`;
  }
  return search.get('surface');
}

export function parseWorkspaceLocation({ pathname, search }: WorkspaceLocation): NavigationTarget {
  const chat = CHAT_PATH.exec(pathname);
  if (chat?.[1]) {
    const sessionId = decodeSegment(chat[1]);
    return sessionId === null ? { kind: 'none' } : { kind: 'session', sessionId };
  }
  if (NEW_CHAT_PATH.test(pathname)) return { kind: 'new-session' };
  const app = APP_PATH.exec(pathname);
  if (app?.[1]) {
    const appId = decodeSegment(app[1]);
    return appId === null ? { kind: 'none' } : { kind: 'resource', projectId: null, surface: `app:${toAppDeclarationRef(appId)}` };
  }
  const project = PROJECT_PATH.exec(pathname);
  if (project?.[1]) {
    const projectId = decodeSegment(project[1]);
    if (projectId === null) return { kind: 'none' };
    const query = new URLSearchParams(search);
    const thread = query.get('thread');
    if (thread) return { kind: 'session', sessionId: thread };
    const surface = projectSurfaceFromPath(project[2], query);
    return isWorkspaceSurfaceId(surface) ? { kind: 'resource', projectId, surface } : { kind: 'project', projectId };
  }
  const list = EXACT_LISTS.exec(pathname) ?? NESTED_LISTS.exec(pathname);
  if (list?.[1]) return { kind: 'list', list: list[1].toLowerCase() as WorkspaceList };
  return { kind: 'none' };
}

/** The resource a location shows in the resource workspace, or null when it shows none. */
export function resourceFromLocation(location: WorkspaceLocation): WorkspaceResource | null {
  const target = parseWorkspaceLocation(location);
  if (target.kind !== 'resource') return null;
  const { projectId, surface } = target;
  const appRef = parseAppSurface(surface);
  if (surface.startsWith('app:')) {
    return appRef === null || appRef === 'aa:' ? null : { kind: 'app', id: toAppDeclarationRef(appRef), projectId };
  }
  if (projectId === null) return null;
  if (surface === 'documents') return { kind: 'documents', id: projectId, projectId };
  const automationId = parseAutomationSurface(surface);
  if (automationId !== null) return { kind: 'automation', id: automationId, projectId };
  const reconciliation = parseReconciliationSurface(surface);
  if (reconciliation !== null) return { kind: 'reconciliation', id: reconciliation.automationId, projectId, nodeId: reconciliation.nodeId };
  for (const kind of ['document', 'parameter-table', 'agent'] as const) {
    if (surface.startsWith(`${kind}:`)) return { kind, id: surface.slice(kind.length + 1), projectId };
  }
  return null;
}

export function resourceSurfaceId(resource: WorkspaceResource): SurfaceRef {
  if (resource.kind === 'documents') return 'documents';
  if (resource.kind === 'reconciliation') return `recon:${resource.id}:${resource.nodeId ?? ''}`;
  return `${resource.kind}:${resource.id}`;
}

const RESOURCE_KIND_LABELS: Readonly<Record<WorkspaceResourceKind, string>> = {
  app: 'App',
  automation: 'Automation',
  reconciliation: 'Manual reconciliation',
  documents: 'Documents',
  document: 'Document',
  'parameter-table': 'Parameter table',
  agent: 'Agent',
};

/** The tab label of a resource whose name is not known. */
export function resourceKindLabel(kind: WorkspaceResourceKind): string {
  return RESOURCE_KIND_LABELS[kind];
}

/** The key under which the surface pool keeps a surface alive: Apps by reference alone. */
export function surfaceInstanceKey(kind: string, id: string, projectId: string | null): string {
  return kind === 'app' ? `app:${id}` : `${kind}:${projectId ?? ''}:${id}`;
}

/** The resource workspace instance that a group of opened resources shares. */
export function resourcePanelKey(resource: WorkspaceResource, search: string): string {
  const requested = new URLSearchParams(search).get('resourcePanel');
  if (isResourcePanelKey(requested)) return requested;
  if (resource.kind === 'documents') return `documents:${resource.projectId ?? resource.id}`;
  return resourceSurfaceId(resource);
}

