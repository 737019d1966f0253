// The workspace as its kinds' providers see it. The providers sit around the workspaces of one
// project (their state outlives a change of scope), while the workspace now shown (the project
// workspace of the current scope, or the resource workspace) attaches its operations and hands
// them the agent's client actions.
import { useMemo, useRef, type ReactNode } from 'react';
import type { ClientAction } from '../../chat/contracts';
import type { ProjectWorkspaceAction, ProjectWorkspaceState } from './projectWorkspaceState';
import type { SurfaceKindHost, SurfaceKindRegistry } from './surfaceKinds';
import type { SurfaceRef } from './surfaceRefs';

/** What the workspace now shown lends the host: every operation of the host but its listeners and stores. */
export type AttachedWorkspace = Omit<SurfaceKindHost, 'onClientAction' | 'building'>;

/** The operations of a project workspace, through its state's actions. */
export function projectWorkspaceOperations(
  dispatch: (action: ProjectWorkspaceAction) => void,
  state: () => ProjectWorkspaceState,
  nameOf: (surface: SurfaceRef) => string | undefined,
): AttachedWorkspace {
  return {
    open: (surface, label) => dispatch({ type: 'open', surface, label }),
    close: (surface) => dispatch({ type: 'close', surface }),
    nameOf,
    rename: (surface, name) => dispatch({ type: 'rename', surface, name }),
    openWhenListed: (surface) => dispatch({ type: 'openWhenListed', surface }),
    listed: (kind) => state().listed[kind] ?? null,
  };
}

export interface SurfaceKindHostHandle {
  host: SurfaceKindHost;
  /** The workspace now shown takes the host's operations; answers the function that lets go. */
  attach: (workspace: AttachedWorkspace) => () => void;
  /** Hands the agent's client action to the kinds' providers. */
  emit: (action: ClientAction) => void;
  /** Tells the kinds' providers what the chat's current run builds. */
  reportBuilding: (ids: readonly string[]) => void;
}

const NOTHING_BUILT: readonly string[] = Object.freeze([]);

export function useSurfaceKindHost(): SurfaceKindHostHandle {
  const attached = useRef<AttachedWorkspace | null>(null);
  const listeners = useRef(new Set<(action: ClientAction) => void>());
  const building = useRef(NOTHING_BUILT);
  const buildingListeners = useRef(new Set<() => void>());
  return useMemo<SurfaceKindHostHandle>(() => {
    const host: SurfaceKindHost = {
      open: (surface, label) => attached.current?.open(surface, label),
      close: (surface) => attached.current?.close(surface),
      nameOf: (surface) => attached.current?.nameOf(surface),
      rename: (surface, name) => attached.current?.rename?.(surface, name),
      openWhenListed: (surface) => attached.current?.openWhenListed(surface),
      listed: (kind) => attached.current?.listed(kind) ?? null,
      onClientAction: (listener) => {
        listeners.current.add(listener);
        return () => void listeners.current.delete(listener);
      },
      building: {
        current: () => building.current,
        subscribe: (listener) => {
          buildingListeners.current.add(listener);
          return () => void buildingListeners.current.delete(listener);
        },
      },
    };
    return {
      host,
      attach: (workspace) => {
        attached.current = workspace;
        return () => {
          if (attached.current === workspace) attached.current = null;
        };
      },
      emit: (action) => {
        for (const listener of [...listeners.current]) listener(action);
      },
      reportBuilding: (ids) => {
        if (ids.join('\n') === building.current.join('\n')) return;
        building.current = ids.length === 0 ? NOTHING_BUILT : ids;
        for (const listener of [...buildingListeners.current]) listener();
      },
    };
  }, []);
}

export interface SurfaceKindProvidersProps {
  kinds: SurfaceKindRegistry;
  projectId: string;
  host: SurfaceKindHost;
  children: ReactNode;
}

/** Each kind's provider around the workspace, the list's first outermost. */
export function SurfaceKindProviders({ kinds, projectId, host, children }: SurfaceKindProvidersProps) {
  return kinds.list.reduceRight<ReactNode>((inner, definition) => {
    const { Provider } = definition;
    return Provider === undefined ? inner : (
      <Provider key={definition.kind} projectId={projectId} host={host}>
        {inner}
      </Provider>
    );
  }, children);
}
