// The parts of later subsystems that the workspace shows inside its own surfaces: the panel of one
// of the chat's schedules and the read-only code viewer of text documents. They build on the
// workspace, so it cannot import them: the app lends them through this context, as it lends the
// chat its parts. Without it, a schedule's panel stays empty and code shows as plain text.
import { createContext, useContext, type ComponentType } from 'react';
import { PlainCodeView, type CodeViewerPanelProps } from '../documents/viewer/PlainCodeView';

export interface WorkspaceParts {
  SchedulePanel: ComponentType<{ scheduledId: string }>;
  CodeViewerPanel: ComponentType<CodeViewerPanelProps>;
}

const NO_PARTS: WorkspaceParts = {
  SchedulePanel: () => null,
  CodeViewerPanel: PlainCodeView,
};

export const WorkspacePartsContext = createContext<WorkspaceParts>(NO_PARTS);

export function useWorkspaceParts(): WorkspaceParts {
  return useContext(WorkspacePartsContext);
}
