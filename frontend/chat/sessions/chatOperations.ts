// The operations that change a chat as a whole, shared by every place that offers them: create,
// rename, delete one or many, move into a project or out of it, fork, read one chat, and the
// announcement that chats changed. Each failure is a `ChatRequestError` with the text to show.
import { apiRoute } from '../../platform/api';
import { CHATS_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { fieldsOf, isText } from '../../platform/records';
import { IDEMPOTENCY_KEY_HEADER } from '../runs/idempotencyKey';
import type { RequestFunction } from '../runs/followAgentRun';
import { CHAT_OPERATION_TEXTS as TEXTS } from './chatOperationTexts';
import { readChat, type Chat } from './chatRecord';
import { MAX_SESSION_TITLE_LENGTH } from './titleFromFirstMessage';
import { ChatRequestError, readAnswer, sendChatRequest } from './chatRequest';

export interface CreateChatInput {
  projectId?: string;
  modelId?: string;
  effort?: string;
  autonomyLevel?: string;
  /** Sent whenever it is given, 0 included. */
  autonomyBudget?: number;
  signal?: AbortSignal;
  /** Sent as "Idempotency-Key": the same key and body create one chat, however often they are sent. */
  idempotencyKey?: string;
}

export interface ChatProjectChange {
  id: string;
  projectId: string | null;
}

export interface ForkedChat {
  chatId: string;
  projectId: string | null;
}

/** Creates a chat with the given fields only. */
export async function createChat(input: CreateChatInput, request?: RequestFunction): Promise<Chat> {
  const { signal, idempotencyKey, autonomyBudget, ...texts } = input;
  const body: Record<string, string | number> = {};
  for (const [key, value] of Object.entries(texts)) {
    if (typeof value === 'string' && value !== '') body[key] = value;
  }
  if (autonomyBudget !== undefined) body.autonomyBudget = autonomyBudget;
  const answer = await sendChatRequest(apiRoute('chats'), {
    method: 'POST',
    json: body,
    signal,
    request,
    ...(idempotencyKey ? { headers: { [IDEMPOTENCY_KEY_HEADER]: idempotencyKey } } : {}),
    failure: TEXTS.createFailed,
    showsServerMessage: false,
  });
  const chat = readChat(await readAnswer(answer, signal));
  if (!chat) throw new ChatRequestError(TEXTS.createFailed, answer.status);
  return chat;
}

/** Reads one chat; a refusal or an answer without an id fails. */
export async function fetchChat(chatId: string, options: { signal?: AbortSignal; request?: RequestFunction } = {}): Promise<Chat> {
  const answer = await sendChatRequest(apiRoute('chats', chatId), {
    ...options,
    failure: 'chat request failed',
    showsServerMessage: false,
  });
  const chat = readChat(await readAnswer(answer, options.signal));
  if (!chat) throw new ChatRequestError('invalid chat response', answer.status);
  return chat;
}

/** Renames a chat; a blank title or one longer than 80 characters is refused before any request. */
export async function renameChat(chatId: string, title: string, request?: RequestFunction): Promise<Chat> {
  const trimmed = title.trim();
  if (trimmed === '') throw new ChatRequestError(TEXTS.titleRequired);
  if (trimmed.length > MAX_SESSION_TITLE_LENGTH) throw new ChatRequestError(TEXTS.titleTooLong);
  const answer = await sendChatRequest(apiRoute('chats', chatId, 'title'), {
    method: 'PUT',
    json: { title: trimmed },
    request,
    failure: TEXTS.renameFailed,
    showsServerMessage: false,
  });
  // The server took the title; an answer that does not read still names the renamed chat.
  return readChat(await readAnswer(answer)) ?? { id: chatId, title: trimmed };
}

export async function deleteChat(chatId: string, request?: RequestFunction): Promise<void> {
  await sendChatRequest(apiRoute('chats', chatId), {
    method: 'DELETE',
    request,
    failure: TEXTS.deleteFailed,
    showsServerMessage: true,
  });
}

/** Deletes the chats; answers the ids that the server deleted. An empty list sends nothing. */
export async function deleteChats(ids: readonly string[], request?: RequestFunction): Promise<string[]> {
  if (ids.length === 0) return [];
  const answer = await sendChatRequest(apiRoute('chats'), {
    method: 'DELETE',
    json: { ids },
    request,
    failure: TEXTS.deleteManyFailed,
    showsServerMessage: true,
  });
  const { deletedIds } = fieldsOf(await readAnswer(answer));
  if (!Array.isArray(deletedIds) || !(deletedIds as unknown[]).every(isText)) {
    throw new ChatRequestError(TEXTS.deleteManyFailed, answer.status);
  }
  return deletedIds as string[];
}

export async function moveChatToProject(chatId: string, projectId: string, request?: RequestFunction): Promise<ChatProjectChange> {
  const answer = await sendChatRequest(apiRoute('chats', chatId, 'project'), {
    method: 'PUT',
    json: { projectId },
    request,
    failure: TEXTS.moveFailed,
    showsServerMessage: true,
  });
  const { id, projectId: movedTo } = fieldsOf(await readAnswer(answer));
  if (!isText(id) || !isText(movedTo)) throw new ChatRequestError(TEXTS.moveFailed, answer.status);
  return { id, projectId: movedTo };
}

export async function removeChatFromProject(chatId: string, request?: RequestFunction): Promise<ChatProjectChange> {
  const answer = await sendChatRequest(apiRoute('chats', chatId, 'project'), {
    method: 'DELETE',
    request,
    failure: TEXTS.removeFromProjectFailed,
    showsServerMessage: true,
  });
  const { id, projectId } = fieldsOf(await readAnswer(answer));
  if (!isText(id) || projectId !== null) throw new ChatRequestError(TEXTS.removeFromProjectFailed, answer.status);
  return { id, projectId: null };
}

/** Forks the chat after the message, into the target project when one is given. */
export async function forkChat(
  chatId: string,
  afterMessageId: string,
  options: { targetProjectId?: string } = {},
  request?: RequestFunction,
): Promise<ForkedChat> {
  const answer = await sendChatRequest(apiRoute('chats', chatId, 'fork'), {
    method: 'POST',
    json: options.targetProjectId ? { afterMessageId, targetProjectId: options.targetProjectId } : { afterMessageId },
    request,
    failure: TEXTS.forkFailed,
    showsServerMessage: true,
  });
  const fields = fieldsOf(await readAnswer(answer));
  const { chatId: forkId, projectId } = fields;
  if (!isText(forkId) || !(projectId === null || isText(projectId))) {
    const { message } = fields;
    throw new ChatRequestError(isText(message) && message.trim() !== '' ? message : TEXTS.forkFailed, answer.status);
  }
  return { chatId: forkId, projectId };
}

/** Tells every chat list on the page to reload. */
export function notifyChatsChanged(): void {
  dispatchWindowEvent(CHATS_CHANGED_EVENT);
}
