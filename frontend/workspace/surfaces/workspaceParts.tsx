// The parts of later subsystems that the workspace shows inside its own surfaces: the panel of one
// of the chat's schedules. They build on the workspace, so it cannot import them: the app lends them
// through this context, as it lends the chat its parts. Without it, a schedule's panel stays empty.
import { createContext, useContext, type ComponentType } from 'react';

export interface WorkspaceParts {
  SchedulePanel: ComponentType<{ scheduledId: string }>;
}

const NO_PARTS: WorkspaceParts = { SchedulePanel: () => null };

export const WorkspacePartsContext = createContext<WorkspaceParts>(NO_PARTS);

export function useWorkspaceParts(): WorkspaceParts {
  return useContext(WorkspacePartsContext);
}
