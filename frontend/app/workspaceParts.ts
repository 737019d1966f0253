// The parts of the later subsystems that the workspace shows inside its surfaces: the app lends
// them, since the workspace cannot import what builds on it. The sidebar's pinned rows come from the
// pin sources (pinSources.ts).
import { ScheduledContextPanel } from '../agents';
import { AppActionsMenuOnDemand, ParameterTableListOnDemand } from '../apps';
import { AutomationDetailsDialogOnDemand, CodeViewerPanelOnDemand, updateAutomationDetails, usePinnedAutomations } from '../automations';
import type { WorkspaceParts } from '../workspace';

export const WORKSPACE_PARTS: WorkspaceParts = {
  SchedulePanel: ScheduledContextPanel,
  CodeViewerPanel: CodeViewerPanelOnDemand,
  ParameterTableList: ParameterTableListOnDemand,
  // What the project hub shows of the pinned automations and Apps.
  sidebar: {
    usePinnedAutomations,
    AppActionsMenu: AppActionsMenuOnDemand,
    AutomationDetailsDialog: AutomationDetailsDialogOnDemand,
    updateAutomationDetails,
  },
};
