// The workspaces the chat's page shows a chat in. The chat cannot reach the workspace (the
// workspace builds on the chat), so the app hands them over; the project host adds the App open in
// the chat's scope.
import type { ChatWorkspaceHosts, ProjectChatHostProps } from '../chat';
import { chatWorkspaceScope } from '../workspace/contracts';
import { ProjectChatWorkspace, StandaloneChatWorkspace, useChatActiveApp } from '../workspace';

function ProjectChatHost({ chat, projectId, initialProject }: ProjectChatHostProps) {
  const { appId, appName } = useChatActiveApp(chatWorkspaceScope(chat.id));
  return <ProjectChatWorkspace projectId={projectId} initialProject={initialProject} appId={appId} appName={appName} />;
}

export const CHAT_WORKSPACE_HOSTS: ChatWorkspaceHosts = {
  Standalone: StandaloneChatWorkspace,
  Project: ProjectChatHost,
};
