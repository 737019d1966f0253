// The tabs of a chat band without a project, apart from React and the location: the Sources tab,
// the open sources and the open Apps of the chat's scope, their order, the surface that follows a
// closed tab, and what of them goes into the scope's stored tabs. Plan documents keep their own
// state; here they only take their place in the order.
import { mergeSurfaceOrder } from './surfaceOrder';
import { parseAppSurface, type SurfaceRef } from './surfaceRefs';
import type { WorkspaceTabs } from './workspaceTabs';

export const SOURCES_SURFACE = 'sources';
const SOURCE_PREFIX = 'source:';

export interface BandSources {
  readonly sourcesOpen: boolean;
  readonly openSourceIds: readonly string[];
}

export function sourceSurface(id: string): SurfaceRef {
  return `${SOURCE_PREFIX}${id}`;
}

/** The id of a "source:<id>" surface, else null. */
export function parseSourceSurface(surface: SurfaceRef | null): string | null {
  return surface?.startsWith(SOURCE_PREFIX) === true && surface.length > SOURCE_PREFIX.length ? surface.slice(SOURCE_PREFIX.length) : null;
}

/** The sources part of the stored tabs; the Sources tab also opens when the location names it. */
export function readBandSources(stored: WorkspaceTabs, surface: SurfaceRef | null): BandSources {
  return { sourcesOpen: stored.sourcesOpen || surface === SOURCES_SURFACE, openSourceIds: stored.openSourceIds };
}

/** The open Apps' references: the stored ones, then the active one when it is not among them. */
export function bandAppIds(stored: WorkspaceTabs, activeAppId: string | undefined): readonly string[] {
  return activeAppId === undefined || stored.openAppIds.includes(activeAppId) ? stored.openAppIds : [...stored.openAppIds, activeAppId];
}

/** The open tabs in the order the user arranged them; new tabs after them in the kinds' order. */
export function bandTabOrder(order: readonly SurfaceRef[], planIds: readonly string[], sources: BandSources, appIds: readonly string[]): SurfaceRef[] {
  return mergeSurfaceOrder(order, [
    ...planIds.map((id) => `plan:${id}`),
    ...(sources.sourcesOpen ? [SOURCES_SURFACE] : []),
    ...sources.openSourceIds.map(sourceSurface),
    ...appIds.map((id) => `app:${id}`),
  ]);
}

/** Whether the surface is the Sources tab or an open source. */
export function isOpenSourceSurface(surface: SurfaceRef | null, sources: BandSources): boolean {
  if (surface === SOURCES_SURFACE) return sources.sourcesOpen;
  const id = parseSourceSurface(surface);
  return id !== null && sources.openSourceIds.includes(id);
}

/**
 * The App to show after the active App at `closing` closes: the App now at its place in the
 * order, else the last App, else the Sources tab when open, else none.
 */
export function surfaceAfterAppClose(order: readonly SurfaceRef[], closing: SurfaceRef, sourcesOpen: boolean): SurfaceRef | null {
  const apps = order.filter((ref) => parseAppSurface(ref) !== null);
  const index = apps.indexOf(closing);
  const remaining = apps.filter((ref) => ref !== closing);
  const next = remaining[index < 0 ? remaining.length - 1 : Math.min(index, remaining.length - 1)];
  return next ?? (sourcesOpen ? SOURCES_SURFACE : null);
}

/** The sources once the Sources tab or a source closes, and the surface to show when it was active. */
export function closeBandSource(sources: BandSources, closing: SurfaceRef): { sources: BandSources; next: SurfaceRef | null } {
  if (closing === SOURCES_SURFACE) {
    const first = sources.openSourceIds[0];
    return { sources: { ...sources, sourcesOpen: false }, next: first === undefined ? null : sourceSurface(first) };
  }
  const openSourceIds = sources.openSourceIds.filter((id) => sourceSurface(id) !== closing);
  const first = openSourceIds[0];
  const next = sources.sourcesOpen ? SOURCES_SURFACE : first === undefined ? null : sourceSurface(first);
  return { sources: { ...sources, openSourceIds }, next };
}

/** The sources with one more source open (in place when it already is). */
export function withOpenSource(sources: BandSources, id: string): BandSources {
  return sources.openSourceIds.includes(id) ? sources : { ...sources, openSourceIds: [...sources.openSourceIds, id] };
}

/**
 * The stored tabs with the band's part written in: the Sources flag, the sources and their names,
 * the order, and the active surface when the location names Sources or an open source (else the
 * stored one).
 */
export function withBandTabs(
  stored: WorkspaceTabs,
  sources: BandSources,
  sourceLabels: WorkspaceTabs['sourceLabels'],
  order: readonly SurfaceRef[],
  surface: SurfaceRef | null,
): WorkspaceTabs {
  return {
    ...stored,
    sourcesOpen: sources.sourcesOpen,
    openSourceIds: sources.openSourceIds,
    sourceLabels,
    openSurfaceOrder: order,
    activeSurface: isOpenSourceSurface(surface, sources) ? surface : stored.activeSurface,
  };
}
