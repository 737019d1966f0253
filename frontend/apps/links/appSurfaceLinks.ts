// Links to an App's surface: in a chat, and in a project's workspace. The App's declaration
// reference keeps its "aa:" form, its colon percent-encoded, after the kind's own "app:".
import { toAppDeclarationRef } from '../../platform';

export function chatAppSurfaceHref(chatId: string, appRef: string): string {
  return `/chats/${encodeURIComponent(chatId)}?surface=app:${encodeURIComponent(appRef)}`;
}

/** The project workspace with an App open. */
export function projectAppSurfacePath(projectId: string, appId: string): string {
  return `/projects/${encodeURIComponent(projectId)}?surface=app:${encodeURIComponent(toAppDeclarationRef(appId))}`;
}
