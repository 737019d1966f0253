// What the chat may ask of the workspace's storage: whether a chat's stored tabs show a surface
// (the chat's loading screen draws the panel then), and that a chat just created takes the open
// surfaces and the panel of the scope it was started from. The chat calls these instead of writing
// the workspace's storage itself.
import type { StorageLike } from '../../platform/storage';
import { chatWorkspaceScope, CONTEXTUAL_VISIBLE_STORAGE_KEY, NEW_CHAT_WORKSPACE_SCOPE, projectScopeKey } from './workspaceScopes';
import { copyScopedStorageValue, copyWorkspaceTabs, readWorkspaceTabs } from './workspaceTabs';

/** The chat's stored tabs have an active surface. */
export function chatHasStoredSurface(chatId: string, storage?: StorageLike | null): boolean {
  return readWorkspaceTabs(chatWorkspaceScope(chatId), storage).activeSurface !== null;
}

function carryScope(fromScope: string, toScope: string, storage?: StorageLike | null): void {
  copyWorkspaceTabs(fromScope, toScope, storage);
  copyScopedStorageValue(CONTEXTUAL_VISIBLE_STORAGE_KEY, fromScope, toScope, storage);
}

/** The new-chat page's open surfaces and panel visibility become the new chat's. */
export function carryNewChatWorkspace(chatId: string, storage?: StorageLike | null): void {
  carryScope(NEW_CHAT_WORKSPACE_SCOPE, chatWorkspaceScope(chatId), storage);
}

/**
 * A new thread of a project takes the open surfaces and panel visibility of the place it was
 * started from: another chat of the project, or the project's workspace without a chat.
 */
export function carryThreadWorkspace(projectId: string, fromChatId: string | null, chatId: string, storage?: StorageLike | null): void {
  carryScope(fromChatId === null ? projectScopeKey(projectId) : chatWorkspaceScope(fromChatId), chatWorkspaceScope(chatId), storage);
}
