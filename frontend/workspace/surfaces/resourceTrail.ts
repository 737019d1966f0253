// The trail of a resource workspace: the resources opened in it as tabs, in the order they were
// opened, each with the location that shows it.
import { EMPTY_WORKSPACE_TABS, type WorkspaceTabs } from './workspaceTabs';
import { resourceKindLabel, resourceSurfaceId, type WorkspaceResource } from './workspaceLocation';

export interface ResourceTrailEntry {
  resource: WorkspaceResource;
  href: string;
  label: string;
}

const entryKey = (entry: ResourceTrailEntry) => resourceSurfaceId(entry.resource);

/**
 * Adds the entry, or puts it in the place of the entry with the same surface (keeping that one's
 * label); the very same trail when neither its location nor its project changed.
 */
export function upsertResourceTrailEntry(trail: readonly ResourceTrailEntry[], entry: ResourceTrailEntry): readonly ResourceTrailEntry[] {
  const key = entryKey(entry);
  const index = trail.findIndex((existing) => entryKey(existing) === key);
  const existing = trail[index];
  if (existing === undefined) return [...trail, entry];
  if (existing.href === entry.href && existing.resource.projectId === entry.resource.projectId) return trail;
  return trail.map((item, position) => (position === index ? { ...entry, label: existing.label } : item));
}

export interface ResourceTrailRemoval {
  tabs: readonly ResourceTrailEntry[];
  /** When the active entry was removed: the one now at its place, else the last; otherwise null. */
  next: ResourceTrailEntry | null;
}

export function removeResourceTrailEntry(trail: readonly ResourceTrailEntry[], key: string, activeKey: string | null): ResourceTrailRemoval {
  const index = trail.findIndex((entry) => entryKey(entry) === key);
  if (index < 0) return { tabs: trail, next: null };
  const tabs = trail.filter((_, position) => position !== index);
  const next = key === activeKey ? (tabs[index] ?? tabs.at(-1) ?? null) : null;
  return { tabs, next };
}

/** The trail as the open tabs of a workspace, for storing with the chat started from it. */
export function workspaceTabsFromResources(trail: readonly ResourceTrailEntry[], active: WorkspaceResource | null): WorkspaceTabs {
  const ids = (kind: WorkspaceResource['kind']) => trail.filter((entry) => entry.resource.kind === kind).map((entry) => entry.resource.id);
  const labels = (kind: WorkspaceResource['kind'], idOf: (resource: WorkspaceResource) => string = (resource) => resource.id) =>
    Object.fromEntries(trail.filter((entry) => entry.resource.kind === kind).map((entry) => [idOf(entry.resource), entry.label]));
  const reconciliationId = (resource: WorkspaceResource) => `${resource.id}:${resource.nodeId ?? ''}`;
  return {
    ...EMPTY_WORKSPACE_TABS,
    activeSurface: active === null ? null : resourceSurfaceId(active),
    openAutomationIds: ids('automation'),
    openAppIds: ids('app'),
    openAgentIds: ids('agent'),
    openParameterTableIds: ids('parameter-table'),
    agentLabels: labels('agent'),
    appLabels: labels('app'),
    openSurfaceOrder: trail.map(entryKey),
    documentsOpen: trail.some((entry) => entry.resource.kind === 'documents'),
    openDocumentIds: ids('document'),
    documentLabels: labels('document'),
    openReconciliationIds: trail.filter((entry) => entry.resource.kind === 'reconciliation').map((entry) => reconciliationId(entry.resource)),
    reconciliationLabels: labels('reconciliation', reconciliationId),
  };
}

export interface TrailLocation {
  resource: WorkspaceResource;
  /** The current path, query and fragment. */
  href: string;
  search: string;
  /** How the browser got here: a push without "resourcePanel" starts a new trail. */
  navigationType: 'PUSH' | 'POP' | 'REPLACE';
}

/** The trail once the browser is at a new location: emptied first for a fresh push, then the resource upserted. */
export function trailAtLocation(trail: readonly ResourceTrailEntry[], location: TrailLocation): readonly ResourceTrailEntry[] {
  const isFreshPush = location.navigationType === 'PUSH' && !new URLSearchParams(location.search).has('resourcePanel');
  const base = isFreshPush ? [] : trail;
  return upsertResourceTrailEntry(base, { resource: location.resource, href: location.href, label: resourceKindLabel(location.resource.kind) });
}

/** The trail with the entry's label replaced; a blank label or an unknown key changes nothing. */
export function renameResourceTrailEntry(trail: readonly ResourceTrailEntry[], key: string, label: string): readonly ResourceTrailEntry[] {
  const index = trail.findIndex((entry) => entryKey(entry) === key);
  const existing = trail[index];
  if (existing === undefined || label.trim() === '' || existing.label === label) return trail;
  return trail.map((entry, position) => (position === index ? { ...entry, label } : entry));
}

/** The trail in the order of the keys; entries not named are dropped. */
export function reorderResourceTrail(trail: readonly ResourceTrailEntry[], keys: readonly string[]): readonly ResourceTrailEntry[] {
  const byKey = new Map(trail.map((entry) => [entryKey(entry), entry]));
  return [...new Set(keys)].flatMap((key) => {
    const entry = byKey.get(key);
    return entry === undefined ? [] : [entry];
  });
}

/** Where the browser goes when the active entry closes and nothing is left of the trail. */
export function emptyTrailHref(resource: WorkspaceResource): string {
  return resource.projectId === null ? '/apps' : `/projects/${encodeURIComponent(resource.projectId)}`;
}

export { entryKey as resourceTrailKey };
