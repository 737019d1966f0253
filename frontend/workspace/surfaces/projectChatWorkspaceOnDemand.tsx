// A project's workspace loads when a project's chat is first shown, so the start of the page (the
// new chat page) does not carry it, nor the project's App and automation surfaces.
import { onDemandModule } from '../../platform';

const projectChatWorkspace = onDemandModule(() => import('./ProjectChatWorkspace'));

export const ProjectChatWorkspaceOnDemand = projectChatWorkspace.view((module) => module.ProjectChatWorkspace);
