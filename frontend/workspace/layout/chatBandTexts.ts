// The chat band's own texts, shown as they stand in every language. (Its header's texts are in
// the text tables: common chatBand and chatExport.)
export const CHAT_BAND_TEXTS = {
  conversation: 'Conversation',
  contextualPanel: 'Project contextual panel',
  contextualSurfaces: 'Contextual surfaces',
  noSurfaces: 'Project resources',
  newThread: 'New thread',
  projectMemory: 'Project memory',
  pinChat: 'Pin chat',
  unpinChat: 'Unpin chat',
  updatingPin: 'Updating pin',
  updatingPinBusy: 'Updating pin…',
  threadStartFailed: 'The thread could not be started',
  emptyPanel: 'Open a source or an App to see it here.',
  chooseProjectHeading: 'Choose a project to explore its resources',
  chooseProjectText: 'Choose a project for this session to open its automations, apps and documents in this panel’s tabs.',
  assigningProject: 'Assigning project…',
  assignProjectFailed: 'Could not assign the project.',
} as const;
