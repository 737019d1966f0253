// The panel of the agents' surfaces in the project workspace, loaded on demand; the loaded agent's
// name names its tab.
import type { SurfacePanelProps } from '../../workspace/contracts';
import { AgentSurface } from './agentSurfaceStandIns';

export function AgentSurfacePanel({ id, surface, workspace }: SurfacePanelProps) {
  return <AgentSurface agentId={id} onAgentLoaded={(agent) => workspace.rename?.(surface, agent.name)} />;
}
