// The path a promotion to Documents asks for: the folder part of the picker and the file's name,
// with the rules that keep a path the server can store.
export const MAX_DOCUMENT_PATH_LENGTH = 512;

/** A name is one path segment: not empty, no "/" or backslash, not "." or "..". */
export function isValidPathSegment(segment: string): boolean {
  const trimmed = segment.trim();
  return trimmed !== '' && trimmed !== '.' && trimmed !== '..' && !trimmed.includes('/') && !trimmed.includes('\\');
}

export interface PromotionPath {
  /** Folder part plus "/" and the trimmed name, or the name alone at the root. */
  path: string;
  valid: boolean;
}

/** `folder` is the resolved folder part ("" for the root); `newFolderName` the typed new folder, if any. */
export function promotionPath(folder: string, newFolderName: string | null, name: string): PromotionPath {
  const trimmed = name.trim();
  const path = folder === '' ? trimmed : `${folder}/${trimmed}`;
  const newFolderValid = newFolderName === null || newFolderName.trim().split('/').every(isValidPathSegment);
  return { path, valid: isValidPathSegment(trimmed) && newFolderValid && path.length <= MAX_DOCUMENT_PATH_LENGTH };
}
