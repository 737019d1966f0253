import { useMemo } from 'react';
import { useUiLanguage } from '../../platform/i18n';
import { useCloneStatus } from './cloneStore';
import { lockedCloneChecker, projectPermissionChecker, type ProjectPermissionChecker } from './projectPermissions';
import { useProjects } from './ProjectsContext';

/**
 * The checker of the signed-in user in the project, from the project's entry in the project list
 * (a project not in the list knows nothing and allows everything); locked to reading while the
 * project is still being cloned. It follows the list, the clone status and the language.
 */
export function useProjectPermissions(projectId?: string | null): ProjectPermissionChecker {
  const { projects } = useProjects();
  const cloneStatus = useCloneStatus(projectId ?? null);
  const language = useUiLanguage();
  const project = projectId ? projects?.find((entry) => entry.id === projectId) : undefined;
  const myPermissions = project?.myPermissions;
  const myLevel = project?.myLevel;
  const locked = cloneStatus !== null && !cloneStatus.editable;
  return useMemo(() => {
    const checker = projectPermissionChecker(myPermissions, myLevel, language);
    return locked ? lockedCloneChecker(checker, language) : checker;
  }, [myPermissions, myLevel, locked, language]);
}
