// The project's overview loads on demand: the project route also hosts the project workspace,
// which does not need it.
import { onDemandModule } from '../../platform/routing';

const projectHub = onDemandModule(() => import('./ProjectHubView'));

export const ProjectHubPage = projectHub.view((module) => module.ProjectHubView);
