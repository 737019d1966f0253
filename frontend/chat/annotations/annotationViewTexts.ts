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

/** The overlay's fixed texts. */
export const ANNOTATION_OVERLAY_TEXTS = {
  guidance: 'Ask mode: Select an element to ask about',
  exit: 'Exit',
  dialog: 'Comment on the element',
  askAbout: 'Ask about',
  close: 'Close comment',
  comment: 'Comment',
  placeholder: 'What would you like to ask or change?',
  attachScreenshot: 'Attach screenshot',
  waitForSend: 'Wait for the comment to finish sending',
  capturing: 'Capturing the surface…',
  viewScreenshot: 'View screenshot',
  screenshotAlt: 'Surface screenshot to be sent',
  captureAgain: 'Capture again',
  captureFailed: 'Could not capture the image.',
  sendWithoutImage: 'Send without image',
  selectAgain: 'Select the element again in its surface to capture a new screenshot.',
  agentWorking: 'The agent is working. Your comment is saved; send it when the agent finishes.',
  askAnother: 'Ask another',
  send: 'Send',
  sendFailed: 'Could not send. Please try again.',
  limitReached: 'You can send a maximum of 4 annotations per message.',
} as const;

/** The fixed texts of a sent comment group, read-only. */
export const ANNOTATION_SNAPSHOT_TEXTS = {
  savedContext: 'Context saved when commenting. The current surface may have changed.',
  commentOn: (title: string) => `Comentario en ${title}`,
  selectedElement: 'Elemento seleccionado',
  visibleValue: 'Valor visible',
  noVisibleValue: 'Sin valor visible',
  element: 'Elemento',
  version: 'Versión',
  draftVersion: 'Borrador al comentar',
  publishedVersion: 'Publicada al comentar',
  screenshotAlt: (label: string) => `Surface when commenting: ${label}`,
  preparingCapture: 'Preparando captura…',
  sentWithoutImage: 'Enviado sin imagen.',
  elementContext: 'Contexto del elemento',
  attachmentItems: (count: number) => `Anotaciones · ${String(count)} elementos`,
  attachmentComment: (label: string) => `Comentario · ${label}`,
} as const;
