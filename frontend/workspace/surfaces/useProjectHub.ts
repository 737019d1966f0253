// The project overview's store for one project, loaded with reset on entering and on a change of
// project. Each kind's list is read again as its hub tab asks: on its inventory's change event (of
// this project, or of every project when the event says so) and on the server's announcements of
// the kinds it names.
import { useEffect, useMemo, useSyncExternalStore } from 'react';
import { fieldsOf, onWindowEvent, subscribeWorkspaceEvents } from '../../platform';
import { fetchProject } from '../projects/projectsClient';
import { ProjectHubStore, hubListSource, type ProjectHubState } from './projectHubStore';
import type { AnySurfaceKind, SurfaceKindRegistry } from './surfaceKinds';
import { useSurfaceKinds } from './SurfaceKindsProvider';
import { PROJECT_INVALIDATION_MIN_INTERVAL_MS, useProjectInvalidation } from './useProjectInvalidation';

const nothingToReload = () => undefined;

/** The kinds with a tab on the overview, which lists their inventories. */
function hubKinds(kinds: SurfaceKindRegistry): AnySurfaceKind[] {
  return kinds.list.filter((definition) => definition.hub !== undefined && definition.inventory !== undefined);
}

/** Stops every listener it started. */
function followChanges(store: ProjectHubStore, kinds: readonly AnySurfaceKind[]): () => void {
  const stops = kinds.flatMap((definition) => {
    const rereadOn = definition.hub?.rereadOn;
    const change = rereadOn?.change === true ? definition.inventory?.changedBy : undefined;
    const reread = () => store.reread(definition.kind);
    const onChange =
      change === undefined
        ? []
        : [
            onWindowEvent(change.event, (event: Event) => {
              const { projectId } = fieldsOf((event as CustomEvent<unknown>).detail);
              if (projectId === store.projectId || (change.emptyMeansEveryProject === true && projectId === '')) void reread();
            }),
          ];
    const onAnnouncement = (rereadOn?.announcements ?? []).map((kind) =>
      subscribeWorkspaceEvents({ projectId: store.projectId, kinds: [kind], minIntervalMs: PROJECT_INVALIDATION_MIN_INTERVAL_MS, refresh: reread }),
    );
    return [...onChange, ...onAnnouncement];
  });
  return () => {
    for (const stop of stops) stop();
  };
}

export function useProjectHub(projectId: string): { state: ProjectHubState; store: ProjectHubStore } {
  const kinds = useSurfaceKinds();
  const listed = useMemo(() => hubKinds(kinds), [kinds]);
  const store = useMemo(() => new ProjectHubStore(projectId, { project: fetchProject, lists: listed.map(hubListSource) }), [projectId, listed]);
  const state = useSyncExternalStore(store.subscribe, store.getState);
  useProjectInvalidation(projectId, kinds, nothingToReload);

  // A plain store rather than resources: its parts load together with a reset per project, and each
  // part's re-read replaces only that part.
  useEffect(() => {
    void store.load(true);
    const stop = followChanges(store, listed);
    return () => {
      stop();
      store.dispose();
    };
  }, [store, listed]);

  return { state, store };
}
