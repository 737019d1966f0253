// The decisions of a scope's active App, apart from React and storage: which App the location and
// the stored tabs make active, and the stored tabs once an App is opened or closed. An App surface
// is "app:<reference>"; the tabs keep the reference among their open Apps.
import { parseAppSurface, type SurfaceRef } from './surfaceRefs';
import type { WorkspaceTabs } from './workspaceTabs';

export interface ActiveAppSource {
  /** The active App's surface, or null. */
  surface: SurfaceRef | null;
  /** True when it came from the stored tabs, so the location should be brought in line. */
  fromStorage: boolean;
}

/**
 * The "surface" parameter decides when present: an App surface is the active App, anything else
 * means none. Without it, the stored active surface counts when it is an App.
 */
export function activeAppSource(surfaceParameter: string | null, tabs: WorkspaceTabs): ActiveAppSource {
  if (surfaceParameter !== null) return { surface: parseAppSurface(surfaceParameter) === null ? null : surfaceParameter, fromStorage: false };
  const stored = tabs.activeSurface;
  return stored !== null && parseAppSurface(stored) !== null ? { surface: stored, fromStorage: true } : { surface: null, fromStorage: false };
}

/** The tabs with the App active and open; the same object when that is already so. */
export function withActiveApp(tabs: WorkspaceTabs, surface: SurfaceRef): WorkspaceTabs {
  const reference = parseAppSurface(surface);
  if (reference === null) return tabs;
  const isOpen = tabs.openAppIds.includes(reference);
  if (tabs.activeSurface === surface && isOpen) return tabs;
  return {
    ...tabs,
    activeSurface: surface,
    openAppIds: isOpen ? tabs.openAppIds : [...tabs.openAppIds, reference],
    openSurfaceOrder: tabs.openSurfaceOrder.includes(surface) ? tabs.openSurfaceOrder : [...tabs.openSurfaceOrder, surface],
  };
}

/** The tabs without the App: not open, not active, not the surface to return to. */
export function withoutApp(tabs: WorkspaceTabs, surface: SurfaceRef): WorkspaceTabs {
  const reference = parseAppSurface(surface);
  if (reference === null) return tabs;
  const labels = Object.fromEntries(Object.entries(tabs.appLabels).filter(([key]) => key !== reference));
  return {
    ...tabs,
    activeSurface: tabs.activeSurface === surface ? null : tabs.activeSurface,
    previousSurface: tabs.previousSurface === surface ? null : tabs.previousSurface,
    openAppIds: tabs.openAppIds.filter((id) => id !== reference),
    appLabels: labels,
    openSurfaceOrder: tabs.openSurfaceOrder.filter((ref) => ref !== surface),
  };
}

/** The tabs with the App's name stored; the same object when it is stored already. */
export function withAppLabel(tabs: WorkspaceTabs, reference: string, name: string): WorkspaceTabs {
  if (tabs.appLabels[reference] === name || !tabs.openAppIds.includes(reference)) return tabs;
  return { ...tabs, appLabels: { ...tabs.appLabels, [reference]: name } };
}
