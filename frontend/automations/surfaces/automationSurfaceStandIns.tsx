// The automation surfaces the project workspace mounts, standing in until the automation studio
// builds them: they show nothing a user can read. The build state tells an automation's surface whether the
// chat's agent is building it (true), waits for the user ("awaiting_decision") or neither.
import { createContext, useContext } from 'react';
import { SurfacePlaceholder } from '../../platform/routing';

export type AutomationBuildState = boolean | 'awaiting_decision';

export const AutomationBuildStateContext = createContext<AutomationBuildState>(false);

export function useAutomationBuildState(): AutomationBuildState {
  return useContext(AutomationBuildStateContext);
}

export interface PersistentAutomationSurfaceProps {
  projectId: string;
  automationId: string;
  /** The node and table the location asks to show, only while it names this automation. */
  requestedNode?: string | undefined;
  requestedTable?: string | undefined;
  revision: number;
  revealRevision: number;
  enabled: boolean;
  automationName: string;
  onOpenReconciliation: (automationId: string, nodeId: string, nodeName?: string) => void;
  onOpenParameterTable: (tableId: string) => void;
  onOpenApp: (appId: string) => void;
}

export function PersistentAutomationSurface({ automationId, automationName }: PersistentAutomationSurfaceProps) {
  const buildState = useAutomationBuildState();
  return (
    <div data-testid="automation-surface" data-automation-id={automationId} data-build-state={String(buildState)} className="h-full">
      <SurfacePlaceholder name="PersistentAutomationSurface" detail={automationName} />
    </div>
  );
}

export interface ManualReconciliationSurfaceProps {
  projectId: string;
  automationId: string;
  nodeId: string;
  automationName: string;
  /** The node's name once resolved: it becomes the tab's label. */
  onNodeNameResolved?: (name: string) => void;
}

export function ManualReconciliationSurface({ automationName, nodeId }: ManualReconciliationSurfaceProps) {
  return <SurfacePlaceholder name="ManualReconciliationSurface" detail={`${automationName} · ${nodeId}`} />;
}
