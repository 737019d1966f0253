// The project workspace's texts in the interface language: the tab strip, its menus, the kinds'
// default tab labels and the fallback alert.
import { useMemo } from 'react';
import { useTexts } from '../../platform';

export interface ProjectWorkspaceTexts {
  projectFallbackName: string;
  strip: string;
  openTab: string;
  openAutomationTabs: string;
  fallbackAlert: string;
  scheduled: string;
  automation: string;
  sources: string;
  source: string;
  documents: string;
  document: string;
  parameterTable: string;
  app: string;
  agent: string;
  tryAgain: string;
  closeTab: (label: string) => string;
  /** "Manual reconciliation", followed by the node's name when known. */
  reconciliationTab: (label: string | undefined) => string;
}

export function useProjectWorkspaceTexts(): ProjectWorkspaceTexts {
  const { t } = useTexts('projects');
  return useMemo(
    () => ({
      projectFallbackName: t('surfaces.workspace.projectFallbackName'),
      strip: t('surfaces.workspace.strip'),
      openTab: t('surfaces.workspace.openTab'),
      openAutomationTabs: t('surfaces.workspace.openAutomationTabs'),
      fallbackAlert: t('surfaces.workspace.fallbackAlert'),
      scheduled: t('surfaces.workspace.scheduled'),
      automation: t('surfaces.workspace.automation'),
      sources: t('surfaces.workspace.sources'),
      source: t('surfaces.workspace.source'),
      documents: t('surfaces.workspace.documents'),
      document: t('surfaces.workspace.document'),
      parameterTable: t('surfaces.workspace.parameterTable'),
      app: t('surfaces.workspace.app'),
      agent: t('surfaces.workspace.agent'),
      tryAgain: t('surfaces.workspace.tryAgain'),
      closeTab: (label) => t('surfaces.workspace.closeTab', { label }),
      reconciliationTab: (label) => (label ? t('surfaces.workspace.reconciliationOf', { label }) : t('surfaces.workspace.reconciliation')),
    }),
    [t],
  );
}
