// The parts of the later subsystems that the workspace shows inside its surfaces: the app lends
// them, since the workspace cannot import what builds on it.
import { ScheduledContextPanel } from '../agents';
import { CodeViewerPanelOnDemand } from '../automations';
import type { WorkspaceParts } from '../workspace';

export const WORKSPACE_PARTS: WorkspaceParts = {
  SchedulePanel: ScheduledContextPanel,
  CodeViewerPanel: CodeViewerPanelOnDemand,
};
