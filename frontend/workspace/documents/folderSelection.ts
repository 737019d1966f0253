// The value of the folder picker and the destination path it stands for.

export interface DocumentFolderSelection {
  /** Path of the chosen folder; "" for the root. */
  folder: string;
  /** The name typed for a new folder inside `folder`, or null. */
  newFolderName: string | null;
}

export const ROOT_FOLDER_SELECTION: DocumentFolderSelection = Object.freeze({ folder: '', newFolderName: null });

export function folderSelection(folder: string): DocumentFolderSelection {
  return { folder, newFolderName: null };
}

/** The destination path, or null when a new folder is asked for without a name. */
export function resolveFolderSelection(value: DocumentFolderSelection): string | null {
  if (value.newFolderName === null) return value.folder;
  const name = value.newFolderName.trim();
  if (name === '') return null;
  return value.folder === '' ? name : `${value.folder}/${name}`;
}
