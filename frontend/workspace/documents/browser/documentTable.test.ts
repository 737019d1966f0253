import { describe, expect, it } from 'vitest';
import type { Document, DocumentFolder } from '../documentRecords';
import type { DocumentUpload } from '../uploadQueue';
import {
  composeDocumentTable,
  documentTypeLabel,
  folderDocumentCount,
  formatDocumentSize,
  sortDocumentRows,
  type DocumentTableInput,
  type DocumentTableRow,
} from './documentTable';

function documentAt(path: string, fields: Partial<Document> = {}): Document {
  const slash = path.lastIndexOf('/');
  return {
    id: path,
    path,
    name: path.slice(slash + 1),
    folder: slash < 0 ? '' : path.slice(0, slash),
    bytes: 10,
    contentType: '',
    createdAt: '2025-01-01T00:00:00Z',
    updatedAt: '2025-01-01T00:00:00Z',
    viewerKind: 'text',
    searchStatus: 'ready',
    ...fields,
  };
}

function folderAt(path: string, documentCount = 0): DocumentFolder {
  const slash = path.lastIndexOf('/');
  return { path, name: path.slice(slash + 1), parent: slash < 0 ? '' : path.slice(0, slash), documentCount, createdAt: '2025-01-02T00:00:00Z' };
}

function uploadAt(path: string, status: DocumentUpload['status'], document?: Document): DocumentUpload {
  const slash = path.lastIndexOf('/');
  const upload: DocumentUpload = { id: `upload:${path}`, projectId: 'p', path, folder: slash < 0 ? '' : path.slice(0, slash), name: path.slice(slash + 1), bytes: 5, status };
  if (document) upload.document = document;
  return upload;
}

const LIBRARY = [documentAt('readme.md'), documentAt('bank/jan.csv'), documentAt('bank/2025/feb.csv'), documentAt('ledger/notes.txt')];
const FOLDERS = [folderAt('bank', 1), folderAt('bank/2025', 1), folderAt('ledger', 1), folderAt('archive/old')];

function compose(input: Partial<DocumentTableInput>) {
  return composeDocumentTable({ listing: LIBRARY, folders: FOLDERS, uploads: [], folder: '', query: '', typeFilter: '', folderTypeLabel: 'Folder', ...input });
}

const names = (rows: readonly DocumentTableRow[]) => rows.map((row) => (row.kind === 'folder' ? `${row.folder.path}/` : row.document.path));

describe('composeDocumentTable', () => {
  it.each([
    { case: 'the root lists its own folders and documents', input: {}, rows: ['archive/', 'bank/', 'ledger/', 'readme.md'] },
    { case: 'a subfolder lists its children', input: { folder: 'BANK' }, rows: ['bank/2025/', 'bank/jan.csv'] },
    { case: 'an extension filter shows no folder rows', input: { typeFilter: 'csv' }, rows: ['bank/jan.csv', 'bank/2025/feb.csv'] },
    { case: 'the folder filter shows the whole tree and no documents', input: { typeFilter: 'folder' }, rows: ['archive/', 'bank/', 'ledger/', 'bank/2025/', 'archive/old/'] },
    { case: 'a search lists folders of the whole tree and documents of every folder', input: { query: ' 20 ' }, rows: ['bank/2025/', 'bank/2025/feb.csv'] },
    { case: 'a search matches the type label', input: { query: 'folder' }, rows: ['archive/', 'bank/', 'ledger/', 'bank/2025/', 'archive/old/'] },
  ])('$case', ({ input, rows }) => {
    expect(names(compose(input).rows)).toEqual(rows);
  });

  it('lists the folders on the path of a pending upload before they exist, with its counts on every ancestor', () => {
    const uploads = [uploadAt('new/deep/a.csv', 'uploading'), uploadAt('new/deep/b.csv', 'failed')];
    const table = compose({ uploads });
    expect(names(table.rows)).toContain('new/');
    expect(table.uploadRows).toEqual([]);
    expect(table.folderUploads.get('new')).toEqual({ uploading: 1, failed: 1 });
    expect(table.folderUploads.get('new/deep')).toEqual({ uploading: 1, failed: 1 });
    expect(compose({ uploads, folder: 'new/deep' }).uploadRows.map((upload) => upload.name)).toEqual(['a.csv', 'b.csv']);
    expect(compose({ uploads, typeFilter: 'folder' }).uploadRows).toEqual([]);
    expect(compose({ uploads, query: 'b.' }).uploadRows.map((upload) => upload.name)).toEqual(['b.csv']);
  });

  it('shows a completed upload as a row at once, and only once when the listing holds it', () => {
    const uploaded = documentAt('fresh.pdf');
    const before = compose({ uploads: [uploadAt('fresh.pdf', 'complete', uploaded)] });
    expect(names(before.rows)).toContain('fresh.pdf');
    expect(before.uploadRows).toEqual([]);
    const after = compose({ listing: [...LIBRARY, uploaded], uploads: [uploadAt('fresh.pdf', 'complete', uploaded)] });
    expect(names(after.rows).filter((name) => name === 'fresh.pdf')).toHaveLength(1);
  });
});

