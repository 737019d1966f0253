// The schedules of the workspace's chat, read only while something shows them: loaded when wanted,
// again on each "scheduled-changed" and on retry. The last list is kept with the chat it belongs to
// while a new one loads (and while nothing shows it), so another chat's list never shows.
import { type ApiErrorInfo } from '../../platform/api';
import { defineResource, peekCachedResource, useResource } from '../../platform/cache';
import { SCHEDULED_CHANGED_EVENT } from '../../platform/events';
import { fetchChatSchedules, type Schedule } from '../../agents/contracts';

export interface WorkspaceChatSchedules {
  /** The chat's schedules once known. */
  schedules: Schedule[] | null;
  /** The last load failed. */
  error: ApiErrorInfo | null;
  retry: () => void;
}

const WORKSPACE_CHAT_SCHEDULES_RESOURCE = defineResource<string, Schedule[]>({
  key: (chatId) => `chat:${chatId}:workspace-schedules`,
  load: (chatId, signal) => fetchChatSchedules(chatId, signal),
  // Read again each time something shows them.
  staleTimeMs: 0,
  invalidatedBy: { events: [SCHEDULED_CHANGED_EVENT] },
});

export function useWorkspaceChatSchedules(chatId: string | null, isWanted: boolean): WorkspaceChatSchedules {
  const { state, reload } = useResource(WORKSPACE_CHAT_SCHEDULES_RESOURCE, chatId !== null && isWanted ? chatId : null);
  const held = chatId === null ? undefined : peekCachedResource<Schedule[]>(WORKSPACE_CHAT_SCHEDULES_RESOURCE.key(chatId));
  return {
    schedules: state.status === 'ready' ? state.data : (held ?? null),
    error: state.status === 'error' ? state.error : state.status === 'ready' ? state.refreshError : null,
    retry: () => void reload(),
  };
}
