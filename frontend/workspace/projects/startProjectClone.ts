// Starting a clone: one idempotency key per source until a clone of it succeeds, the new project
// shown at once as a placeholder, its progress in the clone store.
import { cloneProject } from './cloneClient';
import { clonePlaceholderProject, initialCloneStatus, type ProjectClone } from './cloneStatus';
import { cloneKeyFor, refreshCloneStatus, rememberCloneName, setProjectCloneState } from './cloneStore';
import type { Project } from './projectRecords';
import { notifyProjectsChanged } from './projectsChanged';

/**
 * Clones the source project. A failure propagates and keeps the source's key, so that trying again
 * repeats the same request; the caller forgets the key after its own success.
 */
export async function startProjectClone(sourceProjectId: string, insertProject: (project: Project) => void): Promise<ProjectClone> {
  const clone = await cloneProject(sourceProjectId, cloneKeyFor(sourceProjectId));
  rememberCloneName(clone.projectId, clone.name);
  setProjectCloneState(clone.projectId, initialCloneStatus(clone.phase));
  if (clone.phase !== 'materializing') void refreshCloneStatus(clone.projectId);
  insertProject(clonePlaceholderProject(clone));
  notifyProjectsChanged();
  return clone;
}
