// The workspace of a project's chat, in its first form: the project's conversation in the chat
// band beside an empty contextual panel, with the project's threads (so that "New thread" keeps
// the open surface). The project workspace's surfaces take the panel's place later.
import { ChatSession, ProjectThreadsContext, useProjectThreads } from '../../chat';
import { useProjects } from '../projects/ProjectsContext';
import { ChatBandHeader } from './ChatBandHeader';
import { CHAT_BAND_TEXTS } from './chatBandTexts';
import { ChatContextualPanel } from './ChatContextualPanel';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { WorkspaceSplit, WorkspaceSplitChat } from './WorkspaceSplit';

export interface ProjectChatWorkspaceProps {
  projectId: string;
  /** The project as the new-chat page named it, while the project list may not have it yet. */
  initialProject?: { id: string; name: string } | undefined;
  appId?: string | undefined;
  appName?: string | undefined;
}

export function ProjectChatWorkspace({ projectId, initialProject, appId }: ProjectChatWorkspaceProps) {
  const { projects } = useProjects();
  const layout = useWorkspaceLayout();
  const threads = useProjectThreads(projectId);
  const listed = projects?.find((project) => project.id === projectId);
  const name = listed?.name ?? (initialProject?.id === projectId ? initialProject.name : '');
  const panelSurface = appId ? `app:${appId}` : 'empty';
  return (
    <ProjectThreadsContext.Provider value={threads}>
      <div data-testid="project-chat-workspace" className="flex h-full min-h-0 w-full flex-col">
        <WorkspaceSplit className="h-full min-h-0 text-foreground" hasActiveSurface={panelSurface !== 'empty'}>
          <WorkspaceSplitChat data-testid="chat-band" aria-label={CHAT_BAND_TEXTS.conversation}>
            <ChatSession
              projectId={projectId}
              nameProject={name}
              mapaVisible={layout.contextualVisible}
              onToggleMapa={() => layout.setContextualVisible(true)}
              BandHeader={ChatBandHeader}
            />
          </WorkspaceSplitChat>
          <ChatContextualPanel surface={panelSurface} />
        </WorkspaceSplit>
      </div>
    </ProjectThreadsContext.Provider>
  );
}
