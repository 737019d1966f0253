// The fixed English texts of the rename, delete and bulk delete dialogs of a session; they are
// shown in every language.

export const RENAME_SESSION_TEXTS = {
  heading: 'Rename session',
  close: 'Close rename session',
  field: 'Session name',
  cancel: 'Cancel',
  save: 'Save changes',
  saving: 'Saving…',
  savingTitle: 'Saving session',
  emptyTitle: 'Enter a session name',
  unchangedTitle: 'Enter a different session name',
  empty: 'Enter a session name.',
  failed: 'The session could not be renamed.',
} as const;

export const DELETE_SESSION_TEXTS = {
  heading: 'Delete session?',
  /** Around the emphasised title: "<title> and its messages will …". */
  description: ' and its messages will be permanently deleted. This action cannot be undone.',
  cancel: 'Cancel',
  confirm: 'Delete session',
  deleting: 'Deleting…',
  failed: 'The session could not be deleted.',
} as const;

export const BULK_DELETE_SESSIONS_TEXTS = {
  cancel: 'Cancel',
  deleting: 'Deleting…',
  busy: 'Wait for deletion to finish.',
  failed: 'The selected sessions could not be deleted.',
} as const;

/** "Delete 3 sessions?" as the heading, "Delete 3 sessions" on the button; singular for one. */
export function bulkDeleteHeading(count: number): string {
  return `Delete ${bulkDeleteCount(count)}?`;
}

export function bulkDeleteConfirm(count: number): string {
  return `Delete ${bulkDeleteCount(count)}`;
}

function bulkDeleteCount(count: number): string {
  return `${String(count)}${count === 1 ? ' session' : ' sessions'}`;
}

export function bulkDeleteDescription(count: number): string {
  return count === 1
    ? 'The selected session and its messages will be permanently deleted. This action cannot be undone.'
    : 'The selected sessions and their messages will be permanently deleted. This action cannot be undone.';
}
