// How the new-chat page starts a chat: the first turn's content and whether it may go, the wait
// for its files, and the creation itself, which records the turn as the chat's pending send and
// hands over to the chat's page. The chat's page sends the turn under the key drawn here, so a
// retried creation and a reload of the chat both come back to one chat and one run.
import { parseReconciliationFilterContext, withReconciliationFilterContext, type ReconciliationFilterContext } from '../../apps/contracts';
import { DEFAULT_UPLOAD_LIMITS } from '../../platform/files';
import { attachmentErrorMessage } from '../attachments/attachmentRules';
import { firstTurnRefusal } from '../composer/composerSendRules';
import { parseComposerMessage, type ParsedComposerMessage } from '../composer/parseComposerMessage';
import type { PendingSend } from '../runs/pendingSends';
import type { UploadManager } from '../uploads/uploadManager';

export const NEW_CHAT_TEXTS = {
  placeholder: 'Work on anything. Use @ to select a resource.',
  startFailed: 'The chat could not be started. Your text remains here.',
  uploadFailed: 'A file could not be uploaded. Retry it or remove it.',
  /** A stopped message that stays in the thread because the composer holds other text. */
  notSent: 'This message was not sent.',
  retry: 'Retry',
} as const;

/** The upload draft slot of the page's files. */
export const NEW_CHAT_UPLOAD_SLOT = 'new-chat';

/**
 * Null when every file the upload manager knows has been transferred; else the text of the failure.
 * An abort of the signal ends the wait at once, with null.
 */
export async function waitForUploads(files: readonly File[], manager: Pick<UploadManager, 'entryForFile' | 'whenTransferred'>, signal?: AbortSignal): Promise<string | null> {
  const known = files.flatMap((file) => {
    const entry = manager.entryForFile(file);
    return entry ? [entry.localId] : [];
  });
  const stopped = new Promise<void>((resolve) => {
    if (signal?.aborted) resolve();
    signal?.addEventListener('abort', () => resolve(), { once: true });
  });
  try {
    await Promise.race([Promise.all(known.map((localId) => manager.whenTransferred(localId))), stopped]);
    return null;
  } catch (error) {
    return error instanceof Error && error.message.trim() !== '' ? error.message : NEW_CHAT_TEXTS.uploadFailed;
  }
}

export interface FirstTurn {
  parsed: ParsedComposerMessage;
  /** The content as sent: the parsed content, with the reconciliation filter context when one applies. */
  content: string;
  filter: ReconciliationFilterContext | null;
}

export type FirstTurnCheck = { turn: FirstTurn } | { refused: 'composition' } | { refused: 'too-many-files'; error: string };

/**
 * The first turn of the text and files, or why it cannot go: a composition that does not make a
 * turn (an unfinished command, a plan without content, nothing at all, too long), or more files
 * than a message takes.
 */
export function checkFirstTurn(
  text: string,
  fileCount: number,
  { filterText, projectId, maxFilesPerTurn }: { filterText: string | null; projectId: string | null; maxFilesPerTurn: number },
): FirstTurnCheck {
  const parsed = parseComposerMessage(text);
  const filter = parseReconciliationFilterContext(filterText, projectId);
  const content = withReconciliationFilterContext(parsed.content, filter);
  if (firstTurnRefusal(parsed, fileCount) !== null) return { refused: 'composition' };
  if (fileCount > maxFilesPerTurn) return { refused: 'too-many-files', error: attachmentErrorMessage('too-many-files', { ...DEFAULT_UPLOAD_LIMITS, maxFilesPerTurn }) };
  return { turn: { parsed, content, filter } };
}

/** One creation of a chat as its idempotency key covers it. */
export interface KeyedCreation {
  key: string;
  /** The request's fields and the first message's text, as one comparable text. */
  request: string;
  files: readonly File[];
  /** It failed unseen: the server may have created the chat and the answer got lost. */
  mayHaveCreated: boolean;
}

/**
 * The key of a creation: the previous one's when this sends the same request, text and files again
 * after a failure (so a lost answer still leaves one chat); a new one after a stop or for anything
 * changed, which the server would refuse under the old key.
 */
export function creationKeyFor(previous: KeyedCreation | null, request: string, files: readonly File[], drawKey: () => string): string {
  const same =
    previous !== null &&
    previous.mayHaveCreated &&
    previous.request === request &&
    previous.files.length === files.length &&
    previous.files.every((file, index) => file === files[index]);
  return same ? previous.key : drawKey();
}

/** The chat's pending first send. */
export function firstSendOf(turn: FirstTurn, files: readonly File[], key: string): PendingSend {
  const send: PendingSend = { content: turn.content, files, key };
  if (turn.parsed.planDirective) send.mode = 'plan';
  if (turn.parsed.invokedSkill) send.invokedSkill = turn.parsed.invokedSkill;
  return send;
}

/** "/chats/<id>", with the App of a reconciliation filter as the active surface. */
export function createdChatAddress(chatId: string, filter: ReconciliationFilterContext | null): string {
  const path = `/chats/${encodeURIComponent(chatId)}`;
  return filter ? `${path}?${new URLSearchParams({ surface: `app:aa:${filter.appId}` }).toString()}` : path;
}
