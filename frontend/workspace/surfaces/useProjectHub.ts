// The project overview's store for one project, loaded with reset on entering and on a change of
// project; its automation cards follow the server's "automations" and "automation-runs"
// announcements, and its Apps the "project-apps-changed" events of this project or of every project.
import { useEffect, useMemo, useSyncExternalStore } from 'react';
import { PROJECT_APPS_CHANGED_EVENT, onWindowEvent, subscribeWorkspaceEvents, type ResourceKind } from '../../platform';
import { fetchProjectApps, loadProjectParameterTables } from '../../apps/contracts';
import { fetchProjectAutomations } from '../../automations/contracts';
import { fetchProject } from '../projects/projectsClient';
import { ProjectHubStore, type ProjectHubLoaders, type ProjectHubState } from './projectHubStore';
import { useSurfaceKinds } from './SurfaceKindsProvider';
import { PROJECT_INVALIDATION_MIN_INTERVAL_MS, useProjectInvalidation } from './useProjectInvalidation';

const HUB_LOADERS: ProjectHubLoaders = {
  project: fetchProject,
  automations: fetchProjectAutomations,
  apps: fetchProjectApps,
  tables: loadProjectParameterTables,
};

const AUTOMATION_KINDS: readonly ResourceKind[] = ['automations', 'automation-runs'];
const nothingToReload = () => undefined;

export function useProjectHub(projectId: string): { state: ProjectHubState; store: ProjectHubStore } {
  const store = useMemo(() => new ProjectHubStore(projectId, HUB_LOADERS), [projectId]);
  const state = useSyncExternalStore(store.subscribe, store.getState);
  useProjectInvalidation(projectId, useSurfaceKinds(), nothingToReload);

  // A plain store rather than resources: its parts load together with a reset per project, and each
  // part's reread replaces only that part.
  useEffect(() => {
    void store.load(true);
    const stopApps = onWindowEvent(PROJECT_APPS_CHANGED_EVENT, ({ detail }) => {
      // An empty project id stands for every project.
      if (detail.projectId === '' || detail.projectId === store.projectId) void store.rereadApps();
    });
    const stops = AUTOMATION_KINDS.map((kind) =>
      subscribeWorkspaceEvents({ projectId: store.projectId, kinds: [kind], minIntervalMs: PROJECT_INVALIDATION_MIN_INTERVAL_MS, refresh: () => store.refreshAutomations() }),
    );
    return () => {
      stopApps();
      for (const stop of stops) stop();
      store.dispose();
    };
  }, [store]);

  return { state, store };
}
