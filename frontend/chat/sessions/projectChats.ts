// A project's chats ("threads"): the list, and the creation of a thread in the project.
import { apiRoute } from '../../platform/api';
import type { RequestFunction } from '../runs/followAgentRun';
import { CHAT_OPERATION_TEXTS, listRequestFailedText } from './chatOperationTexts';
import { readChat, type Chat } from './chatRecord';
import { fetchChatList, readAnswer, sendChatRequest } from './chatRequest';
import type { ThreadAutonomy } from './projectThreadsContext';

/** GET projects/{projectId}/chats: the project's threads in the server's order. */
export function fetchProjectChats(projectId: string, signal?: AbortSignal, request?: RequestFunction): Promise<Chat[]> {
  return fetchChatList(
    apiRoute('projects', projectId, 'chats'),
    { failure: 'chats request failed', refusal: (status) => listRequestFailedText('chats', status), invalid: CHAT_OPERATION_TEXTS.chatsInvalid },
    { signal, request },
  );
}

/** POST projects/{projectId}/chats: the new thread, or null when none was created. */
export async function createProjectChat(
  projectId: string,
  fields: { modelId?: string; autonomy?: ThreadAutonomy },
  request?: RequestFunction,
): Promise<Chat | null> {
  const body: Record<string, string | number> = {};
  if (fields.modelId) body.modelId = fields.modelId;
  if (fields.autonomy) {
    body.autonomyLevel = fields.autonomy.level;
    body.autonomyBudget = fields.autonomy.budget;
  }
  try {
    const answer = await sendChatRequest(apiRoute('projects', projectId, 'chats'), {
      method: 'POST',
      json: body,
      request,
      failure: CHAT_OPERATION_TEXTS.createFailed,
      showsServerMessage: false,
    });
    return readChat(await readAnswer(answer));
  } catch {
    return null;
  }
}
