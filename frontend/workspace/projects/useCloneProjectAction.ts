// The clone action of a project's menu: clones the source, opens the new project, and names what
// failed. The menus that offer it load with their project lists, not with the start of the page.
import { useRef, useState } from 'react';
import { useNavigate, type NavigateFunction } from 'react-router';
import { fixedTexts, useTexts } from '../../platform/i18n';
import { routePath } from '../../platform/routing';
import { toast } from '../../platform/ui';
import { CloneUncapturableError } from './cloneClient';
import { forgetCloneKey } from './cloneStore';
import type { Project } from './projectRecords';
import { useProjects } from './ProjectsContext';
import { startProjectClone } from './startProjectClone';

export interface CloneProjectAction {
  /** Clones the source and opens the new project; ignored while this menu's clone runs. */
  clone: (sourceProjectId: string) => Promise<void>;
  cloning: boolean;
  label: string;
  cloningLabel: string;
}

export interface CloneAndOpenWith {
  insertProject: (project: Project) => void;
  navigate: NavigateFunction;
}

/** Clones the source and opens the new project; a failure shows as a notice, never as a rejection. */
export async function cloneProjectAndOpen(sourceProjectId: string, { insertProject, navigate }: CloneAndOpenWith): Promise<void> {
  try {
    const created = await startProjectClone(sourceProjectId, insertProject);
    forgetCloneKey(sourceProjectId);
    void navigate(routePath('project', { id: created.projectId }));
  } catch (error) {
    const t = fixedTexts('projects');
    if (error instanceof CloneUncapturableError) toast.error(t('cloneFill.failed'), error.message);
    else toast.error(t('menu.cloneFailed'));
  }
}

/**
 * Runs `work` once at a time: a call while it runs is ignored. `running` is true meanwhile. For a
 * row's action whose progress shows on the row after its menu has closed.
 */
export function useSingleRun(): { running: boolean; run: (work: () => Promise<void>) => Promise<void> } {
  const [running, setRunning] = useState(false);
  // The guard reads a ref, so two calls in one event cannot both start.
  const active = useRef(false);
  const run = async (work: () => Promise<void>) => {
    if (active.current) return;
    active.current = true;
    setRunning(true);
    try {
      await work();
    } finally {
      active.current = false;
      setRunning(false);
    }
  };
  return { running, run };
}

export function useCloneProjectAction(): CloneProjectAction {
  const { t } = useTexts('projects');
  const { insertProject } = useProjects();
  const navigate = useNavigate();
  const single = useSingleRun();
  return {
    clone: (sourceProjectId) => single.run(() => cloneProjectAndOpen(sourceProjectId, { insertProject, navigate })),
    cloning: single.running,
    label: t('menu.clone'),
    cloningLabel: t('menu.cloning'),
  };
}
