// Pure pieces of the upload dialog: taking a selection, splitting it by type, and the texts of its
// selection line.
import { isDocumentUploadName, isSystemJunkPath } from './documentPaths';
import type { FileSelection, FileWithPath } from './droppedFiles';

export const EMPTY_FILE_SELECTION: FileSelection = Object.freeze({ files: [], folders: [] });

const depthOf = (path: string) => path.split('/').length;

/** The selection without junk: folders are the given ones plus every parent of a file, shallow before deep. */
export function selectionWithParents(files: readonly FileWithPath[], folders: readonly string[]): FileSelection {
  const kept = files.filter((item) => !isSystemJunkPath(item.path));
  const seen = new Set<string>();
  const all: string[] = [];
  const add = (folder: string) => {
    if (folder === '' || seen.has(folder) || isSystemJunkPath(folder)) return;
    seen.add(folder);
    all.push(folder);
  };
  for (const folder of folders) add(folder);
  for (const item of kept) {
    const segments = item.path.split('/').slice(0, -1);
    for (let length = 1; length <= segments.length; length += 1) add(segments.slice(0, length).join('/'));
  }
  // A stable sort keeps the order met among folders of one depth.
  return { files: kept, folders: all.sort((first, second) => depthOf(first) - depthOf(second)) };
}

/** The selection as the host gives it on opening: junk paths dropped, nothing added. */
export function withoutJunk(selection: FileSelection): FileSelection {
  return {
    files: selection.files.filter((item) => !isSystemJunkPath(item.path)),
    folders: selection.folders.filter((folder) => !isSystemJunkPath(folder)),
  };
}

/** The files with content, and the names of the empty ones, which the server would refuse. */
export function withoutEmptyFiles(files: readonly FileWithPath[]): { files: FileWithPath[]; emptyNames: string[] } {
  const kept: FileWithPath[] = [];
  const emptyNames: string[] = [];
  for (const item of files) {
    if (item.file.size === 0) emptyNames.push(item.file.name);
    else kept.push(item);
  }
  return { files: kept, emptyNames };
}

export function splitBySupport(files: readonly FileWithPath[]): { supported: FileWithPath[]; unsupported: FileWithPath[] } {
  const supported: FileWithPath[] = [];
  const unsupported: FileWithPath[] = [];
  for (const item of files) (isDocumentUploadName(item.file.name) ? supported : unsupported).push(item);
  return { supported, unsupported };
}

/** The destination path of a file or folder selected relative to the destination. */
export function underDestination(destination: string, path: string): string {
  return destination === '' ? path : `${destination}/${path}`;
}
