// A project's shared memory as its hosts mount it: nothing while closed, and its code loads when it
// first opens.
import { onDemandModule } from '../../platform/routing';
import type { ProjectMemoryPanelProps } from '../memory/ProjectMemoryPanelView';

const projectMemoryModule = onDemandModule(() => import('../memory/ProjectMemoryPanelView'));
const ProjectMemoryPanelOnDemand = projectMemoryModule.view((module) => module.ProjectMemoryPanel);

export type { ProjectMemoryPanelProps };

export function ProjectMemoryPanel(props: ProjectMemoryPanelProps) {
  return props.open ? <ProjectMemoryPanelOnDemand {...props} /> : null;
}
