// The parts of later subsystems that the workspace shows inside its own surfaces and its sidebar:
// the panel of one of the chat's schedules, the read-only code viewer of text documents, and the
// pinned Apps and automations with their menus and dialog, and the actions of a session's schedules. They build on the workspace, so it
// cannot import them: the app lends them through this context, as it lends the chat its parts.
// Without it, a schedule's panel and the pinned entries stay empty and code shows as plain text.
import { createContext, useContext, type ComponentType, type ReactNode } from 'react';
import type { ScheduleActionTarget } from '../../agents/contracts';
import type { AppSummary, PinnedAppsSnapshot } from '../../apps/contracts';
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

/** The actions of the schedules of one session row: the submenus its menu ends with, and their dialog. */
export interface SidebarScheduledActions {
  sidebarItems: (schedules: readonly ScheduleActionTarget[]) => ReactNode;
  /** The open dialog, which the row holds; null when none is open. */
  dialog: ReactNode;
}

export interface SidebarPinParts {
  usePinnedApps: () => PinnedAppsSnapshot;
  usePinnedAutomations: (projects: readonly ProjectName[] | null) => PinnedAutomations;
  AppActionsMenu: ComponentType<SidebarAppActionsMenuProps>;
  AutomationDetailsDialog: ComponentType<SidebarAutomationDetailsDialogProps>;
  updateAutomationDetails: (projectId: string, automationId: string, details: AutomationDetails) => Promise<unknown>;
  /** One instance per session row. */
  useScheduledActions: () => SidebarScheduledActions;
}

export interface WorkspaceParts {
  SchedulePanel: ComponentType<{ scheduledId: string }>;
  CodeViewerPanel: ComponentType<CodeViewerPanelProps>;
  sidebar: SidebarPinParts;
}

const NO_PINNED_APPS: PinnedAppsSnapshot = { apps: [], loading: false, error: false, pending: new Set() };
const NO_PINNED_AUTOMATIONS: PinnedAutomations = {
  pinneds: [],
  ids: new Set(),
  pinning: new Set(),
  setPinned: () => Promise.resolve(),
  unpin: () => Promise.resolve(),
};

const NO_SCHEDULED_ACTIONS: SidebarScheduledActions = { sidebarItems: () => null, dialog: null };

const NO_PARTS: WorkspaceParts = {
  SchedulePanel: () => null,
  CodeViewerPanel: PlainCodeView,
  sidebar: {
    usePinnedApps: () => NO_PINNED_APPS,
    usePinnedAutomations: () => NO_PINNED_AUTOMATIONS,
    AppActionsMenu: () => null,
    AutomationDetailsDialog: () => null,
    updateAutomationDetails: () => Promise.resolve(),
    useScheduledActions: () => NO_SCHEDULED_ACTIONS,
  },
};

export const WorkspacePartsContext = createContext<WorkspaceParts>(NO_PARTS);

export function useWorkspaceParts(): WorkspaceParts {
  return useContext(WorkspacePartsContext);
}
