// The resource workspace loads on demand: most pages never show it.
import { onDemandModule } from '../../platform/routing';

const resourceWorkspace = onDemandModule(() => import('./ResourceWorkspace'));

export const ResourceWorkspaceOnDemand = resourceWorkspace.view((module) => module.ResourceWorkspace);
