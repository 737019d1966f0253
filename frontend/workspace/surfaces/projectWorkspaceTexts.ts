// The project workspace's texts in the interface language: the tab strip, its menu and the fallback
// alert. What each kind of tab is called is its kind's definition's.
import { useMemo } from 'react';
import { useTexts } from '../../platform/i18n';

export interface ProjectWorkspaceTexts {
  projectFallbackName: string;
  strip: string;
  openTab: string;
  fallbackAlert: string;
  closeTab: (label: string) => string;
}

export function useProjectWorkspaceTexts(): ProjectWorkspaceTexts {
  const { t } = useTexts('projects');
  return useMemo(
    () => ({
      projectFallbackName: t('surfaces.workspace.projectFallbackName'),
      strip: t('surfaces.workspace.strip'),
      openTab: t('surfaces.workspace.openTab'),
      fallbackAlert: t('surfaces.workspace.fallbackAlert'),
      closeTab: (label) => t('surfaces.workspace.closeTab', { label }),
    }),
    [t],
  );
}
