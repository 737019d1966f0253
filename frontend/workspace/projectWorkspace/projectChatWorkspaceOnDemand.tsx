// A project's workspace loads when a project's chat is first shown, so the start of the page (the
// new chat page) does not carry it, nor the project's App and automation surfaces. Until its code
// is in, a chat's page shows the chat's loading skeleton in its place, not an empty frame.
import { useParams } from 'react-router';
import { loadThreadCards, SessionWorkspaceLoadingShell } from '../../chat';
import { onDemandModule } from '../../platform/routing';

const projectChatWorkspace = onDemandModule(() =>
  // With the thread's cards, so that a message that carries one shows it in the chat's first
  // paint; should they fail to load, each card says so in its place and the chat shows all the same.
  Promise.all([import('./ProjectChatWorkspace'), loadThreadCards().catch(() => undefined)]).then(([module]) => module),
);

/** The loading skeleton of the chat the route names; nothing for a project without a chat. */
function ProjectChatLoading() {
  const { chatId } = useParams();
  return chatId === undefined ? null : <SessionWorkspaceLoadingShell chatId={chatId} />;
}

export const ProjectChatWorkspaceOnDemand = projectChatWorkspace.view(
  (module) => module.ProjectChatWorkspace,
  () => <ProjectChatLoading />,
);
