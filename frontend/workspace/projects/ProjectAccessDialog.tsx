// The project's sharing dialog as its openers mount it: its code loads when a dialog first opens.
import { onDemandModule } from '../../platform/routing';

const projectAccessModule = onDemandModule(() => import('./access/ProjectAccessDialogView'));

export const ProjectAccessDialog = projectAccessModule.view((module) => module.ProjectAccessDialog);
export type { ProjectAccessDialogProps } from './access/ProjectAccessDialogView';