describe('sortDocumentRows', () => {
  const labels = { folderType: 'Folder', fileType: 'File' };
  const rows = compose({ typeFilter: '', query: '' }).rows;
  const withSizes: DocumentTableRow[] = [
    ...rows.filter((row) => row.kind === 'folder'),
    ...[documentAt('file10.txt', { bytes: 3 }), documentAt('file2.txt', { bytes: 300 }), documentAt('File1.txt', { bytes: 30, createdAt: '' })].map(
      (document): DocumentTableRow => ({ kind: 'document', key: document.id, document }),
    ),
  ];

  it('orders names with numbers read as numbers, ignoring case and accents', () => {
    const documents = withSizes.filter((row) => row.kind === 'document');
    expect(names(sortDocumentRows(documents, { column: 'name', direction: 'asc' }, labels))).toEqual(['File1.txt', 'file2.txt', 'file10.txt']);
    expect(names(sortDocumentRows(documents, { column: 'name', direction: 'desc' }, labels))).toEqual(['file10.txt', 'file2.txt', 'File1.txt']);
    const accented = ['Écart.csv', 'eb.csv', 'ea.csv'].map((name): DocumentTableRow => ({ kind: 'document', key: name, document: documentAt(name) }));
    expect(names(sortDocumentRows(accented, { column: 'name', direction: 'asc' }, labels, 'en'))).toEqual(['ea.csv', 'eb.csv', 'Écart.csv']);
  });

  it.each(['asc', 'desc'] as const)('puts rows without a value last when sorting %s', (direction) => {
    const bySize = names(sortDocumentRows(withSizes, { column: 'size', direction }, labels));
    expect(bySize.slice(0, 3)).toEqual(direction === 'asc' ? ['file10.txt', 'File1.txt', 'file2.txt'] : ['file2.txt', 'File1.txt', 'file10.txt']);
    expect(bySize.slice(3).every((name) => name.endsWith('/'))).toBe(true);
    // File1.txt has no date, nor has the implied folder "archive".
    const byCreated = names(sortDocumentRows(withSizes, { column: 'created', direction }, labels));
    expect(new Set(byCreated.slice(-2))).toEqual(new Set(['File1.txt', 'archive/']));
  });

  it('breaks ties by name in the same direction', () => {
    const folders = withSizes.filter((row) => row.kind === 'folder');
    expect(names(sortDocumentRows(folders, { column: 'type', direction: 'desc' }, labels))).toEqual(['ledger/', 'bank/', 'archive/']);
  });
});

describe('cell labels', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1.0 KB'],
    [1536, '1.5 KB'],
    [1024 * 1024, '1.0 MB'],
    [5 * 1024 * 1024 * 1024, '5120.0 MB'],
  ])('size %d reads %s', (bytes, text) => {
    expect(formatDocumentSize(bytes)).toBe(text);
  });

  it.each([
    [{ contentType: 'application/vnd.api+json', name: 'a.json' }, 'VND.API'],
    [{ contentType: 'text/csv', name: 'a.txt' }, 'CSV'],
    [{ contentType: '', name: 'report.final.PDF' }, 'PDF'],
    [{ contentType: '', name: 'Makefile' }, 'MAKEFILE'],
    [{ contentType: '', name: 'trailing.' }, 'File'],
  ])('type of %o reads %s', (document, label) => {
    expect(documentTypeLabel(document, 'File')).toBe(label);
  });

  it('counts the documents of a folder and of every declared folder below it', () => {
    expect(folderDocumentCount(FOLDERS, { path: 'bank', documentCount: 1 })).toBe(2);
    expect(folderDocumentCount(FOLDERS, { path: 'ledger', documentCount: 1 })).toBe(1);
  });
});
