// The trail of a resource workspace: the resources opened in it as tabs, in the order they were
// opened, each with the location that shows it.
import { EMPTY_WORKSPACE_TABS, type WorkspaceTabs } from './workspaceTabs';
import { resourceSurfaceId, type WorkspaceResource } from './workspaceLocation';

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
