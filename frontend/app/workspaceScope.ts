// What the signed-in providers derive from the current address. Paths match without regard to
// letter case, as the routes do.
import { chatWorkspaceScope, GLOBAL_WORKSPACE_SCOPE, NEW_CHAT_WORKSPACE_SCOPE, projectScopeKey } from '../workspace/contracts';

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

/** The project id of a project path or any path below it, percent-decoded; null elsewhere. */
export function projectIdFromPath(pathname: string): string | null {
  const match = PROJECT_PATH.exec(pathname);
  return match?.[1] ? decodeSegment(match[1]) : null;
}

/** "chat:<chatId>", "project:<id>", "chat:new" or "global". */
export function workspaceScopeFor(pathname: string): string {
  const chat = CHAT_PATH.exec(pathname);
  if (chat?.[1]) return chatWorkspaceScope(decodeSegment(chat[1]));
  const projectId = projectIdFromPath(pathname);
  if (projectId !== null) return projectScopeKey(projectId);
  if (NEW_CHAT_PATH.test(pathname)) return NEW_CHAT_WORKSPACE_SCOPE;
  return GLOBAL_WORKSPACE_SCOPE;
}

/** The scope of the annotation session: the workspace scope, narrowed to a thread when one is open. */
export function annotationScopeFor(workspaceScope: string, search: string): string {
  const thread = new URLSearchParams(search).get('thread');
  return thread !== null ? `${workspaceScope}:${thread}` : workspaceScope;
}

/** True on the project, chat, new-chat and App pages, which the layout draws as a workspace. */
export function isInProject(pathname: string): boolean {
  return PROJECT_PATH.test(pathname) || CHAT_PATH.test(pathname) || NEW_CHAT_PATH.test(pathname) || APP_PATH.test(pathname);
}

/** "<userId>:<activeOrganizationId>", each part empty when absent. */
export function signedInAreaKey(userId: string | null | undefined, activeOrganizationId: string | null | undefined): string {
  return `${userId ?? ''}:${activeOrganizationId ?? ''}`;
}
