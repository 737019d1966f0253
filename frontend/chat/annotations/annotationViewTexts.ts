// The fixed English texts of the annotation views, shown as they are in every language.
export const ANNOTATION_VIEW_TEXTS = {
  pendingRegion: 'Pending annotations',
  restoring: 'Restoring comments…',
  sentTogether: (count: number) => `${String(count)} annotations · Sent together`,
  saving: 'Saving comments…',
  saved: 'Draft saved in this browser',
  capturing: 'Capturing…',
  needsAttention: 'Capture needs attention',
  addComment: 'Add a comment',
  retry: (text: string, files: number) => `Retry: ${text}${files > 0 ? ` · ${String(files)} file(s)` : ''}`,
  editComment: 'Edit comment',
  removeAnnotation: 'Remove annotation',
} as const;
