// Message records, their text markers and the display form the thread renders.
export * from './chatMessage';
export * from './attachmentMarkers';
export * from './controlMarkers';
export * from './displayMessage';
export * from './readChatMessage';
