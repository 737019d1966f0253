// The clone action of a project's menu: clones the source, opens the new project, and names what
// failed. The menus that offer it load with their project lists, not with the start of the page.
import { useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { routePath, toast, useTexts } from '../../platform';
import { CloneUncapturableError } from './cloneClient';
import { forgetCloneKey } from './cloneStore';
import { useCloneProject } from './useCloneProject';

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
