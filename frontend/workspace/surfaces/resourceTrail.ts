// The trail of a resource workspace: the resources opened in it as tabs, in the order they were
// opened, each with the location that shows it. An entry is keyed by its surface's reference, which
// its kind builds; "Start Session" stores the trail where each kind's `storage` keeps its tabs.
import type { SurfaceKindRegistry } from './surfaceKinds';
import { EMPTY_WORKSPACE_TABS, type WorkspaceTabs } from './workspaceTabs';
import { resourceKindLabel, resourceRoute, resourceSurfaceId, type WorkspaceResource } from './workspaceLocation';

export interface ResourceTrailEntry {
  resource: WorkspaceResource;
  href: string;
  label: string;
}

const entryKey = (entry: ResourceTrailEntry, kinds: SurfaceKindRegistry) => resourceSurfaceId(entry.resource, kinds);

/**
 * Adds the entry, or puts it in the place of the entry with the same surface (keeping that one's
 * label); the very same trail when neither its location nor its project changed.
 */
export function upsertResourceTrailEntry(
  trail: readonly ResourceTrailEntry[],
  entry: ResourceTrailEntry,
  kinds: SurfaceKindRegistry,
): readonly ResourceTrailEntry[] {
  const key = entryKey(entry, kinds);
  const index = trail.findIndex((existing) => entryKey(existing, kinds) === key);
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

export function removeResourceTrailEntry(
  trail: readonly ResourceTrailEntry[],
  key: string,
  activeKey: string | null,
  kinds: SurfaceKindRegistry,
): ResourceTrailRemoval {
  const index = trail.findIndex((entry) => entryKey(entry, kinds) === key);
  if (index < 0) return { tabs: trail, next: null };
  const tabs = trail.filter((_, position) => position !== index);
  const next = key === activeKey ? (tabs[index] ?? tabs.at(-1) ?? null) : null;
  return { tabs, next };
}

type MutableTabs = { -readonly [Field in keyof WorkspaceTabs]: WorkspaceTabs[Field] };

/** The trail as the open tabs of a workspace, for storing with the chat started from it. */
export function workspaceTabsFromResources(trail: readonly ResourceTrailEntry[], active: WorkspaceResource | null, kinds: SurfaceKindRegistry): WorkspaceTabs {
  const tabs: MutableTabs = { ...EMPTY_WORKSPACE_TABS, activeSurface: active === null ? null : resourceSurfaceId(active, kinds) };
  const lists = new Map<string, string[]>();
  const labels = new Map<string, Partial<Record<string, string>>>();
  const add = <Value>(into: Map<string, Value>, field: string, empty: () => Value): Value => {
    const value = into.get(field) ?? empty();
    into.set(field, value);
    return value;
  };
  for (const entry of trail) {
    const surface = entryKey(entry, kinds);
    const of = kinds.surfaceOf(surface);
    const storage = of?.definition.storage;
    if (of === null) continue;
    if (storage === undefined) {
      add(lists, 'openOtherSurfaces', () => []).push(surface);
      add<Partial<Record<string, string>>>(labels, 'otherSurfaceLabels', () => ({}))[surface] = entry.label;
    } else if ('ids' in storage) {
      add(lists, storage.ids, () => []).push(of.id);
      if (storage.labels !== undefined) add<Partial<Record<string, string>>>(labels, storage.labels, () => ({}))[of.id] = entry.label;
    } else if ('flag' in storage) {
      tabs[storage.flag] = true;
    }
  }
  for (const [field, ids] of lists) Object.assign(tabs, { [field]: ids });
  for (const [field, named] of labels) Object.assign(tabs, { [field]: named });
  tabs.openSurfaceOrder = trail.map((entry) => entryKey(entry, kinds));
  return tabs;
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
export function trailAtLocation(trail: readonly ResourceTrailEntry[], location: TrailLocation, kinds: SurfaceKindRegistry): readonly ResourceTrailEntry[] {
  const isFreshPush = location.navigationType === 'PUSH' && !new URLSearchParams(location.search).has('resourcePanel');
  const base = isFreshPush ? [] : trail;
  const entry = { resource: location.resource, href: location.href, label: resourceKindLabel(location.resource.kind, kinds) };
  return upsertResourceTrailEntry(base, entry, kinds);
}

/** The trail with the entry's label replaced; a blank label or an unknown key changes nothing. */
export function renameResourceTrailEntry(
  trail: readonly ResourceTrailEntry[],
  key: string,
  label: string,
  kinds: SurfaceKindRegistry,
): readonly ResourceTrailEntry[] {
  const index = trail.findIndex((entry) => entryKey(entry, kinds) === key);
  const existing = trail[index];
  if (existing === undefined || label.trim() === '' || existing.label === label) return trail;
  return trail.map((entry, position) => (position === index ? { ...entry, label } : entry));
}

/** The trail in the order of the keys; entries not named are dropped. */
export function reorderResourceTrail(
  trail: readonly ResourceTrailEntry[],
  keys: readonly string[],
  kinds: SurfaceKindRegistry,
): readonly ResourceTrailEntry[] {
  const byKey = new Map(trail.map((entry) => [entryKey(entry, kinds), entry]));
  return [...new Set(keys)].flatMap((key) => {
    const entry = byKey.get(key);
    return entry === undefined ? [] : [entry];
  });
}

/** Where the browser goes when the active entry closes and nothing is left of the trail. */
export function emptyTrailHref(resource: WorkspaceResource, kinds: SurfaceKindRegistry): string {
  if (resource.projectId !== null) return `/projects/${encodeURIComponent(resource.projectId)}`;
  return resourceRoute(resource, kinds)?.ownPath?.home ?? '/projects';
}

export { entryKey as resourceTrailKey };
