// The chat band's own texts, shown as they stand in every language.
export const CHAT_BAND_TEXTS = {
  conversation: 'Conversation',
  contextualPanel: 'Project contextual panel',
  chatOptions: 'Chat options',
  openPanel: 'Open panel',
  newChat: 'New chat',
  newThread: 'New thread',
  projectMemory: 'Project memory',
  moveRight: 'Move chat to right',
  moveLeft: 'Move chat to left',
  pinChat: 'Pin chat',
  unpinChat: 'Unpin chat',
  updatingPin: 'Updating pin',
  updatingPinBusy: 'Updating pin…',
  threadStartFailed: 'The thread could not be started',
  emptyPanel: 'Open a source or an App to see it here.',
} as const;
