// Follows a project's invalidation stream for the workspace's lists: each kind of change the server
// names goes to the surface kind whose inventory it concerns, which drops its cached list and tells
// the views that show it (the inventories reload on the window events the platform's invalidation
// functions send); "project" tells the project lists. Each is its own subscriber, refreshed at most
// once per two seconds.
import { useEffect, useRef } from 'react';
import { PROJECTS_CHANGED_EVENT, dispatchWindowEvent, subscribeWorkspaceEvents, type ResourceKind } from '../../platform/events';
import type { SurfaceKindRegistry } from './surfaceKinds';

export const PROJECT_INVALIDATION_MIN_INTERVAL_MS = 2000;

/** `reload` reloads the lists of the kinds named (their retry groups). */
export function useProjectInvalidation(projectId: string, kinds: SurfaceKindRegistry, reload: (kinds: readonly string[]) => void): void {
  // The latest reload, so that a new callback on every draw does not subscribe again.
  const latest = useRef(reload);
  useEffect(() => {
    latest.current = reload;
  });

  useEffect(() => {
    const reactions: [ResourceKind, () => void][] = kinds.list.flatMap((definition) => {
      const changes = definition.inventory?.serverChanges;
      return changes === undefined ? [] : [[changes.kind, () => changes.onChange(projectId, () => latest.current([definition.kind]))] as [ResourceKind, () => void]];
    });
    reactions.push(['project', () => dispatchWindowEvent(PROJECTS_CHANGED_EVENT)]);
    const stops = reactions.map(([kind, react]) =>
      subscribeWorkspaceEvents({
        projectId,
        kinds: [kind],
        minIntervalMs: PROJECT_INVALIDATION_MIN_INTERVAL_MS,
        refresh: () => {
          react();
          return Promise.resolve();
        },
      }),
    );
    return () => {
      for (const stop of stops) stop();
    };
  }, [projectId, kinds]);
}
