// The chat menus' "Change Project" submenu: the member's projects as the app lends them, and the
// move of this chat with its own changing flag.
import { useRef, useState } from 'react';
import { changeChatProject } from './chatProjectChange';
import { useChatProjectChoices } from './chatWorkspaceHosts';
import { SessionChangeProjectMenu } from './SessionChangeProjectMenu';

export interface ChatChangeProjectItemProps {
  chatId: string;
  /** The chat's project, or null. */
  projectId: string | null;
}

export function ChatChangeProjectItem({ chatId, projectId }: ChatChangeProjectItemProps) {
  const { projects, error } = useChatProjectChoices();
  const [changing, setChanging] = useState(false);
  const running = useRef(false);
  const gate = {
    isChanging: () => running.current,
    setChanging: (next: boolean) => {
      running.current = next;
      setChanging(next);
    },
  };
  return (
    <SessionChangeProjectMenu
      sessionId={chatId}
      currentProjectId={projectId}
      projects={projects}
      projectsError={error}
      isChanging={changing}
      onChangeProject={(project) => void changeChatProject(gate, chatId, projectId, project)}
    />
  );
}
