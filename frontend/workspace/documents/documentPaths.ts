// Pure helpers over document paths: splitting, the folder tree derived from declared folders and
// document paths, the accepted upload extensions, and the junk files that operating systems leave
// in folders.
import { SPREADSHEET_EXTENSIONS } from '../../platform/files';
import type { Document, DocumentFolder } from './documentRecords';

export function splitDocumentPath(path: string): { folder: string; name: string } {
  const segments = path.split('/').filter((segment) => segment !== '');
  const name = segments.pop() ?? path;
  return { folder: segments.join('/'), name };
}

/** Folder and name of a path cut at its last "/" (the folder is "" at the root). */
export function cutAtLastSlash(path: string): { folder: string; name: string } {
  const slash = path.lastIndexOf('/');
  return slash < 0 ? { folder: '', name: path } : { folder: path.slice(0, slash), name: path.slice(slash + 1) };
}

export interface ChildFolder {
  path: string;
  name: string;
  documentCount: number;
}

/** The child folders of the parent implied by document paths, first-met spelling, in plain text order. */
export function impliedChildFolders(documents: readonly Pick<Document, 'folder'>[], parentPath: string): string[] {
  const prefix = parentPath === '' ? '' : `${parentPath}/`;
  const lowerPrefix = prefix.toLowerCase();
  const found = new Map<string, string>();
  for (const { folder } of documents) {
    if (folder === '' || !folder.toLowerCase().startsWith(lowerPrefix)) continue;
    const rest = folder.slice(prefix.length);
    const segment = rest.split('/')[0] ?? '';
    if (segment === '') continue;
    const child = prefix + segment;
    const key = child.toLowerCase();
    if (!found.has(key)) found.set(key, child);
  }
  return [...found.values()].sort((first, second) => (first < second ? -1 : first > second ? 1 : 0));
}

/**
 * The folders directly inside the parent: the declared ones with their own counts, and the ones
 * implied by document paths with the count of documents directly in them; sorted by name.
 */
export function childFolders(
  folders: readonly DocumentFolder[],
  documents: readonly Pick<Document, 'folder'>[],
  parentPath: string,
): ChildFolder[] {
  const lowerParent = parentPath.toLowerCase();
  const byPath = new Map<string, ChildFolder>();
  for (const folder of folders) {
    if (folder.parent.toLowerCase() !== lowerParent) continue;
    byPath.set(folder.path.toLowerCase(), { path: folder.path, name: folder.name, documentCount: folder.documentCount });
  }
  for (const path of impliedChildFolders(documents, parentPath)) {
    const key = path.toLowerCase();
    if (byPath.has(key)) continue;
    const documentCount = documents.filter((document) => document.folder.toLowerCase() === key).length;
    byPath.set(key, { path, name: cutAtLastSlash(path).name, documentCount });
  }
  return [...byPath.values()].sort((first, second) => first.name.localeCompare(second.name));
}

/**
 * The folders that hold the documents, each with the number of documents directly in it, and every
 * folder above them: the library's folders as its paths tell them, declared or not. Paths equal
 * ignoring case are one folder, spelt as first met.
 */
export function foldersOfDocuments(documents: readonly Pick<Document, 'folder'>[]): DocumentFolder[] {
  const folders = new Map<string, DocumentFolder>();
  for (const { folder } of documents) {
    if (folder === '') continue;
    const segments = folder.split('/');
    for (let depth = 1; depth <= segments.length; depth += 1) {
      const path = segments.slice(0, depth).join('/');
      const key = path.toLowerCase();
      let entry = folders.get(key);
      if (entry === undefined) {
        const { folder: parent, name } = cutAtLastSlash(path);
        entry = { path, name, parent, documentCount: 0, createdAt: null };
        folders.set(key, entry);
      }
      if (depth === segments.length) entry.documentCount += 1;
    }
  }
  return [...folders.values()];
}

/** The declared folders, then each other folder not among them (ignoring case). */
export function withUndeclaredFolders(declared: readonly DocumentFolder[], others: readonly DocumentFolder[]): readonly DocumentFolder[] {
  const known = new Set(declared.map((folder) => folder.path.toLowerCase()));
  const missing = others.filter((folder) => !known.has(folder.path.toLowerCase()));
  return missing.length === 0 ? declared : [...declared, ...missing];
}

export const DOCUMENT_UPLOAD_EXTENSIONS: readonly string[] = [
  ...SPREADSHEET_EXTENSIONS,
  '.html',
  '.htm',
  '.docx',
  '.pptx',
  '.csv',
  '.pdf',
  '.md',
  '.markdown',
  '.txt',
  '.png',
  '.jpg',
  '.jpeg',
  '.webp',
  '.gif',
  '.tsv',
  '.dat',
  '.sta',
  '.mt940',
  '.rem',
  '.ret',
  '.json',
  '.ndjson',
  '.jsonl',
];

/** The lower-cased name from its last "." (the dot included), or "" when the name has none. */
export function documentExtension(name: string): string {
  const dot = name.lastIndexOf('.');
  return dot < 0 ? '' : name.slice(dot).toLowerCase();
}

/** Whether a file of this name may be uploaded to the documents. */
export function isDocumentUploadName(name: string): boolean {
  return DOCUMENT_UPLOAD_EXTENSIONS.includes(documentExtension(name));
}

const JUNK_NAMES = new Set(['.ds_store', 'thumbs.db', 'desktop.ini', '__macosx']);

/** Whether a segment of the path is a file or folder that an operating system leaves behind. */
export function isSystemJunkPath(path: string): boolean {
  return path.split('/').some((segment) => {
    const lower = segment.toLowerCase();
    return JUNK_NAMES.has(lower) || lower.startsWith('._');
  });
}
