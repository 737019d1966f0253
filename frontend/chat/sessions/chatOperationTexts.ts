// The fixed English texts of the chat operations and lists: what a failed operation says when the
// server gives no message of its own, and the pin toasts. They are shown in every language.

export const CHAT_OPERATION_TEXTS = {
  createFailed: 'The chat could not be created',
  titleRequired: 'A session name is required.',
  titleTooLong: 'A session name cannot exceed 80 characters.',
  renameFailed: 'The session could not be renamed.',
  deleteFailed: 'The session could not be deleted.',
  deleteManyFailed: 'The sessions could not be deleted.',
  moveFailed: 'The session could not be moved to that project.',
  removeFromProjectFailed: 'The session could not be removed from its project.',
  forkFailed: 'The session could not be forked.',
  pinFailed: 'Could not update the session pin',
  pinnedLoadFailed: 'Could not load pinned sessions',
  pinnedInvalid: 'Invalid pinned sessions response',
  sessionsInvalid: 'invalid sessions response',
  chatsInvalid: 'invalid chats response',
} as const;

/** "<what> request failed: <status>", the failure of a list read that the server refused. */
export function listRequestFailedText(what: 'sessions' | 'chats', status: number): string {
  return `${what} request failed: ${String(status)}`;
}

export const PIN_TOAST_TEXTS = {
  notPinned: 'Chat not pinned',
  notUnpinned: 'Chat not unpinned',
  tryAgain: 'Please try again.',
  refreshFailed: 'Pin updated, but the list could not refresh',
  refreshFailedDescription: 'Reload to see the latest sessions.',
} as const;
