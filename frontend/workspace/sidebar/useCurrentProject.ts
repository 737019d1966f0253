// The project the frame works in: the route's project, or on a chat's page the project of that
// chat, from the chat's summary; none while the summary is unknown or its last read failed. The
// chat's page reads the summary (anew when shown and on every "chats-changed"); the frame follows
// those reads rather than making its own, so opening a chat reads it once (twice when it fails).
import { useResource } from '../../platform/cache';
import { CHAT_SUMMARY_RESOURCE } from '../../chat';
import { chatIdFromPath, projectIdFromPath } from './signedInPaths';

export function useCurrentProject(pathname: string): string | null {
  const routeProject = projectIdFromPath(pathname);
  const chatId = routeProject === null ? chatIdFromPath(pathname) : null;
  const { state } = useResource(CHAT_SUMMARY_RESOURCE, chatId === null ? null : { chatId }, { followsOnly: true });
  if (routeProject !== null) return routeProject;
  return state.status === 'ready' && state.refreshError === null ? (state.data.projectId ?? null) : null;
}
