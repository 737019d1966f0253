// The agent and schedule surfaces of the contextual panel, standing in until their area builds
// them: they show nothing a user can read.
import { SurfacePlaceholder } from '../../platform/routing';

export interface AgentSurfaceProps {
  agentId: string;
  /** The loaded agent: its name becomes the tab's label. */
  onAgentLoaded?: (agent: { id: string; name: string }) => void;
}

export function AgentSurface({ agentId }: AgentSurfaceProps) {
  return <SurfacePlaceholder name="AgentSurface" detail={agentId} />;
}

export function ScheduledContextPanel({ scheduledId }: { scheduledId: string }) {
  return <SurfacePlaceholder name="ScheduledContextPanel" detail={scheduledId} />;
}
