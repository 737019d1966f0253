// The sharing calls of a chat's artifacts, bound to the chat for the sharing panel, and the public
// read of a shared artifact. Failures are the Apps family's error with the server's body, as the
// panel reads them.
import { AppsRequestError, fetchAppsJson, parseAppShare, parseShareCandidates, type AppShare, type AppShareClient, type ShareAccess } from '../../apps/contracts';
import { apiRoute, type ApiRequestOptions } from '../../platform/api';
import { fieldsOf, isOneOf, isText, requireRecord } from '../../platform/records';

export type ArtifactShareState = AppShare;

export interface SharedArtifactView {
  title: string;
  html: string;
  access: ShareAccess;
  publisher: { organizationName: string };
  openInQuarlentPath?: string;
}

export function artifactShareUrl(chatId: string, artifactId: string, ...rest: string[]): string {
  return apiRoute('chats', chatId, 'artifacts', artifactId, 'share', ...rest);
}

/** One sharing call: the platform's credentials and correlation id; `AppsRequestError` on failure. */
export function artifactShareJson(url: string, init: Omit<ApiRequestOptions, 'readError'> = {}): Promise<unknown> {
  return fetchAppsJson(url, init);
}

/** The sharing client of one chat's artifacts, in the shape the sharing panel calls. */
export function artifactShareClient(chatId: string): AppShareClient {
  const state = async (url: string, init: Omit<ApiRequestOptions, 'readError'> = {}) => parseAppShare(await artifactShareJson(url, init));
  return {
    fetchAppShare: (artifactId, signal) => state(artifactShareUrl(chatId, artifactId), signal ? { signal } : {}),
    setAppGeneralAccess: (artifactId, generalAccess) => state(artifactShareUrl(chatId, artifactId), { method: 'PUT', json: { generalAccess } }),
    ensureAppShareLink: (artifactId) => state(artifactShareUrl(chatId, artifactId), { method: 'POST' }),
    resetAppShareLink: (artifactId) => state(artifactShareUrl(chatId, artifactId, 'reset'), { method: 'POST' }),
    searchShareCandidates: async (artifactId, query, signal) =>
      parseShareCandidates(
        await artifactShareJson(`${artifactShareUrl(chatId, artifactId, 'candidates')}?${new URLSearchParams({ q: query }).toString()}`, signal ? { signal } : {}),
      ),
    addAppShareMember: (artifactId, userId) => state(artifactShareUrl(chatId, artifactId, 'members'), { method: 'POST', json: { userId } }),
    removeAppShareMember: (artifactId, userId) => state(artifactShareUrl(chatId, artifactId, 'members', userId), { method: 'DELETE' }),
  };
}

/**
 * A path inside this web application that a public page may link to: one "/" followed by neither
 * "/" nor "\" (both of which a browser reads as the start of another host).
 */
export function isInAppPath(path: string): boolean {
  return /^\/(?![/\\])/.test(path) && !Array.from(path).some((character) => character.charCodeAt(0) < 0x20);
}

export function readSharedArtifactView(value: unknown): SharedArtifactView | null {
  const { title, html, access, publisher, openInQuarlentPath } = fieldsOf(value);
  if (!isText(html)) return null;
  const { organizationName } = fieldsOf(publisher);
  const view: SharedArtifactView = {
    title: isText(title) ? title : '',
    html,
    access: isOneOf(access, ['restricted', 'organization', 'public'] as const) ? access : 'restricted',
    publisher: { organizationName: isText(organizationName) ? organizationName : '' },
  };
  if (isText(openInQuarlentPath) && isInAppPath(openInQuarlentPath)) view.openInQuarlentPath = openInQuarlentPath;
  return view;
}

export async function fetchSharedArtifact(shareRef: string, signal?: AbortSignal): Promise<SharedArtifactView> {
  return requireRecord(readSharedArtifactView)(await artifactShareJson(apiRoute('artifact-share', shareRef), signal ? { signal } : {}));
}

export function isSignInRequired(error: unknown): boolean {
  return error instanceof AppsRequestError && error.status === 401;
}
