// Follows a project's invalidation stream for the workspace's lists: each kind the server names
// drops the cached list it concerns and tells the views that show it (the inventories reload on
// the window events the platform's invalidation functions send). Each kind is its own subscriber,
// refreshed at most once per two seconds.
import { useEffect, useRef } from 'react';
import {
  APP_DECLARATION_CHANGED_EVENT,
  PROJECTS_CHANGED_EVENT,
  dispatchWindowEvent,
  invalidateParameterTables,
  invalidateProjectApps,
  invalidateProjectAutomations,
  invalidateProjectDocuments,
  subscribeWorkspaceEvents,
  type ResourceKind,
} from '../../platform';

export const PROJECT_INVALIDATION_MIN_INTERVAL_MS = 2000;

export interface ProjectInvalidationHandlers {
  /** After the project's automations changed and their cached list was dropped. */
  onAutomationsChanged?: () => void;
  /** Reloads the surface inventory (the agents have no cached list of their own). */
  reloadInventory?: () => void;
  /** Only when given is "automation-runs" followed. */
  onAutomationRunsChanged?: () => void;
}

export function useProjectInvalidation(projectId: string, handlers: ProjectInvalidationHandlers): void {
  // The latest handlers, so that a new callback on every draw does not subscribe again.
  const latest = useRef(handlers);
  useEffect(() => {
    latest.current = handlers;
  });
  const followsRuns = handlers.onAutomationRunsChanged !== undefined;

  useEffect(() => {
    const reactions: [ResourceKind, () => void][] = [
      ['automations', () => {
        invalidateProjectAutomations(projectId);
        latest.current.onAutomationsChanged?.();
      }],
      ['apps', () => {
        invalidateProjectApps(projectId);
        dispatchWindowEvent(APP_DECLARATION_CHANGED_EVENT);
      }],
      ['documents', () => invalidateProjectDocuments(projectId)],
      ['parameter-tables', () => invalidateParameterTables(projectId)],
      ['agents', () => latest.current.reloadInventory?.()],
      ['project', () => dispatchWindowEvent(PROJECTS_CHANGED_EVENT)],
    ];
    if (followsRuns) reactions.push(['automation-runs', () => latest.current.onAutomationRunsChanged?.()]);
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
  }, [projectId, followsRuns]);
}
