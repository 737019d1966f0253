// Allowed on its own: the workspace builds on the chat's entry point.
import { NewChatPage } from '../../chat';

export const PROJECT_NAME_MAX_LENGTH = NewChatPage.length;
