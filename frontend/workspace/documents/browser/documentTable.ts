// What the documents table shows, as pure functions of the listing, the declared folders, the
// upload queue, the current folder, the query and the type filter; then the order of its rows and
// the labels of its cells.
import type { Document, DocumentFolder } from '../documentRecords';
import { childFolders, cutAtLastSlash } from '../documentPaths';
import type { DocumentUpload } from '../uploadQueue';

/** "" for every type, "folder", or an extension without its dot. */
export type DocumentTypeFilterValue = string;
export const FOLDER_TYPE_FILTER = 'folder';

export const DOCUMENT_COLUMNS = ['name', 'type', 'size', 'location', 'created'] as const;
export type DocumentColumn = (typeof DOCUMENT_COLUMNS)[number];
export type OptionalDocumentColumn = Exclude<DocumentColumn, 'name'>;
export type SortDirection = 'asc' | 'desc';
export interface DocumentSort {
  column: DocumentColumn;
  direction: SortDirection;
}
export const INITIAL_DOCUMENT_SORT: DocumentSort = { column: 'name', direction: 'asc' };

export interface FolderTableEntry {
  path: string;
  name: string;
  parent: string;
  documentCount: number;
  createdAt: string | null;
}

export type DocumentTableRow = { kind: 'folder'; key: string; folder: FolderTableEntry } | { kind: 'document'; key: string; document: Document };

export interface FolderUploadState {
  uploading: number;
  failed: number;
}

export interface DocumentTableInput {
  listing: readonly Document[];
  folders: readonly DocumentFolder[];
  /** The project's uploads. */
  uploads: readonly DocumentUpload[];
  folder: string;
  query: string;
  typeFilter: DocumentTypeFilterValue;
  /** The type label of folder rows, matched by the query. */
  folderTypeLabel: string;
}

export interface DocumentTable {
  searching: boolean;
  /** Folder and document rows, not yet sorted. */
  rows: DocumentTableRow[];
  /** Uploads not complete, shown before every other row. */
  uploadRows: DocumentUpload[];
  /** The documents among the rows (the ones the check boxes select). */
  documents: Document[];
  /** Pending uploads per folder (lower-cased path), counted in the folder and each ancestor. */
  folderUploads: ReadonlyMap<string, FolderUploadState>;
}

const isExtensionFilter = (filter: string) => filter !== '' && filter !== FOLDER_TYPE_FILTER;

/** The folders above the path, the root ("") first, the path itself left out. */
export function ancestorsOf(path: string): string[] {
  if (path === '') return [];
  const segments = path.split('/');
  const ancestors = [''];
  for (let index = 1; index < segments.length; index += 1) ancestors.push(segments.slice(0, index).join('/'));
  return ancestors;
}

/** The path and every folder above it except the root. */
function pathAndAncestors(path: string): string[] {
  return path === '' ? [] : [...ancestorsOf(path).slice(1), path];
}

/** The type label of a name: its text after the last ".", upper-cased (the whole name without a dot). */
export function nameTypeLabel(name: string, fallback: string): string {
  const dot = name.lastIndexOf('.');
  const label = (dot < 0 ? name : name.slice(dot + 1)).toUpperCase();
  return label === '' ? fallback : label;
}

/** The content type's subtype before any "+", upper-cased; without a content type, the name's. */
export function documentTypeLabel(document: Pick<Document, 'contentType' | 'name'>, fallback: string): string {
  if (document.contentType !== '') {
    const subtype = document.contentType.slice(document.contentType.indexOf('/') + 1).split('+')[0]?.split(';')[0]?.trim() ?? '';
    if (subtype !== '') return subtype.toUpperCase();
  }
  return nameTypeLabel(document.name, fallback);
}

const KIB = 1024;
const MIB = 1024 * 1024;

/** Bytes as "B", "KB" with one decimal, or "MB" with one decimal (no larger unit). */
export function formatDocumentSize(bytes: number): string {
  if (bytes < KIB) return `${bytes} B`;
  if (bytes < MIB) return `${(bytes / KIB).toFixed(1)} KB`;
  return `${(bytes / MIB).toFixed(1)} MB`;
}

/** The last segment of the folder, or the root's name. */
export function locationLabel(folder: string, rootLabel: string): string {
  return folder === '' ? rootLabel : cutAtLastSlash(folder).name;
}

