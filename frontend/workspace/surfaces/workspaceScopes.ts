// The workspace scope keys per-workspace state: "chat:<chatId>" for one chat, "chat:new" for the
// new-chat page before its chat exists, "project:<projectId>" for a project without a chat, and
// "global" for every other page (only the panel visibility uses it).

export const NEW_CHAT_KEY = 'new';
export const NEW_CHAT_WORKSPACE_SCOPE = `chat:${NEW_CHAT_KEY}`;
export const GLOBAL_WORKSPACE_SCOPE = 'global';

export const WORKSPACE_TABS_STORAGE_KEY = 'qnt.workspace.tabs';
export const CONTEXTUAL_VISIBLE_STORAGE_KEY = 'qnt.workspace.contextualVisible';
export const SIDEBAR_WIDTH_STORAGE_KEY = 'qnt.workspace.sidebarWidth';
export const SIDEBAR_COLLAPSED_STORAGE_KEY = 'qnt.workspace.sidebarCollapsed';
export const CHAT_RATIO_STORAGE_KEY = 'qnt.workspace.chatRatio';
export const CHAT_POSITION_STORAGE_KEY = 'qnt.workspace.chatPosition';

export function chatWorkspaceScope(chatId: string): string {
  return `chat:${chatId}`;
}

export function projectScopeKey(projectId: string): string {
  return `project:${projectId}`;
}

// A lone surrogate half cannot be percent-encoded; it stands for U+FFFD in a key.
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

/** "<prefix>.<scope percent-encoded as a URI component>". */
export function scopedStorageKey(prefix: string, scope: string): string {
  return `${prefix}.${encodeURIComponent(scope.replace(LONE_SURROGATE, '\uFFFD'))}`;
}
