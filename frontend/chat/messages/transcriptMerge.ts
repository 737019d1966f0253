// Placing the live turn in the stored transcript. While a run works, the same turn can exist twice:
// as the live turn built from the stream and as the messages the server has already stored (after
// a reload in the middle of a turn, or when the transcript is refreshed as the run settles). These
// functions keep each message on screen once.
import type { AttachmentDescriptor } from '../runs/agentRunTypes';
import { liveTurnHasReply, type LiveTurn } from '../turns/liveTurn';
import { workTraceHasContent } from '../turns/workTrace';
import { parseAttachmentMarkers } from './attachmentMarkers';
import { LIVE_TURN_MESSAGE_ID, LIVE_USER_MESSAGE_ID, type ChatMessage } from './chatMessage';
import { decisionReceiptRequestId, isInternalControlMessage, stripDecisionReceipt } from './controlMarkers';

/** The time of a turn's acceptance, as milliseconds, or undefined when it is missing or unreadable. */
function acceptanceTime(acceptedAt: string | undefined, startedAt: string | undefined): number | undefined {
  const text = acceptedAt ?? startedAt;
  if (text === undefined) return undefined;
  const time = Date.parse(text);
  return Number.isNaN(time) ? undefined : time;
}

/**
 * Whether a message is the user's message with the given text: internal turns compare trimmed;
 * answers to agent questions by their receipt; other texts by the message text without its
 * receipt, which may be followed by the attachment markers.
 */
export function isSameUserMessage(message: ChatMessage, text: string): boolean {
  if (message.role !== 'user') return false;
  const wanted = text.trim();
  if (isInternalControlMessage(wanted)) return message.content.trim() === wanted;
  const requestId = decisionReceiptRequestId(wanted);
  if (requestId !== undefined) {
    return decisionReceiptRequestId(message.content) === requestId && message.content.trim() === wanted;
  }
  const shown = stripDecisionReceipt(message.content);
  return shown === wanted || shown.startsWith(`${wanted}\n\n[File adjunto:`);
}

/**
 * The messages without the failed attempt that a Retry's live turn replaces: the stored failed
 * replies that end the list, when the user's message before them is the one the turn sends again.
 * (The server drops that attempt once the retry starts; the next read of the transcript agrees.)
 */
function withoutRetriedAttempt(messages: readonly ChatMessage[], turn: LiveTurn): readonly ChatMessage[] {
  if (turn.replacesFailedTurn !== true) return messages;
  let end = messages.length;
  while (end > 0 && messages[end - 1]?.role === 'assistant' && messages[end - 1]?.failure !== undefined) end -= 1;
  const retried = messages[end - 1];
  if (end === messages.length || retried === undefined || !isLiveUserMessage(retried, turn)) return messages;
  return messages.slice(0, end);
}

/**
 * The stored messages without the stored copy of the live reply, without the failed attempt a
 * Retry replaces, and without internal turns. The last stored assistant message is the live
 * reply's copy when their acceptance times agree; when either time is unknown, when the user's
 * message before it is the live turn's.
 */
export function mergeTranscriptWithLiveTurn(messages: readonly ChatMessage[], turn: LiveTurn | null): ChatMessage[] {
  let kept: readonly ChatMessage[] = messages;
  const last = messages.at(-1);
  if (turn !== null && last?.role === 'assistant') {
    const hasReply = liveTurnHasReply(turn);
    if (hasReply || workTraceHasContent(turn.workTrace)) {
      const liveTime = acceptanceTime(turn.acceptedAt, turn.workTrace.startedAt);
      const storedTime = acceptanceTime(last.acceptedAt, last.workTrace?.startedAt);
      let duplicate: boolean;
      if (liveTime !== undefined && storedTime !== undefined) duplicate = liveTime === storedTime;
      else {
        const userText = turn.userText?.trim() ?? '';
        const lastUser = messages.findLast((message) => message.role === 'user');
        duplicate = userText !== '' && hasReply && lastUser !== undefined && isSameUserMessage(lastUser, userText);
      }
      if (duplicate) kept = messages.slice(0, -1);
    }
  }
  if (turn !== null) kept = withoutRetriedAttempt(kept, turn);
  return kept.filter((message) => !(message.role === 'user' && isInternalControlMessage(message.content)));
}

function sameFiles(live: readonly AttachmentDescriptor[], stored: readonly AttachmentDescriptor[]): boolean {
  if (live.length !== stored.length) return false;
  return live.every((file, index) => {
    const other = stored[index];
    if (other === undefined) return false;
    if (file.uploadId) return other.uploadId?.toLowerCase() === file.uploadId.toLowerCase();
    return other.name === file.name && other.size === file.size;
  });
}

function isLiveUserMessage(message: ChatMessage, turn: LiveTurn): boolean {
  const userText = turn.userText ?? '';
  const files = turn.attachments ?? [];
  if (files.length === 0) return isSameUserMessage(message, userText);
  if (message.role !== 'user') return false;
  const parsed = parseAttachmentMarkers(message.content);
  return parsed.text === userText.trim() && sameFiles(files, message.attachments ?? parsed.attachments);
}

/** The user's entry of the turn in progress. */
export function liveUserMessage(turn: LiveTurn): ChatMessage {
  const message: ChatMessage = {
    id: LIVE_USER_MESSAGE_ID,
    role: 'user',
    content: turn.userText ?? '',
    createdAt: turn.workTrace.startedAt,
  };
  if (turn.invokedSkill) message.invokedSkill = turn.invokedSkill;
  if (turn.attachments) message.attachments = turn.attachments;
  if (turn.annotations) message.annotations = turn.annotations;
  if (turn.annotationPreview) message.annotationPreview = turn.annotationPreview;
  return message;
}

/** The assistant entry of the turn in progress; the thread renders it from its trace and timeline. */
export function liveAssistantMessage(turn: LiveTurn): ChatMessage {
  const message: ChatMessage = {
    id: LIVE_TURN_MESSAGE_ID,
    role: 'assistant',
    content: '',
    createdAt: turn.workTrace.startedAt,
    workTrace: turn.workTrace,
    timeline: turn.timeline,
  };
  if (turn.publicProgress !== undefined) message.publicProgress = turn.publicProgress;
  if (turn.acceptedAt !== undefined) message.acceptedAt = turn.acceptedAt;
  if (turn.failure !== undefined) message.failure = turn.failure;
  if (turn.stopped !== undefined) message.stopped = turn.stopped;
  if (turn.hasExternalEffects !== undefined) message.hasExternalEffects = turn.hasExternalEffects;
  if (turn.textFrozen === true) message.textFrozen = true;
  return message;
}

/**
 * The messages with the live turn's user entry appended, unless there is nothing to show, the
 * text is an internal turn, or the transcript already holds the message: as its last message, or
 * as its last user message created at the instant the live turn started.
 */
export function appendLiveUserMessage(messages: readonly ChatMessage[], turn: LiveTurn): ChatMessage[] {
  const userText = turn.userText ?? '';
  const hasFiles = (turn.attachments ?? []).length > 0;
  if ((userText.trim() === '' && !hasFiles) || isInternalControlMessage(userText)) return [...messages];
  const last = messages.at(-1);
  if (last && isLiveUserMessage(last, turn)) return [...messages];
  const lastUser = messages.findLast((message) => message.role === 'user');
  if (lastUser && isLiveUserMessage(lastUser, turn)) {
    const created = Date.parse(lastUser.createdAt);
    if (!Number.isNaN(created) && created === Date.parse(turn.workTrace.startedAt)) return [...messages];
  }
  return [...messages, liveUserMessage(turn)];
}
