// The thread's messages in order, from the oldest one put in the page so far. Each row is memoised
// on its message object, which the runtime keeps while the message's record does not change: while
// a live turn streams, only its row renders again.
import { memo } from 'react';
import type { DisplayMessage } from '../messages/displayMessage';
import type { ThreadMessage } from '../runtime/agentChatRuntime';
import { useThreadState } from '../runtime/ChatRuntimeProvider';
import { AssistantMessage } from './AssistantMessage';
import { UserMessage } from './UserMessage';
import { closesAssistantRun } from './threadView';

const selectMessages = (state: { messages: readonly ThreadMessage[] }) => state.messages;
const selectEditing = (state: { editingMessageId: string | null }) => state.editingMessageId;

export const ThreadMessageList = memo(function ThreadMessageList({ firstMounted = 0 }: { firstMounted?: number }) {
  const messages = useThreadState(selectMessages);
  const editingMessageId = useThreadState(selectEditing);
  const displays: DisplayMessage[] = messages.map((message) => message.display);
  return (
    <>
      {messages.slice(firstMounted).map((message, offset) => {
        const index = firstMounted + offset;
        return message.display.role === 'user' ? (
          <UserMessage key={message.display.id} message={message} isEditing={editingMessageId === message.display.id} />
        ) : (
          <AssistantMessage
            key={message.display.id}
            message={message}
            previous={messages[index - 1]}
            isLast={index === messages.length - 1}
            closesRun={closesAssistantRun(displays, index)}
          />
        );
      })}
    </>
  );
});