export type SearchStatusKind = 'indexing' | 'failed' | 'ready' | 'notIndexed';

export function searchStatusKind(status: string): SearchStatusKind {
  if (status === 'processing') return 'indexing';
  if (status === 'failed') return 'failed';
  return status === 'ready' ? 'ready' : 'notIndexed';
}

/**
 * The declared folders plus every folder on the path of a pending upload (count 0), so a folder
 * being uploaded into is listed before it exists; the folders above a declared one are implied too,
 * so that none is out of reach.
 */
export function folderTree(folders: readonly DocumentFolder[], uploads: readonly DocumentUpload[]): DocumentFolder[] {
  const tree = new Map(folders.map((folder) => [folder.path.toLowerCase(), folder]));
  const implied = [...folders.map((folder) => folder.parent), ...uploads.filter((upload) => upload.status !== 'complete').map((upload) => upload.folder)];
  for (const folder of implied) {
    for (const path of pathAndAncestors(folder)) {
      const key = path.toLowerCase();
      if (tree.has(key)) continue;
      const { folder: parent, name } = cutAtLastSlash(path);
      tree.set(key, { path, name, parent, documentCount: 0, createdAt: null });
    }
  }
  return [...tree.values()];
}

function folderRows(tree: readonly DocumentFolder[], documents: readonly Document[], parents: Iterable<string>): DocumentTableRow[] {
  const created = new Map(tree.map((folder) => [folder.path.toLowerCase(), folder.createdAt]));
  // The documents in or below each folder (lower-cased path), so that each parent reads only its own.
  const within = new Map<string, Document[]>();
  for (const document of documents) {
    for (const path of [...ancestorsOf(document.folder), document.folder]) {
      const key = path.toLowerCase();
      const bucket = within.get(key);
      if (bucket === undefined) within.set(key, [document]);
      else if (bucket.at(-1) !== document) bucket.push(document);
    }
  }
  const rows = new Map<string, DocumentTableRow>();
  for (const parent of parents) {
    for (const child of childFolders(tree, within.get(parent.toLowerCase()) ?? [], parent)) {
      const key = child.path.toLowerCase();
      if (rows.has(key)) continue;
      const folder: FolderTableEntry = { ...child, parent: cutAtLastSlash(child.path).folder, createdAt: created.get(key) ?? null };
      rows.set(key, { kind: 'folder', key: `folder:${key}`, folder });
    }
  }
  return [...rows.values()];
}

function matchesQuery(text: string, query: string): boolean {
  return query === '' || text.toLocaleLowerCase().includes(query.toLocaleLowerCase());
}

export function composeDocumentTable(input: DocumentTableInput): DocumentTable {
  const query = input.query.trim();
  const filter = input.typeFilter;
  const searching = query !== '' || filter !== '';
  const lowerFolder = input.folder.toLowerCase();
  const extensionSuffix = `.${filter.toLowerCase()}`;

  const listed = new Set(input.listing.map((document) => document.id));
  const shown = [...input.listing];
  for (const upload of input.uploads) {
    if (upload.status === 'complete' && upload.document && !listed.has(upload.document.id)) {
      listed.add(upload.document.id);
      shown.push(upload.document);
    }
  }

  const tree = folderTree(input.folders, input.uploads);
  let folders: DocumentTableRow[] = [];
  if (!isExtensionFilter(filter)) {
    if (searching) {
      const parents = new Set<string>(['']);
      for (const folder of tree) for (const path of ancestorsOf(folder.path)) parents.add(path);
      for (const document of shown) for (const path of [...ancestorsOf(document.folder), document.folder]) parents.add(path);
      folders = folderRows(tree, shown, parents);
    } else {
      folders = folderRows(tree, shown, [input.folder]);
    }
  }

  let documents: Document[] = [];
  if (filter !== FOLDER_TYPE_FILTER) {
    if (isExtensionFilter(filter)) documents = shown.filter((document) => document.name.toLowerCase().endsWith(extensionSuffix));
    else if (searching) documents = shown;
    else documents = shown.filter((document) => document.folder.toLowerCase() === lowerFolder);
  }

  const folderMatches = (row: FolderTableEntry) => matchesQuery(`${row.name} ${row.path} ${input.folderTypeLabel}`, query);
  const documentMatches = (document: Document) => matchesQuery(`${document.name} ${document.path} ${documentTypeLabel(document, '')}`, query);
  const keptFolders = folders.filter((row) => row.kind === 'folder' && folderMatches(row.folder));
  const keptDocuments = documents.filter(documentMatches);

  const uploadRows =
    filter === FOLDER_TYPE_FILTER
      ? []
      : input.uploads.filter(
          (upload) =>
            upload.status !== 'complete' &&
            (searching || upload.folder.toLowerCase() === lowerFolder) &&
            upload.name.toLowerCase().includes(query.toLowerCase()) &&
            (!isExtensionFilter(filter) || upload.name.toLowerCase().endsWith(extensionSuffix)),
        );

  const folderUploads = new Map<string, FolderUploadState>();
  for (const upload of input.uploads) {
    if (upload.status === 'complete') continue;
    for (const path of pathAndAncestors(upload.folder)) {
      const key = path.toLowerCase();
      const state = folderUploads.get(key) ?? { uploading: 0, failed: 0 };
      if (upload.status === 'failed') state.failed += 1;
      else state.uploading += 1;
      folderUploads.set(key, state);
    }
  }

  return {
    searching,
    rows: [...keptFolders, ...keptDocuments.map((document): DocumentTableRow => ({ kind: 'document', key: `document:${document.id}`, document }))],
    uploadRows,
    documents: keptDocuments,
    folderUploads,
  };
}

