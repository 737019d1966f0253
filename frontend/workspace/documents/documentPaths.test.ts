import { describe, expect, it } from 'vitest';
import { formatByteSize } from '../../platform/files';
import type { DocumentFolder } from './documentRecords';
import { DOCUMENT_UPLOAD_EXTENSIONS, childFolders, documentExtension, isSystemJunkPath, splitDocumentPath } from './documentPaths';

const declared = (path: string, documentCount: number): DocumentFolder => ({
  path,
  name: path.split('/').at(-1) ?? path,
  parent: path.split('/').slice(0, -1).join('/'),
  documentCount,
  createdAt: null,
});

describe('document paths', () => {
  it.each([
    ['a/b/c.txt', { folder: 'a/b', name: 'c.txt' }],
    ['c.txt', { folder: '', name: 'c.txt' }],
    ['/a//b/', { folder: 'a', name: 'b' }],
    ['', { folder: '', name: '' }],
  ])('split %j', (path, expected) => {
    expect(splitDocumentPath(path)).toEqual(expected);
  });

  it('list a declared folder once with its own count, and implied ones with their direct documents, by name', () => {
    const documents = [{ folder: 'contracts/2024' }, { folder: 'Invoices' }, { folder: 'Invoices' }, { folder: 'invoices/old' }, { folder: '' }];
    expect(childFolders([declared('Contracts', 7)], documents, '')).toEqual([
      { path: 'Contracts', name: 'Contracts', documentCount: 7 },
      { path: 'Invoices', name: 'Invoices', documentCount: 2 },
    ]);
    expect(childFolders([], documents, 'INVOICES')).toEqual([{ path: 'INVOICES/old', name: 'old', documentCount: 1 }]);
  });

  it('take a file extension from the last dot, lower-cased, among the accepted ones', () => {
    expect(DOCUMENT_UPLOAD_EXTENSIONS).toHaveLength(30);
    expect(DOCUMENT_UPLOAD_EXTENSIONS.slice(0, 8)).toEqual(['.xls', '.xlsx', '.xlsm', '.xlsb', '.xlt', '.xltx', '.xltm', '.html']);
    expect([documentExtension('report.PDF'), documentExtension('archive.tar.GZ'), documentExtension('README')]).toEqual(['.pdf', '.gz', '']);
  });

  it.each([
    ['F/.DS_Store', true],
    ['F/__MACOSX/a.csv', true],
    ['F/._a.csv', true],
    ['Thumbs.db', true],
    ['x/desktop.ini', true],
    ['F/a.csv', false],
    ['F/.env', false],
  ])('tell junk: %s', (path, junk) => {
    expect(isSystemJunkPath(path)).toBe(junk);
  });

  it.each([
    [1536, '1.5 KB'],
    [2097152, '2 MB'],
    [1023, '1023 B'],
    [3 * 1024 ** 3, '3 GB'],
  ])('format %d bytes as %s', (bytes, text) => {
    expect(formatByteSize(bytes)).toBe(text);
  });
});
