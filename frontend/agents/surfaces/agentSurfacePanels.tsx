// The panel of the agents' surfaces in the project workspace, loaded on demand.
import type { SurfacePanelProps } from '../../workspace/contracts';
import { AgentSurface } from './agentSurfaceStandIns';

export function AgentSurfacePanel({ id }: SurfacePanelProps) {
  return <AgentSurface agentId={id} />;
}
