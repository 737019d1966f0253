// The thread's messages in order, from the oldest one put in the page so far, in blocks of a fixed
// number of messages. A block out of view is neither laid out nor painted (it keeps the height it
// last had on screen), and a block renders again only when one of its rows changed; each row is
// memoised on its message object, which the runtime keeps while the message's record does not
// change. While a live turn streams, only its block is laid out and only its row renders again.
// Rows are keyed by the runtime's row keys, so the stored reply that replaces the live one at the
// end of a run takes over its row, with the blocks already rendered.
import { memo } from 'react';
import type { DisplayMessage } from '../messages/displayMessage';
import type { ThreadMessage, ThreadState } from '../runtime/agentChatRuntime';
import { useThreadState } from '../runtime/ChatRuntimeProvider';
import { rowKeyOf } from '../runtime/rowKeys';
import { AssistantMessage } from './AssistantMessage';
import { UserMessage } from './UserMessage';
import { closesAssistantRun } from './threadView';

/** Messages per block; blocks start at multiples of it, so a message stays in its block as others arrive. */
export const MESSAGES_PER_BLOCK = 25;

/**
 * A block's height is its last one on screen (a guess until then); the clip margin keeps focus
 * rings at the edges of its messages visible.
 */
const BLOCK_CLASSES = 'flex flex-col gap-6 [content-visibility:auto] [contain-intrinsic-size:auto_150rem] [overflow-clip-margin:0.5rem]';

interface Row {
  key: string;
  message: ThreadMessage;
  /** The message just before, whose files an agent's answer worked on. */
  previous: ThreadMessage | undefined;
  isLast: boolean;
  closesRun: boolean;
  isEditing: boolean;
}

function sameRow(a: Row, b: Row): boolean {
  return a.key === b.key && a.message === b.message && a.previous === b.previous && a.isLast === b.isLast && a.closesRun === b.closesRun && a.isEditing === b.isEditing;
}

function renderRow({ key, message, previous, isLast, closesRun, isEditing }: Row) {
  return message.display.role === 'user' ? (
    <UserMessage key={key} message={message} isEditing={isEditing} />
  ) : (
    <AssistantMessage key={key} message={message} previous={previous} isLast={isLast} closesRun={closesRun} />
  );
}

const MessageBlock = memo(
  function MessageBlock({ rows }: { rows: readonly Row[] }) {
    return (
      <div data-slot="thread-message-block" className={BLOCK_CLASSES}>
        {rows.map(renderRow)}
      </div>
    );
  },
  (before, after) => before.rows.length === after.rows.length && before.rows.every((row, index) => sameRow(row, after.rows[index] as Row)),
);

const selectMessages = (state: { messages: readonly ThreadMessage[] }) => state.messages;
const selectEditing = (state: { editingMessageId: string | null }) => state.editingMessageId;
const selectRowKeys = (state: ThreadState) => state.rowKeys;

export const ThreadMessageList = memo(function ThreadMessageList({ firstMounted = 0 }: { firstMounted?: number }) {
  const messages = useThreadState(selectMessages);
  const editingMessageId = useThreadState(selectEditing);
  const rowKeys = useThreadState(selectRowKeys);
  const displays: DisplayMessage[] = messages.map((message) => message.display);
  const blocks = new Map<number, Row[]>();
  for (let index = firstMounted; index < messages.length; index += 1) {
    const message = messages[index] as ThreadMessage;
    const block = Math.floor(index / MESSAGES_PER_BLOCK);
    const rows = blocks.get(block) ?? [];
    rows.push({
      key: rowKeyOf(rowKeys, message.display.id),
      message,
      previous: messages[index - 1],
      isLast: index === messages.length - 1,
      closesRun: closesAssistantRun(displays, index),
      isEditing: editingMessageId === message.display.id,
    });
    blocks.set(block, rows);
  }
  return (
    <>
      {[...blocks].map(([block, rows]) => (
        <MessageBlock key={block} rows={rows} />
      ))}
    </>
  );
});
