// The parts of the later subsystems that the workspace shows inside its surfaces and its sidebar:
// the app lends them, since the workspace cannot import what builds on it.
import { ScheduledContextPanel, useScheduledActions } from '../agents';
import { AppActionsMenuOnDemand, usePinnedApps } from '../apps';
import { AutomationDetailsDialogOnDemand, CodeViewerPanelOnDemand, updateAutomationDetails, usePinnedAutomations } from '../automations';
import type { WorkspaceParts } from '../workspace';

export const WORKSPACE_PARTS: WorkspaceParts = {
  SchedulePanel: ScheduledContextPanel,
  CodeViewerPanel: CodeViewerPanelOnDemand,
  sidebar: {
    usePinnedApps,
    usePinnedAutomations,
    AppActionsMenu: AppActionsMenuOnDemand,
    AutomationDetailsDialog: AutomationDetailsDialogOnDemand,
    updateAutomationDetails,
    useScheduledActions,
  },
};
