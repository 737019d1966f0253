// The thread of a chat page: the conversation's skeleton while the runtime's thread loads with no
// message, else the thread view. It gives its views the thread's project.
import { memo } from 'react';
import { useThreadState } from '../runtime/ChatRuntimeProvider';
import { ChatHistoryLoading } from './ChatHistoryLoading';
import { ChatThreadView } from './ChatThreadView';
import { ThreadProjectContext } from './threadProject';

export { useThreadProject } from './threadProject';

export interface ChatThreadRootProps {
  isWelcomeEnabled?: boolean;
  projectId?: string | null;
}

export const ChatThreadRoot = memo(function ChatThreadRoot({ isWelcomeEnabled = true, projectId = null }: ChatThreadRootProps) {
  const loadingEmpty = useThreadState((state) => state.isLoading && state.messages.length === 0);
  return (
    <ThreadProjectContext.Provider value={projectId}>
      {loadingEmpty ? <ChatHistoryLoading /> : <ChatThreadView isWelcomeEnabled={isWelcomeEnabled} />}
    </ThreadProjectContext.Provider>
  );
});