/** The labels sorting compares by type. */
export interface DocumentSortLabels {
  folderType: string;
  fileType: string;
}

type SortValue = string | number | null;

function sortValue(row: DocumentTableRow, column: DocumentColumn, labels: DocumentSortLabels): SortValue {
  if (row.kind === 'folder') {
    const { folder } = row;
    switch (column) {
      case 'name':
        return folder.name;
      case 'type':
        return labels.folderType;
      case 'size':
        return null;
      case 'location':
        return folder.parent;
      case 'created':
        return folder.createdAt === null || folder.createdAt === '' ? null : folder.createdAt;
    }
  }
  const { document } = row;
  switch (column) {
    case 'name':
      return document.name;
    case 'type':
      return documentTypeLabel(document, labels.fileType);
    case 'size':
      return document.bytes;
    case 'location':
      return document.folder;
    case 'created':
      return document.createdAt === '' ? null : document.createdAt;
  }
}

const rowName = (row: DocumentTableRow) => (row.kind === 'folder' ? row.folder.name : row.document.name);

/**
 * The rows in the order of the sort: rows without a value last in both directions; numbers by
 * value; texts by the locale's comparison ignoring case and accents with numbers read as numbers;
 * ties by name in the same direction.
 */
export function sortDocumentRows(rows: readonly DocumentTableRow[], sort: DocumentSort, labels: DocumentSortLabels, locale?: string): DocumentTableRow[] {
  const collator = new Intl.Collator(locale, { sensitivity: 'base', numeric: true });
  const sign = sort.direction === 'asc' ? 1 : -1;
  const keyed = rows.map((row) => ({ row, value: sortValue(row, sort.column, labels), name: rowName(row) }));
  keyed.sort((first, second) => {
    if (first.value === null || second.value === null) {
      if (first.value !== second.value) return first.value === null ? 1 : -1;
    } else {
      const order =
        typeof first.value === 'number' && typeof second.value === 'number'
          ? first.value - second.value
          : collator.compare(String(first.value), String(second.value));
      if (order !== 0) return sign * order;
    }
    return sign * collator.compare(first.name, second.name);
  });
  return keyed.map((entry) => entry.row);
}

/** Which optional columns show: the member's choice, else the default (location only while searching). */
export function visibleDocumentColumns(overrides: Partial<Record<OptionalDocumentColumn, boolean>>, searching: boolean): Record<DocumentColumn, boolean> {
  return {
    name: true,
    type: overrides.type ?? true,
    size: overrides.size ?? true,
    location: overrides.location ?? searching,
    created: overrides.created ?? true,
  };
}

/** The documents of the folder (its own count) and of every declared folder below it. */
export function folderDocumentCount(folders: readonly DocumentFolder[], folder: Pick<FolderTableEntry, 'path' | 'documentCount'>): number {
  const below = `${folder.path.toLowerCase()}/`;
  return folders.filter((entry) => entry.path.toLowerCase().startsWith(below)).reduce((total, entry) => total + entry.documentCount, folder.documentCount);
}
