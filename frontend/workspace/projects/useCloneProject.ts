// Starting a clone from a menu: one idempotency key per source until a clone of it succeeds, the
// new project shown at once as a placeholder, its progress in the clone store.
import { useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { routePath, toast, useTexts } from '../../platform';
import { cloneProject, CloneUncapturableError } from './cloneClient';
import { clonePlaceholderProject, initialCloneStatus, type ProjectClone } from './cloneStatus';
import { cloneKeyFor, forgetCloneKey, refreshCloneStatus, rememberCloneName, setProjectCloneState } from './cloneStore';
import { notifyProjectsChanged } from './projectsChanged';
import { useProjects } from './ProjectsContext';

/**
 * A function that clones the source project. A failure propagates and keeps the source's key, so
 * that trying again repeats the same request; the caller forgets the key after its own success.
 */
export function useCloneProject(): (sourceProjectId: string) => Promise<ProjectClone> {
  const { insertProject } = useProjects();
  return async (sourceProjectId) => {
    const clone = await cloneProject(sourceProjectId, cloneKeyFor(sourceProjectId));
    rememberCloneName(clone.projectId, clone.name);
    setProjectCloneState(clone.projectId, initialCloneStatus(clone.phase));
    if (clone.phase !== 'materializing') void refreshCloneStatus(clone.projectId);
    insertProject(clonePlaceholderProject(clone));
    notifyProjectsChanged();
    return clone;
  };
}

export interface CloneProjectAction {
  /** Clones the source and opens the new project; ignored while this menu's clone runs. */
  clone: (sourceProjectId: string) => Promise<void>;
  cloning: boolean;
  label: string;
  cloningLabel: string;
}

export function useCloneProjectAction(): CloneProjectAction {
  const { t } = useTexts('projects');
  const cloneSource = useCloneProject();
  const navigate = useNavigate();
  const [cloning, setCloning] = useState(false);
  const running = useRef(false);

  const clone = async (sourceProjectId: string) => {
    if (running.current) return;
    running.current = true;
    setCloning(true);
    try {
      const created = await cloneSource(sourceProjectId);
      forgetCloneKey(sourceProjectId);
      void navigate(routePath('project', { id: created.projectId }));
    } catch (error) {
      if (error instanceof CloneUncapturableError) toast.error(t('cloneFill.failed'), error.message);
      else toast.error(t('menu.cloneFailed'));
    } finally {
      running.current = false;
      setCloning(false);
    }
  };

  return { clone, cloning, label: t('menu.clone'), cloningLabel: t('menu.cloning') };
}
