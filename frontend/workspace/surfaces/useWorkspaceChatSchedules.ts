// The schedules of the workspace's chat, read only while something shows them: loaded when wanted,
// again on each "scheduled-changed" and on retry. A superseded load is aborted, and the last list
// is kept with the chat it belongs to while a new one loads, so another chat's list never shows.
import { useEffect, useState } from 'react';
import { fetchChatSchedules, type Schedule } from '../../agents/contracts';
import { SCHEDULED_CHANGED_EVENT, onWindowEvent, useAbortableLoad, type ApiErrorInfo } from '../../platform';

export interface WorkspaceChatSchedules {
  /** The chat's schedules once known. */
  schedules: Schedule[] | null;
  /** The last load failed. */
  error: ApiErrorInfo | null;
  retry: () => void;
}

export function useWorkspaceChatSchedules(chatId: string | null, isWanted: boolean): WorkspaceChatSchedules {
  const { state, retry } = useAbortableLoad(chatId !== null && isWanted ? chatId : null, (signal) => fetchChatSchedules(chatId ?? '', signal));
  const [known, setKnown] = useState<{ chatId: string; schedules: Schedule[] } | null>(null);
  if (state.status === 'ready' && chatId !== null && known?.schedules !== state.data) setKnown({ chatId, schedules: state.data });

  useEffect(() => onWindowEvent(SCHEDULED_CHANGED_EVENT, retry), [retry]);

  return {
    schedules: known !== null && known.chatId === chatId ? known.schedules : null,
    error: state.status === 'error' ? state.error : null,
    retry,
  };
}
