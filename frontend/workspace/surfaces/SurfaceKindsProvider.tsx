// The registry of surface kinds for the workspaces below: the app provides the list it composes,
// which may load on demand (only a project's workspace needs it). A provider inside another adds its
// kinds to the enclosing ones (a test world adds a made-up kind around the app's list); a kind
// defined twice is refused. A view that reads the registry while a list loads waits for it, as a
// view of code loaded on demand does.
import { createContext, use, useContext, useEffect, useState, type ReactNode } from 'react';
import { whenIdle } from '../../platform';
import { surfaceKindRegistry, type AnySurfaceKind, type SurfaceKindRegistry } from './surfaceKinds';

export type SurfaceKindList = readonly AnySurfaceKind[];

/** A list that loads on demand: `load` gives the same list each time it succeeds. */
export interface OnDemandSurfaceKinds {
  load: () => Promise<SurfaceKindList>;
  /** Starts the load once the page is idle; answers the function that cancels it. */
  preloadWhenIdle: () => () => void;
}

interface KindsSource {
  readonly enclosing: KindsSource | null;
  readonly kinds: SurfaceKindList | OnDemandSurfaceKinds;
}

/** Per source: the load of its on-demand list, while it runs or once it succeeded. */
const loads = new WeakMap<KindsSource, Promise<SurfaceKindList>>();
/** Per source: its on-demand list, once loaded. */
const loaded = new WeakMap<KindsSource, SurfaceKindList>();
/** Per innermost source: the registry of every list, once each is known. */
const registries = new WeakMap<KindsSource, SurfaceKindRegistry>();

const SurfaceKindsContext = createContext<KindsSource | null>(null);
const NO_KINDS = surfaceKindRegistry([]);

export interface SurfaceKindsProviderProps {
  /** The kinds, or their on-demand list; taken once, when the provider mounts. */
  kinds: SurfaceKindList | OnDemandSurfaceKinds;
  children: ReactNode;
}

function isOnDemand(kinds: SurfaceKindList | OnDemandSurfaceKinds): kinds is OnDemandSurfaceKinds {
  return 'load' in kinds;
}

export function SurfaceKindsProvider({ kinds, children }: SurfaceKindsProviderProps) {
  const enclosing = useContext(SurfaceKindsContext);
  const [source] = useState<KindsSource>(() => ({ enclosing, kinds }));
  useEffect(() => (isOnDemand(source.kinds) ? source.kinds.preloadWhenIdle() : undefined), [source]);
  return <SurfaceKindsContext.Provider value={source}>{children}</SurfaceKindsContext.Provider>;
}

/** The source's on-demand load, started once; a failed one is started again by the next reader. */
function loadingOf(source: KindsSource, kinds: OnDemandSurfaceKinds): Promise<SurfaceKindList> {
  let loading = loads.get(source);
  if (loading === undefined) {
    const started = kinds.load();
    loading = started;
    loads.set(source, started);
    started.then(
      (list) => void loaded.set(source, list),
      () => {
        if (loads.get(source) === started) loads.delete(source);
      },
    );
  }
  return loading;
}

/** The registered kinds, in the composed order (the enclosing providers' first). */
export function useSurfaceKinds(): SurfaceKindRegistry {
  const innermost = useContext(SurfaceKindsContext);
  // Each on-demand list is waited for, so every list is in.
  return registryOf(innermost, (source, kinds) => use(loadingOf(source, kinds))) ?? NO_KINDS;
}

/**
 * The registered kinds once every list is in, without waiting: null while one loads (the load is
 * started then, or at idle with `atIdle`, and the view draws again when it is in) or while they are
 * not needed.
 */
export function useLoadedSurfaceKinds(needed: boolean, { atIdle = false }: { atIdle?: boolean } = {}): SurfaceKindRegistry | null {
  const innermost = useContext(SurfaceKindsContext);
  const [, drawAgain] = useState(0);
  const registry = needed ? registryOf(innermost, (source) => loaded.get(source) ?? null) : null;
  const waitsFor = needed && registry === null ? innermost : null;
  useEffect(() => {
    if (waitsFor === null) return;
    let current = true;
    const load = () => {
      const pending: Promise<SurfaceKindList>[] = [];
      for (let source: KindsSource | null = waitsFor; source !== null; source = source.enclosing) {
        if (isOnDemand(source.kinds)) pending.push(loadingOf(source, source.kinds));
      }
      void Promise.all(pending).then(
        () => current && drawAgain((count) => count + 1),
        () => undefined,
      );
    };
    const cancel = atIdle ? whenIdle(load, undefined, { holdWhileCovered: true }) : (load(), undefined);
    return () => {
      current = false;
      cancel?.();
    };
  }, [waitsFor, atIdle]);
  return registry;
}

/** The registry of every list from the innermost source out; null when a list is not in. */
function registryOf(
  innermost: KindsSource | null,
  listOf: (source: KindsSource, kinds: OnDemandSurfaceKinds) => SurfaceKindList | null,
): SurfaceKindRegistry | null {
  if (innermost === null) return NO_KINDS;
  const known = registries.get(innermost);
  if (known !== undefined) return known;
  const sources: KindsSource[] = [];
  for (let source: KindsSource | null = innermost; source !== null; source = source.enclosing) sources.unshift(source);
  const list: AnySurfaceKind[] = [];
  for (const source of sources) {
    const kinds = isOnDemand(source.kinds) ? listOf(source, source.kinds) : source.kinds;
    if (kinds === null) return null;
    list.push(...kinds);
  }
  const registry = surfaceKindRegistry(list);
  registries.set(innermost, registry);
  return registry;
}
