// The parts of later subsystems that the workspace shows inside its own surfaces: the panel of one
// of the chat's schedules, the read-only code viewer of text documents, and what the project hub
// shows of the pinned automations and Apps. They build on the workspace, so it cannot import them:
// the app lends them through this context, as it lends the chat its parts. (The sidebar's pinned
// rows read the pin sources instead, sidebar/pinSources.tsx.) Without it, a schedule's panel and the
// hub's pins stay empty and code shows as plain text.
import { createContext, useContext, type ComponentType, type ReactNode } from 'react';
import type { AppSummary, ParameterTableListProps } from '../../apps/contracts';
import type { AutomationDetails, PinnedAutomations, ProjectName } from '../../automations/contracts';
import { PlainCodeView, type CodeViewerPanelProps } from '../documents/viewer/PlainCodeView';

export interface SidebarAppActionsMenuProps {
  app: AppSummary;
  className?: string;
  onRenamed?: (app: AppSummary) => void;
  onRequestRename?: () => void;
  icon?: ReactNode;
}

export interface SidebarAutomationDetailsDialogProps {
  automation: { id: string; projectId: string; name: string; description: string } | null;
  onClose: () => void;
  onSave: (id: string, details: AutomationDetails) => Promise<unknown>;
  testIdPrefix: string;
}

/** What the project hub shows of the pinned automations and Apps: their pins, menu and details dialog. */
export interface SidebarPinParts {
  usePinnedAutomations: (projects: readonly ProjectName[] | null) => PinnedAutomations;
  AppActionsMenu: ComponentType<SidebarAppActionsMenuProps>;
  AutomationDetailsDialog: ComponentType<SidebarAutomationDetailsDialogProps>;
  updateAutomationDetails: (projectId: string, automationId: string, details: AutomationDetails) => Promise<unknown>;
}

export interface WorkspaceParts {
  SchedulePanel: ComponentType<{ scheduledId: string }>;
  CodeViewerPanel: ComponentType<CodeViewerPanelProps>;
  /** The project overview's list of parameter tables. */
  ParameterTableList: ComponentType<ParameterTableListProps>;
  /** The project hub's; named for where these parts first showed. */
  sidebar: SidebarPinParts;
}

const NO_PINNED_AUTOMATIONS: PinnedAutomations = {
  pinneds: [],
  ids: new Set(),
  pinning: new Set(),
  setPinned: () => Promise.resolve(),
  unpin: () => Promise.resolve(),
};

const NO_PARTS: WorkspaceParts = {
  SchedulePanel: () => null,
  CodeViewerPanel: PlainCodeView,
  ParameterTableList: () => null,
  sidebar: {
    usePinnedAutomations: () => NO_PINNED_AUTOMATIONS,
    AppActionsMenu: () => null,
    AutomationDetailsDialog: () => null,
    updateAutomationDetails: () => Promise.resolve(),
  },
};

export const WorkspacePartsContext = createContext<WorkspaceParts>(NO_PARTS);

export function useWorkspaceParts(): WorkspaceParts {
  return useContext(WorkspacePartsContext);
}
