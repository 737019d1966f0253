export { NewChatPage } from './sessions/NewChatPage';
