// The workspaces the chat's page shows a chat in. The chat cannot reach the workspace (the
// workspace builds on the chat), so the app hands them over; the project host adds the App open in
// the chat's scope.
import { useMemo } from 'react';
import type { ChatForkCloning, ChatProjectChoices, ChatWorkspaceHosts, NewChatBandHostProps, ProjectChatHostProps } from '../chat';
import { chatWorkspaceScope, NEW_CHAT_KEY } from '../workspace/contracts';
import {
  forgetCloneKey,
  loadDocumentViewerParts,
  ProjectChatWorkspace,
  preloadStandaloneChatWorkspace,
  ProjectPickerChip,
  StandaloneChatBand,
  StandaloneChatWorkspace,
  useChatActiveApp,
  useCloneProject,
  usePreloadStandaloneChatWorkspace,
  useProjects,
} from '../workspace';

function ProjectChatHost({ chat, projectId, initialProject }: ProjectChatHostProps) {
  const { surface, appName } = useChatActiveApp(chatWorkspaceScope(chat.id));
  return <ProjectChatWorkspace projectId={projectId} initialProject={initialProject} activeSurface={surface} activeSurfaceLabel={appName} />;
}

/**
 * The new-chat page's band (the workspace keys it "new" until the chat exists). The workspace of
 * the chat the first message creates loads while the member writes it.
 */
function NewChatBandHost({ title, isHeaderVisible, children }: NewChatBandHostProps) {
  usePreloadStandaloneChatWorkspace();
  return (
    <StandaloneChatBand title={title} chatId={NEW_CHAT_KEY} isHeaderVisible={isHeaderVisible}>
      {children}
    </StandaloneChatBand>
  );
}

/** The member's projects as the signed-in frame keeps them. */
function useProjectChoices(): ChatProjectChoices {
  const { projects, error } = useProjects();
  return useMemo(() => ({ projects, error }), [projects, error]);
}

/** A fork into a new project clones the chat's project first, as the projects page's clone does. */
function useForkCloning(): ChatForkCloning {
  const cloneSource = useCloneProject();
  return { clone: async (projectId) => (await cloneSource(projectId)).projectId, forgetCloneKey };
}

export const CHAT_WORKSPACE_HOSTS: ChatWorkspaceHosts = {
  Standalone: StandaloneChatWorkspace,
  Project: ProjectChatHost,
  NewChatBand: NewChatBandHost,
  ProjectPicker: ProjectPickerChip,
  preload: preloadStandaloneChatWorkspace,
  useProjectChoices,
  useForkCloning,
  loadDocumentViewerParts,
};
