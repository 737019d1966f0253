// Cloning from a page that may never clone (a chat's fork into a new project): the clone workflow,
// its store and its status records load at the first clone, so the start of the page carries none.
import type { ProjectClone } from './cloneStatus';
import { useProjects } from './ProjectsContext';

const cloneWorkflow = () => import('./startProjectClone');

/**
 * A function that clones the source project into the projects list of the context (see
 * `startProjectClone`); it rejects as a failed clone does when the workflow cannot load.
 */
export function useCloneProject(): (sourceProjectId: string) => Promise<ProjectClone> {
  const { insertProject } = useProjects();
  return async (sourceProjectId) => (await cloneWorkflow()).startProjectClone(sourceProjectId, insertProject);
}

/**
 * Forgets the source's clone key after the caller's success. The clone loaded the store, so the
 * key goes at once; without a clone there is no key to forget.
 */
export function forgetCloneKey(sourceProjectId: string): void {
  void import('./cloneStore').then(
    (store) => store.forgetCloneKey(sourceProjectId),
    () => undefined,
  );
}
