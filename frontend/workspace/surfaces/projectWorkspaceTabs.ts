// What each tab of the project workspace is called and how it is found in the page.
import { openIds, type ProjectWorkspaceState } from './projectWorkspaceState';
import type { SurfaceKindTexts } from './surfaceKinds';
import type { SurfaceRef } from './surfaceRefs';

/** The names the kinds' inventories give, by kind and surface identifier. */
export type InventoryNames = ReadonlyMap<string, ReadonlyMap<string, string>>;

export interface TabInfo {
  /** The tab's element id ("contextual-tab-…"). */
  id: string;
  label: string;
}

/** The kind and the identifier joined by "-" ("contextual-tab-app-aa:1", "contextual-tab-recon-<a>:<n>"). */
export function tabId(ref: SurfaceRef): string {
  return `contextual-tab-${ref.replace(':', '-')}`;
}

export function tabInfo(state: ProjectWorkspaceState, ref: SurfaceRef, names: InventoryNames, t: SurfaceKindTexts): TabInfo {
  const id = tabId(ref);
  const of = state.kinds.surfaceOf(ref);
  if (of === null) return { id, label: ref };
  const { definition } = of;
  const known = definition.labelFromInventory === true ? names.get(definition.kind)?.get(of.id) : state.labels[definition.kind]?.[of.id];
  return { id, label: definition.label(t, known) };
}

/** The open tabs of a kind with their labels, for its overflow menu. */
export function openTabsOfKind(state: ProjectWorkspaceState, kind: string, names: InventoryNames, t: SurfaceKindTexts): { ref: SurfaceRef; label: string }[] {
  const definition = state.kinds.get(kind);
  if (definition === undefined) return [];
  return openIds(state, kind).map((id) => {
    const ref = definition.ref(id);
    return { ref, label: tabInfo(state, ref, names, t).label };
  });
}
