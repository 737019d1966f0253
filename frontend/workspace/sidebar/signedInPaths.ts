// What the signed-in frame derives from the current address. Paths match without regard to
// letter case, as the routes do.
import { chatWorkspaceScope, GLOBAL_WORKSPACE_SCOPE, NEW_CHAT_WORKSPACE_SCOPE, projectScopeKey } from '../surfaces/workspaceScopes';

function decodeSegment(segment: string): string {
  try {
    return decodeURIComponent(segment);
  } catch {
    return segment;
  }
}

const CHAT_PATH = /^\/chats\/([^/]+)\/?$/i;
const PROJECT_PATH = /^\/projects\/([^/]+)(?:\/.*)?$/i;
const NEW_CHAT_PATH = /^\/chat\/new\/?$/i;
const APP_PATH = /^\/apps\/[^/]+\/?$/i;
/** The list pages, drawn as a padded column that does not scroll itself. */
const LIST_PATH = /^\/(?:sessions\/?$|projects\/?$|scheduled(?:\/|$)|marketplaces(?:\/|$)|connections(?:\/|$))/i;

/** The project id of a project path or any path below it, percent-decoded; null elsewhere. */
export function projectIdFromPath(pathname: string): string | null {
  const match = PROJECT_PATH.exec(pathname);
  return match?.[1] ? decodeSegment(match[1]) : null;
}

/** The chat id of "/chats/:chatId", percent-decoded; null elsewhere. */
export function chatIdFromPath(pathname: string): string | null {
  const match = CHAT_PATH.exec(pathname);
  return match?.[1] ? decodeSegment(match[1]) : null;
}

/** "chat:<chatId>", "project:<id>", "chat:new" or "global". */
export function workspaceScopeFor(pathname: string): string {
  const chatId = chatIdFromPath(pathname);
  if (chatId !== null) return chatWorkspaceScope(chatId);
  const projectId = projectIdFromPath(pathname);
  if (projectId !== null) return projectScopeKey(projectId);
  if (NEW_CHAT_PATH.test(pathname)) return NEW_CHAT_WORKSPACE_SCOPE;
  return GLOBAL_WORKSPACE_SCOPE;
}

/** True on the project, chat, new-chat and App pages, which the frame draws as a workspace. */
export function isInProject(pathname: string): boolean {
  return PROJECT_PATH.test(pathname) || CHAT_PATH.test(pathname) || NEW_CHAT_PATH.test(pathname) || APP_PATH.test(pathname);
}

export type MainAreaKind = 'workspace' | 'list' | 'page';

/** How the main area beside the column lays out the page of a path. */
export function mainAreaKind(pathname: string): MainAreaKind {
  if (isInProject(pathname)) return 'workspace';
  return LIST_PATH.test(pathname) ? 'list' : 'page';
}

export function isNewChatPath(pathname: string): boolean {
  return NEW_CHAT_PATH.test(pathname);
}
