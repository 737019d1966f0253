// Which folder of a project's documents the user looked at last: the folders that mounted views
// show right now (in memory, in registration order) and the recent ones of this browser tab (in
// session storage, most recent first, at most ten). The root is the empty text.
import { useEffect } from 'react';
import type { DocumentFolder } from './documentRecords';

export const REMEMBERED_FOLDER_LIMIT = 10;
export const rememberedFolderKey = (projectId: string) => `qnt:document-folder:${projectId}`;

/** Per project: registration token → folder, in registration order. */
const mounted = new Map<string, Map<symbol, string>>();

function readStoredFolders(projectId: string): string[] {
  try {
    const value: unknown = JSON.parse(window.sessionStorage.getItem(rememberedFolderKey(projectId)) ?? '[]');
    return Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : [];
  } catch {
    return [];
  }
}

/** Records the folder as the project's most recent one. */
export function rememberDocumentFolder(projectId: string, folder: string): void {
  const folders = [folder, ...readStoredFolders(projectId).filter((item) => item !== folder)].slice(0, REMEMBERED_FOLDER_LIMIT);
  try {
    window.sessionStorage.setItem(rememberedFolderKey(projectId), JSON.stringify(folders));
  } catch {
    // Storage may be full or blocked; the memory is a convenience.
  }
}

/** Registers the folder that a mounted documents view shows, while it is active. */
export function useRememberedDocumentFolder(projectId: string | null | undefined, folder: string, active: boolean): void {
  useEffect(() => {
    if (!projectId || !active) return undefined;
    const token = Symbol(folder);
    const registrations = mounted.get(projectId) ?? new Map<symbol, string>();
    mounted.set(projectId, registrations);
    registrations.set(token, folder);
    rememberDocumentFolder(projectId, folder);
    return () => {
      registrations.delete(token);
      if (registrations.size === 0 && mounted.get(projectId) === registrations) mounted.delete(projectId);
    };
  }, [projectId, folder, active]);
}

/**
 * The folder to propose: the one a mounted view registered last, else the most recent stored one,
 * among the root and the given folders; else the root.
 */
export function preferredDocumentFolder(projectId: string, folders: readonly Pick<DocumentFolder, 'path'>[]): string {
  const paths = new Set(folders.map((folder) => folder.path));
  const qualifies = (folder: string) => folder === '' || paths.has(folder);
  const registered = [...(mounted.get(projectId)?.values() ?? [])];
  const latest = registered[registered.length - 1];
  if (latest !== undefined && qualifies(latest)) return latest;
  return readStoredFolders(projectId).find(qualifies) ?? '';
}
