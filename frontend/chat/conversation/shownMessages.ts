// The messages a chat view shows: the stored transcript without the stored copy of the live reply,
// a message that was not sent after it, the turn in progress after that, and, before the server has
// anything, the first message the new-chat page sent. The project view and the standalone view
// compose them slightly differently.
import { attachmentDescriptor, messageWithAttachmentMarkers } from '../messages/attachmentMarkers';
import { LIVE_TURN_MESSAGE_ID, pendingMessageId, type ChatMessage } from '../messages/chatMessage';
import { isInternalControlMessage } from '../messages/controlMarkers';
import { appendLiveUserMessage, liveAssistantMessage, mergeTranscriptWithLiveTurn } from '../messages/transcriptMerge';
import type { PendingSend } from '../runs/pendingSends';
import type { LiveTurn } from '../turns/liveTurn';
import { startWorkTrace } from '../turns/workTrace';

export type Transcript = 'loading' | 'error' | readonly ChatMessage[];

function storedList(transcript: Transcript): readonly ChatMessage[] {
  return typeof transcript === 'string' ? [] : transcript;
}

function withoutInternalTurns(messages: readonly ChatMessage[]): ChatMessage[] {
  return messages.filter((message) => !(message.role === 'user' && isInternalControlMessage(message.content)));
}

export interface StandaloneShownInput {
  chatId: string;
  transcript: Transcript;
  liveTurn: LiveTurn | null;
  /** The first message known to this view (the chat's pending send, or the one the navigation carried). */
  firstSend: PendingSend | null;
  /** The chat's message that was not sent, as the thread shows it. */
  notSent?: ChatMessage | null;
  running: boolean;
  now: string;
}

/** The standalone view's messages. */
export function standaloneShownMessages({ chatId, transcript, liveTurn, firstSend, notSent = null, running, now }: StandaloneShownInput): ChatMessage[] {
  let base: ChatMessage[] = typeof transcript === 'string' ? [] : mergeTranscriptWithLiveTurn(transcript, liveTurn);
  if (base.length === 0 && firstSend) {
    const pending: ChatMessage = {
      id: pendingMessageId(chatId),
      role: 'user',
      content: messageWithAttachmentMarkers(firstSend.content, firstSend.files),
      createdAt: now,
    };
    if (firstSend.invokedSkill) pending.invokedSkill = firstSend.invokedSkill;
    base = [pending];
  }
  // A live turn of the same message (its Retry, or the failed send itself) does not repeat it.
  if (notSent) base = [...base, notSent];
  if (!liveTurn && !running) return base;
  const withUser = liveTurn ? appendLiveUserMessage(base, liveTurn) : base;
  const turn = liveTurn ?? { workTrace: startWorkTrace(now), timeline: [] };
  return [...withUser, liveAssistantMessage(turn)];
}

export interface ProjectShownInput {
  /** The active chat, or null while no thread is active. */
  chatId: string | null;
  transcript: Transcript;
  liveTurn: LiveTurn | null;
  pendingSend: PendingSend | null;
  /** The chat's message that was not sent, as the thread shows it. */
  notSent?: ChatMessage | null;
  now: string;
}

/** The project view's messages. */
export function projectShownMessages({ chatId, transcript, liveTurn, pendingSend, notSent = null, now }: ProjectShownInput): ChatMessage[] {
  const stored = storedList(transcript);
  const notSentList = notSent ? [notSent] : [];
  const turnOfChat = liveTurn && (chatId === null ? !liveTurn.chatId : liveTurn.chatId === chatId) ? liveTurn : null;
  if (turnOfChat) {
    const base = [...mergeTranscriptWithLiveTurn(stored, turnOfChat), ...notSentList];
    return [...appendLiveUserMessage(base, turnOfChat), liveAssistantMessage(turnOfChat)];
  }
  const visible = withoutInternalTurns(stored);
  if (pendingSend && visible.length === 0 && pendingMessageId(pendingSend.key) !== notSent?.id) {
    return [
      ...notSentList,
      {
        id: pendingMessageId(pendingSend.key),
        role: 'user',
        content: pendingSend.content,
        createdAt: now,
        attachments: pendingSend.files.map((file) => attachmentDescriptor(file)),
      },
    ];
  }
  return [...visible, ...notSentList];
}

/** Whether the transcript holds a reply after its last user message. */
export function hasReplyAfterLastUser(transcript: Transcript): boolean {
  const stored = storedList(transcript);
  const lastUser = stored.findLastIndex((message) => message.role === 'user');
  return stored.slice(lastUser + 1).some((message) => message.role === 'assistant');
}

/** Whether the live assistant entry is the last shown message. */
export function showsLiveTurn(messages: readonly ChatMessage[]): boolean {
  return messages.at(-1)?.id === LIVE_TURN_MESSAGE_ID;
}
