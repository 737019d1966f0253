// Fixed texts of the project workspace, shown as they stand in every language.
export const PROJECT_WORKSPACE_TEXTS = {
  projectFallbackName: 'Project',
  surfaces: 'Project surfaces',
  openTab: 'Open tab',
  openAutomationTabs: 'Open Automation tabs',
  fallbackAlert: 'The requested surface is unavailable.',
  scheduled: 'Scheduled',
  automation: 'Automation',
  sources: 'Sources',
  source: 'Source',
  documents: 'Documents',
  document: 'Document',
  reconciliation: 'Manual reconciliation',
  parameterTable: 'Parameter table',
  app: 'App',
  agent: 'Agent',
  tryAgain: 'Try again',
} as const;

export function closeTabLabel(label: string): string {
  return `Close ${label}`;
}

export function reconciliationTabLabel(label: string | undefined): string {
  return label ? `${PROJECT_WORKSPACE_TEXTS.reconciliation} · ${label}` : PROJECT_WORKSPACE_TEXTS.reconciliation;
}
