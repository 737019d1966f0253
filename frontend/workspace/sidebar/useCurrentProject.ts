// The project the frame works in: the route's project, or on a chat's page the project of that
// chat, read through the resource cache (always revalidated) and again on every "chats-changed".
import { useEffect, useRef, useState } from 'react';
import { CHATS_CHANGED_EVENT, loadCachedResource, onWindowEvent } from '../../platform';
import { fetchChat } from '../../chat';
import { chatSummaryCacheKey } from '../../chat/contracts';
import { chatIdFromPath, projectIdFromPath } from './signedInPaths';

interface ChatProject {
  chatId: string;
  projectId: string | null;
}

export function useCurrentProject(pathname: string): string | null {
  const routeProject = projectIdFromPath(pathname);
  const chatId = routeProject === null ? chatIdFromPath(pathname) : null;
  const [chatProject, setChatProject] = useState<ChatProject | null>(null);
  const generation = useRef(0);

  useEffect(() => {
    if (chatId === null) return undefined;
    const read = () => {
      generation.current += 1;
      const asked = generation.current;
      const settle = (projectId: string | null) => {
        // An answer for an earlier read, or for a chat that is no longer open, is dropped.
        if (asked === generation.current) setChatProject({ chatId, projectId });
      };
      loadCachedResource(chatSummaryCacheKey(chatId), () => fetchChat(chatId), { revalidate: true }).then(
        (chat) => settle(chat.projectId ?? null),
        () => settle(null),
      );
    };
    read();
    const stop = onWindowEvent(CHATS_CHANGED_EVENT, read);
    return () => {
      generation.current += 1;
      stop();
    };
  }, [chatId]);

  if (routeProject !== null) return routeProject;
  return chatProject !== null && chatProject.chatId === chatId ? chatProject.projectId : null;
}
