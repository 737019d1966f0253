// Chat and agent runs: the run protocol, chat pages, thread, composer, uploads and dictation.
// What this subsystem offers the others is exported from here.
export * from './runs';
export * from './turns';
export * from './messages';
export { NewChatPage } from './newChat/NewChatPage';
